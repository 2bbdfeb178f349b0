#pragma once
// The lobby on the offscreen backend with the generated resources, a fresh record in a
// temporary folder, a manual clock for the calendar and the virtual clock for the frames.
// Input goes through the director's queue, the path the window feeds. The pages the lobby asks
// for are recorded, and the host is a recording one.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Clock.h"
#include "GameScene/GameScene.h"
#include "HttpData.h"
#include "Loading.h"
#include "LobbyPages.h"
#include "MainScene.h"
#include "PersonData.h"
#include "SingleGame.h"
#include "ddzProject.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame.h"
#include "game_test_support.h"
#include "input_script.h"
#include "platform/desktop_host.h"
#include "platform/host_app.h"

// Counts the host calls the lobby makes.
class RecordingHost : public platform::DesktopHost {
public:
    struct Counts {
        int exitDialog = 0;
        int moreGame = 0;
        int moreGameDialog = 0;
        std::vector<int> bought;  // goods asked for, in order
    };
    explicit RecordingHost(Counts* counts) : m_counts(counts) {}
    void showExitDialog() override { ++m_counts->exitDialog; }
    void showMoreGame() override { ++m_counts->moreGame; }
    void showMoreGameDialog() override { ++m_counts->moreGameDialog; }
    void buyGoods(int goods) override { m_counts->bought.push_back(goods); }

private:
    Counts* m_counts;
};

// The clock the record and the preferences read: 2026-03-10 12:00 local (UTC here).
struct LobbyClock {
    LobbyClock() : clock(0, 0), scope((clock.set(clock.at(2026, 3, 10, 12, 0)), clock)) {}
    ManualClock clock;
    ScopedClock scope;
};


class LobbyFixture : public ::testing::Test {
protected:
    LobbyFixture() : m_engine(DDZ_TEST_RESOURCES, m_writable.str(), true, true) { setUpGame(); }
    ~LobbyFixture() override { tearDownGame(); }

    void setUpGame() {
        eng::Director::getInstance().setDrawEveryFrame(false);
        PersonData::getInstance()->setUIScale(1.0f);
        eng::SpriteFrameCache& frames = eng::Director::getInstance().getSpriteFrameCache();
        for (const std::string& sheet : Loading::sheetNames())
            EXPECT_TRUE(frames.addSpriteFramesWithFile(sheet + ".plist").isOk()) << sheet;
        HttpData::getInstance()->resetToDefaults();
        GameScene::setAutoPlay(false);
        GameScene::setHandResultHook(nullptr);
        platform::setHost(std::make_unique<RecordingHost>(&m_host));
        lobbypages::setObserver([this](LobbyPage p, bool) { m_pages.push_back(p); });
        // The sign-in page claims the day's reward as it opens and stays until closed: the
        // lobby's tests start with today's reward taken, so the first lobby of the day goes
        // straight to the offers and the gold is what each test sets.
        ddzProject::manager_GetddzLianXuUsed(1);
    }
    void tearDownGame() {
        lobbypages::setObserver(nullptr);
        platform::setHost(nullptr);
        GameScene::setAutoPlay(false);
        GameScene::setHandResultHook(nullptr);
        HttpData::getInstance()->resetToDefaults();
    }

    // A new lobby in the given view, one frame run.
    void openLobby(int view = 0) {
        eng::Director::getInstance().runWithScene(MainScene::createScene(view));
        frame();
    }

    eng::Scene* scene() { return eng::Director::getInstance().getRunningScene(); }
    MainScene* lobby() { return MainScene::running(); }
    GameScene* table() {
        eng::Scene* s = scene();
        return s ? dynamic_cast<GameScene*>(s->getChildByName(GameScene::kLayerName)) : nullptr;
    }
    // The room id (or level mode id) of the running table, 0 when none runs.
    int tableMode() {
        GameScene* t = table();
        return t ? t->m_nModeId : 0;
    }
    bool hasLayer(const char* name) { return scene() && scene()->getChildByName(name) != nullptr; }
    eng::Node* find(const std::string& name) { return findNodeForScript(scene(), name); }
    // A node by its path of names below the lobby layer ("DDZ_HAPPLY_GAME/ROOM2").
    eng::Node* at(const std::string& path) {
        MainScene* l = lobby();
        return l ? l->findByPath(path) : nullptr;
    }
    static eng::Vec2 centreOf(const eng::Node* n) { return gametest::centreOf(n); }

    void frame() { m_engine.frames(1); }
    void advance(double seconds) { m_engine.advance(seconds); }
    void tapAt(eng::Vec2 p) { m_engine.tapAt(p); }
    void tapNode(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        tapAt(centreOf(n));
    }
    void tap(const std::string& name) {
        eng::Node* n = find(name);
        ASSERT_NE(n, nullptr) << "no node " << name;
        tapAt(centreOf(n));
    }
    void backKey() {
        eng::Director& d = eng::Director::getInstance();
        d.queueKey(eng::KeyCode::Back, true);
        d.queueKey(eng::KeyCode::Back, false);
        frame();
    }
    bool runUntil(const std::function<bool()>& pred, double maxSeconds) {
        const long frames = long(maxSeconds * 60);
        for (long i = 0; i < frames; ++i) {
            if (pred()) return true;
            frame();
        }
        return pred();
    }

    static int gold() { return PersonData::getInstance()->getGoldCount(); }
    static void setGold(int target) {
        ddzProject::manager_DataEntryTryGold(static_cast<int64_t>(target) - gold());
        ASSERT_EQ(gold(), target);
    }
    int pagesAsked(LobbyPage page) const {
        int n = 0;
        for (LobbyPage p : m_pages) n += p == page;
        return n;
    }

    gametest::FixedDeals m_deals;
    LobbyClock m_clock;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
    RecordingHost::Counts m_host;
    std::vector<LobbyPage> m_pages;
};
