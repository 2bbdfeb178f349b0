// The random source, shuffling, dealing, the weakening exchange and the landlord's cards.
#include <cstdlib>

#include "match_fixture.h"

namespace {

int cardBit(const CCard& c) {
    if (c.m_nSuit == 4) return c.m_nValue == 16 ? 52 : (c.m_nValue == 17 ? 53 : -1);
    if (c.m_nValue < 3 || c.m_nValue > 15 || c.m_nSuit < 0 || c.m_nSuit > 3) return -1;
    return (c.m_nValue - 3) * 4 + c.m_nSuit;
}

// The 54-bit set of the cards, or all ones when one is unknown or occurs twice.
uint64_t cardSet(const CCard* cards, int n, uint64_t set = 0) {
    for (int i = 0; i < n; ++i) {
        const int b = cardBit(cards[i]);
        if (b < 0 || (set >> b & 1)) return ~uint64_t(0);
        set |= uint64_t(1) << b;
    }
    return set;
}

constexpr uint64_t kDeck = (uint64_t(1) << 54) - 1;

}  // namespace

TEST(GetMyRand, FollowsItsFormulaWithoutOverflow) {
    setMyRandSecondsSource(fixedSeconds);
    // Counters near 2^32 make the 32-bit sum wrap; the result is its absolute value.
    for (uint64_t start : {uint64_t(0), uint64_t(0x7FFFFFF0), uint64_t(0xFFFFFFF0)}) {
        setMyRandCounter(start);
        for (int i = 1; i <= 40; ++i) {
            const uint64_t counter = start + i;
            srand48(static_cast<long>(fixedSeconds() + static_cast<int64_t>(counter)));
            const uint32_t sum = static_cast<uint32_t>(lrand48()) + static_cast<uint32_t>(counter);
            const int64_t wrapped = static_cast<int32_t>(sum);
            EXPECT_EQ(GetMyRand(), static_cast<uint64_t>(std::llabs(wrapped))) << counter;
        }
    }
    setMyRandCounter(5);
    const uint64_t a = GetMyRand();
    setMyRandCounter(5);
    EXPECT_EQ(GetMyRand(), a);  // the seam makes draws reproducible
    setMyRandSecondsSource(nullptr);
}

TEST_F(MatchTest, DeckOrderAndRandomDeals) {
    g->ResetAllCards();
    EXPECT_EQ(g->m_AllCards[0].m_nSuit, 0);
    EXPECT_EQ(g->m_AllCards[0].m_nValue, 3);
    EXPECT_EQ(g->m_AllCards[51].m_nSuit, 3);
    EXPECT_EQ(g->m_AllCards[51].m_nValue, 15);
    EXPECT_EQ(g->m_AllCards[53].m_nValue, 17);
    const uint64_t seed = testSeed(17);
    SCOPED_TRACE(seed);
    setMyRandCounter(seed);
    for (int version : {1001, 1002}) {
        g->m_ddz_version_for_ddz = version;
        for (int i = 0; i < 300; ++i) {
            const int weaken = i % 2;
            g->ShuffleCards1(weaken);
            uint64_t set = cardSet(g->pLeftCards->m_Cards, g->pLeftCards->m_nCardsCount);
            set = cardSet(g->pCenterCards->m_Cards, g->pCenterCards->m_nCardsCount, set);
            set = cardSet(g->pRightCards->m_Cards, g->pRightCards->m_nCardsCount, set);
            set = cardSet(g->m_LordCards, 3, set);
            ASSERT_EQ(set, kDeck) << "deal " << i << " weaken " << weaken;
            ASSERT_EQ(g->pLeftCards->m_nCardsCount, 17);
            ASSERT_EQ(g->pCenterCards->m_nCardsCount, 17);
            ASSERT_EQ(g->pRightCards->m_nCardsCount, 17);
            if (version == 1001) {
                ASSERT_EQ(g->m_current_laiziValue, 0);
            } else {
                ASSERT_GE(g->m_current_laiziValue, 3);
                ASSERT_LE(g->m_current_laiziValue, 14);
            }
        }
    }
}

TEST_F(MatchTest, WeakeningLeavesAModestHandAlone) {
    // No 2, no joker, no bomb: the hand stays and the pool is dealt in its own order.
    setHand(1, "3 3 4 4 5 6 7 8 9 10 J Q K A A K Q");
    CardText poolText("3 3 4 4 5 5 5 6 6 6 7 7 7 8 8 8 9 9 9 10 10 10 J J J Q Q K K A A 2 2 2");
    ASSERT_EQ(poolText.count, 34);
    CCard pool[34];
    std::memcpy(pool, poolText.cards, sizeof pool);
    CCard before[17];
    std::memcpy(before, g->pCenterCards->m_Cards, sizeof before);
    g->CheckAndExChangePlayerCard(34, pool);
    EXPECT_EQ(std::memcmp(before, g->pCenterCards->m_Cards, sizeof before), 0);
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(g->pLeftCards->m_Cards[k].m_nValue, poolText.cards[2 * k].m_nValue);
        EXPECT_EQ(g->pRightCards->m_Cards[k].m_nValue, poolText.cards[2 * k + 1].m_nValue);
    }
}

TEST_F(MatchTest, WeakeningSwapsTheBigJokerForTheSmall) {
    // The lone 3 gives the hand an exchange candidate; no straight, pair run or trio.
    setHand(1, "3 4 5 5 7 7 8 9 9 J J Q K K A A M");
    // One text for hand and pool, so that every card is a distinct physical card.
    CardText all(
        "3 4 5 5 7 7 8 9 9 J J Q K K A A M "
        "N 3 3 3 4 4 4 5 5 6 6 6 6 7 7 8 8 8 9 9 10 10 10 10 J J Q Q Q K K A 2 2");
    ASSERT_EQ(all.count, 51);
    CCard pool[34];
    std::memcpy(pool, all.cards + 17, sizeof pool);
    g->CheckAndExChangePlayerCard(34, pool);
    const ::PlayingCards* c = g->pCenterCards.get();
    bool big = false, small = false;
    for (int i = 0; i < c->m_nCardsCount; ++i) {
        big |= c->m_Cards[i].m_nValue == 17;
        small |= c->m_Cards[i].m_nValue == 16;
    }
    EXPECT_FALSE(big);
    EXPECT_TRUE(small);
    // The big joker went to a computer seat, and all 51 cards are still there once.
    uint64_t set = cardSet(c->m_Cards, 17);
    set = cardSet(g->pLeftCards->m_Cards, 17, set);
    set = cardSet(g->pRightCards->m_Cards, 17, set);
    EXPECT_NE(set, ~uint64_t(0));
    EXPECT_TRUE(set >> 53 & 1);
}

TEST_F(MatchTest, ExchangeOfAValueOutsideTheDeckChangesNothing) {
    setHand(1, "3 3 3 4 4 4 5 5 5 6 7 8 9 10 J Q K");
    CardText poolText("N M 2 2 2 2 A A A A K K K Q Q Q J J J 10 10 10 9 9 9 8 8 8 7 7 7 6 6 6");
    CCard pool[34];
    std::memcpy(pool, poolText.cards, sizeof pool);
    CCard before[17];
    std::memcpy(before, g->pCenterCards->m_Cards, sizeof before);
    // A trio sequence's drawn value can lie far above any card; it must not index a table.
    for (int v : {-7, 0, 18, 40, 127}) EXPECT_EQ(g->ExChangeCard(v, 34, pool, 0), 0);
    EXPECT_EQ(std::memcmp(before, g->pCenterCards->m_Cards, sizeof before), 0);
}

TEST_F(MatchTest, DealingLordGivesTheBottomCardsAndKeepsThem) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    const CCard bottom[3] = {g->m_LordCards[0], g->m_LordCards[1], g->m_LordCards[2]};
    g->m_nCurrentLord = 2;
    g->DealingLord();
    const ::PlayingCards* r = g->pRightCards.get();
    ASSERT_EQ(r->m_nCardsCount, 20);
    for (int i = 1; i < 20; ++i) EXPECT_LE(r->m_Cards[i - 1].m_nValue, r->m_Cards[i].m_nValue);
    for (const CCard& b : bottom) {
        bool found = false;
        for (int i = 0; i < 20; ++i) {
            found |= r->m_Cards[i].m_nSuit == b.m_nSuit && r->m_Cards[i].m_nValue == b.m_nValue;
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(std::memcmp(bottom, g->m_LordCards, sizeof bottom), 0);
    EXPECT_EQ(g->pLeftCards->m_nCardsCount, 17);
}
