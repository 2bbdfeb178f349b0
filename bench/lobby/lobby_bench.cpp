// The lobby as the game runs it, on the generated resources. From the launch of the headless
// game (splash, loading of every sprite sheet, the lobby built) to the first tap the lobby
// answers, on the virtual clock: the virtual seconds are the splash's and the loading bar's,
// the CPU time is what a player's machine spends. And one lobby frame, updated and drawn by
// the software renderer at 960 x 640.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "MainScene.h"
#include "PersonData.h"
#include "engine/engine.h"
#include "input_script.h"
#include "temp_dir.h"

namespace {

// A new folder each time: every start is a new player's first.
void resetEngine(const tempdir::TempDir& folder) {
    eng::Director::destroyInstance();
    eng::setLogLevel(eng::LogLevel::Error);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.reset();
    files.setResourceRoots({DDZ_BENCH_RESOURCES});
    files.setWritablePath(folder.str());
    eng::UserStorage::destroyInstance();
    PersonData::destroyInstance();
    eng::AudioEngine::setInstance(eng::AudioEngine::createNull());
    (void)eng::Director::getInstance().useBackend(eng::BackendKind::Offscreen, 960, 640);
}

// Steps frames as the headless game does (decodes kept up with) until pred holds.
template <class Pred>
bool stepUntil(Pred pred, long maxFrames) {
    eng::Director& d = eng::Director::getInstance();
    for (long f = 0; f < maxFrames; ++f) {
        if (pred()) return true;
        if (d.getTextureCache().pendingAsyncLoads() > 0) d.getTextureCache().waitForWorker();
        d.stepFrame(1.0 / 60);
    }
    return pred();
}

void tapNamed(const std::string& name) {
    eng::Director& d = eng::Director::getInstance();
    eng::Node* n = findNodeForScript(d.getRunningScene(), name);
    if (n == nullptr) return;
    const eng::Size s = n->getContentSize();
    const eng::Vec2 p = n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    d.queueTouch(eng::TouchPhase::Began, p);
    d.queueTouch(eng::TouchPhase::Ended, p);
}

void BM_StartToLobbyAnswering(benchmark::State& state) {
    double virtualSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const tempdir::TempDir folder("ddz-lobby-start-bench-");
        resetEngine(folder);
        state.ResumeTiming();
        eng::Director& d = eng::Director::getInstance();
        d.setDrawEveryFrame(false);
        AppDelegate app;
        app.initGLContextAttrs();
        if (!app.applicationDidFinishLaunching()) {
            state.SkipWithError("launch failed");
            break;
        }
        if (!stepUntil([] { return MainScene::running() != nullptr; }, 60L * 30)) {
            state.SkipWithError("no lobby");
            break;
        }
        tapNamed("ROOM_BTN1");
        if (!stepUntil([] { return MainScene::running()->currentView() == 1; }, 10)) {
            state.SkipWithError("the lobby did not answer");
            break;
        }
        virtualSeconds += d.totalTime();
        state.PauseTiming();
        eng::Director::destroyInstance();
        state.ResumeTiming();
    }
    state.counters["virtual_s"] =
        benchmark::Counter(virtualSeconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartToLobbyAnswering)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5);

void BM_LobbyFrame(benchmark::State& state) {
    const tempdir::TempDir folder("ddz-lobby-frame-bench-");
    resetEngine(folder);
    eng::Director& d = eng::Director::getInstance();
    AppDelegate app;
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching() ||
        !stepUntil([] { return MainScene::running() != nullptr; }, 60L * 30)) {
        state.SkipWithError("no lobby");
        return;
    }
    d.setDrawEveryFrame(true);
    d.advanceTime(1.0);  // past the entry pop-ups
    for (auto _ : state) d.stepFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
    eng::Director::destroyInstance();
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
