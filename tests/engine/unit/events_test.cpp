// Touch and key routing through the scene graph, and the notification centre.

#include "engine_fixture.h"

using namespace eng;

namespace {

// A sized node whose listener claims touches inside it and records what it saw.
struct Pad {
    // Owned by the parent node, like the listener below by this node; both pointers dangle once
    // the node is freed.
    Node* node = nullptr;
    TouchListener* listener = nullptr;
    // Lives in the pad and not in the node, so it can still be read after the node is gone.
    std::vector<std::string> seen;
};

// Fills in a pad supplied by the caller, because the callbacks keep its address: the pad must stay
// in place for as long as touches can reach the node.
void makePad(Node* parent, Pad& pad, Rect box, bool swallow, int z = 0) {
    auto n = Node::create();
    n->setPosition(box.origin);
    n->setContentSize(box.size);
    pad.node = parent->addChild(std::move(n), z);
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    Pad* p = &pad;
    // The return value is the claim: false declines the touch, and this pad then gets no moved or
    // ended. The test is done in node space with the edges included. For a box at (50, 50) sized
    // 100, a touch at (60, 60) is local (10, 10) and inside; one at (10, 10) is local (-40, -40)
    // and a miss.
    l->onTouchBegan = [p](Touch* t, Event*) {
        const Vec2 local = p->node->convertToNodeSpace(t->getLocation());
        const Size s = p->node->getContentSize();
        const bool inside =
            local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
        p->seen.push_back(inside ? "began" : "miss");
        return inside;
    };
    l->onTouchMoved = [p](Touch*, Event*) { p->seen.push_back("moved"); };
    l->onTouchEnded = [p](Touch*, Event*) { p->seen.push_back("ended"); };
    l->onTouchCancelled = [p](Touch*, Event*) { p->seen.push_back("cancelled"); };
    pad.listener = static_cast<TouchListener*>(pad.node->addEventListener(std::move(l)));
}

// Dispatches directly, without waiting for a frame. A claimer therefore records began, moved and
// ended in one call, the last two one point to the right.
void tap(EventDispatcher& d, Vec2 p) {
    d.dispatchTouch(TouchPhase::Began, p);
    d.dispatchTouch(TouchPhase::Moved, p + Vec2(1, 0));
    d.dispatchTouch(TouchPhase::Ended, p + Vec2(1, 0));
}

using Seen = std::vector<std::string>;

}  // namespace

class Events : public EngineTest {};

TEST_F(Events, TouchesGoToTheTopmostClaimerFirst) {
    Layer* layer = runScene();
    Pad back, front;
    makePad(layer, back, Rect(0, 0, 200, 200), true);
    makePad(layer, front, Rect(50, 50, 100, 100), true);  // added later: drawn on top
    EventDispatcher& d = director().getEventDispatcher();
    tap(d, Vec2(60, 60));
    EXPECT_EQ(front.seen, (Seen{"began", "moved", "ended"}));
    // Not even a miss: the front pad swallowed the touch, so the back one was never asked.
    EXPECT_TRUE(back.seen.empty());
    tap(d, Vec2(10, 10));  // outside the front pad: it declines, the back one claims
    EXPECT_EQ(front.seen.back(), "miss");
    EXPECT_EQ(back.seen, (Seen{"began", "moved", "ended"}));
}

// The high pad is added first, so insertion order alone would put the low one in front; only z 5
// against -1 turns this round.
TEST_F(Events, LocalZOrderDecidesWhoIsInFront) {
    Layer* layer = runScene();
    Pad low, high;
    makePad(layer, high, Rect(0, 0, 100, 100), true, 5);
    makePad(layer, low, Rect(0, 0, 100, 100), true, -1);
    tap(director().getEventDispatcher(), Vec2(10, 10));
    EXPECT_EQ(high.seen.front(), "began");
    EXPECT_TRUE(low.seen.empty());
}

TEST_F(Events, ASwallowingModalLayerBlocksEverythingBelow) {
    Layer* table = runScene();
    Pad card, dialog;
    makePad(table, card, Rect(0, 0, 960, 640), false);
    auto modal = LayerColor::create(Color4B(0, 0, 0, 150));
    // The modal layer is a sibling of the table under the scene. Its z of 10 there puts everything
    // inside it in front of the card, although both pads have z 0 under their own parents.
    LayerColor* m = director().getRunningScene()->add(std::move(modal), 10);
    makePad(m, dialog, Rect(0, 0, 960, 640), true);
    tap(director().getEventDispatcher(), Vec2(300, 300));
    EXPECT_EQ(dialog.seen.front(), "began");
    EXPECT_TRUE(card.seen.empty());
    // Without swallowing, a claim does not hide the touch from those behind.
    dialog.listener->setSwallowTouches(false);
    tap(director().getEventDispatcher(), Vec2(300, 300));
    // The whole list is compared, which also shows that the first, swallowed tap left nothing on
    // the card.
    EXPECT_EQ(card.seen, (Seen{"began", "moved", "ended"}));
}

TEST_F(Events, InvisibleAndDisabledListenersAreSkipped) {
    Layer* layer = runScene();
    Pad hidden, disabled, back;
    makePad(layer, back, Rect(0, 0, 100, 100), true);
    Node* holder = layer->addChild(Node::create());
    // This pad is itself visible; only its holder gets hidden, so the dispatcher has to look at
    // the ancestors too. Both skipped pads come after the back one and would otherwise be asked
    // first.
    makePad(holder, hidden, Rect(0, 0, 100, 100), true);
    makePad(layer, disabled, Rect(0, 0, 100, 100), true);
    holder->setVisible(false);
    disabled.listener->setEnabled(false);
    tap(director().getEventDispatcher(), Vec2(5, 5));
    EXPECT_TRUE(hidden.seen.empty());
    EXPECT_TRUE(disabled.seen.empty());
    EXPECT_EQ(back.seen.front(), "began");
}

TEST_F(Events, AClaimerRemovedMidTouchGetsNothingMore) {
    Layer* layer = runScene();
    Pad pad;
    makePad(layer, pad, Rect(0, 0, 100, 100), true);
    EventDispatcher& d = director().getEventDispatcher();
    d.dispatchTouch(TouchPhase::Began, Vec2(5, 5));
    // From here on the dispatcher still has an open touch whose claimer is leaving the tree. After
    // the next frame the pad's node and listener pointers must not be used.
    pad.node->removeFromParent();
    step(0);  // frees the node
    d.dispatchTouch(TouchPhase::Moved, Vec2(6, 5));
    d.dispatchTouch(TouchPhase::Ended, Vec2(6, 5));
    // Checked after Ended: a claim left behind would point at a freed listener.
    EXPECT_FALSE(d.hasClaimedTouch());
}

TEST_F(Events, QueuedTouchesUseDesignPointsOfTheFrame) {
    ASSERT_TRUE(director().useBackend(BackendKind::Null, 1920, 1280).isOk());
    Layer* layer = runScene();
    Pad pad;
    makePad(layer, pad, Rect(100, 100, 50, 50), true);
    // Pixel (250, 1000) from the top-left of a 2x frame is design point (125, 140).
    const Vec2 p = director().pixelToDesign(Vec2(250, 1000));
    // Two pixels make one point and y is flipped: x = 250 / 2 = 125, y = 640 - 1000 / 2 = 140.
    // Inside the pad that is local (25, 40).
    EXPECT_EQ(p, Vec2(125, 140));
    director().queueTouch(TouchPhase::Began, p);
    director().queueTouch(TouchPhase::Ended, p);
    EXPECT_TRUE(pad.seen.empty());  // delivered in the next frame
    step(0);
    EXPECT_EQ(pad.seen, (Seen{"began", "ended"}));
}

TEST_F(Events, TheBackKeyReachesTheTopmostListenerThatStopsIt) {
    Layer* table = runScene();
    std::vector<std::string> got;
    auto addKeys = [&](Node* n, const std::string& name, bool stop) {
        auto l = KeyboardListener::create();
        // The name and the stop flag are copied because they are parameters of addKeys and end
        // with that call; the result list outlives the listeners' use and is taken by reference.
        l->onKeyReleased = [&got, name, stop](KeyCode code, Event* e) {
            if (code != KeyCode::Back) return;
            got.push_back(name);
            if (stop) e->stopPropagation();
        };
        n->addEventListener(std::move(l));
    };
    addKeys(table, "table", true);
    // Lies between the dialog and the table to show that a layer without a key listener does not
    // hold the key back.
    Layer* chooser = director().getRunningScene()->add(Layer::create(), 5);  // no key listener
    (void)chooser;
    Layer* dialog = director().getRunningScene()->add(Layer::create(), 10);
    addKeys(dialog, "dialog", true);
    EXPECT_EQ(int(KeyCode::Back), 6);
    director().getEventDispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(got, (Seen{"dialog"}));
    // No frame is run before the next key, so the removed dialog must stop receiving at once, not
    // only when it is freed.
    dialog->removeFromParent();
    director().getEventDispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(got, (Seen{"dialog", "table"}));
}

TEST_F(Events, NotificationsReachLiveObserversOnly) {
    Layer* layer = runScene();
    int lobby = 0, table = 0, plain = 0;
    NotificationCenter& nc = director().getNotificationCenter();
    Node* a = layer->addChild(Node::create());
    Node* b = layer->addChild(Node::create());
    nc.addObserver(a, "refresh_data", [&] { ++lobby; });
    nc.addObserver(b, "refresh_data", [&] { ++table; });
    int owner = 0;
    // An observer's owner can be the address of a plain object. No node's destruction takes this
    // one away, so it has to be removed by hand below.
    nc.addObserver(&owner, "refresh_data", [&] { ++plain; });
    nc.postNotification("refresh_data");
    nc.postNotification("other");
    b->removeFromParent();
    step(0);  // b is destroyed: its observer goes with it
    nc.removeAllObservers(&owner);
    nc.postNotification("refresh_data");
    // Both posts of this name reach the first observer. The second went with its node and the
    // third was removed by hand, so each of those saw only the first post.
    EXPECT_EQ(lobby, 2);
    EXPECT_EQ(table, 1);
    EXPECT_EQ(plain, 1);
    // An observer that removes another one during a post: the removed one is skipped.
    Node* c = layer->addChild(Node::create());
    // Registered before the observer it removes, so it runs first and the other is still pending
    // in the same post.
    nc.addObserver(a, "x", [&] { nc.removeAllObservers(c); });
    nc.addObserver(c, "x", [&] { ADD_FAILURE() << "removed observer called"; });
    nc.postNotification("x");
    // What remains is one observer for each of the two names, both owned by the first node.
    EXPECT_EQ(nc.observerCount(), 2u);  // a's two observers
}
