// Schedules keyed by name on nodes: intervals, once, delays, repeats, reset of the phase,
// pause and resume, lifetime.

#include "engine_fixture.h"

using namespace eng;

// Counts call-backs scheduled on nodes of a running scene while step() moves the engine's time by
// chosen amounts, so the expected counts can be worked out by hand. A key names a timer within one
// node: a layer and its child can both use "t". Counters are locals captured by reference, so a
// scene must not be stepped after its counter has gone.
class Schedules : public EngineTest {};

TEST_F(Schedules, FireAtTheirIntervalsKeepingTheRemainder) {
    struct Case {
        float interval;
        double dt;
        int frames;
        int expected;
    };
    // In the third case ten frames of 0.3 s make 3 s and three calls; if the remainder were
    // dropped at each call, one would come every fourth frame, two in all.
    const Case cases[] = {
        {1.0f, 1.0 / 60, 59, 0}, {1.0f, 1.0 / 60, 60, 1},
        {1.0f, 0.3, 10, 3},      {0.05f, 1.0 / 60, 60, 20},
        {2.0f, 0.5, 8, 2},       {0.0f, 0.1, 5, 5},  // interval 0: every frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "interval " << c.interval << " dt " << c.dt << " x" << c.frames);
        // Ends the previous case's scene, whose call-back still refers to that case's n.
        Director::destroyInstance();
        Layer* layer = runScene();
        int n = 0;
        layer->schedule([&](float) { ++n; }, "tick", c.interval);
        step(c.dt, c.frames);
        EXPECT_EQ(n, c.expected);
    }
}

TEST_F(Schedules, OnceAfterADelayAndRepeatCounts) {
    Layer* layer = runScene();
    int once = 0, limited = 0;
    layer->scheduleOnce([&](float) { ++once; }, 0.3f, "dealCardSoundState");
    layer->schedule([&](float) { ++limited; }, "limited", 0.1f, 2, 0);
    step(0.29);
    EXPECT_EQ(once, 0);
    step(0.01);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(layer->isScheduled("dealCardSoundState"));
    // The 1.3 s stepped in all would hold about thirteen intervals of 0.1 s, so only the repeat
    // count keeps limited at 3.
    step(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(limited, 3);  // the first call and two repeats
}

TEST_F(Schedules, UnscheduleAndRescheduleResetThePhase) {
    Layer* layer = runScene();
    int n = 0;
    layer->schedule([&](float) { ++n; }, "updateState", 1.0f);
    step(0.9);
    layer->unschedule("updateState");
    EXPECT_FALSE(layer->isScheduled("updateState"));
    layer->schedule([&](float) { ++n; }, "updateState", 1.0f);
    // Had the first 0.9 s been kept, this step would reach 1.8 s and fire.
    step(0.9);
    EXPECT_EQ(n, 0);
    step(0.1);
    EXPECT_EQ(n, 1);
    // Scheduling the same key again replaces it, also from inside its own call-back.
    layer->schedule(
        [&](float) {
            ++n;
            layer->schedule([&](float) { n += 100; }, "updateState", 0.5f);
        },
        "updateState", 0.1f);
    step(0.1);
    EXPECT_EQ(n, 2);
    // A surviving 0.1 s timer would also fire here and push n past 102.
    step(0.5);
    EXPECT_EQ(n, 102);
}

TEST_F(Schedules, PausedNodesKeepTheirTimersAndActionsStill) {
    Layer* layer = runScene();
    Node* child = layer->addChild(Node::create());
    int ticks = 0, childTicks = 0;
    layer->schedule([&](float) { ++ticks; }, "t", 1.0f);
    child->schedule([&](float) { ++childTicks; }, "t", 1.0f);
    layer->runAction(MoveBy::create(2, Vec2(20, 0)));
    step(0.5);
    layer->pause();  // the node only, not its children
    step(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(childTicks, 2);
    // The move runs at 10 points a second: 0.5 s gives 5, the paused 2 s add nothing, and the next
    // 0.5 s gives 10.
    EXPECT_NEAR(layer->getPositionX(), 5, 1e-4);
    layer->resume();
    step(0.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(layer->getPositionX(), 10, 1e-4);

    director().pause();  // scheduler and actions stop; frames still draw
    const long frames = director().frameCount();
    step(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(director().frameCount(), frames + 1);
    director().resume();
    step(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(Schedules, EndWithTheirNodeEvenWhenItRemovesItself) {
    Layer* layer = runScene();
    Node* n = layer->addChild(Node::create());
    int calls = 0;
    n->schedule(
        [&, n](float) {
            ++calls;
            // The last statement of the call-back, so nothing touches n once it has left its
            // parent.
            n->removeFromParent();
        },
        "funAct", 0.5f);
    step(0.5);
    step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}
