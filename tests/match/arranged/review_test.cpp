// Second look at the arranged-deal texts: cases found when checking the code rule by rule.
#include <algorithm>
#include <utility>

#include "arranged_fixture.h"

using namespace arranged_test;

namespace {

using Cards = std::vector<std::pair<int, int>>;

Cards sortedCards(const CCard* cards, int n) {
    Cards out;
    for (int i = 0; i < n; ++i) out.emplace_back(cards[i].m_nSuit, cards[i].m_nValue);
    std::sort(out.begin(), out.end());
    return out;
}

// A preset text writes cards in the deck's own encoding, where jokers are suit 4; suit 0 is
// only an allowed shorthand for them.
TEST(PresetText, JokersInTheDeckEncodingOrWithSuitZero) {
    struct Case {
        const char* text;
        int rc;
        Cards cards;
    };
    const Case cases[] = {
        {"(4,16)(4,17)", 0, {{4, 16}, {4, 17}}},
        {"(0,16)(0,17)", 0, {{4, 16}, {4, 17}}},
        {"(4,17)(0,3)(3,15)", 0, {{0, 3}, {3, 15}, {4, 17}}},
        {"(4,15)", -1, {}},
        {"(4,3)", -1, {}},
        {"(5,16)", -1, {}},
    };
    TestGame g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(g.TestPreserShuffleCards(c.text, nullptr, nullptr, nullptr), c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(sortedCards(g.pLeftCards->m_Cards, g.pLeftCards->m_nCardsCount), c.cards);
        }
    }
}

// The first bad hand deals its pool card by card in the order it is listed: both jokers,
// the four 10s, the other three of J, Q, K and A, then the four 2s. Each card costs one
// draw: even goes right (while it holds fewer than 17), otherwise left.
TEST(BadHandPool, FirstPatternDealsItsPoolInTheListedOrder) {
    const std::vector<int> pool = {16, 17, 10, 10, 10, 10, 11, 11, 11, 12, 12,
                                   12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 15};
    TestGame g;
    for (int i = 0; i < 20; ++i) {
        const uint64_t seed = baseSeed() + static_cast<uint64_t>(i) * 6271u;
        SCOPED_TRACE(::testing::Message() << "DDZ_SEED=" << seed);
        std::vector<int> left, right;
        {
            SeededRand replay(seed);
            for (int v : pool) {
                if (GetMyRand() % 2 == 0 && right.size() < 17)
                    right.push_back(v);
                else if (left.size() <= 16)
                    left.push_back(v);
                else
                    right.push_back(v);
            }
        }
        SeededRand rand(seed);
        g.clearTSCard(0);
        ASSERT_EQ(g.GetNormalChaCards_for_type1(&g.m_TSCard), 0);
        EXPECT_EQ(counts(names(g.m_TSCard.pleftCard)), counts(left)) << g.m_TSCard.pleftCard;
        EXPECT_EQ(counts(names(g.m_TSCard.prightCard)), counts(right)) << g.m_TSCard.prightCard;
    }
}

}  // namespace
