// The missions page: a task completed in play and claimed once, the next task of its chain in
// its place, a second claim refused; the relief row's one rule (below 500 gold, twice a day),
// a claim pressed twice in one frame; the first-time rows; ids outside the table.
#include <algorithm>

#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/MissionDialog.h"
#include "DialogFactory/TipsDialog.h"
#include "YInternationWords.h"
#include "engine/ui/scroll_view.h"
#include "pages_fixture.h"

namespace {

class Missions : public PagesFixture {
protected:
    void openMissions() {
        tap("MISSION_BTN");
        frame();
        ASSERT_TRUE(hasLayer(MissionDialog::kLayerName));
    }
    eng::ListView* list() {
        eng::Node* layer = scene()->getChildByName(MissionDialog::kLayerName);
        return layer ? dynamic_cast<eng::ListView*>(layer->getChildByTag(MissionDialog::kListTag))
                     : nullptr;
    }
    std::vector<int> rows() {
        std::vector<int> ids;
        if (eng::ListView* l = list())
            for (eng::Widget* w : l->getItems()) ids.push_back(w->getTag());
        return ids;
    }
    eng::Widget* row(int id) {
        if (eng::ListView* l = list())
            for (eng::Widget* w : l->getItems())
                if (w->getTag() == id) return w;
        return nullptr;
    }
    eng::Button* button(int id) {
        eng::Widget* r = row(id);
        return r ? dynamic_cast<eng::Button*>(r->findByPath("rowbg/rowbtn")) : nullptr;
    }
    std::string progressText(int id) {
        eng::Widget* r = row(id);
        eng::Node* bg = r ? r->getChildByName("rowbg") : nullptr;
        for (eng::Node* c : bg ? bg->getChildren() : std::vector<eng::Node*>())
            if (eng::Node* p = c->getChildByName(MissionDialog::kProgressName)) return labelText(p);
        return "(none)";
    }
    // A collect button that takes touches (not a go-play one, not grey).
    bool collectable(int id) {
        eng::Button* b = button(id);
        return b && b->isEnabled() && b->isTouchEnabled() &&
               frameOf(b->getChildByName("caption")) == "img_rw_zi_lq.png";
    }
    bool goPlay(int id) {
        eng::Button* b = button(id);
        return b && frameOf(b->getChildByName("caption")) == "img_rw_zi_qwyx.png";
    }
    // Hands played at the table by the automatic player, from the lobby's quick play.
    void playHands(int n) {
        GameScene::setAutoPlay(true);
        int results = 0;
        GameScene::setHandResultHook([&](int, int, int) { ++results; });
        setGold(20000);
        openLobby();
        advance(0.5);
        tap(MainScene::kQuickPlay);
        frame();
        ASSERT_NE(tableMode(), 0);
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(runUntil(
                [&] { return results == i && hasLayer(GameOverDialog::kLayerName); }, 600));
            setGold(20000);  // a lost hand must not end the run: these hands count tasks
            advance(0.5);
            tap(i < n ? GameOverDialog::kNextButton : GameOverDialog::kBackButton);
        }
        ASSERT_TRUE(runUntil([&] { return lobby() != nullptr; }, 5));
        GameScene::setAutoPlay(false);
        GameScene::setHandResultHook(nullptr);
        advance(0.5);
    }
};

}  // namespace

TEST_F(Missions, ATaskCompletedInPlayIsClaimedOnceAndReplacedInPlace) {
    const int target = ddzProject::GetRenWuPlayCount(703);
    ASSERT_GT(target, 0);
    playHands(target);
    ASSERT_EQ(ddzProject::getPlayGameCount(2), target);
    EXPECT_TRUE(MissionDialog::haveMissionCompelete());
    openMissions();
    const std::vector<int> before = rows();
    const auto at = std::find(before.begin(), before.end(), 703) - before.begin();
    ASSERT_LT(size_t(at), before.size());
    EXPECT_EQ(progressText(703), std::to_string(target) + "/" + std::to_string(target));
    ASSERT_TRUE(collectable(703));

    const int goldBefore = gold();
    tapNode(button(703));
    EXPECT_EQ(gold(), goldBefore + ddzProject::GetRenWuGold(703));
    std::vector<int> after = rows();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[size_t(at)], 704) << "the chain's next task in the claimed row's place";
    EXPECT_TRUE(goPlay(704)) << "704 is not done: a go-play button";
    const std::string toast = labelText(path("TOAST_LAYER/banner/text"));
    EXPECT_EQ(toast, YInternationWords::getTips("finishrenwu") +
                         std::to_string(ddzProject::GetRenWuGold(703)) +
                         YInternationWords::getTips("coin") +
                         YInternationWords::getTips("newMission"));
    EXPECT_EQ(labelText(path("missonlayer/goldbox/money")), PersonData::changeGoldToString(gold()));

    // The same claim again (a stale press): the engine refuses, the host says so, no gold.
    MissionDialog::collect(703);
    EXPECT_EQ(gold(), goldBefore + ddzProject::GetRenWuGold(703));
    ASSERT_EQ(m_hostLog.toasts.size(), 1u);
    EXPECT_EQ(rows(), after);

    // The record keeps the claim across a restart: the page shows 704 from the start.
    restart();
    openLobby();
    advance(0.5);
    openMissions();
    EXPECT_EQ(row(703), nullptr);
    EXPECT_NE(row(704), nullptr);
}

TEST_F(Missions, TheReliefFollowsOneRuleAndTwoPressesInOneFrameGrantOnce) {
    setGold(300);
    openLobby();
    advance(0.5);
    if (hasLayer(TipsDialog::kLayerName)) backKey();  // the broke-gold tip
    openMissions();
    ASSERT_EQ(rows().front(), 1);
    ASSERT_TRUE(collectable(1));
    doubleTapInOneFrame(button(1));
    EXPECT_EQ(gold(), 2300) << "granted once";
    EXPECT_EQ(PersonData::getInstance()->getBrokeGold(), 1);
    EXPECT_FALSE(collectable(1)) << "grey at 500 gold and more";
    waitToast();
    backKey();

    // Reopened the same day with 2300: still grey. Later, below 500 again: open, and after the
    // second relief of the day the row is gone.
    openMissions();
    EXPECT_FALSE(collectable(1));
    backKey();
    setGold(100);
    openMissions();
    ASSERT_TRUE(collectable(1));
    tapNode(button(1));
    EXPECT_EQ(gold(), 2100);
    EXPECT_EQ(row(1), nullptr);
    MissionDialog::collect(1);
    EXPECT_EQ(gold(), 2100) << "no third relief";
}

TEST_F(Missions, FirstTimeRowsAndIdsOutsideTheTable) {
    struct Case {
        int flag;
        bool shown, collect;
    };
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        PersonData::getInstance()->setFirstPassEndGame(c.flag);
        setGold(5000);
        openLobby();
        advance(0.5);
        openMissions();
        EXPECT_EQ(row(2) != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(collectable(2), c.collect);
        }
        if (c.collect) {
            doubleTapInOneFrame(button(2));
            EXPECT_EQ(gold(), 6000);
            EXPECT_EQ(PersonData::getInstance()->getFirstPassEndGame(), 2);
            EXPECT_EQ(row(2), nullptr);
            MissionDialog::collect(2);
            EXPECT_EQ(gold(), 6000);
        }
        if (c.flag == 0) {
            EXPECT_TRUE(goPlay(2));
            tapNode(button(2));  // go play: endgame level 1
            frame();
            EXPECT_EQ(tableMode(), 4010);
        }
    }
    // Ids outside the table: no row, and a claim the engine refuses.
    openLobby();
    advance(0.5);
    openMissions();
    const std::vector<int> before = rows();
    MissionDialog::addMission(999, 1, 5, -1);
    EXPECT_FALSE(MissionDialog::ShowMission(-1, 999));
    EXPECT_EQ(rows(), before);
    const int g = gold();
    const size_t toasts = m_hostLog.toasts.size();
    for (int id : {0, -5, 4, 700, 999, 4010}) MissionDialog::collect(id);
    EXPECT_EQ(gold(), g);
    EXPECT_GE(m_hostLog.toasts.size(), toasts + 1);
    EXPECT_EQ(rows(), before);
}
