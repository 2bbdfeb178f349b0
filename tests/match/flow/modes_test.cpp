// Rooms, entering modes, endgame progress, tasks and the login reward.
#include "match_fixture.h"

// An id with no room of its own, such as 1234, is not an error: the call returns 0 and fills in -1
// limits with base 50. Only a null target gives -1.
TEST_F(MatchTest, RoomTable) {
    struct Row {
        int id, minGold, maxGold, base;
    };
    // -1 stands for no limit: 1040 and 8002 have a minimum but no maximum, and level 4010 has
    // neither.
    const Row rows[] = {{1010, 500, 8000, 50},  {1020, 6000, 25000, 100}, {1030, 25000, 60000, 200},
                        {1040, 60000, -1, 300}, {8001, 500, 50000, 50},   {8002, 50000, -1, 100},
                        {4010, -1, -1, 50},     {1234, -1, -1, 50}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ddzModeToDoCheckInfo info;
        ASSERT_EQ(ddzProject::getGameInfo(r.id, &info), 0);
        EXPECT_EQ(info.m_nMinGold, r.minGold);
        EXPECT_EQ(info.m_nMaxGold, r.maxGold);
        EXPECT_EQ(info.m_nBaseScore, r.base);
        EXPECT_EQ(info.m_nReserved6, 50);
        EXPECT_EQ(info.m_nMinCurrency100, -1);
        EXPECT_EQ(info.m_nReserved11, -1);
    }
    EXPECT_EQ(ddzProject::getGameInfo(1010, nullptr), -1);
}

TEST_F(MatchTest, EnteringModes) {
    // A new player holds 2000 gold and 8002 starts at 50000, yet entry succeeds: entering a room
    // does not enforce its gold range. Each entry also sets the rule version, 1002 for 8002 and
    // 1001 for 1030.
    EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(8002), 0);
    EXPECT_EQ(g->m_ddz_version_for_ddz, 1002);
    EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(1030), 0);
    EXPECT_EQ(g->m_ddz_version_for_ddz, 1001);
    EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(5000), 0);
    EXPECT_EQ(g->m_nPlayMode, 5000);
    EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(4020), -1);  // closed
    // An open level not yet won costs 500 gold; a won one is free.
    g->SetOpenAndClosePlayMode(4030, 1);
    // One gold short of the fee. The refusal must leave both the gold and the mode 5000 entered
    // above untouched.
    g->SetPlayerGold(499);
    EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(4030), -1);
    EXPECT_EQ(g->GetPlayerGold(), 499);
    EXPECT_EQ(g->m_nPlayMode, 5000);
    g->SetPlayerGold(500);
    EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(4030), 0);
    EXPECT_EQ(g->GetPlayerGold(), 0);
    // State 2 marks the level as won, so entry works with the purse already at 0.
    g->SetOpenAndClosePlayMode(4030, 2);
    EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(4030), 0);
    EXPECT_EQ(g->GetPlayerGold(), 0);
    EXPECT_EQ(ddzProject::manager_GetPlayMode(4030), 2);
    EXPECT_EQ(ddzProject::manager_GetPlayMode(1010), -1);
    // Playability of rooms by gold.
    g->SetPlayerGold(7000);
    // 7000 lies within 500 to 8000 for room 1010 but below the 25000 and 60000 that 1030 and 1040
    // ask for.
    EXPECT_EQ(g->GetGamePlayModeTry(1010), 0);
    EXPECT_EQ(g->GetGamePlayModeTry(1030), -1);
    EXPECT_EQ(g->GetGamePlayModeTry(1040), -1);
    // Nothing in this test opens either level, so for a new player 4010 is playable from the start
    // and 4040 is not.
    EXPECT_EQ(g->GetGamePlayModeTry(4010), 0);
    EXPECT_EQ(g->GetGamePlayModeTry(4040), -1);
}

TEST_F(MatchTest, EndgameProgressAndFirstWinRewards) {
    // Sets the mode and the human's seat as winner directly, then runs the end-of-hand step, so no
    // cards need to be played.
    auto win = [&](int level) {
        g->m_nPlayMode = level;
        g->m_nWinner = 1;
        g->CrarckPlayEnd();
    };
    g->SetOpenAndClosePlayMode(4050, 1);
    win(4050);
    EXPECT_EQ(g->GetOpenAndClosePlayMode(4050), 3);
    EXPECT_EQ(g->GetOpenAndClosePlayMode(4060), 1);
    EXPECT_EQ(g->GetRenWuIsFinsh(4050), 1);
    // For a claim, 0 means ready, 2 already taken and -1 not available. Here the task flag goes
    // from 1 to 2.
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(4050), 0);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(4050), 0);
    EXPECT_EQ(g->GetRenWuIsFinsh(4050), 2);
    EXPECT_EQ(g->GetOpenAndClosePlayMode(4050), 3);  // the flag moves, the state stays
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(4050), 2);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(4050), -1);
    // Winning again once the next level is open changes nothing.
    win(4050);
    // The flag must stay at 2; falling back to 1 would let the same reward be claimed twice.
    EXPECT_EQ(g->GetOpenAndClosePlayMode(4050), 3);
    EXPECT_EQ(g->GetRenWuIsFinsh(4050), 2);
    // Another level: reward pending (0), claimed (2), then no more.
    g->SetOpenAndClosePlayMode(4070, 1);
    win(4070);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(4070), 0);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(4070), 0);
    EXPECT_EQ(g->GetOpenAndClosePlayMode(4070), 2);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(4070), 2);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(4070), -1);
    // Winning 4100 opens 4110; a loss opens nothing.
    g->SetOpenAndClosePlayMode(4100, 1);
    // Written out because the helper always makes the human win; here seat 0 wins.
    g->m_nPlayMode = 4100;
    g->m_nWinner = 0;
    g->CrarckPlayEnd();
    EXPECT_EQ(g->GetOpenAndClosePlayMode(4110), 0);
    win(4100);
    EXPECT_EQ(g->GetOpenAndClosePlayMode(4110), 1);
}

TEST_F(MatchTest, TaskLookupsAndClaims) {
    struct Row {
        int id, need, reward;
    };
    // The ids just outside the two task ranges (700, 706, 750, 760) give 0 for both values, not
    // -1. So does 4050, although that level has a reward of its own.
    const Row rows[] = {{701, 5, 200}, {705, 40, 1000}, {751, 5, 200}, {759, 500, 10000},
                        {700, 0, 0},   {706, 0, 0},     {730, 0, 0},   {750, 0, 0},
                        {760, 0, 0},   {4050, 0, 0},    {-701, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(ddzProject::GetRenWuPlayCount(r.id), r.need);
        EXPECT_EQ(ddzProject::GetRenWuGold(r.id), r.reward);
    }
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(701), -1);
    // Exactly the 5 wins that task 701 needs, so the threshold itself counts.
    g->m_WinCount = 5;
    const int gold = g->GetPlayerGold();
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(701), 0);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(701), 0);
    EXPECT_EQ(g->GetPlayerGold(), gold + 200);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(701), 2);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(701), -1);
    EXPECT_EQ(g->GetPlayerGold(), gold + 200);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuUsed(730), -1);
    // The next day the flag is clear again, but so are the day's wins.
    m_clock.advance(24 * 3600);
    // The reset is checked after a room has been entered and a hand dealt on the new day, not
    // straight after the clock moves.
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_EQ(g->GetRenWuIsFinsh(701), 0);
    EXPECT_EQ(g->m_WinCount, 0);
    EXPECT_EQ(ddzProject::manager_GetddzRenWuTry(701), -1);
}

TEST_F(MatchTest, LoginStreakReward) {
    struct Case {
        int days, reward;
    };
    // The reward is 800 per day, capped at seven days: 3 days give 2400, while 12 days still give
    // 5600.
    for (const Case& c : {Case{1, 800}, Case{3, 2400}, Case{7, 5600}, Case{12, 5600}}) {
        SCOPED_TRACE(c.days);
        g->m_nLoginDays = c.days;
        // Reopened in each round, because the claim in the previous round closed it.
        g->m_nLoginRewardOpen = 1;
        const int gold = g->GetPlayerGold();
        // Argument 0 only asks whether the reward can be claimed and pays nothing; argument 1 pays
        // it.
        EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(0), 0);
        EXPECT_EQ(g->GetPlayerGold(), gold);
        EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
        EXPECT_EQ(g->GetPlayerGold(), gold + c.reward);
        EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(0), -1);
        EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(1), -1);
        // The day count is reported without the cap and survives the claim, so the last case
        // returns 12.
        EXPECT_EQ(ddzProject::manager_GetddzLianXuTry(), c.days);
    }
    // With no login days there is nothing to claim, even while the reward is marked open.
    g->m_nLoginDays = 0;
    g->m_nLoginRewardOpen = 1;
    EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(0), -1);
}
