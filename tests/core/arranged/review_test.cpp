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

}  // namespace
