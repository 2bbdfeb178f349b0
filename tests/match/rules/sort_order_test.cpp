// SortCards must leave exactly the order of the plain exchange sort, equal values included:
// later code picks "the first card of a value". Compared with a literal copy of that sort
// over seeded random sets (DDZ_SEED replays).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rules_test_util.h"

namespace {

// The exchange sort as the rules state it, kept deliberately naive.
int referenceSort(int count, CCard* cards, int laiziValue) {
    if (count < 1 || cards == nullptr) return -1;
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const bool iWild = laiziValue != 0 && cards[i].m_nValue == laiziValue;
            const bool jWild = laiziValue != 0 && cards[j].m_nValue == laiziValue;
            const bool after =
                (iWild && !jWild) || (!iWild && !jWild && cards[i].m_nValue > cards[j].m_nValue);
            if (after) {
                const CCard t = cards[i];
                cards[i] = cards[j];
                cards[j] = t;
            }
        }
    }
    return 0;
}

std::string describe(const std::vector<CCard>& cards, int laizi) {
    std::string s = "laizi " + std::to_string(laizi) + ":";
    for (const CCard& c : cards)
        s += " (" + std::to_string(c.m_nSuit) + "," + std::to_string(c.m_nValue) + ")";
    return s;
}

void expectSameOrder(const std::vector<CCard>& input, int laizi) {
    std::vector<CCard> expected = input, actual = input;
    const int count = static_cast<int>(input.size());
    const int want = referenceSort(count, expected.data(), laizi);
    const CGame_Base rules;
    ASSERT_EQ(rules.SortCards(count, actual.data(), laizi), want) << describe(input, laizi);
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(actual[i].m_nSuit == expected[i].m_nSuit &&
                    actual[i].m_nValue == expected[i].m_nValue)
            << "position " << i << " of " << describe(input, laizi);
    }
}

TEST(SortOrder, FixedShapes) {
    const std::vector<std::vector<CCard>> sets = {
        {},
        {{0, 9}},
        {{0, 3}, {1, 3}, {2, 3}, {3, 3}},
        {{3, 15}, {2, 14}, {1, 13}, {0, 12}, {3, 11}, {2, 10}, {1, 9}, {0, 8}},
        {{0, 7}, {1, 7}, {2, 5}, {3, 7}, {0, 5}, {1, 9}, {4, 16}, {4, 17}, {5, 7}},
        {{5, 7}, {5, 7}, {5, 7}, {0, 3}},
        {{0, 40}, {1, -2}, {2, 7}, {3, 31}, {0, 0}, {1, 7}},  // values outside the card range
    };
    for (int laizi : {0, 7, 3, 31, -2}) {
        for (const auto& set : sets) expectSameOrder(set, laizi);
    }
}

TEST(SortOrder, MatchesTheExchangeSortOnRandomSets) {
    const unsigned seed = testSeed(20240611);
    SCOPED_TRACE("DDZ_SEED=" + std::to_string(seed));
    std::mt19937 gen(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int round = 0; round < 60000; ++round) {
        // Mostly hand-sized sets, some longer ones (a whole deck is sorted too).
        const int count = round % 10 == 0 ? pick(21, 54) : pick(0, 20);
        // Few distinct values give many equal keys, where the order is the question.
        const int lowValue = pick(3, 15);
        const int highValue = std::min(17, lowValue + pick(0, 6));
        int laizi = 0;
        switch (round % 4) {
            case 1:
                laizi = pick(3, 14);
                break;
            case 2:
                laizi = pick(lowValue, highValue);  // certainly present now and then
                break;
            case 3:
                laizi = round % 8 == 3 ? pick(-3, 0) : pick(15, 40);
                break;
            default:
                break;
        }
        const bool tagged = round % 2 == 0;  // unique suits make every move visible
        std::vector<CCard> set(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            int value = pick(lowValue, highValue);
            if (pick(0, 199) == 0) value = pick(-5, 45);  // an odd value now and then
            const int suit = tagged ? 100 + i : (value >= 16 ? pick(4, 5) : pick(0, 5));
            set[static_cast<size_t>(i)] = CCard{suit, value};
        }
        expectSameOrder(set, laizi);
        if (HasFatalFailure()) return;
    }
}

// The classification as the rules state it, through the public recognisers on the
// reference order: Single, KingBomb, Bomb first, then a hint or the fixed type order.
int referenceType(int count, const CCard* sorted, int laizi, int hint) {
    const CGame_Base r;
    using Recogniser = int (CGame_Base::*)(int, const CCard*, int) const;
    static const std::pair<int, Recogniser> kOrder[] = {
        {CardsType::Double, &CGame_Base::IsCheckType_Double},
        {CardsType::Three, &CGame_Base::IsCheckType_Three},
        {CardsType::Three1, &CGame_Base::IsCheckType_Three1},
        {CardsType::Three2, &CGame_Base::IsCheckType_Three2},
        {CardsType::SingeS, &CGame_Base::IsCheckType_SingeS},
        {CardsType::DoubleS, &CGame_Base::IsCheckType_DoubleS},
        {CardsType::ThreeS, &CGame_Base::IsCheckType_ThreeS},
        {CardsType::ThreeD, &CGame_Base::IsCheckType_ThreeD},
        {CardsType::ThreeTD, &CGame_Base::IsCheckType_ThreeTD},
        {CardsType::FourD, &CGame_Base::IsCheckType_FourD},
        {CardsType::FourTD, &CGame_Base::IsCheckType_FourTD},
    };
    if (r.IsCheckType_Single(count, sorted) == 0) return CardsType::Single;
    if (r.IsCheckType_KingBomb(count, sorted) == 0) return CardsType::KingBomb;
    if (r.IsCheckType_Bomb(count, sorted, laizi) == 0) return CardsType::Bomb;
    for (const auto& [type, fn] : kOrder) {
        if (laizi != 0 && hint > 0 && type != hint) continue;
        if ((r.*fn)(count, sorted, laizi) == 0) return type;
    }
    return -1;
}

// CheckCardsType must leave the same order as the exchange sort and name the type the
// recognisers give on that order. Dealt plays, plays with a card repeated past four of a
// rank, and odd values or suits.
TEST(SortOrder, ClassificationSortsAndCountsAsTheRecognisers) {
    const unsigned seed = testSeed(20240612);
    SCOPED_TRACE("DDZ_SEED=" + std::to_string(seed));
    std::mt19937 gen(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    std::vector<CCard> deck;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) deck.push_back(CCard{s, v});
    deck.push_back(CCard{4, 16});
    deck.push_back(CCard{4, 17});
    const CGame_Base rules;
    for (int round = 0; round < 60000; ++round) {
        std::shuffle(deck.begin(), deck.end(), gen);
        const int count = pick(1, 20);
        // Few ranks make many equal keys, where the order is the question.
        const int ranks = round % 3 == 0 ? pick(1, 5) : 15;
        std::vector<CCard> set;
        for (const CCard& c : deck) {
            if (static_cast<int>(set.size()) == count) break;
            if (c.m_nValue < 3 + ranks || c.m_nValue > 15) set.push_back(c);
        }
        while (static_cast<int>(set.size()) < count) set.push_back(set[pick(0, set.size() - 1)]);
        switch (round % 10) {
            case 1:  // a card repeated
                set[pick(0, count - 1)] = set[pick(0, count - 1)];
                break;
            case 2:  // an odd value or suit
                if (pick(0, 1))
                    set[pick(0, count - 1)].m_nValue = pick(-3, 40);
                else
                    set[pick(0, count - 1)].m_nSuit = pick(-3, 9);
                break;
            default:
                break;
        }
        const int laizi = round % 4 == 0 ? 0 : (round % 16 == 1 ? pick(-2, 20) : pick(3, 15));
        const int hint = round % 5 == 0 ? pick(-1, 15) : 0;
        std::vector<CCard> expected = set, actual = set;
        referenceSort(count, expected.data(), laizi);
        const int type = rules.CheckCardsType(count, actual.data(), static_cast<signed char>(laizi),
                                              static_cast<signed char>(hint));
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(actual[i].m_nSuit == expected[i].m_nSuit &&
                        actual[i].m_nValue == expected[i].m_nValue)
                << "position " << i << " of " << describe(set, laizi);
        }
        ASSERT_EQ(type, referenceType(count, expected.data(), laizi, hint))
            << describe(set, laizi) << " hint " << hint;
    }
}

}  // namespace
