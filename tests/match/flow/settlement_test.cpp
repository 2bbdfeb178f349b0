// Settlement of a hand, springs, the fee, 64-bit stakes, the abort penalty and the computer
// seats' gold.
#include "match_fixture.h"

namespace {

struct Gold {
    int left, centre, right;
};

}  // namespace

class SettlementTest : public MatchTest {
protected:
    // A hand that has just ended in a room with the given landlord and winner.
    void ended(int mode, int lord, int winner, Gold gold) {
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(mode), 0);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        g->m_nCurrentLord = lord;
        g->m_nCurrentPlayer = lord;
        g->m_nWinner = winner;
        g->m_LeftRemanderScore = gold.left;
        g->SetPlayerGold(gold.centre);
        g->m_RightRemanderScore = gold.right;
        for (int s = 0; s < 3; ++s) {
            g->GetSeatCards(s)->m_nCardsCount = s == winner ? 0 : 5;
            g->GetSeatCards(s)->m_nPlayCount = 3;
        }
    }
    void expectGold(Gold want) {
        EXPECT_EQ(g->m_LeftRemanderScore, want.left);
        EXPECT_EQ(g->GetPlayerGold(), want.centre);
        EXPECT_EQ(g->m_CenterRemanderScore, want.centre);
        EXPECT_EQ(g->m_RightRemanderScore, want.right);
    }
};

TEST_F(SettlementTest, WorkedExample) {
    // Base 100, one call, one bomb, the human a farmer, the farmers win.
    ended(1020, 0, 2, {5000, 1000, 3000});
    g->m_nCallMultiple = 2;
    g->m_BombMultiCount = 2;
    const int played = g->m_PlayCount, won = g->m_WinCount, exp = g->m_nExp;
    ASSERT_EQ(g->AccountManagerData(), 0);
    EXPECT_EQ(g->m_VerbScore, 40);
    EXPECT_EQ(g->m_LeftScoreCount, -800);
    EXPECT_EQ(g->m_CenterScoreCount, 400);
    EXPECT_EQ(g->m_RightScoreCount, 400);
    expectGold({5000 - 840, 1360, 3360});
    EXPECT_EQ(g->m_PlayCount, played + 1);
    EXPECT_EQ(g->m_WinCount, won + 1);
    EXPECT_EQ(g->m_nExp, exp + 2);
    Manager_Account act;
    ASSERT_EQ(ddzProject::manager_GetPlayEndAccount(&act), 0);
    EXPECT_EQ(act.m_BottomBaseScore, 100);
    EXPECT_EQ(act.m_MultipleCount, 2);
    EXPECT_EQ(act.m_CenterRemanderScore, 1360);
}

TEST_F(SettlementTest, SpringsAndTheFeeOfASeatThatLosesAll) {
    // The landlord wins before either farmer has played: spring; the poor farmer pays what
    // it has, and the fee on top leaves it at 0, never below.
    ended(1010, 1, 1, {30, 2000, 60000});
    g->pLeftCards->m_nCardsCount = 17;
    g->pRightCards->m_nCardsCount = 17;
    ASSERT_EQ(g->AccountManagerData(), 0);
    EXPECT_EQ(g->m_springCount, 2);  // stake 2 x 50 = 100, fee 10
    EXPECT_EQ(g->m_LeftScoreCount, -30);
    EXPECT_EQ(g->m_RightScoreCount, -100);
    EXPECT_EQ(g->m_CenterScoreCount, 130);
    expectGold({0, 2120, 59890});

    // The farmers win while the landlord has made a single play: anti-spring.
    ended(1010, 0, 1, {70000, 2000, 60000});
    g->pLeftCards->m_nPlayCount = 1;
    ASSERT_EQ(g->AccountManagerData(), 0);
    EXPECT_EQ(g->m_springCount, 2);
    expectGold({70000 - 200 - 10, 2090, 60090});
}

TEST_F(SettlementTest, HugeStakesAreComputedIn64BitsAndCapped) {
    ended(1040, 2, 2, {9000, 70000, 2000000000});
    g->m_nCallMultiple = 1 << 16;
    g->m_BombMultiCount = 1 << 14;  // with base 300 the product is far beyond 32 bits
    ASSERT_EQ(g->AccountManagerData(), 0);
    EXPECT_EQ(g->m_LeftScoreCount, -9000);
    EXPECT_EQ(g->m_CenterScoreCount, -70000);
    EXPECT_EQ(g->m_RightScoreCount, 79000);
    // The stake is capped at 2147483647; its tenth in single precision is 214748368.
    EXPECT_EQ(g->m_VerbScore, 214748368);
    EXPECT_EQ(g->m_LeftRemanderScore, 0);
    EXPECT_EQ(g->GetPlayerGold(), 0);
    EXPECT_EQ(g->m_RightRemanderScore, 2000000000 + 79000 - 214748368);
    EXPECT_EQ(g->m_HighRoomWinCount, 0);  // the human lost
}

TEST_F(SettlementTest, AbortPenalty) {
    struct Case {
        const char* name;
        int lord;      // -1: left before the decision
        int multiple;  // call multiple at the abort
        int gold;
        int score;
        int goldAfter;
        int computerGain;
    };
    const Case cases[] = {
        {"before the decision", -1, 1, 2000, -150, 1850, 75},
        {"as a farmer", 0, 4, 2000, -600, 1400, 300},
        {"as the landlord", 1, 2, 2000, -600, 1400, 300},
        {"cannot cover it", 0, 4, 100, -600, 0, 300},
        {"almost nothing left", 0, 4, 1, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
        ASSERT_EQ(ddzProject::NewGame(), 0);
        g->m_nCurrentLord = c.lord;
        g->m_nCallMultiple = c.multiple;
        g->SetPlayerGold(c.gold);
        const int left = g->m_LeftRemanderScore, right = g->m_RightRemanderScore;
        const int played = g->m_PlayCount;
        ASSERT_EQ(ddzProject::CurrentPlayAbort(), 0);
        EXPECT_EQ(g->m_nWinner, 0);
        EXPECT_EQ(g->m_nCurrentLord, 1);
        EXPECT_EQ(g->m_CenterScoreCount, c.score);
        EXPECT_EQ(g->GetPlayerGold(), c.goldAfter);
        EXPECT_EQ(g->m_CenterRemanderScore, c.goldAfter);
        EXPECT_EQ(g->m_LeftRemanderScore, left + c.computerGain);
        EXPECT_EQ(g->m_RightRemanderScore, right + c.computerGain);
        EXPECT_EQ(g->m_PlayCount, played + 1);
        EXPECT_EQ(g->m_VerbScore, 0);
        // A second abort, or a settlement afterwards, changes nothing.
        ASSERT_EQ(ddzProject::CurrentPlayAbort(), 0);
        EXPECT_EQ(g->m_PlayCount, played + 1);
        EXPECT_EQ(g->GetPlayerGold(), c.goldAfter);
    }
}

TEST_F(SettlementTest, AbortInAnEndgameLevelChangesNothing) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(4010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    const int gold = g->GetPlayerGold(), played = g->m_PlayCount;
    ASSERT_EQ(ddzProject::CurrentPlayAbort(), 0);
    EXPECT_EQ(g->GetPlayerGold(), gold);
    EXPECT_EQ(g->m_PlayCount, played);
    EXPECT_EQ(g->m_nWinner, -1);
}

TEST_F(SettlementTest, ComputerSeatsGoldPerRoom) {
    g->m_nPlayMode = 1010;
    g->m_LeftRemanderScore = 9000;  // topped up, then above the room's limit: redrawn
    g->m_RightRemanderScore = 100000;
    g->InitNormalManagerData();
    EXPECT_GE(g->m_LeftRemanderScore, 1000);
    EXPECT_LT(g->m_LeftRemanderScore, 5000);
    EXPECT_GE(g->m_RightRemanderScore, 1000);
    EXPECT_LT(g->m_RightRemanderScore, 5000);
    g->m_nPlayMode = 1040;
    g->m_LeftRemanderScore = 20000;
    g->m_RightRemanderScore = 5000;
    g->InitNormalManagerData();
    EXPECT_EQ(g->m_LeftRemanderScore, 80000);   // below the room's minimum: +60000
    EXPECT_GE(g->m_RightRemanderScore, 60000);  // topped up to 55000.., then to the minimum
    EXPECT_LT(g->m_RightRemanderScore, 65000 + 60000);
}
