// From a touch on the human's hand to the card rising: the frame that delivers the press and
// the release (dispatch, hit test, selection, the raise starting, actions, software render
// at 960 x 640) is timed; the card must stand raised and moving after that one frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameScene/CardSprite.h"
#include "GameScene/GameScene.h"
#include "ddzProject.h"
#include "engine/engine.h"
#include "temp_dir.h"

namespace {

// One folder for the whole run (the record store and the writable files), removed at exit.
std::string tempFolder() {
    static const tempdir::TempDir folder("ddz-table-bench-");
    static const std::string path = [] {
        std::filesystem::create_directories(folder.path() / "writable");
        return folder.path().string();
    }();
    return path;
}

void BM_TouchToCardRising(benchmark::State& state) {
    eng::Director::destroyInstance();
    eng::setLogLevel(eng::LogLevel::Error);
    eng::FileUtils::getInstance().setResourceRoots({tempFolder()});
    eng::FileUtils::getInstance().setWritablePath(tempFolder() + "/writable/");
    eng::AudioEngine::setInstance(eng::AudioEngine::createNull());
    eng::Director& d = eng::Director::getInstance();
    (void)d.useBackend(eng::BackendKind::Offscreen, 960, 640);
    ddzProject::Init((tempFolder() + "/writable").c_str());
    ddzProject::manager_SetCurrentPlayMode(1010);
    ddzProject::NewGame();

    auto scene = eng::Scene::create();
    GameScene* table = scene->add(std::make_unique<GameScene>(), 0, GameScene::kLayerName);
    table->add(eng::LayerColor::create(eng::Color4B(20, 90, 60, 255)), -10);
    d.runWithScene(std::move(scene));
    table->initListener();
    table->ShowUserCard(1);
    d.advanceTime(3);

    const CardSprite* card = table->m_HandCards.at(8);
    const eng::Vec2 at(card->getPositionX() - 63 + 20, card->getPositionY());
    long frames = 0;
    for (auto _ : state) {
        d.queueTouch(eng::TouchPhase::Began, at);
        d.queueTouch(eng::TouchPhase::Ended, at);
        d.stepFrame(1.0 / 60);
        ++frames;
        state.PauseTiming();
        if (!card->isSelected() || card->getNumberOfRunningActions() == 0) {
            state.SkipWithError("the card did not rise within the frame");
            break;
        }
        // Lower it again for the next round, untimed.
        d.advanceTime(0.2);
        d.queueTouch(eng::TouchPhase::Began, at);
        d.queueTouch(eng::TouchPhase::Ended, at);
        d.advanceTime(0.2);
        state.ResumeTiming();
    }
    state.counters["frames_per_touch"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    eng::Director::destroyInstance();
}
BENCHMARK(BM_TouchToCardRising)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
