// Before Init has completed every facade call fails and changes nothing.
#include <gtest/gtest.h>

#include "Game.h"
#include "ddzProject.h"

// Readiness is process-wide state, so this passes only if no earlier test in the same process has
// completed Init; isReady is checked first to confirm that start. EXPECT rather than ASSERT lets
// one wrong result leave the remaining calls still checked.
TEST(FacadeBeforeInit, EveryCallFails) {
    using namespace ddzProject;
    using ddzProject::PlayingCards;
    CCard cards[20] = {};
    CCard* p = nullptr;
    int count = 1;
    int table[18] = {};
    UserInfo_st info;
    Manager_Account act;
    ddzModeToDoCheckInfo mode;
    ddzManagerShuffleCards probs[8] = {};
    EXPECT_FALSE(isReady());
    EXPECT_EQ(NewGame(), -1);
    EXPECT_EQ(GetCards(&p, &p, &p), -1);
    EXPECT_EQ(GetCardsCount(1), -1);
    EXPECT_EQ(GetLandlordCards(&p), -1);
    EXPECT_EQ(GetLaiziCardsValue(), -1);
    EXPECT_EQ(GetGrabLandlordFrist(), -1);
    EXPECT_EQ(GetAICallLord(0), -1);
    EXPECT_EQ(SetMyGrabLandlord(1), -1);
    EXPECT_EQ(CheckisDecideLord(), -1);
    EXPECT_EQ(DecisionCallDouble(0), -1);
    EXPECT_EQ(GetCurrentMultiples(), -1);
    // The block-scope using-declaration makes this name the facade function; the using-directive
    // alone would leave it ambiguous with the global type PlayingCards.
    EXPECT_EQ(PlayingCards(&count, cards, 1, -1), -1);
    EXPECT_EQ(GetWhoCurrentPlay(), -1);
    EXPECT_EQ(GetMyCurrentMustOutCards(), -1);
    EXPECT_EQ(CheckingCards(1, cards), -1);
    EXPECT_EQ(CardsPrompt(&count, cards), -1);
    EXPECT_EQ(MyCurrentCardsPrompt(cards, 0), -1);
    EXPECT_EQ(GetMyCurrentCardsTable(table), -1);
    // A running hand also gives -1, so a loop that waits for another value would never end here.
    EXPECT_EQ(CheckCurrentPlayEnd(), -1);
    EXPECT_EQ(CurrentPlayAbort(), -1);
    EXPECT_EQ(manager_GetPlayerInfo(&info, 1), -1);
    // The settlement tests select 1010 successfully, so the refusal comes from the state, not the
    // argument.
    EXPECT_EQ(manager_SetCurrentPlayMode(1010), -1);
    EXPECT_EQ(getGameInfo(1010, &mode), -1);
    EXPECT_EQ(manager_GetPlayMode(4010), -1);
    EXPECT_EQ(manager_GetddzRenWuTry(701), -1);
    EXPECT_EQ(manager_GetddzRenWuUsed(701), -1);
    EXPECT_EQ(manager_GetddzLianXuUsed(0), -1);
    EXPECT_EQ(manager_GetddzLianXuTry(), -1);
    EXPECT_EQ(manager_DataEntryTryGold(100), -1);
    EXPECT_EQ(getPlayGameCount(0), -1);
    EXPECT_EQ(SetGameShuffleCardsProb(probs), -1);
    EXPECT_EQ(SetOldVerToNewVer("00"), -1);
    // Two lookups answer 0 rather than -1, and the account is zeroed even now.
    EXPECT_EQ(GetRenWuPlayCount(701), 0);
    EXPECT_EQ(GetRenWuGold(701), 0);
    // The non-zero marker makes the clearing visible: 7 must become 0 although the call returns
    // -1.
    act.m_VerbScore = 7;
    EXPECT_EQ(manager_GetPlayEndAccount(&act), -1);
    EXPECT_EQ(act.m_VerbScore, 0);
    EXPECT_EQ(SetTempFloder(nullptr), -1);
    EXPECT_EQ(SetDeviceGuid(nullptr), -1);
    EXPECT_EQ(Init(nullptr), -1);
    // A failed Init must not leave the facade half ready.
    EXPECT_FALSE(isReady());
}
