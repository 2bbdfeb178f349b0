// Actions on the virtual clock: end states at exactly their durations, composition, carried
// time, call-backs that remove their own node, stopping.

#include <cmath>

#include "engine_fixture.h"

using namespace eng;

namespace {

// One row of the end-state table. The duration repeats the number given to create inside make, and
// the two must agree because the test works out its step size from this field alone. The check
// runs once the action has left the node.
struct EndStateCase {
    const char* name;
    float duration;
    std::function<ActionPtr()> make;
    std::function<void(Node&)> check;
};

}  // namespace

class Actions : public EngineTest {};

TEST_F(Actions, ReachTheirEndStateExactlyAtTheirDuration) {
    // The expected values assume a node at (10, 10) with scale 1. MoveBy by (-23, 6) therefore
    // ends at (-13, 16), and Delay must leave the position alone.
    const EndStateCase cases[] = {
        {"MoveTo", 0.5f, [] { return MoveTo::create(0.5f, Vec2(100, 50)); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 50)); }},
        {"MoveBy", 0.2f, [] { return MoveBy::create(0.2f, Vec2(-23, 6)); },
         [](Node& n) {
             EXPECT_NEAR(n.getPositionX(), 10 - 23, 1e-4);
             EXPECT_NEAR(n.getPositionY(), 10 + 6, 1e-4);
         }},
        {"ScaleTo xy", 0.3f, [] { return ScaleTo::create(0.3f, 0.95f, 1.0f); },
         [](Node& n) {
             EXPECT_FLOAT_EQ(n.getScaleX(), 0.95f);
             EXPECT_FLOAT_EQ(n.getScaleY(), 1.0f);
         }},
        {"ScaleBy", 0.25f, [] { return ScaleBy::create(0.25f, 1.4f); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 1.4f); }},
        {"RotateBy", 1.5f, [] { return RotateBy::create(1.5f, -90); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), -90); }},
        {"RotateTo", 0.2f, [] { return RotateTo::create(0.2f, 10); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 10); }},
        {"FadeTo", 0.25f, [] { return FadeTo::create(0.25f, 100); },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 100); }},
        {"FadeOut", 0.3f, [] { return FadeOut::create(0.3f); },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"Blink", 0.3f, [] { return Blink::create(0.3f, 2); },
         [](Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"BezierTo", 0.35f,
         [] { return BezierTo::create(0.35f, Vec2(0, 300), Vec2(200, 300), Vec2(400, 0)); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(400, 0)); }},
        {"OrbitFlip 0->90", 0.15f, [] { return OrbitFlip::create(0.15f, 0, 90); },
         [](Node& n) { EXPECT_NEAR(n.getScaleX(), 0, 1e-6); }},
        {"Delay", 2.075f, [] { return DelayTime::create(2.075f); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(10, 10)); }},
    };
    Layer* layer = runScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for every row keeps one action's scale, opacity or rotation from leaking into
        // the next check.
        Node* n = layer->addChild(Node::create());
        n->setPosition(10, 10);
        n->runAction(c.make());
        // Four equal steps: still running after three, done after the fourth.
        const double dt = c.duration / 4.0;
        // A quarter of a float is exact in double, and so are the sums of quarters, so four steps
        // add up to precisely the stated duration. For 0.5 s each step is 0.125 s, and 0.375 s
        // have passed here. A divisor such as 3 would bring rounding into the end check.
        step(dt, 3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        step(dt);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.check(*n);
    }
}

TEST_F(Actions, IntermediateValuesAreLinearAndBezierIsCubic) {
    Layer* layer = runScene();
    Node* n = layer->addChild(Node::create());
    n->runAction(Spawn::make(MoveTo::create(1, Vec2(100, 0)), FadeTo::create(1, 55)));
    step(0.25);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
    // The fade covers 255 - 55 = 200, so a quarter of the way takes off 50 and leaves 205.
    EXPECT_EQ(n->getOpacity(), 255 - 50);
    Node* b = layer->addChild(Node::create());
    b->runAction(BezierTo::create(1, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)));
    step(0.5);
    // B(0.5) = (P0 + 3P1 + 3P2 + P3) / 8
    EXPECT_NEAR(b->getPositionX(), 50, 1e-3);
    // Here y is (0 + 300 + 300 + 0) / 8 = 75. A straight line from start to end would also give x
    // = 50 but y = 0, so y is the value that proves the curve.
    EXPECT_NEAR(b->getPositionY(), 75, 1e-3);
}

TEST_F(Actions, OrbitFlipIsHiddenEdgeOnAndRestoresScaleAfterTheSecondHalf) {
    Layer* layer = runScene();
    Node* card = layer->addChild(Node::create());
    // A scale other than 1 shows that the flip multiplies the node's own scale instead of
    // overwriting it.
    card->setScale(1.2f);
    card->runAction(
        Sequence::make(OrbitFlip::create(0.15f, 0, 90), OrbitFlip::create(0.15f, 270, 90)));
    step(0.075);
    // Half of the first flip is 45 degrees, so the width is 1.2 * 0.7071, about 0.849.
    EXPECT_NEAR(card->getScaleX(), 1.2f * std::cos(M_PI / 4), 1e-4);
    step(0.075);
    EXPECT_NEAR(card->getScaleX(), 0, 1e-5);
    step(0.15);
    // The second flip turns from 270 to 360 degrees and starts on a node whose width is about
    // zero. It must still end at 1.2, so it cannot simply take the width it finds as its full
    // scale.
    EXPECT_NEAR(card->getScaleX(), 1.2f, 1e-5);
    EXPECT_FLOAT_EQ(card->getScaleY(), 1.2f);
}

TEST_F(Actions, SequencesCarryLeftoverTimeAndSpawnsRunTogether) {
    Layer* layer = runScene();
    Node* n = layer->addChild(Node::create());
    n->runAction(Sequence::make(MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.5f, 3)));
    // One step crosses the boundary at 0.5 s. If the sequence dropped the overshoot, the scale
    // would still be 1 below.
    step(0.75);  // 0.25 s of the second step already
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getScale(), 2.0f, 1e-4);  // halfway from 1 to 3
    step(0.25);
    EXPECT_FLOAT_EQ(n->getScale(), 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    Node* s = layer->addChild(Node::create());
    s->runAction(Spawn::make(MoveTo::create(0.2f, Vec2(5, 5)), FadeOut::create(0.4f)));
    step(0.2);
    EXPECT_EQ(s->getPosition(), Vec2(5, 5));
    // The spawn counts as one action and lasts as long as its longest member, so it is still
    // running although the move is done.
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
    step(0.2);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatedShortDelaysCatchUpWithinAFrame) {
    Layer* layer = runScene();
    int calls = 0;
    layer->runAction(RepeatForever::create(
        Sequence::make(DelayTime::create(0.01f), CallFunc::create([&] { ++calls; }))));
    // A frame of about 0.0167 s is longer than the 0.01 s delay, so some frames must finish two
    // rounds. Dropping the remainder at each round would give about 60 calls instead of 100.
    step(1.0 / 60, 60);
    EXPECT_NEAR(calls, 100, 1);  // about 1.7 calls per frame, none lost
    int reps = 0;
    layer->runAction(Repeat::create(
        Sequence::make(DelayTime::create(0.1f), CallFunc::create([&] { ++reps; })), 3));
    // One step of 1 s holds time for ten rounds of 0.1 s, yet the count must stop at three.
    step(1);
    EXPECT_EQ(reps, 3);
}

TEST_F(Actions, ZeroLengthStepsRunInOrderInTheSameFrame) {
    Layer* layer = runScene();
    std::vector<int> order;
    layer->runAction(Sequence::make(CallFunc::create([&] { order.push_back(1); }), Show::create(),
                                    CallFunc::create([&] { order.push_back(2); }),
                                    DelayTime::create(0),
                                    CallFunc::create([&] { order.push_back(3); })));
    step(1.0 / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Actions, CallbacksMayRemoveTheirOwnNodeOrStopItsActions) {
    Layer* layer = runScene();
    bool after = false;
    Node* n = layer->addChild(Node::create());
    // The removal sits in the middle of the sequence, so the action has to outlive the node it ran
    // on. From then on n dangles, which is why the checks go through the layer and the flag.
    n->runAction(Sequence::make(DelayTime::create(0.1f), RemoveSelf::create(),
                                CallFunc::create([&] { after = true; })));
    // A second action is still running on the node when it is removed.
    n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    step(0.1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(after);  // the rest of the sequence still runs in that frame
    step(0.1);           // the node is gone; nothing may touch it (ASan)

    int runs = 0;
    Node* m = layer->addChild(Node::create());
    m->runAction(Sequence::make(CallFuncN::create([&](Node* self) {
                                    ++runs;
                                    self->stopAllActions();
                                }),
                                CallFunc::create([&] { runs += 10; })));
    step(0.1);
    // Stopping from inside a callback cuts off the rest of the sequence: 11 here would mean that
    // the next callback still ran. This differs from RemoveSelf above, after which the sequence
    // goes on.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);

    Node* k = layer->addChild(Node::create());
    k->runAction(Sequence::make(
        CallFuncN::create([](Node* self) { self->getParent()->removeChild(self); })));
    step(0.1);
}

TEST_F(Actions, TagsStopAndFind) {
    Layer* layer = runScene();
    Node* n = layer->addChild(Node::create());
    ActionPtr a =
        RepeatForever::create(Sequence::make(DelayTime::create(0.01f), CallFunc::create([] {})));
    // The tag is set before the move into runAction, since the pointer must not be used
    // afterwards.
    a->setTag(2088);
    n->runAction(std::move(a));
    ActionPtr b = MoveBy::create(1, Vec2(1, 0));
    b->setTag(101);
    n->runAction(std::move(b));
    EXPECT_NE(n->getActionByTag(2088), nullptr);
    n->stopActionByTag(2088);
    EXPECT_EQ(n->getActionByTag(2088), nullptr);
    // No time is stepped in this test, so the one action left is the untagged-by-2088 move, not
    // yet finished.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, WaitUntilTheNodeIsInTheRunningSceneAndEndWithIt) {
    Layer* layer = runScene();
    auto loose = Node::create();
    loose->runAction(MoveTo::create(0.1f, Vec2(50, 0)));
    step(0.2);
    // The 0.2 s step is longer than the move, so any time counted outside the scene would have
    // shown here. Once added, the node still needs the full 0.1 s.
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    Node* n = layer->addChild(std::move(loose));
    step(0.1);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));

    auto doomed = Node::create();
    doomed->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    doomed.reset();  // never added: freed with its action
    step(0.1);
}

TEST_F(Actions, ReversesUndoRelativeActions) {
    Layer* layer = runScene();
    Node* n = layer->addChild(Node::create());
    ActionPtr pulse = ScaleBy::create(0.1f, 1.4f);
    // The reverse is made while pulse still owns its action; the next line moves both away.
    // Scaling by 1.4 and then undoing it returns to 1.
    ActionPtr back = pulse->reverse();
    n->runAction(Sequence::make(std::move(pulse), std::move(back)));
    step(0.1);
    EXPECT_FLOAT_EQ(n->getScale(), 1.4f);
    step(0.1);
    EXPECT_NEAR(n->getScale(), 1.0f, 1e-6);
}

// A program-defined action: remembers the start, jitters, restores at stop.
class Jolt : public IntervalAction {
public:
    explicit Jolt(double d) : IntervalAction(d) {}
    // Jolt never assigns m_target itself, so it relies on this base call before update and stop
    // use it.
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        m_start = t->getPosition();
    }
    // The offset is added to the saved start, not to the current position, so repeated updates do
    // not drift. At p = 1 it is zero.
    void update(float p) override { m_target->setPosition(m_start + Vec2(p < 1 ? 3.f : 0.f, 0)); }
    // The position is put back first, while the target is still set, and only then does the base
    // class end the action.
    void stop() override {
        m_target->setPosition(m_start);
        IntervalAction::stop();
    }
    // The copy takes only the duration; m_start is filled when the copy itself starts.
    ActionPtr clone() const override { return std::make_unique<Jolt>(m_duration); }

private:
    Vec2 m_start;
};

TEST_F(Actions, ProgramDefinedIntervalActionsRestoreOnStop) {
    Layer* layer = runScene();
    Node* n = layer->addChild(Node::create());
    n->setPosition(7, 7);
    n->runAction(std::make_unique<Jolt>(1));
    step(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(10, 7));
    // Halfway through, the node stands at 7 + 3 = 10. Stopping early never reaches p = 1, so only
    // the override of stop can bring it back.
    n->stopAllActions();
    EXPECT_EQ(n->getPosition(), Vec2(7, 7));
}
