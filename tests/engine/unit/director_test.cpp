// Director: design resolution, deferred scene replacement, the game-thread queue.

#include <thread>

#include "engine_fixture.h"

using namespace eng;

namespace {
class ExitLayer : public Layer {
public:
    explicit ExitLayer(std::vector<std::string>* log) : m_log(log) {}
    ~ExitLayer() override { m_log->push_back("destroyed"); }
    void onEnter() override {
        Layer::onEnter();
        m_log->push_back("enter");
    }
    void onExit() override {
        m_log->push_back("exit");
        Layer::onExit();
    }

private:
    std::vector<std::string>* m_log;
};
}  // namespace

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, FixedWidthPolicyFollowsTheFrameAspect) {
    struct Case {
        int w, h;
        float visibleH;
    };
    const Case cases[] = {{960, 640, 640}, {1280, 720, 540}, {1920, 1440, 720}, {480, 320, 640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        ASSERT_TRUE(director().useBackend(BackendKind::Null, c.w, c.h).isOk());
        director().setDesignResolution(960, 640);
        EXPECT_FLOAT_EQ(director().getVisibleSize().width, 960);
        EXPECT_FLOAT_EQ(director().getVisibleSize().height, c.visibleH);
        EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
    }
    // Layers and scenes made afterwards cover the visible size.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(960, 640));
}

TEST(Viewport, TheVisibleAreaKeepsItsAspectCentredInAnyFrame) {
    struct Case {
        float w, h;           // frame pixels
        float scale, ox, oy;  // expected pixels per point and top-left corner
    };
    const Case cases[] = {
        {960, 640, 1, 0, 0},           {1920, 1280, 2, 0, 0},  // the design aspect: no bands
        {1280, 800, 1.25f, 40, 0},                             // wider: bands left and right
        {1200, 500, 0.78125f, 225, 0},                         // much wider and low
        {600, 1000, 0.625f, 0, 300},                           // tall: bands above and below
        {961, 640, 1, 1, 0},                                   // a band of one pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        const Viewport v = fitViewport(Size(960, 640), Size(c.w, c.h));
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.originPx, Vec2(c.ox, c.oy));
        // The corners of the visible area land inside the frame, on the area's edge...
        const Vec2 topLeft = v.toPixel(Vec2(0, 640)), bottomRight = v.toPixel(Vec2(960, 0));
        EXPECT_EQ(topLeft, Vec2(c.ox, c.oy));
        EXPECT_LE(bottomRight.x, c.w + 0.01f);
        EXPECT_LE(bottomRight.y, c.h + 0.01f);
        EXPECT_NEAR(bottomRight.x - topLeft.x, 960 * c.scale, 0.01f);
        EXPECT_NEAR(bottomRight.y - topLeft.y, 640 * c.scale, 0.01f);
        // ...and input maps back through the same transform.
        for (Vec2 p : {Vec2(0, 0), Vec2(480, 320), Vec2(959, 1), Vec2(123.5f, 600)}) {
            const Vec2 back = v.toDesign(v.toPixel(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
        EXPECT_EQ(v.letterboxed(), c.ox > 0 || c.oy > 0);
    }
}

TEST_F(DirectorTest, AResizedFrameKeepsTheLayoutAndMapsTouchesThroughTheBands) {
    ASSERT_TRUE(director().useBackend(BackendKind::Null, 960, 640).isOk());
    director().setDesignResolution(960, 640);
    director().setFrameSize(1200, 500);                      // the window was dragged wide and low
    EXPECT_EQ(director().getVisibleSize(), Size(960, 640));  // the scenes' layout stays
    EXPECT_FLOAT_EQ(director().getContentScale(), 0.78125f);
    // The middle of the window is the middle of the scene; the left band is left of it.
    EXPECT_EQ(director().pixelToDesign(Vec2(600, 250)), Vec2(480, 320));
    EXPECT_LT(director().pixelToDesign(Vec2(100, 250)).x, 0);
    EXPECT_EQ(director().pixelToDesign(Vec2(225, 500)), Vec2(0, 0));
    // A new design resolution is a new start: the fixed-width rule for the frame of now.
    director().setDesignResolution(960, 640);
    EXPECT_EQ(director().getVisibleSize(), Size(960, 400));
    EXPECT_FALSE(director().getViewport().letterboxed());
}

// Only what the loop draws is checked, never how many frames fit in the time given.
TEST_F(DirectorTest, TheRealTimeLoopDrawsOnlyFramesInWhichSomethingRan) {
    ASSERT_TRUE(director().useBackend(BackendKind::Null, 960, 640).isOk());
    Layer* layer = runScene();
    long frames = director().runLoop(0.05);
    ASSERT_GE(frames, 1);
    EXPECT_EQ(director().drawnFrameCount(), 1);  // the first picture, then nothing moved

    Action* spin = layer->runAction(RepeatForever::create(DelayTime::create(1)));
    long drawn = director().drawnFrameCount();
    frames = director().runLoop(0.05);
    EXPECT_EQ(director().drawnFrameCount() - drawn, frames);  // a running action: every frame
    director().getActionManager().removeAction(spin);

    layer->schedule([](float) {}, "tick", 10);  // a timer that has not fired yet
    director().stepFrame(0);                    // the virtual clock always draws
    drawn = director().drawnFrameCount();
    director().requestRedraw();
    director().runOnGameThread([] {});
    frames = director().runLoop(0.05);
    EXPECT_EQ(director().drawnFrameCount() - drawn, 1);  // the redraw and the queued work
}

TEST_F(DirectorTest, ReplacementIsDeferredToTheNextFrame) {
    std::vector<std::string> log;
    auto first = Scene::create();
    first->addChild(std::make_unique<ExitLayer>(&log));
    Scene* firstRaw = first.get();
    director().runWithScene(std::move(first));
    auto second = Scene::create();
    Scene* secondRaw = second.get();
    director().replaceScene(std::move(second));
    EXPECT_EQ(director().getRunningScene(), firstRaw);  // still the outgoing one
    step(0.016);
    EXPECT_EQ(director().getRunningScene(), secondRaw);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "destroyed"}));
}

TEST_F(DirectorTest, ReplacingFromInsideACallbackOfTheOldSceneIsSafe) {
    Layer* layer = runScene();
    layer->runAction(Sequence::make(
        CallFunc::create([] { Director::getInstance().replaceScene(Scene::create()); }),
        MoveBy::create(0.1f, Vec2(5, 0))));
    step(0.05);
    step(0.05);
    EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(DirectorTest, WorkersQueueFunctionsForTheGameThread) {
    runScene();
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            Director::postToGameThread([&, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    step(0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DirectorTest, AdvanceTimeRunsWholeFramesOfTheInterval) {
    Layer* layer = runScene();
    int n = 0;
    layer->schedule([&](float) { ++n; }, "updateState", 1.0f);
    director().advanceTime(3.0);
    EXPECT_EQ(n, 3);
    EXPECT_NEAR(director().totalTime(), 3.0, 1e-9);
    EXPECT_EQ(director().frameCount(), 180);
}

TEST_F(DirectorTest, NodeTreeQueriesAndCoordinates) {
    Layer* layer = runScene();
    Node* bar = layer->addChild(Node::create(), 0, "PLAY_GAME_LAYER");
    Node* shake = bar->addChild(Node::create(), 0, "cpshake");
    shake->addChild(Node::create(), 3, 10);
    EXPECT_EQ(layer->findByPath("PLAY_GAME_LAYER/cpshake"), shake);
    EXPECT_NE(shake->getChildByTag(10), nullptr);
    EXPECT_EQ(layer->findByPath("PLAY_GAME_LAYER/none"), nullptr);

    bar->setPosition(100, 50);
    shake->setPosition(10, 10);
    shake->setScale(2);
    EXPECT_EQ(shake->convertToWorldSpace(Vec2(5, 5)), Vec2(120, 70));
    EXPECT_EQ(shake->convertToNodeSpace(Vec2(120, 70)), Vec2(5, 5));

    // A sprite-like node: anchor in the middle, turned clockwise by 90°.
    auto box = Node::create();
    box->setContentSize(Size(40, 20));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(200, 200);
    box->setRotation(90);
    Node* b = layer->addChild(std::move(box));
    const Rect bb = b->getBoundingBox();
    EXPECT_NEAR(bb.size.width, 20, 1e-3);
    EXPECT_NEAR(bb.size.height, 40, 1e-3);
    // Clockwise: the local +x end moves down on screen.
    EXPECT_NEAR(b->convertToWorldSpace(Vec2(40, 10)).y, 180, 1e-3);

    // Equal z keeps insertion order; reordering moves a child.
    Node* p = layer->addChild(Node::create());
    Node* c0 = p->addChild(Node::create(), 1);
    Node* c1 = p->addChild(Node::create(), 1);
    Node* c2 = p->addChild(Node::create(), 0);
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{c2, c0, c1}));
    c2->setLocalZOrder(5);
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{c0, c1, c2}));
}

TEST_F(DirectorTest, LayersScaleAboutTheirCentre) {
    Layer* layer = runScene();
    layer->setScale(1.15f);
    // The centre stays put, the corners move out.
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2(480, 320)).x, 480, 1e-3);
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2(0, 0)).x, 480 - 480 * 1.15f, 1e-3);
}
