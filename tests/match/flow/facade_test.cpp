// The facade: pointers, card arrays, save points, the card counter and the records.
#include <sys/stat.h>

#include "MD5.h"
#include "match_fixture.h"

namespace {

// The record as stored in the database file, read by a second record object.
bool storedEqualsMemory(const SingleGame* g) {
    Manage_PlayUserInfo stored;
    if (stored.MyFlushSqliteDataToThis() != 0) return false;
    const Player_Manarger_DB_Base& a = stored;
    const Player_Manarger_DB_Base& b = *g;
    return std::memcmp(&a, &b, 339) == 0;  // the last five bytes are not kept
}

}  // namespace

TEST_F(MatchTest, PointerArgumentsAndCardArrays) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    CCard *l = nullptr, *c = nullptr, *r = nullptr, *b = nullptr;
    EXPECT_EQ(ddzProject::GetCards(nullptr, &c, &r), -1);
    EXPECT_EQ(ddzProject::GetCards(&l, &c, nullptr), -1);
    ASSERT_EQ(ddzProject::GetCards(&l, &c, &r), 0);
    // Each pointer is the hand's card array itself, not the byte behind its count.
    EXPECT_EQ(l, g->pLeftCards->m_Cards);
    EXPECT_EQ(c, g->pCenterCards->m_Cards);
    EXPECT_EQ(r, g->pRightCards->m_Cards);
    EXPECT_EQ(c[0].m_nValue, g->pCenterCards->m_Cards[0].m_nValue);
    EXPECT_EQ(ddzProject::GetLandlordCards(nullptr), -1);
    ASSERT_EQ(ddzProject::GetLandlordCards(&b), 0);
    EXPECT_EQ(b, g->m_LordCards);
    EXPECT_EQ(ddzProject::GetCardsCount(1), 17);
    EXPECT_EQ(ddzProject::GetCardsCount(3), -1);
    int count = 1;
    CCard cards[20] = {};
    EXPECT_EQ(ddzProject::PlayingCards(nullptr, cards, 1, -1), -1);
    EXPECT_EQ(ddzProject::PlayingCards(&count, nullptr, 1, -1), -1);
    EXPECT_EQ(ddzProject::CardsPrompt(nullptr, cards), -1);
    EXPECT_EQ(ddzProject::MyCurrentCardsPrompt(nullptr, 0), -1);
    EXPECT_EQ(ddzProject::GetMyCurrentCardsTable(nullptr), -1);
    EXPECT_EQ(ddzProject::CheckingCards(1, nullptr), -1);
    EXPECT_EQ(ddzProject::ChangeLaiziCards(1, cards, 2, nullptr), -1);
    EXPECT_EQ(ddzProject::manager_GetPlayerInfo(nullptr, 1), -1);
    EXPECT_EQ(ddzProject::manager_GetPlayEndAccount(nullptr), -1);
    EXPECT_EQ(ddzProject::SetGameShuffleCardsProb(nullptr), -1);
    EXPECT_EQ(ddzProject::SetOldVerToNewVer(nullptr), -1);
}

TEST_F(MatchTest, PlayerInfoPerSeat) {
    UserInfo_st info;
    std::memset(info.m_szUserText, 'x', sizeof info.m_szUserText);
    ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, 1), 0);
    EXPECT_EQ(info.m_szUserText[0], 'x');  // the caller's area is left alone
    EXPECT_EQ(info.m_nGold, 2000);
    EXPECT_EQ(info.m_nCurrency96, 0);
    char digest[33];
    GetMD5String("FJEFDZ3V-117D-8T62-M0X9-WI8UJWS89M94", digest);
    EXPECT_STREQ(info.m_szDeviceId, digest);
    ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, 0), 0);
    EXPECT_EQ(info.m_nGold, g->m_LeftRemanderScore);
    EXPECT_EQ(info.m_nExp, 0);
    ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, 2), 0);
    EXPECT_EQ(info.m_nGold, g->m_RightRemanderScore);
    EXPECT_GE(g->m_LeftRemanderScore, 80800);
    EXPECT_LT(g->m_RightRemanderScore, 80030);
}

TEST_F(MatchTest, HandEndSavesOnceAndAfterTheSave) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    EXPECT_TRUE(ddzProject::isSavePending());
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1);
    EXPECT_TRUE(ddzProject::isSavePending());  // not cleared while the hand goes on
    g->m_nCurrentLord = 1;
    g->m_nCurrentPlayer = 1;
    g->pCenterCards->m_nCardsCount = 0;
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), 1);
    EXPECT_FALSE(ddzProject::isSavePending());
    EXPECT_TRUE(storedEqualsMemory(g));
    // A second call gives the same winner and does not save: a change made now stays
    // in memory only.
    g->m_nExp += 1000;
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), 1);
    EXPECT_FALSE(storedEqualsMemory(g));
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(0x100000064ll), 0);  // low 32 bits: 100
    EXPECT_TRUE(storedEqualsMemory(g));
}

TEST_F(MatchTest, RecordSurvivesAnotherInit) {
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(1234), 0);
    const int gold = g->GetPlayerGold();
    // A trailing slash on the folder names the same database.
    ASSERT_EQ(ddzProject::Init((m_folder + "/").c_str()), 0);
    g = ddzProject::currentGame();
    EXPECT_EQ(g->GetPlayerGold(), gold);
    EXPECT_EQ(g->m_nPlayMode, 5000);
    struct stat st;
    EXPECT_EQ(stat((m_folder + "/reruvavu").c_str(), &st), 0);
}

TEST_F(MatchTest, CardCounterTable) {
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
    ASSERT_EQ(ddzProject::NewGame(), 0);
    int table[18];
    auto total = [&] {
        int n = 0;
        for (int v : table) n += v;
        return n;
    };
    ASSERT_EQ(ddzProject::GetMyCurrentCardsTable(table), 0);
    EXPECT_EQ(total(), 37);  // both computer hands and the unseen bottom cards
    g->m_nGrabLordFirst = 1;
    g->recordBid(1, true);
    g->recordBid(2, false);
    g->recordBid(0, false);
    ASSERT_EQ(ddzProject::CheckisDecideLord(), 1);
    ASSERT_EQ(ddzProject::GetMyCurrentCardsTable(table), 0);
    EXPECT_EQ(total(), 34);  // the human holds the bottom cards now
}
