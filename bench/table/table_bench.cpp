// The table as the game runs it, on the generated resources: one frame in the middle of a
// hand (update and software render at 960 x 640), and a whole hosted hand on the virtual
// clock as the headless game plays it (frames not drawn), from the deal to the result.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "DialogFactory/GameOverDialog.h"
#include "GameScene/GameScene.h"
#include "Loading.h"
#include "PersonData.h"
#include "ddzProject.h"
#include "engine/engine.h"
#include "input_script.h"
#include "temp_dir.h"

namespace {

std::string tempFolder() {
    static const tempdir::TempDir folder("ddz-table-frame-bench-");
    static const std::string path = [] {
        std::filesystem::create_directories(folder.path() / "writable");
        return folder.path().string();
    }();
    return path;
}

// A director on the offscreen backend with every sprite sheet, a new player's record with
// enough gold for many hands, and the table of room 1010 played by its hosting.
GameScene* openTable() {
    eng::Director::destroyInstance();
    eng::setLogLevel(eng::LogLevel::Error);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.reset();
    files.setResourceRoots({DDZ_BENCH_RESOURCES});
    files.setSearchPaths({"ui", "ani", "qeui", "raw", "sound/boy", "sound", "sound/grils"});
    files.setWritablePath(tempFolder() + "/writable/");
    eng::AudioEngine::setInstance(eng::AudioEngine::createNull());
    eng::Director& d = eng::Director::getInstance();
    (void)d.useBackend(eng::BackendKind::Offscreen, 960, 640);
    d.setDesignResolution(960, 640);
    ddzProject::Init((tempFolder() + "/writable").c_str());
    PersonData::getInstance()->setUIScale(1.0f);
    for (const std::string& sheet : Loading::sheetNames())
        (void)d.getSpriteFrameCache().addSpriteFramesWithFile(sheet + ".plist");
    GameScene::setAutoPlay(true);
    d.runWithScene(GameScene::createScene(1010));
    d.stepFrame(1.0 / 60);
    auto* s = d.getRunningScene();
    return dynamic_cast<GameScene*>(s->getChildByName(GameScene::kLayerName));
}

void topUpGold() {
    const int gold = PersonData::getInstance()->getGoldCount();
    if (gold < 3000) ddzProject::manager_DataEntryTryGold(5000 - gold);
}

// Presses the result overlay's next-hand button when it is up; true when it was.
bool pressNextHand() {
    eng::Director& d = eng::Director::getInstance();
    eng::Node* overlay = d.getRunningScene()->getChildByName(GameOverDialog::kLayerName);
    if (overlay == nullptr) return false;
    eng::Node* next = findNodeForScript(overlay, GameOverDialog::kNextButton);
    if (next == nullptr) return false;
    const eng::Size s = next->getContentSize();
    const eng::Vec2 p = next->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    d.queueTouch(eng::TouchPhase::Began, p);
    d.queueTouch(eng::TouchPhase::Ended, p);
    return true;
}

void BM_TableFrameMidHand(benchmark::State& state) {
    GameScene* table = openTable();
    eng::Director& d = eng::Director::getInstance();
    d.setDrawEveryFrame(true);
    for (int i = 0; i < 60 * 120 && table->m_nState != STATE_PLAY; ++i) d.stepFrame(1.0 / 60);
    d.advanceTime(4.0);  // a few plays on the table
    if (table->m_nState != STATE_PLAY) {
        state.SkipWithError("the hand did not reach its play turns");
        return;
    }
    for (auto _ : state) {
        d.stepFrame(1.0 / 60);
        if (table->m_nState == STATE_PLAY) continue;
        // Between hands: on to the next hand's play turns, untimed.
        state.PauseTiming();
        for (int i = 0; i < 60 * 120 && table->m_nState != STATE_PLAY; ++i) {
            d.stepFrame(1.0 / 60);
            if (pressNextHand()) topUpGold();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    GameScene::setAutoPlay(false);
    eng::Director::destroyInstance();
}
BENCHMARK(BM_TableFrameMidHand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The busiest moment of the table: a bomb flying in and bursting with the table shake, the
// multiple flying to the room bar, and the human's whole hand laid out again, every frame drawn.
// The moment restarts every 0.75 s, so every timed frame falls inside one.
void BM_TableBusiestFrame(benchmark::State& state) {
    GameScene* table = openTable();
    eng::Director& d = eng::Director::getInstance();
    d.setDrawEveryFrame(false);
    for (int i = 0; i < 60 * 120 && table->m_nState != STATE_PLAY; ++i) d.stepFrame(1.0 / 60);
    if (table->m_nState != STATE_PLAY) {
        state.SkipWithError("the hand did not reach its play turns");
        return;
    }
    // Only the moment moves: the table's own turns stop here.
    table->resetUpdateState(true);
    table->setState(STATE_IDLE);
    d.setDrawEveryFrame(true);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 45 == 0) {
            table->playBombAni(frame / 45 % 3);
            table->showCardMul(1);
            table->remainCard();
        }
        d.stepFrame(1.0 / 60);
    }
    state.counters["hand_cards"] = static_cast<double>(table->m_HandCards.size());
    state.SetItemsProcessed(state.iterations());
    GameScene::setAutoPlay(false);
    eng::Director::destroyInstance();
}
BENCHMARK(BM_TableBusiestFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HostedHandHeadless(benchmark::State& state) {
    openTable();
    eng::Director& d = eng::Director::getInstance();
    d.setDrawEveryFrame(false);
    int results = 0;
    GameScene::setHandResultHook([&](int, int, int) { ++results; });
    double virtualSeconds = 0;
    for (auto _ : state) {
        const int target = results + 1;
        const double start = d.totalTime();
        for (long f = 0; f < 60L * 900 && results < target; ++f) d.stepFrame(1.0 / 60);
        virtualSeconds += d.totalTime() - start;
        state.PauseTiming();
        if (results < target) {
            state.SkipWithError("no hand result");
            break;
        }
        topUpGold();
        // The next hand begins from the overlay's button, as autoplay presses it.
        for (int i = 0; i < 120 && !pressNextHand(); ++i) d.stepFrame(1.0 / 60);
        d.stepFrame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["virtual_s_per_hand"] =
        benchmark::Counter(virtualSeconds / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    GameScene::setHandResultHook(nullptr);
    GameScene::setAutoPlay(false);
    eng::Director::destroyInstance();
}
BENCHMARK(BM_HostedHandHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
