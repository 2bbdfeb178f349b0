// The move lister against the rules it lists: an exhaustive enumeration of every set of cards
// a hand can play, classified and beat-tested by the rules' own operations, must give
// exactly the lister's plays; every play a search or a hint class finds must be among them.
// Positions are seeded (DDZ_SEED replays).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "../rules/rules_test_util.h"
#include "Game_Moves.h"

namespace {

using Play = std::tuple<uint64_t, int, int>;  // key, type, value

std::vector<CCard> deck() {
    std::vector<CCard> d;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) d.push_back(CCard{s, v});
    d.push_back(CCard{4, 16});
    d.push_back(CCard{4, 17});
    return d;
}

// The table as the match keeps it; type -1 leads.
struct Table {
    int type = -1;
    int count = 0;
    int value = 0;
};

std::set<Play> listed(const std::vector<CCard>& hand, int laizi, const Table& t,
                      bool* duplicates) {
    std::vector<LegalPlay> out;
    const int n = static_cast<int>(hand.size());
    const int r = t.type < 0 ? CGameMoves::ListLeads(n, hand.data(), laizi, out)
                             : CGameMoves::ListAnswers(n, hand.data(), laizi, t.type, t.count,
                                                       t.value, out);
    EXPECT_EQ(r, static_cast<int>(out.size()));
    std::set<Play> s;
    *duplicates = false;
    for (const LegalPlay& p : out) {
        if (p.type == CardsType::None) continue;
        if (!s.emplace(p.key, p.type, p.value).second) *duplicates = true;
        // The cards it names come from the hand and have the play's count.
        CCard cards[kMaxHandCards];
        EXPECT_EQ(CGameMoves::PlayCards(p, n, hand.data(), laizi, cards), p.count);
    }
    if (t.type >= 0) {
        EXPECT_EQ(out.front().type, CardsType::None) << "the pass comes first";
    }
    return s;
}

// Every sub-multiset of the hand (by value), classified the way the match classifies: a
// leader may name any type (wildcards make that matter), a follower is held to the table's.
std::set<Play> exhaustive(const std::vector<CCard>& hand, int laizi, const Table& t) {
    int n[19] = {};
    for (const CCard& c : hand) ++n[laizi && c.m_nValue == laizi ? 18 : c.m_nValue];
    std::vector<int> slots;
    for (int v = 3; v <= 18; ++v)
        if (n[v]) slots.push_back(v);
    RulesTestGame g;
    g.m_current_laiziValue = laizi;
    g.m_currentPlayCardsType = t.type;
    g.m_currentPlayCardsCount = t.count;
    g.m_currentPlayCardsMaxValue = t.value;
    std::set<Play> found;
    std::vector<int> take(slots.size(), 0);
    for (;;) {
        size_t i = 0;
        while (i < slots.size() && take[i] == n[slots[i]]) take[i++] = 0;
        if (i == slots.size()) break;
        ++take[i];
        CCard cards[kMaxHandCards];
        int c = 0;
        uint64_t key = 0;
        for (size_t k = 0; k < slots.size(); ++k) {
            const int v = slots[k];
            for (int j = 0; j < take[k]; ++j) cards[c++] = CCard{v >= 16 ? 4 : j, v == 18 ? laizi : v};
            key += static_cast<uint64_t>(take[k]) << (v == 18 ? 45 : 3 * (v - 3));
        }
        if (t.type >= 0) {
            CCard copy[kMaxHandCards];
            std::copy(cards, cards + c, copy);
            const int type = g.CheckCards(c, copy, -1);
            if (type > 0) found.emplace(key, type, g.CarculateCardsValue(type, c, copy, laizi));
            continue;
        }
        for (int hint : {0, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14}) {
            if (hint && !laizi) break;
            CCard copy[kMaxHandCards];
            std::copy(cards, cards + c, copy);
            const int type = g.CheckCardsType(c, copy, static_cast<signed char>(laizi),
                                              static_cast<signed char>(hint));
            if (type > 0) found.emplace(key, type, g.CarculateCardsValue(type, c, copy, laizi));
        }
    }
    return found;
}

std::string describe(const std::vector<CCard>& hand, int laizi, const Table& t) {
    return "hand " + cardtext::format(hand.data(), static_cast<int>(hand.size())) + " wild " +
           std::to_string(laizi) + " table " + std::to_string(t.type) + "/" +
           std::to_string(t.count) + "/" + std::to_string(t.value);
}

std::string playText(const Play& p) {
    std::string s;
    for (int v = 3; v <= 17; ++v)
        for (uint64_t k = std::get<0>(p) >> (3 * (v - 3)) & 7; k; --k)
            s += cardtext::name(CCard{0, v}) + " ";
    for (uint64_t k = std::get<0>(p) >> 45 & 7; k; --k) s += "W ";
    return s + "type " + std::to_string(std::get<1>(p)) + " value " +
           std::to_string(std::get<2>(p));
}

void expectSame(const std::set<Play>& want, const std::set<Play>& got, const std::string& where) {
    std::vector<Play> missing, extra;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                        std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(),
                        std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << where << ": missing " << playText(missing.front()) << " ("
                                 << missing.size() << " in all)";
    EXPECT_TRUE(extra.empty()) << where << ": not legal " << playText(extra.front()) << " ("
                               << extra.size() << " in all)";
}

// A random table play: one of the leads of another random hand.
Table randomTable(std::mt19937& gen, int laizi) {
    std::vector<CCard> d = deck();
    std::shuffle(d.begin(), d.end(), gen);
    std::vector<LegalPlay> leads;
    CGameMoves::ListLeads(17, d.data(), laizi, leads);
    const LegalPlay& p = leads[std::uniform_int_distribution<size_t>(0, leads.size() - 1)(gen)];
    return Table{p.type, p.count, p.value};
}

struct Sweep {
    int positions;
    int handSize;
    bool wild;
    int fixedRank = 0;  // the wildcard rank of every position; 0 draws one from 3..A
};

class MovesSweep : public ::testing::TestWithParam<Sweep> {};

TEST_P(MovesSweep, ListIsExactlyTheLegalPlays) {
    const Sweep sw = GetParam();
    std::mt19937 gen(testSeed(1811) +
                     static_cast<unsigned>(sw.handSize * 7 + sw.wild + sw.fixedRank * 131));
    for (int i = 0; i < sw.positions; ++i) {
        std::vector<CCard> d = deck();
        std::shuffle(d.begin(), d.end(), gen);
        const int laizi = !sw.wild       ? 0
                          : sw.fixedRank ? sw.fixedRank
                                         : std::uniform_int_distribution<int>(3, 14)(gen);
        std::vector<CCard> hand(d.begin(), d.begin() + sw.handSize);
        if (sw.wild && i % 2 == 0) {
            // Enough wildcards to matter: move the wildcard rank's other cards into the hand.
            for (size_t k = sw.handSize; k < d.size() && hand.size() < 20; ++k)
                if (d[k].m_nValue == laizi) hand[k % hand.size()] = d[k];
        }
        std::sort(hand.begin(), hand.end(), [](const CCard& a, const CCard& b) {
            return a.m_nValue != b.m_nValue ? a.m_nValue < b.m_nValue : a.m_nSuit < b.m_nSuit;
        });
        hand.erase(std::unique(hand.begin(), hand.end(),
                               [](const CCard& a, const CCard& b) {
                                   return a.m_nValue == b.m_nValue && a.m_nSuit == b.m_nSuit;
                               }),
                   hand.end());
        std::shuffle(hand.begin(), hand.end(), gen);
        for (const Table& t : {Table{}, randomTable(gen, laizi)}) {
            const std::string where = describe(hand, laizi, t);
            SCOPED_TRACE(where);
            bool dup = false;
            const std::set<Play> got = listed(hand, laizi, t, &dup);
            EXPECT_FALSE(dup) << where << ": a play is listed twice";
            expectSame(exhaustive(hand, laizi, t), got, where);
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, MovesSweep,
                         ::testing::Values(Sweep{120, 17, false}, Sweep{40, 20, false},
                                           Sweep{200, 10, true}, Sweep{80, 14, true},
                                           Sweep{15, 17, true}, Sweep{60, 14, true, 15}),
                         [](const ::testing::TestParamInfo<Sweep>& p) {
                             return std::string(p.param.wild ? "Wild" : "Plain") +
                                    (p.param.fixedRank == 15 ? "Twos" : "") +
                                    std::to_string(p.param.handSize);
                         });

int wantedFor(int type, std::mt19937& gen) {
    auto pick = [&](std::initializer_list<int> l) {
        return *(l.begin() + std::uniform_int_distribution<size_t>(0, l.size() - 1)(gen));
    };
    switch (type) {
        case CardsType::Single: return 1;
        case CardsType::Double: return 2;
        case CardsType::Three: return 3;
        case CardsType::Three1: return 4;
        case CardsType::Three2: return 5;
        case CardsType::SingeS: return pick({5, 6, 7, 8});
        case CardsType::DoubleS: return pick({6, 8, 10});
        case CardsType::ThreeS: return pick({6, 9});
        case CardsType::ThreeD: return pick({8, 12});
        case CardsType::ThreeTD: return pick({10, 15});
        case CardsType::FourD: return 6;
        case CardsType::FourTD: return 8;
        case CardsType::Bomb: return 4;
        default: return 2;
    }
}

// What the computer players and the hint button find is legal, so it must be listed, with
// the type and value the rules give it.
TEST(Moves, EverySearchAndHintResultIsListed) {
    std::mt19937 gen(testSeed(907));
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        std::vector<CCard> d = deck();
        std::shuffle(d.begin(), d.end(), gen);
        const int laizi = i % 2 ? std::uniform_int_distribution<int>(3, 14)(gen) : 0;
        std::vector<CCard> hand(d.begin(), d.begin() + 17);
        RulesTestGame g;
        g.m_current_laiziValue = laizi;
        g.SortCards(17, hand.data(), laizi);
        const Table t = i % 3 ? randomTable(gen, laizi) : Table{};
        g.m_currentPlayCardsType = t.type;
        g.m_currentPlayCardsCount = t.count;
        g.m_currentPlayCardsMaxValue = t.value;
        std::vector<LegalPlay> out;
        if (t.type < 0) {
            CGameMoves::ListLeads(17, hand.data(), laizi, out);
        } else {
            CGameMoves::ListAnswers(17, hand.data(), laizi, t.type, t.count, t.value, out);
        }
        std::set<Play> list;
        for (const LegalPlay& p : out) list.emplace(p.key, p.type, p.value);
        const int types[] = {t.type < 0 ? std::uniform_int_distribution<int>(1, 14)(gen) : t.type,
                             CardsType::Bomb, CardsType::KingBomb};
        for (int type : types) {
            const int wanted = t.type == type ? t.count : wantedFor(type, gen);
            const int beat = t.type == type ? t.value : 0;
            auto check = [&](const CCard* found, const char* what) {
                CCard copy[kMaxHandCards];
                std::copy(found, found + wanted, copy);
                const int r = g.CheckCards(wanted, copy, type);
                if (r < 0) return;  // not playable now: the list holds only legal plays
                uint64_t key = 0;
                ASSERT_TRUE(CGameMoves::KeyOf(wanted, copy, laizi, &key));
                const Play p{key, r, g.CarculateCardsValue(r, wanted, copy, laizi)};
                ++checked;
                EXPECT_TRUE(list.count(p)) << what << " found " << playText(p) << " for "
                                           << describe(hand, laizi, t);
            };
            CCard found[kMaxHandCards];
            if (g.Search_Cards_byType(type, 17, hand.data(), wanted, found, beat, laizi) == type)
                check(found, "search");
            for (int cls = 1; cls <= g.GetCardTypePromptCount(type); ++cls) {
                if (g.SearchCardByTypeforPrompt2(type, 17, hand.data(), wanted, found, beat, cls) ==
                    type)
                    check(found, "hint class");
            }
        }
    }
    EXPECT_GT(checked, 300) << "the searches should find many legal plays";
}

// Positions from the rules' corners: whether a play (cards, type) is among the leads or the
// answers, and with which value.
TEST(Moves, EdgePositions) {
    struct Case {
        const char* wild;
        const char* hand;
        const char* table;  // "" leads
        const char* play;
        int type;
        int value;  // -1: the play must not be listed as that type
    };
    const Case cases[] = {
        // Wildcards stand in a straight where a rank is missing; the 7 plays as 7, A or 10.
        {"7", "4 5 6 8 7", "", "4 5 6 8 7", CardsType::SingeS, 4030},
        {"7", "10 J Q K 7", "", "10 J Q K 7", CardsType::SingeS, 4060},
        {"7", "J Q K A 7", "", "J Q K A 7", CardsType::SingeS, 4060},
        // One natural card and four wildcards: a trio and a pair, or a straight when led so.
        {"7", "5 7 7 7 7", "", "5 7 7 7 7", CardsType::Three2, 3515},
        {"7", "5 7 7 7 7", "", "5 7 7 7 7", CardsType::SingeS, 4035},
        {"7", "5 7 7 7 7", "", "7 7 7 7", CardsType::Bomb, 4 * (7 + 2375)},
        // Two 5s and two wildcards are a (mixed) bomb, never a trio with a single.
        {"7", "5 5 7 7", "", "5 5 7 7", CardsType::Bomb, 4 * (5 + 2250)},
        {"7", "5 5 7 7", "", "5 5 7 7", CardsType::Three1, -1},
        // A mixed bomb loses to a natural bomb; four wildcards beat it.
        {"7", "6 6 7 7 9", "5 5 5 5", "6 6 7 7", CardsType::Bomb, -1},
        {"7", "7 7 7 7 9", "2 2 2 2", "7 7 7 7", CardsType::Bomb, 4 * (7 + 2375)},
        // A wildcard and a joker are no pair.
        {"7", "N 7", "", "N 7", CardsType::Double, -1},
        // Two wildcards and two cards: the higher card up to 2 makes the trio, never a joker.
        {"7", "5 9 7 7", "", "5 9 7 7", CardsType::Three1, 3027},
        {"7", "5 N 7 7", "", "5 N 7 7", CardsType::Three1, 3015},
        // Three wildcards and a joker stay a trio of their own rank; with a 5 they are a bomb.
        {"7", "N 7 7 7", "", "N 7 7 7", CardsType::Three1, 3021},
        {"7", "5 7 7 7", "", "5 7 7 7", CardsType::Three1, -1},
        // A pair and three wildcards: the higher of the pair and the wildcard rank is the trio.
        {"9", "5 5 9 9 9", "", "5 5 9 9 9", CardsType::Three2, 3527},
        {"9", "J J 9 9 9", "", "J J 9 9 9", CardsType::Three2, 3533},
        // Wildcards lengthen a straight or a pair run upward, then downward from the ace.
        {"7", "J Q K A 7 7", "", "J Q K A 7 7", CardsType::SingeS, 4069},
        {"7", "5 5 6 6 7 7", "", "5 5 6 6 7 7", CardsType::DoubleS, 5036},
        // A trio of wildcards beside a trio run goes above it, below it at the ace.
        {"7", "K K K A A A 7 7 7", "", "K K K A A A 7 7 7", CardsType::ThreeS, 6117},
        // Planes: a trio of wildcards beside the run; valued by the lowest trio.
        {"7", "5 5 5 7 7 7 9 J", "", "5 5 5 7 7 7 9 J", CardsType::ThreeD, 7015},
        {"7", "A A A 7 7 7 3 4", "", "A A A 7 7 7 3 4", CardsType::ThreeD, 7039},
        {"7", "5 5 5 9 9 J J 7 7 7", "", "5 5 5 9 9 J J 7 7 7", CardsType::ThreeTD, 7515},
        // Four wildcards with any two cards are a four of 2s; never with both jokers.
        {"7", "3 5 7 7 7 7", "", "3 5 7 7 7 7", CardsType::FourD, 8060},
        {"7", "N M 7 7 7 7", "", "N M 7 7 7 7", CardsType::FourD, -1},
        // Two bare pairs and four wildcards: the wildcards are the four; else the value held
        // three times is.
        {"7", "3 3 5 5 7 7 7 7", "", "3 3 5 5 7 7 7 7", CardsType::FourTD, 8528},
        {"7", "3 3 3 5 7 7 7 7", "", "3 3 3 5 7 7 7 7", CardsType::FourTD, 8512},
        // Planes: wings as singles or pairs; two fours are a plane; four trios are a sequence.
        {"", "3 3 3 4 4 4 5 5 9", "", "3 3 3 4 4 4 5 5", CardsType::ThreeD, 7009},
        {"", "3 3 3 3 4 4 4 4", "", "3 3 3 3 4 4 4 4", CardsType::ThreeD, 7009},
        {"", "3 3 3 4 4 4 5 5 6 6", "", "3 3 3 4 4 4 5 5 6 6", CardsType::ThreeTD, 7509},
        // A four serves as two pairs; the play is valued by its run.
        {"", "3 3 3 3 5 5 5 6 6 6", "", "3 3 3 3 5 5 5 6 6 6", CardsType::ThreeTD, 7515},
        {"", "3 3 3 4 4 4 5 5 5 6 6 6", "", "3 3 3 4 4 4 5 5 5 6 6 6", CardsType::ThreeS, 6054},
        {"", "3 3 3 4 4 4 5 5 5 6 6 6", "", "3 3 3 4 4 4 5 5 5 6 6 6", CardsType::ThreeD, -1},
        {"", "3 3 3 4 4 4 5 5 5 7 7 7", "", "3 3 3 4 4 4 5 5 5 7 7 7", CardsType::ThreeD, -1},
        {"", "3 3 3 4 4 4 2 2 2 K", "", "3 3 3 4 4 4 2 2", CardsType::ThreeD, 7009},
        {"", "3 3 3 4 4 4 N M", "", "3 3 3 4 4 4 N M", CardsType::ThreeD, 7009},
        {"", "3 3 3 4 4 4 5 5 5 6 6 6", "8 8 8 9 9 9 J Q", "4 4 4 5 5 5 3 6",
         CardsType::ThreeD, -1},
        {"", "9 9 9 10 10 10 3 4 5", "8 8 8 9 9 9 J Q", "9 9 9 10 10 10 3 4", CardsType::ThreeD,
         7027},
        // Four with two singles (a pair allowed, not the rocket) or two pairs.
        {"", "3 3 3 3 5 5", "", "3 3 3 3 5 5", CardsType::FourD, 8012},
        {"", "3 3 3 3 N M", "", "3 3 3 3 N M", CardsType::FourD, -1},
        {"", "3 3 3 3 5 5 7 7", "", "3 3 3 3 5 5 7 7", CardsType::FourTD, 8512},
        {"", "3 3 3 3 5 5 5 5", "", "3 3 3 3 5 5 5 5", CardsType::FourTD, -1},
        {"", "3 3 3 3 5 5 5 5", "", "3 3 3 3 5 5 5 5", CardsType::ThreeD, -1},
        // Bombs answer anything but a higher bomb; the rocket answers all but nothing
        // answers the rocket.
        {"", "6 6 6 6 N M", "2 2", "6 6 6 6", CardsType::Bomb, 4 * (6 + 2300)},
        {"", "6 6 6 6 N M", "8 8 8 8", "6 6 6 6", CardsType::Bomb, -1},
        {"", "6 6 6 6 N M", "8 8 8 8", "N M", CardsType::KingBomb, 10001},
        {"", "6 6 6 6 9 9 9 9", "N M", "9 9 9 9", CardsType::Bomb, -1},
        // A longer straight does not answer a shorter one.
        {"", "3 4 5 6 7 8", "3 4 5 6 7", "4 5 6 7 8", CardsType::SingeS, 4030},
        {"", "3 4 5 6 7 8", "3 4 5 6 7", "3 4 5 6 7 8", CardsType::SingeS, -1},
        {"", "J Q K A 2 3", "", "J Q K A 2", CardsType::SingeS, -1},
    };
    RulesTestGame rules;
    for (const Case& c : cases) {
        std::vector<CCard> hand, play;
        std::string err;
        ASSERT_TRUE(cardtext::parse(c.hand, hand, &err)) << err;
        ASSERT_TRUE(cardtext::parse(c.play, play, &err)) << err;
        int laizi = 0;
        if (*c.wild) laizi = CardText(c.wild).cards[0].m_nValue;
        std::vector<LegalPlay> out;
        const int hn = static_cast<int>(hand.size());
        if (*c.table) {
            CardText t(c.table);
            const int tt = rules.CheckCardsType(t.count, t.cards, static_cast<signed char>(laizi), 0);
            ASSERT_GT(tt, 0) << c.table;
            CGameMoves::ListAnswers(hn, hand.data(), laizi, tt, t.count,
                                    rules.CarculateCardsValue(tt, t.count, t.cards, laizi), out);
        } else {
            CGameMoves::ListLeads(hn, hand.data(), laizi, out);
        }
        uint64_t key = 0;
        ASSERT_TRUE(CGameMoves::KeyOf(static_cast<int>(play.size()), play.data(), laizi, &key));
        int value = -1;
        for (const LegalPlay& p : out)
            if (p.key == key && p.type == c.type) value = p.value;
        EXPECT_EQ(value, c.value) << "wild " << c.wild << " hand " << c.hand << " table '"
                                  << c.table << "' play " << c.play << " type " << c.type;
    }
}

TEST(Moves, BadInputListsNothing) {
    CardText hand("3 3 3 3 4");
    std::vector<LegalPlay> out{LegalPlay{1, 1, 1, 1}};
    EXPECT_EQ(CGameMoves::ListLeads(0, hand.cards, 0, out), -1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(CGameMoves::ListLeads(21, hand.cards, 0, out), -1);
    EXPECT_EQ(CGameMoves::ListLeads(5, hand.cards, 16, out), -1);
    EXPECT_EQ(CGameMoves::ListAnswers(5, hand.cards, 0, 0, 1, 3, out), -1);
    EXPECT_EQ(CGameMoves::ListAnswers(5, hand.cards, 0, 15, 1, 3, out), -1);
    CCard five[5] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 3}};
    EXPECT_EQ(CGameMoves::ListLeads(5, five, 0, out), -1) << "five cards of one value";
    CCard bad[2] = {{0, 3}, {0, 2}};
    EXPECT_EQ(CGameMoves::ListLeads(2, bad, 0, out), -1);
    // A play the hand does not hold names no cards.
    LegalPlay p{0, 0, CardsType::Double, 2};
    ASSERT_TRUE(CGameMoves::KeyOf(2, CardText("5 5").cards, 0, &p.key));
    CCard cards[kMaxHandCards];
    EXPECT_EQ(CGameMoves::PlayCards(p, 5, hand.cards, 0, cards), -1);
}

}  // namespace
