// SortCards must leave exactly the order of the plain exchange sort, equal values included:
// later code picks "the first card of a value". Compared with a literal copy of that sort
// over seeded random sets (DDZ_SEED replays).
#include <gtest/gtest.h>

#include <random>
#include <string>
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

}  // namespace
