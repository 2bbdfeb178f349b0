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
