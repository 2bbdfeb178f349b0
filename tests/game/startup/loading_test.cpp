/*
 * These tests run the start-up on generated resources and a stepped clock: one or two splashes,
 * then a loading bar that fills while sheets load, then the lobby. The fixture writes the
 * resources, builds the engine, sets the payment flag and only then creates the scene. Tests then
 * either let the scheduled load run or take it over, to control whether the sheets or the bar
 * finish first. The last two tests cover the UI scale and the launch through AppDelegate.
 */
#include "Loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "MainScene.h"
#include "PersonData.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/texture.h"
#include "game_test_support.h"

namespace fs = std::filesystem;

namespace {

// Resources of the start-up: the two splash files, the three sheets of the loading screen,
// the 22 preloaded sheets (one frame each) and the texts.
void writeStartupResources(const fs::path& root) {
    const fs::path ui = root / "ui";
    gametest::writePng(ui / "start.png", 200, 100, 0xC04040FF);
    gametest::writePng(ui / "mmlogo.png", 200, 100, 0x40C040FF);
    gametest::writeSheet(ui, "loading",
                         {"img_loading_jdt.png", "img_loading_jdt_bg.png", "img_loading_jdt_ls.png",
                          "img_loading_jdt_guang.png"},
                         500, 40);
    gametest::writeSheet(ui, "helpBg", {"img_ddz_tybg03.png"}, 960, 640);
    gametest::writeSheet(ui, "lumora_logo", {"img_logo_tolvane.png", "img_zjm_up_tolvane.png"}, 300,
                         120);
    // Taking the names from Loading itself keeps this set in step with what the screen loads. The
    // frame name is built from the sheet name, so a test can ask the frame cache whether a given
    // sheet arrived.
    for (const std::string& name : Loading::sheetNames())
        gametest::writeSheet(ui, name, {"frame_of_" + name + ".png"}, 8, 8);
    gametest::writeStringPlist(root / "raw/strings.plist", {{"game_ver", "v"}});
}

class LoadingTest : public ::testing::Test {
protected:
    // The order matters: the files must exist before the engine and scene look for them, and the
    // payment flag must be set before createScene, because it decides which splash comes first.
    void start(int payType, int heightPx = 640) {
        writeStartupResources(m_res.path());
        m_engine = std::make_unique<gametest::EngineSetup>(m_res.str(), m_writable.str(), false,
                                                           true, 960, heightPx);
        PersonData::getInstance()->setPayType(payType != 0);
        eng::Director::getInstance().runWithScene(Loading::createScene());
    }
    eng::Scene* scene() { return eng::Director::getInstance().getRunningScene(); }
    // Looked up afresh on each call, since the lobby replaces the scene; a kept pointer could
    // outlive its layer. Gives null once the lobby runs.
    Loading* loading() {
        return scene() ? dynamic_cast<Loading*>(scene()->getChildByName(Loading::kLayerName))
                       : nullptr;
    }
    bool inLobby() { return scene() && scene()->getChildByName(MainScene::kLayerName); }
    // True only for a child that exists and is visible, so a false result covers both a hidden
    // splash and one that was removed.
    bool shows(const char* child) {
        eng::Node* n = loading() ? loading()->getChildByName(child) : nullptr;
        return n && n->isVisible();
    }
    // Loads every sheet now, before the next frame runs.
    void loadSheetsNow() {
        Loading* l = loading();
        // Without this the scheduled load would run as well and request the sheets a second time.
        l->unschedule("loadimage");
        l->loadImage();
        // Blocking here takes the worker thread's speed out of the test, so the tick sequence that
        // follows is the same on each run.
        eng::Director::getInstance().getTextureCache().waitForWorker();
    }
    // Steps frames until the lobby shows; returns the bar values seen, one per tick.
    std::vector<int> ticksUntilLobby(int maxFrames = 2000) {
        std::vector<int> seen;
        for (int f = 0; f < maxFrames && !inLobby(); ++f) {
            // The value before the frame is compared with the one after it, so a tick shows only
            // if it moves the bar. While the bar rests at 98 nothing is recorded.
            const float before = loading() ? loading()->percentage() : -1;
            m_engine->frames(1);
            if (!inLobby() && loading() && loading()->percentage() != before)
                seen.push_back(static_cast<int>(loading()->percentage()));
            else if (inLobby())
                seen.push_back(-1);  // the frame the lobby took over
        }
        // A list that does not end in -1 means the frame limit was reached without the lobby. The
        // list is empty if the lobby was already showing.
        return seen;
    }

    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    // Held by pointer because the engine can only be built once the files are written and the
    // test's height is known. Declared last, it is destroyed before the folders it uses.
    std::unique_ptr<gametest::EngineSetup> m_engine;
};

}  // namespace

TEST_F(LoadingTest, GameSplashFirstWhenThereIsNoPaymentChannel) {
    start(0);
    EXPECT_TRUE(shows("startlogo"));
    EXPECT_FALSE(shows("mmlogo"));
    EXPECT_NE(loading()->getChildByName("httputil"), nullptr) << "the switch request starts here";
    // The game splash lasts two seconds: 1.9 is just short of its end and the next 0.2 reaches
    // 2.1, just past it.
    m_engine->advance(1.9);
    EXPECT_EQ(loading()->getChildByName("barframe"), nullptr);
    m_engine->advance(0.2);
    EXPECT_NE(loading()->getChildByName("barframe"), nullptr);
    EXPECT_FALSE(shows("startlogo"));
}

TEST_F(LoadingTest, PaymentSplashForThreeSecondsThenTheGameSplash) {
    start(1);
    EXPECT_TRUE(shows("mmlogo"));
    EXPECT_FALSE(shows("startlogo"));
    EXPECT_EQ(loading()->getColor(), eng::Color3B(234, 247, 255));
    m_engine->advance(2.9);
    EXPECT_TRUE(shows("mmlogo"));
    m_engine->advance(0.2);
    EXPECT_FALSE(shows("mmlogo"));
    EXPECT_TRUE(shows("startlogo"));
    // The game splash began at second 3, so it ends at 5. The clock stands at 3.1 here; 1.8 more
    // gives 4.9, still the splash, and the last 0.2 gives 5.1.
    m_engine->advance(1.8);
    EXPECT_EQ(loading()->getChildByName("barframe"), nullptr);
    m_engine->advance(0.2);
    EXPECT_NE(loading()->getChildByName("barframe"), nullptr);
}

TEST_F(LoadingTest, SheetsLoadedBeforeTheFirstTick) {
    start(0);
    m_engine->advance(2.01);  // the loading screen is up, its first tick not yet run
    ASSERT_NE(loading()->getChildByName("barframe"), nullptr);
    loadSheetsNow();
    const std::vector<int> seen = ticksUntilLobby();
    std::vector<int> expected;
    // With all sheets loaded a tick adds five: nineteen ticks reach 95, the twentieth stops at 98
    // instead of 100, and the lobby follows.
    for (int p = 5; p <= 95; p += 5) expected.push_back(p);
    expected.push_back(98);
    expected.push_back(-1);
    EXPECT_EQ(seen, expected) << "the lobby follows the twentieth tick";
    EXPECT_TRUE(
        eng::Director::getInstance().getSpriteFrameCache().hasSpriteFrame("frame_of_moreGame.png"));
}

TEST_F(LoadingTest, SheetsLoadedWhileTheBarWaitsAt98) {
    start(0);
    m_engine->advance(2.01);
    loading()->unschedule("loadimage");
    // At one percent a tick and twenty ticks a second, 98 takes 4.9 seconds, so after six the bar
    // is certainly waiting.
    m_engine->advance(6.0);
    EXPECT_FLOAT_EQ(loading()->percentage(), 98);
    EXPECT_FALSE(inLobby());
    loadSheetsNow();
    const std::vector<int> seen = ticksUntilLobby();
    // Must stop the test on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), -1);
    EXPECT_LE(seen.size(), 1u) << "the lobby comes on the next tick";
}

TEST_F(LoadingTest, ASheetThatFailsToLoadDoesNotHoldTheBar) {
    start(0);
    // Removed during the splash, before the sheets are requested, so the load of this one fails.
    // The screen must count a failed sheet as finished or the bar would wait at 98 for good.
    fs::remove(m_res.path() / "ui/store.png");
    m_engine->advance(2.01);
    const std::vector<int> seen = ticksUntilLobby(60 * 20);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), -1) << "reached the lobby with one sheet missing";
}

TEST_F(LoadingTest, TheBarCreepsWhileSheetsAreOutstanding) {
    start(0);
    m_engine->advance(2.01);
    loading()->unschedule("loadimage");
    m_engine->advance(1.0);
    // The margin of one allows for a tick that falls right at the edge of the second.
    EXPECT_NEAR(loading()->percentage(), 20, 1) << "one percent a tick";
}

TEST(StartUp, UiScaleFromTheVisibleHeight) {
    // The scale is the height over 640, capped at one: 600 / 640 = 0.9375, while 720 would give
    // 1.125 and stays at 1.
    EXPECT_FLOAT_EQ(AppDelegate::uiScaleFor(600), 0.9375f);
    EXPECT_FLOAT_EQ(AppDelegate::uiScaleFor(720), 1.0f);
    EXPECT_FLOAT_EQ(AppDelegate::uiScaleFor(640), 1.0f);
}

TEST(StartUp, LaunchSetsTheScaleAndRunsTheLoadingScene) {
    struct Case {
        int heightPx;
        float scale;
    };
    for (const Case c : {Case{600, 0.9375f}, Case{720, 1.0f}}) {
        SCOPED_TRACE(c.heightPx);
        // Fresh folders for each case give each launch a new record, which is why the run count is
        // 1 both times.
        gametest::TempDir res, writable;
        writeStartupResources(res.path());
        gametest::EngineSetup engine(res.str(), writable.str(), false, false, 960, c.heightPx);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_FLOAT_EQ(eng::Director::getInstance().getVisibleSize().height,
                        static_cast<float>(c.heightPx));
        EXPECT_FLOAT_EQ(PersonData::getInstance()->getUIScale(), c.scale);
        EXPECT_EQ(PersonData::getInstance()->getRunTimes(), 1);
        eng::Scene* s = eng::Director::getInstance().getRunningScene();
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->getChildByName(Loading::kLayerName), nullptr);
        EXPECT_TRUE(fs::exists(writable.path() / "reruvavu")) << "the record store is ready";
        // Pause and resume are checked as a pair, so the director is running again when the next
        // case starts.
        app.applicationDidEnterBackground();
        EXPECT_TRUE(eng::Director::getInstance().isPaused());
        app.applicationWillEnterForeground();
        EXPECT_FALSE(eng::Director::getInstance().isPaused());
    }
}
