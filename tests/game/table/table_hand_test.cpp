// Whole hands at the table, played through the table's own hosting path: deal to result and
// on to the next hand, in the standard rooms, a wildcard room and every endgame level.
#include "DialogFactory/EndTipDialog.h"
#include "DialogFactory/EndingOver.h"
#include "DialogFactory/GameOverDialog.h"
#include "table_fixture.h"

namespace {

struct HandCase {
    int arg;  // room id, or endgame level number
    const char* what;
};

const HandCase kHandCases[] = {
    {1010, "classic room"}, {8001, "wildcard room"}, {1, "level 1"}, {2, "level 2"},
    {3, "level 3"},         {4, "level 4"},          {5, "level 5"}, {6, "level 6"},
    {7, "level 7"},         {8, "level 8"},          {9, "level 9"}, {10, "level 10"},
};

class WholeHand : public TableFixture, public ::testing::WithParamInterface<HandCase> {};

}  // namespace

// Every accepted play on screen is the play the match recorded: what left a seat's hand in
// the match lies on the table for that seat, and the human's hand on screen is the match's.
TEST_P(WholeHand, PlaysToTheResultAndStartsTheNextHand) {
    const HandCase c = GetParam();
    SCOPED_TRACE(c.what);
    openAllLevels();
    GameScene::setAutoPlay(true);
    int results = 0;
    std::string diskAtResult, memoryAtResult;
    GameScene::setHandResultHook([&](int, int, int) {
        ++results;
        diskAtResult = recordOnDisk();
        memoryAtResult = recordInMemory();
    });
    open(c.arg);
    ASSERT_NE(table(), nullptr);

    std::vector<std::pair<int, int>> before[3];
    int playsSeen = 0;
    auto check = [&] {
        GameScene* t = table();
        if (t == nullptr || t->m_nState != STATE_PLAY) {
            for (int s = 0; s < 3; ++s) before[s] = matchHand(s);
            return;
        }
        for (int s = 0; s < 3; ++s) {
            std::vector<std::pair<int, int>> now = matchHand(s);
            if (now.size() < before[s].size()) {
                ++playsSeen;
                const std::vector<CardSprite*>& out = s == 0   ? t->m_LeftOutCards
                                                      : s == 2 ? t->m_RightOutCards
                                                               : t->m_MyOutCards;
                ASSERT_EQ(out.size(), before[s].size() - now.size()) << "seat " << s;
                if (s_nLaiziValue == 0) {
                    std::vector<std::pair<int, int>> played;
                    std::set_difference(before[s].begin(), before[s].end(), now.begin(), now.end(),
                                        std::back_inserter(played));
                    EXPECT_EQ(nodeCards(out), played) << "seat " << s;
                }
            }
            before[s] = now;
        }
        if (s_nLaiziValue == 0 && t->m_nTurnSeat != -1)
            ASSERT_EQ(nodeCards(t->m_HandCards), matchHand(1));
        else
            ASSERT_EQ(t->m_HandCards.size(), matchHand(1).size());
    };
    ASSERT_TRUE(runUntil([&] { return results == 1; }, 400, check)) << "no result";
    EXPECT_GT(playsSeen, 0);
    EXPECT_EQ(diskAtResult, memoryAtResult) << "the saved record is the one in memory";
    const bool endgame = c.arg < 100;
    // A heavy loss may leave too little gold for any room; the next hand needs a seat.
    if (!endgame && gold() < 1000) ddzProject::manager_DataEntryTryGold(3000 - gold());
    frame();
    EXPECT_NE(
        scene()->getChildByName(endgame ? EndingOver::kLayerName : GameOverDialog::kLayerName),
        nullptr);
    EXPECT_EQ(table()->m_nState, STATE_IDLE);
    // The result as the player sees it, drawn by the offscreen renderer.
    eng::Director::getInstance().drawScene();
    const std::string shot = m_writable.str() + "result.png";
    EXPECT_TRUE(eng::Director::getInstance().saveScreenshot(shot).isOk());

    if (endgame) {
        tap(EndingOver::kRetryButton);
        // Levels with an entry fee ask first.
        if (find(EndTipDialog::kLayerName) != nullptr) {
            advance(0.5);
            tap(EndTipDialog::kConfirmButton);
        }
    }
    // The next hand: a fresh deal of the match and a table running again.
    ASSERT_TRUE(runUntil(
        [&] { return ddzProject::CheckCurrentPlayEnd() == -1 && table()->m_nState != STATE_IDLE; },
        endgame ? 5 : 20));
    EXPECT_EQ(scene()->getChildByName(GameOverDialog::kLayerName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, WholeHand, ::testing::ValuesIn(kHandCases),
                         [](const ::testing::TestParamInfo<HandCase>& i) {
                             return i.param.arg > 99 ? "room" + std::to_string(i.param.arg)
                                                     : "level" + std::to_string(i.param.arg);
                         });
