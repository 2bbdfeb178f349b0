// Bidding sequences with their multiples, the first bidder, and doubling.
#include "match_fixture.h"

namespace {

struct BidCase {
    const char* name;
    int first;
    int calls[4];      // decisions in seat order from the first bidder; -1 ends the list
    int decidedAfter;  // decisions after which CheckisDecideLord is no longer 0
    int lord;          // -1: nobody called
    int multiple;
};

constexpr BidCase kBids[] = {
    {"pass pass call", 0, {0, 0, 1, -1}, 3, 2, 2},
    {"call pass pass", 0, {1, 0, 0, -1}, 3, 0, 2},
    {"call grab pass grab-back", 0, {1, 1, 0, 1}, 4, 0, 8},
    {"call grab grab pass", 1, {1, 1, 1, 0}, 4, 0, 8},
    {"pass call grab", 2, {0, 1, 1, -1}, 3, 1, 4},
    {"all pass", 0, {0, 0, 0, -1}, 3, -1, 1},
};

}  // namespace

TEST_F(MatchTest, BiddingSequences) {
    for (const BidCase& c : kBids) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1020), 0);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        g->m_nGrabLordFirst = c.first;
        int seat = c.first;
        for (int i = 0; i < 4 && c.calls[i] != -1; ++i) {
            EXPECT_EQ(g->CheckisDecideLord(), 0) << "decided early, before decision " << i + 1;
            EXPECT_TRUE(g->recordBid(seat, c.calls[i] == 1));
            seat = (seat + 1) % 3;
        }
        EXPECT_EQ(g->m_nGrabLordCount, c.decidedAfter);
        EXPECT_EQ(g->CheckisDecideLord(), c.lord == -1 ? -1 : 1);
        EXPECT_EQ(g->m_nCurrentLord, c.lord);
        EXPECT_EQ(g->m_nCallMultiple, c.multiple);
        EXPECT_FALSE(g->recordBid(seat, true));  // the bidding is over
        if (c.lord != -1) {
            EXPECT_EQ(g->m_nCurrentPlayer, c.lord);
            EXPECT_EQ(g->GetSeatCards(c.lord)->m_nCardsCount, 20);
            EXPECT_EQ(g->m_MultipleCount, c.multiple);
            EXPECT_EQ(g->m_BottomBaseScore, 100);
            EXPECT_EQ(ddzProject::GetAICallLord(c.lord == 0 ? 2 : 0), 0);
        }
    }
}

TEST_F(MatchTest, FirstBidder) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    // A player who never finished a hand bids first, unless an arranged deal names 0 or 2.
    struct Case {
        int allPlayed;
        int tsSeat;
        int first;  // -1: any seat
    };
    const Case cases[] = {{0, -1, 1}, {0, 1, 1}, {0, 0, 0}, {0, 2, 2}, {5, 2, 2}, {5, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allPlayed * 10 + c.tsSeat);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        g->m_AllPlayCount = c.allPlayed;
        g->m_nTSLordSeat = static_cast<signed char>(c.tsSeat);
        const int first = ddzProject::GetGrabLandlordFrist();
        if (c.first == -1) {
            EXPECT_GE(first, 0);
            EXPECT_LE(first, 2);
        } else {
            EXPECT_EQ(first, c.first);
        }
        EXPECT_EQ(g->m_nGrabLordFirst, first);
        EXPECT_EQ(ddzProject::CheckisDecideLord(), -1);
    }
}

TEST_F(MatchTest, DoublingOnceEachAfterTheDecision) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    g->m_nGrabLordFirst = 1;
    // No double before the landlord is known.
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(2), -1);
    EXPECT_EQ(ddzProject::DecisionCallDouble(0), 0);
    EXPECT_EQ(g->m_nCallMultiple, 1);
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(1), -1);  // still undecided after a choice
    g->recordBid(2, false);
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(7), -1);  // an unknown choice records nothing
    g->recordBid(0, false);
    ASSERT_EQ(ddzProject::CheckisDecideLord(), 1);
    EXPECT_EQ(ddzProject::GetCurrentMultiples(), 2);
    EXPECT_EQ(g->SetmyGrabLord(2), 1);
    EXPECT_EQ(g->m_nCallMultiple, 4);
    EXPECT_EQ(g->m_DoubleMultiCount, 2);
    EXPECT_EQ(ddzProject::SetMyGrabLandlord(2), -1);  // a second double is refused
    EXPECT_EQ(g->m_nCallMultiple, 4);
    // A computer seat that doubled is not asked again; the human is never a computer seat.
    g->m_nTSLordSeat = 0;
    EXPECT_EQ(ddzProject::DecisionCallDouble(0), 1);
    EXPECT_EQ(ddzProject::DecisionCallDouble(0), 0);
    EXPECT_EQ(ddzProject::DecisionCallDouble(1), 0);
    EXPECT_EQ(g->m_nCallMultiple, 8);
    EXPECT_EQ(ddzProject::GetCurrentMultiples(), 8);
}

TEST_F(MatchTest, EndgameLevelMakesTheHumanLandlordAtOnce) {
    g->SetOpenAndClosePlayMode(4010, 1);
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(4010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_EQ(ddzProject::CheckisDecideLord(), 1);
    EXPECT_EQ(ddzProject::GetGrabLandlordFrist(), 1);
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), 1);
    EXPECT_EQ(ddzProject::GetAICallLord(0), 0);
}

TEST_F(MatchTest, WildcardRankIsNeverATwoOrAJoker) {
    int seen[18] = {};
    g->ResetAllCards();
    for (int version : {1001, 1002}) {
        g->m_ddz_version_for_ddz = version;
        for (int i = 0; i < 2000; ++i) {
            const int v = g->GetRandLaiziCardValue();
            if (version == 1001) {
                ASSERT_EQ(v, 0);
            } else {
                ASSERT_GE(v, 3);
                ASSERT_LE(v, 14);
                ++seen[v];
            }
        }
    }
    for (int v = 3; v <= 14; ++v) EXPECT_GT(seen[v], 60) << v;  // roughly 1 in 12 each
}
