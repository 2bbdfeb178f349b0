// One frame (actions + schedules + software render at 960 × 640) of 300 sprites with 100
// running actions; and one touch asked through 500 listener nodes.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/demo_assets.h"
#include "engine/engine.h"
#include "temp_dir.h"

using namespace eng;

namespace {

// The first call writes the demo assets, and later calls return the same path, since both statics
// are set up once.
std::string assetRoot() {
    // One folder for the whole run, removed at exit.
    static const tempdir::TempDir folder("ddz-engine-bench-");
    // The lambda reads folder, so folder has to be declared before root.
    static const std::string root = [] {
        ddzdemo::writeDemoAssets(folder.path().string(), "");
        return folder.path().string();
    }();
    return root;
}

void setUp(BackendKind kind) {
    // The benchmark library may call a benchmark function more than once, so each call starts from
    // a new director rather than one left by an earlier call.
    Director::destroyInstance();
    setLogLevel(LogLevel::Error);
    FileUtils::getInstance().setResourceRoots({assetRoot()});
    Director& d = Director::getInstance();
    (void)d.useBackend(kind, 960, 640);
    (void)d.getSpriteFrameCache().addSpriteFramesWithFile("ui/demo.plist");
}

void BM_FrameOf300SpritesWith100Actions(benchmark::State& state) {
    setUp(BackendKind::Offscreen);
    Director& d = Director::getInstance();
    auto scene = Scene::create();
    Layer* layer = scene->add(Layer::create());
    layer->add(LayerColor::create(Color4B(20, 90, 60, 255)), -10);
    const char* frames[] = {"demo_card.png", "demo_back.png", "demo_star.png",
                            "demo_btn_normal.png", "demo_thumb.png"};
    for (int i = 0; i < 300; ++i) {
        Sprite* s = layer->add(Sprite::createWithSpriteFrameName(frames[i % 5]));
        // The steps 37 and 53 scatter the sprites without a random source, so each run lays out
        // the same picture. x stays within 40..919 and y within 40..599: sprite 30 lands at 40 +
        // 1110 % 880 = 270 and 40 + 1590 % 560 = 510.
        s->setPosition(float(40 + (i * 37) % 880), float(40 + (i * 53) % 560));
        // The first 100 sprites are split by i % 4, 25 to each kind of action; the other 200 get
        // no action.
        if (i < 100) {
            // A mix of what a table runs: moves, turns, fades, flips.
            switch (i % 4) {
                case 0:
                    // The second move undoes the first, so the sprite swings over 20 units and
                    // does not drift away however many frames are run.
                    s->runAction(RepeatForever::create(Sequence::make(
                        MoveBy::create(0.5f, Vec2(20, 0)), MoveBy::create(0.5f, Vec2(-20, 0)))));
                    break;
                case 1:
                    s->runAction(RepeatForever::create(RotateBy::create(1.5f, 90)));
                    break;
                case 2:
                    s->runAction(RepeatForever::create(
                        Sequence::make(FadeTo::create(0.25f, 100), FadeTo::create(0.25f, 255))));
                    break;
                case 3:
                    s->runAction(RepeatForever::create(OrbitFlip::create(0.4f, 0, 180)));
                    break;
            }
        }
    }
    d.runWithScene(std::move(scene));
    // One frame is stepped untimed, so work done just once on the first frame stays out of the
    // figure.
    d.stepFrame(1.0 / 60);
    for (auto _ : state) {
        d.stepFrame(1.0 / 60);
        benchmark::ClobberMemory();
    }
    // Read before destroyInstance, because the renderer is reached through the director.
    state.counters["draws"] = d.backend().renderer().drawCalls();
    state.SetItemsProcessed(state.iterations());
    Director::destroyInstance();
}
BENCHMARK(BM_FrameOf300SpritesWith100Actions)->Unit(benchmark::kMillisecond);

void BM_TouchThrough500Nodes(benchmark::State& state) {
    setUp(BackendKind::Null);
    Director& d = Director::getInstance();
    auto scene = Scene::create();
    Layer* layer = scene->add(Layer::create());
    int claimed = 0;
    // 500 small nodes in 50 groups of 10; only the bottom-most one covers the touch point,
    // so every listener is asked.
    for (int g = 0; g < 50; ++g) {
        Node* group = layer->addChild(Node::create());
        // The small nodes span x from 100 to 835 (49 * 5 + 100 + 9 * 50 = 795, plus the width 40)
        // and y from 300 to 340, so none of them holds the touch at (5, 600).
        group->setPosition(float(g * 5), 0);
        for (int i = 0; i < 10; ++i) {
            Node* n = group->addChild(Node::create());
            n->setContentSize(Size(40, 40));
            n->setPosition(float(100 + i * 50), 300);
            if (g == 0 && i == 0) {
                n->setPosition(0, 0);
                n->setContentSize(Size(960, 640));
            }
            auto l = TouchListener::create();
            l->setSwallowTouches(true);
            // The listener keeps a bare node pointer and a reference to the local counter, so
            // touches may be sent only while the scene and this function's locals are alive.
            l->onTouchBegan = [n, &claimed](Touch* t, Event*) {
                const Vec2 p = n->convertToNodeSpace(t->getLocation());
                const Size s = n->getContentSize();
                const bool in = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
                claimed += in;
                return in;
            };
            l->onTouchEnded = [](Touch*, Event*) {};
            n->addEventListener(std::move(l));
        }
    }
    d.runWithScene(std::move(scene));
    EventDispatcher& ev = d.getEventDispatcher();
    for (auto _ : state) {
        // Touches go straight to the dispatcher with no frame stepped, so drawing is not in the
        // time. The Ended closes each touch before the next Began.
        ev.dispatchTouch(TouchPhase::Began, Vec2(5, 600));
        ev.dispatchTouch(TouchPhase::Ended, Vec2(5, 600));
    }
    // One Began is sent per iteration and just one node can claim it, so the two counts must
    // match.
    if (claimed != int(state.iterations()))
        state.SkipWithError("the bottom node did not get the touch");
    state.SetItemsProcessed(state.iterations());
    Director::destroyInstance();
}
BENCHMARK(BM_TouchThrough500Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
