// Whole hands through the facade: endgame levels from their presets, machine must-win deals
// in the rooms, and the very first hand of a new player.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "SingleGame.h"
#include "arranged_fixture.h"
#include "ddzProject.h"
#include "temp_dir.h"

using namespace arranged_test;

namespace {

class WholeHand : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp = std::make_unique<tempdir::TempDir>("ddz-arranged-");
        m_folder = m_temp->path().string();
        m_rand = std::make_unique<SeededRand>(baseSeed());
        ASSERT_EQ(ddzProject::Init(m_folder.c_str()), 0);
        g = ddzProject::currentGame();
        ASSERT_NE(g, nullptr);
    }
    void TearDown() override {
        m_rand.reset();
        m_temp.reset();
    }

    // Bids with the human passing; the landlord seat, or -1 when nobody called.
    int bid() {
        int seat = ddzProject::GetGrabLandlordFrist();
        for (int turn = 0; turn < 4 && ddzProject::CheckisDecideLord() == -1; ++turn) {
            if (seat == 1)
                ddzProject::SetMyGrabLandlord(0);
            else
                ddzProject::GetAICallLord(seat);
            seat = (seat + 1) % 3;
        }
        return ddzProject::CheckisDecideLord();
    }

    // Plays every turn automatically; the winner, or -1 when the hand did not end.
    int playOut() {
        for (int action = 0; action < 400; ++action) {
            const int seat = ddzProject::GetWhoCurrentPlay();
            if (seat < 0 || seat > 2) return -1;
            int count = 0;
            CCard cards[kMaxHandCards] = {};
            if (ddzProject::PlayingCards(&count, cards, seat == 1 ? 1002 : seat, -1) < 0) return -1;
            const int winner = ddzProject::CheckCurrentPlayEnd();
            if (winner != -1) return winner;
        }
        return -1;
    }

    std::unique_ptr<tempdir::TempDir> m_temp;
    std::string m_folder;
    std::unique_ptr<SeededRand> m_rand;
    SingleGame* g = nullptr;
};

TEST_F(WholeHand, EveryEndgameLevelPlaysOutFromItsPresetWithTheHumanAsLandlord) {
    for (int level = 4010; level <= 4110; level += 10) {
        SCOPED_TRACE(::testing::Message() << level << " DDZ_SEED=" << baseSeed());
        // Levels still locked for a new player are entered directly: the progression is not
        // what is tested here.
        if (ddzProject::manager_SetCurrentPlayMode(level) != 0) {
            g->m_nPlayMode = level;
            g->m_ddz_version_for_ddz = 1001;
        }
        ASSERT_EQ(ddzProject::NewGame(), 0);
        EXPECT_EQ(g->m_nDealKind, kDealEndgame);
        EXPECT_EQ(g->m_pLordOutCard, nullptr);
        ddzProject::GetGrabLandlordFrist();
        ASSERT_EQ(ddzProject::CheckisDecideLord(), 1);
        // The human holds its preset cards and the three bottom cards.
        const int before = g->pCenterCards->m_nCardsCount;
        EXPECT_GE(before, 11);
        EXPECT_LE(before, 20);
        const int winner = playOut();
        EXPECT_TRUE(winner >= 0 && winner <= 2) << winner;
    }
}

TEST_F(WholeHand, MachineMustWinDealsSteerTheirSeatAndSwitchToTheSecondScript) {
    for (int mode : {1010, 8001}) {
        ddzManagerShuffleCards probs[8];
        for (auto& p : probs) p = {10, 10};  // every hand of the period is arranged
        ASSERT_EQ(ddzProject::SetGameShuffleCardsProb(probs), 0);
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(mode), 0);
        g->m_AllPlayCount = 10;
        int landlordWins = 0;
        const int hands = 14;
        for (int h = 0; h < hands; ++h) {
            SCOPED_TRACE(::testing::Message()
                         << mode << " hand " << h << " DDZ_SEED=" << baseSeed());
            ddzProject::manager_DataEntryTryGold(100000);
            ASSERT_EQ(ddzProject::NewGame(), 0);
            ASSERT_GE(g->m_nDealKind, kDealMustWin);
            ASSERT_LT(g->m_nDealKind, kDealEndgame);
            const int wanted = g->m_TSCard.whoLord;
            ASSERT_TRUE(wanted == 0 || wanted == 2);
            EXPECT_EQ(g->m_nTSLordSeat, wanted);
            if (mode == 8001) {
                EXPECT_GE(g->m_current_laiziValue, 3);
            }
            ASSERT_EQ(bid(), wanted);
            EXPECT_EQ(g->m_pLordOutCard, g->m_TSCard.plordOutcard2);
            const int winner = playOut();
            ASSERT_TRUE(winner >= 0 && winner <= 2) << winner;
            landlordWins += winner == wanted;
        }
        // The patterns are built to win; a landlord losing most of them follows no script.
        EXPECT_GE(landlordWins, hands / 2) << mode;
    }
}

TEST_F(WholeHand, TheFirstHandEverIsTheHumansGoodHand) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_LE(g->m_AllPlayCount, 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_EQ(g->m_nDealKind, kDealFirstHand);
    EXPECT_EQ(g->m_nTSLordSeat, -1);
    EXPECT_EQ(g->m_pLordOutCard, nullptr);
    EXPECT_EQ(handCounts(*g->pCenterCards), counts(names(g->m_TSCard.pcenterCard)));
    EXPECT_EQ(ddzProject::GetGrabLandlordFrist(), 1);
}

}  // namespace
