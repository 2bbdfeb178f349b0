// Properties over many random card sets dealt from one deck (seeded; DDZ_SEED replays).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules_test_util.h"

namespace {

// Deals random hands from a fresh 54-card deck and checks the rules against each other instead of
// against fixed answers. A hand is sorted, searched for a play of each type, and whatever is found
// must classify as that type, beat the given value and keep its type once wildcards are
// substituted. The table state in the fixture's game has to be filled in before CheckCards is
// asked whether a play wins. No card occurs twice in the deck, so suit and rank identify it.
std::vector<CCard> deck() {
    std::vector<CCard> d;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) d.push_back(CCard{s, v});
    d.push_back(CCard{4, 16});
    d.push_back(CCard{4, 17});
    return d;
}

// Expects natural cards in ascending rank, then the wildcards: with 7 wild, 3 9 7 7 passes and 3 7
// 9 fails. A laizi of 0 means no wildcards, and an empty or single-card set passes.
bool sortedWithLaizi(const CCard* c, int n, int laizi) {
    for (int i = 0; i + 1 < n; ++i) {
        const bool a = laizi && c[i].m_nValue == laizi, b = laizi && c[i + 1].m_nValue == laizi;
        if (a && !b) return false;
        if (!a && !b && c[i].m_nValue > c[i + 1].m_nValue) return false;
    }
    return true;
}

// All draws come from one engine, so adding, removing or moving a draw changes every later hand
// for the same seed. The standard library is free in how it shuffles and maps numbers to a range,
// so a seed may deal other hands under another library.
struct Rng {
    explicit Rng(unsigned seed) : gen(seed) {}
    // Both ends are included.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    // `n` distinct cards of the deck, in random order.
    std::vector<CCard> hand(int n) {
        std::vector<CCard> d = deck();
        std::shuffle(d.begin(), d.end(), gen);
        // Needs n to be at most 54; beyond that, resize would append cards that were never in the
        // deck.
        d.resize(n);
        return d;
    }
    // One hand in four has no wildcard. The others use ranks 3 to 14, so 2s and jokers are never
    // wild.
    int laizi() { return uniform(0, 3) == 0 ? 0 : uniform(3, 14); }
    std::mt19937 gen;
};

// Wanted counts worth asking for each type.
int wantedFor(int type, Rng& r) {
    switch (type) {
        case CardsType::Single:
            return 1;
        case CardsType::Double:
            return 2;
        case CardsType::Three:
            return 3;
        case CardsType::Three1:
            return 4;
        case CardsType::Three2:
            return 5;
        case CardsType::SingeS:
            // Twelve is the longest straight, since 3 to A spans twelve ranks.
            return r.uniform(5, 12);
        case CardsType::DoubleS:
            return 2 * r.uniform(3, 8);
        case CardsType::ThreeS:
            return 3 * r.uniform(2, 5);
        case CardsType::ThreeD:
            return 4 * r.uniform(2, 4);
        case CardsType::ThreeTD:
            // Four trios with four pairs make 20 cards, the most a hand holds in these tests.
            return 5 * r.uniform(2, 4);
        case CardsType::FourD:
            return 6;
        case CardsType::FourTD:
            return 8;
        case CardsType::Bomb:
            return 4;
        default:
            // Serves the rocket, which is two cards.
            return 2;
    }
}

int beatFor(int type, Rng& r, const CGame_Base& rules) {
    // A third of the searches have nothing to beat, as when leading.
    if (r.uniform(0, 2) == 0) return 0;
    // Indexed by type code, with the same bases as the values: 1000 for pairs, 3500 for a trio
    // with a pair. The entry for bombs is not used, because their values are computed separately
    // below.
    static const int kBase[] = {0,    0,    1000, 2000, 3000, 4000, 5000, 6000,
                                7000, 8000, 0,    0,    3500, 7500, 8500};
    if (type == CardsType::Bomb)
        return rules.CarculateBombCardsValue(r.uniform(3, 15), r.uniform(0, 1), r.uniform(0, 9));
    // The highest trio of one rank adds 3 * 15 = 45 and the longest straight adds 102, so some
    // targets are at or above the best possible play and the search has to come back empty.
    return kBase[type] + r.uniform(0, type == CardsType::SingeS || type >= 6 ? 120 : 45);
}

bool sameCard(const CCard& a, const CCard& b) {
    return a.m_nSuit == b.m_nSuit && a.m_nValue == b.m_nValue;
}

// The test framework builds a new fixture for each test, so table state set by one test does not
// reach the next.
class RulesProperties : public ::testing::Test {
protected:
    RulesTestGame game;
};

TEST_F(RulesProperties, ClassificationSortsAndNeverFails) {
    const unsigned seed = testSeed(20240601);
    SCOPED_TRACE("DDZ_SEED=" + std::to_string(seed));
    Rng r(seed);
    for (int it = 0; it < 20000; ++it) {
        const int n = r.uniform(1, 20), laizi = r.laizi();
        std::vector<CCard> h = r.hand(n);
        // Goes one past the type codes at either end, so hints that name no type are covered too.
        const int hint = r.uniform(-1, 15);
        const int type = game.CheckCardsType(n, h.data(), static_cast<signed char>(laizi),
                                             static_cast<signed char>(hint));
        // Checked before the type is looked at: the hand must be sorted even if it is no play.
        ASSERT_TRUE(sortedWithLaizi(h.data(), n, laizi)) << cardtext::format(h.data(), n);
        ASSERT_TRUE(type == -1 || (type >= 1 && type <= 14));
        if (type > 0) {
            // A play never beats itself.
            game.m_current_laiziValue = laizi;
            // Puts the hand on the table as the play to beat, then offers the same hand. Equal
            // value must lose, so a win needs a strictly higher one.
            game.m_currentPlayCardsType = type;
            game.m_currentPlayCardsCount = n;
            game.m_currentPlayCardsMaxValue = game.CarculateCardsValue(type, n, h.data(), laizi);
            EXPECT_EQ(game.CheckCards(n, h.data(), -1), -1)
                << cardtext::format(h.data(), n) << " wild " << laizi;
        }
    }
}

TEST_F(RulesProperties, SearchResultsArePlaysThatBeat) {
    const unsigned seed = testSeed(777);
    SCOPED_TRACE("DDZ_SEED=" + std::to_string(seed));
    Rng r(seed);
    int found = 0;
    for (int it = 0; it < 4000; ++it) {
        // One hand in four has a random size from 4 to 20; the rest are split evenly between 17
        // and 20 cards.
        const int n = r.uniform(0, 3) == 0 ? r.uniform(4, 20) : (r.uniform(0, 1) ? 17 : 20);
        const int laizi = r.laizi();
        std::vector<CCard> h = r.hand(n);
        game.SortCards(n, h.data(), laizi);
        // Copied after the sort, so that any difference found later was made by the search.
        const std::vector<CCard> before = h;
        for (int type = 1; type <= 14; ++type) {
            const int wanted = wantedFor(type, r);
            const int beat = beatFor(type, r, game);
            CCard out[kMaxHandCards];
            // Success is the type code itself; any other result means that no such play was found.
            if (game.Search_Cards_byType(type, n, h.data(), wanted, out, beat, laizi) != type)
                continue;
            ++found;
            const std::string text = cardtext::format(out, wanted) + " from " +
                                     cardtext::format(h.data(), n) + " wild " +
                                     std::to_string(laizi) + " type " + std::to_string(type) +
                                     " beat " + std::to_string(beat);
            for (int i = 0; i < n; ++i) ASSERT_TRUE(sameCard(h[i], before[i])) << text;
            for (int i = 0; i < wanted; ++i) {
                // The search must hand out real cards of the hand, with wildcards still showing
                // their own rank and not the one they stand for.
                ASSERT_TRUE(std::any_of(h.begin(), h.end(), [&](const CCard& c) {
                    return sameCard(c, out[i]);
                })) << text;
                // Comparing each pair once shows that no card was used twice.
                for (int j = i + 1; j < wanted; ++j) ASSERT_FALSE(sameCard(out[i], out[j])) << text;
            }
            CCard play[kMaxHandCards];
            // Classification sorts what it is given, so it works on a copy, which is then in order
            // for the valuation below.
            std::copy(out, out + wanted, play);
            // Following, the table's type is the hint, as the beat test gives it.
            EXPECT_EQ(game.CheckCardsType(wanted, play, static_cast<signed char>(laizi),
                                          static_cast<signed char>(type)),
                      type)
                << text;
            // The rocket's target here is at most 120, far below its value of 10001, so comparing
            // them would show nothing.
            if (type != CardsType::KingBomb) {
                EXPECT_GT(game.CarculateCardsValue(type, wanted, play, laizi), beat) << text;
            }
        }
    }
    // Keeps the test from passing just because the search found hardly anything; 4000 hands with
    // 14 types make 56000 tries.
    EXPECT_GT(found, 10000);
}

TEST_F(RulesProperties, SubstitutedCopiesKeepTheirType) {
    const unsigned seed = testSeed(4242);
    SCOPED_TRACE("DDZ_SEED=" + std::to_string(seed));
    Rng r(seed);
    int checked = 0;
    for (int it = 0; it < 6000; ++it) {
        const int laizi = r.uniform(3, 14);
        const int n = r.uniform(8, 20);
        std::vector<CCard> h = r.hand(n);
        game.SortCards(n, h.data(), laizi);
        // Singles and the rocket are left out because wildcards are not substituted in either.
        for (int type = 2; type <= 14; ++type) {
            if (type == CardsType::KingBomb) continue;
            const int wanted = wantedFor(type, r);
            CCard play[kMaxHandCards];
            if (game.Search_Cards_byType(type, n, h.data(), wanted, play, 0, laizi) != type)
                continue;
            CCard out[kMaxHandCards];
            const int ok = game.CheckCardsType2(wanted, play, laizi, type, out);
            // Wildcards stand last, so the last card tells whether the play has one. Without one
            // there is nothing to substitute and the call must refuse.
            if (play[wanted - 1].m_nValue != laizi) {
                EXPECT_EQ(ok, -1);
                continue;
            }
            const std::string text = cardtext::format(play, wanted) + " wild " +
                                     std::to_string(laizi) + " type " + std::to_string(type);
            ASSERT_EQ(ok, 0) << text;
            ++checked;
            // Classified without a wildcard rank, the copy is what it was substituted as.
            EXPECT_EQ(
                game.CheckCardsType(wanted, out, 0, 0) == type ||
                    [&] {
                        // A copy can fit two types: 333 444 555 666, found as three trios with
                        // three wings, classifies as a plain run of four. The check for the wanted
                        // type then has to accept it with 0. It runs second, on cards the
                        // classification has already sorted.
                        switch (type) {
                            case CardsType::Double:
                                return game.IsCheckType_Double(wanted, out, 0);
                            case CardsType::Three:
                                return game.IsCheckType_Three(wanted, out, 0);
                            case CardsType::Three1:
                                return game.IsCheckType_Three1(wanted, out, 0);
                            case CardsType::Three2:
                                return game.IsCheckType_Three2(wanted, out, 0);
                            case CardsType::SingeS:
                                return game.IsCheckType_SingeS(wanted, out, 0);
                            case CardsType::DoubleS:
                                return game.IsCheckType_DoubleS(wanted, out, 0);
                            case CardsType::ThreeS:
                                return game.IsCheckType_ThreeS(wanted, out, 0);
                            case CardsType::ThreeD:
                                return game.IsCheckType_ThreeD(wanted, out, 0);
                            case CardsType::ThreeTD:
                                return game.IsCheckType_ThreeTD(wanted, out, 0);
                            case CardsType::FourD:
                                return game.IsCheckType_FourD(wanted, out, 0);
                            case CardsType::FourTD:
                                return game.IsCheckType_FourTD(wanted, out, 0);
                            case CardsType::Bomb:
                                return game.IsCheckType_Bomb(wanted, out, 0);
                            default:
                                return -1;
                        }
                    }() == 0,
                true)
                << text << " -> " << valueNames(out, wanted);
        }
    }
    // Counts only plays that held a wildcard, since the others leave the loop earlier.
    EXPECT_GT(checked, 1000);
}

TEST_F(RulesProperties, BombsAndTheRocketOrder) {
    const unsigned seed = testSeed(99);
    SCOPED_TRACE("DDZ_SEED=" + std::to_string(seed));
    Rng r(seed);
    for (int it = 0; it < 3000; ++it) {
        const int laizi = r.laizi();
        const int n = 17;
        std::vector<CCard> h = r.hand(n);
        game.SortCards(n, h.data(), laizi);
        CCard bomb[4], other[kMaxHandCards];
        // Returns 0 when a bomb is found, unlike Search_Cards_byType, which returns the type.
        if (game.Search_Bomb(n, h.data(), 4, bomb, 0, laizi) != 0) continue;
        const int type = r.uniform(1, 9);
        const int wanted = wantedFor(type, r);
        if (type == CardsType::Bomb ||
            game.Search_Cards_byType(type, n, h.data(), wanted, other, 0, laizi) != type)
            continue;
        // These four fields describe the play to beat. Its count need not match: a four-card bomb
        // must win against a five-card straight as well.
        game.m_current_laiziValue = laizi;
        game.m_currentPlayCardsType = type;
        game.m_currentPlayCardsCount = wanted;
        game.m_currentPlayCardsMaxValue = game.CarculateCardsValue(type, wanted, other, laizi);
        EXPECT_EQ(game.CheckCards(4, bomb, -1), CardsType::Bomb) << cardtext::format(bomb, 4);
        // Both jokers, the higher one first, so the rocket must be recognised in unsorted order
        // too.
        CCard rocket[2] = {{4, 17}, {4, 16}};
        EXPECT_EQ(game.CheckCards(2, rocket, -1), CardsType::KingBomb);
        // The bomb now takes the place of the ordinary play, and the rocket has to beat it as
        // well.
        game.m_currentPlayCardsType = CardsType::Bomb;
        game.m_currentPlayCardsCount = 4;
        game.m_currentPlayCardsMaxValue = game.CarculateCardsValue(CardsType::Bomb, 4, bomb, laizi);
        EXPECT_EQ(game.CheckCards(2, rocket, -1), CardsType::KingBomb);
        game.m_currentPlayCardsType = CardsType::KingBomb;
        // Nothing beats the rocket, so the bomb that won above is now refused.
        EXPECT_EQ(game.CheckCards(4, bomb, -1), -1);
    }
}

}  // namespace
