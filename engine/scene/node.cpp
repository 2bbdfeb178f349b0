/*
 * Implements the scene tree: each node owns its children, holds a raw pointer to its parent, and
 * carries transform, colour, listeners and lifecycle state. Adding to or removing from a running
 * parent sends onEnter or onExit down the subtree, which resumes or pauses schedules and actions
 * held by the Director's managers. Children are sorted lazily, just before an ordered lookup or a
 * draw. Local transforms are cached per node, and world transforms are checked against one global
 * epoch. visit passes transform, opacity and colour from parent to child and draws in z order.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/event/event.h"
#include "engine/event/notification.h"
#include "engine/scheduler/scheduler.h"

namespace eng {
namespace {
// Shared by all nodes and increased on each insertion, so it breaks ties between siblings of equal
// z.
unsigned g_arrival = 0;
// Bumped by every change of any node's transform or parent; 0 never matches.
unsigned long long g_transformEpoch = 1;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() : m_life(std::make_shared<char>(0)) {}

// The managers refer to this node by raw pointer, so each must drop it before the memory goes.
// This happens only while a Director exists. No onExit is sent from here.
Node::~Node() {
    if (Director::hasInstance()) {
        Director& d = Director::getInstance();
        d.getActionManager().targetDestroyed(this);
        d.getScheduler().unscheduleAllForTarget(this);
        d.getNotificationCenter().removeAllObservers(this);
        for (auto& l : m_listeners) d.getEventDispatcher().forgetListener(l.get());
    }
    // The children are destroyed after this body, together with m_children; clearing the link
    // keeps their destructors from seeing a half-destroyed parent.
    for (auto& c : m_children) c->m_parent = nullptr;
}

std::unique_ptr<Node> Node::create() { return std::make_unique<Node>(); }

// --- children ---------------------------------------------------------------------------

void Node::insertChild(std::unique_ptr<Node> child, int localZ) {
    if (!child) return;
    Node* raw = child.get();
    // The child is linked, ordered and stored before onEnter runs at the end, so code in onEnter
    // already finds its parent and siblings. Under a parent that is not running, onEnter waits
    // until the parent itself enters.
    raw->m_parent = this;
    ++g_transformEpoch;
    raw->m_localZ = localZ;
    raw->m_orderOfArrival = ++g_arrival;
    m_children.push_back(std::move(child));
    m_childrenDirty = true;
    if (m_running) raw->onEnter();
}

Node* Node::addChild(std::unique_ptr<Node> child, int localZ) {
    // The raw pointer is taken before ownership moves away. A null child is ignored by insertChild
    // and null is returned.
    Node* raw = child.get();
    insertChild(std::move(child), localZ);
    return raw;
}

Node* Node::addChild(std::unique_ptr<Node> child, int localZ, int tag) {
    // The tag is set before insertion because insertion may call onEnter at once, and that code
    // may look at it.
    if (child) child->m_tag = tag;
    return addChild(std::move(child), localZ);
}

Node* Node::addChild(std::unique_ptr<Node> child, int localZ, const std::string& name) {
    if (child) child->m_name = name;
    return addChild(std::move(child), localZ);
}

// Const because it only reorders mutable state, on the first use after a change. Children with z
// 0, -1, 0 that arrived as 1, 2, 3 end up in the order 2, 1, 3.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const auto& x, const auto& y) {
        if (x->m_localZ != y->m_localZ) return x->m_localZ < y->m_localZ;
        return x->m_orderOfArrival < y->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// Returns a separate list of pointers, so the caller can loop over it while the child vector
// itself changes.
std::vector<Node*> Node::getChildren() const {
    sortChildrenIfNeeded();
    std::vector<Node*> out;
    out.reserve(m_children.size());
    for (auto& c : m_children) out.push_back(c.get());
    return out;
}

Node* Node::getChildByTag(int tag) const {
    // Sorting first makes duplicates predictable: the match with the lowest z wins, then the one
    // that arrived earliest.
    sortChildrenIfNeeded();
    for (auto& c : m_children)
        if (c->m_tag == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    sortChildrenIfNeeded();
    for (auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

// Walks down one name at a time: "menu/ok" finds the child menu, then its child ok. A failed step
// makes cur null and ends the loop.
Node* Node::findByPath(const std::string& path) const {
    const Node* cur = this;
    size_t pos = 0;
    while (cur && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part =
            path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // Empty parts are skipped, so "a//b" and "/a/b" both mean "a/b", and an empty path returns
        // this node.
        if (!part.empty()) cur = cur->getChildByName(part);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return const_cast<Node*>(cur);  // NOLINT: the tree hands out mutable children
}

std::unique_ptr<Node> Node::takeChild(Node* child) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() != child) continue;
        // Ownership moves to a local before the erase, since erasing the slot would otherwise
        // destroy the child.
        std::unique_ptr<Node> owned = std::move(*it);
        m_children.erase(it);
        // onExit runs when the child has already left the list but still has its parent pointer,
        // so exit code can reach the parent. The link is cut afterwards.
        if (owned->m_running) owned->onExit();
        owned->m_parent = nullptr;
        // World transforms cached below the child still include the old parent; the new epoch
        // makes them stale.
        ++g_transformEpoch;
        return owned;
    }
    return nullptr;
}

void Node::removeChild(Node* child) {
    auto owned = takeChild(child);
    // Ownership passes to the Director instead of ending here, which matters when a node is
    // removed from within its own code.
    if (owned) Director::getInstance().retireNode(std::move(owned));
}

void Node::removeChildByTag(int tag) {
    if (Node* c = getChildByTag(tag)) removeChild(c);
}

void Node::removeChildByName(const std::string& name) {
    if (Node* c = getChildByName(name)) removeChild(c);
}

void Node::removeAllChildren() {
    while (!m_children.empty()) removeChild(m_children.back().get());
}

void Node::removeFromParent() {
    if (m_parent) m_parent->removeChild(this);
}

// Unlike removeFromParent, this gives ownership to the caller, who can add the node elsewhere. Its
// actions and schedules are paused by onExit, not deleted.
std::unique_ptr<Node> Node::detachFromParent() {
    if (!m_parent) return nullptr;
    return m_parent->takeChild(this);
}

void Node::reorderChild(Node* child, int localZ) {
    // Only the direct parent may reorder a child. Its arrival number stays, so among equal z it
    // returns to its original place rather than to the end.
    if (!child || child->m_parent != this) return;
    child->m_localZ = localZ;
    m_childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    // Goes through the parent so that its list is marked for sorting. Without a parent the value
    // is merely stored, and a later addChild overwrites it with its own localZ.
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZ = z;
}

// --- geometry ---------------------------------------------------------------------------

void Node::transformChanged() {
    // Two caches are invalidated: the flag covers this node's local transform, the epoch covers
    // every world transform, including those of its descendants.
    m_transformDirty = true;
    ++g_transformEpoch;
}

void Node::setPosition(Vec2 p) {
    m_position = p;
    transformChanged();
}
void Node::setAnchorPoint(Vec2 anchor) {
    m_anchor = anchor;
    transformChanged();
}
void Node::setIgnoreAnchorForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    transformChanged();
}

void Node::setContentSize(Size size) {
    // Setting an equal size does nothing, so onContentSizeChanged is called for real changes only.
    // The transform depends on the size because the anchor is a fraction of it.
    if (size == m_contentSize) return;
    m_contentSize = size;
    transformChanged();
    onContentSizeChanged();
}

void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    transformChanged();
}
void Node::setScaleX(float sx) { setScale(sx, m_scaleY); }
void Node::setScaleY(float sy) { setScale(m_scaleX, sy); }
void Node::setRotation(float degrees) {
    m_rotation = degrees;
    transformChanged();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

Affine Node::nodeToParentTransform() const {
    if (!m_transformDirty) return m_localTransform;
    const float ax = m_anchor.x * m_contentSize.width;
    const float ay = m_anchor.y * m_contentSize.height;
    float cs = 1, sn = 0;
    if (m_rotation != 0) {
        const float rad = m_rotation * kPi / 180.f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine t;
    // Clockwise rotation on a y-up screen, then scale, about the anchor.
    t.a = cs * m_scaleX;
    // With 90 degrees, cs is 0 and sn is 1, so at scale 1 the node's x axis maps to (0, -1): it
    // points down, which is clockwise when y goes up.
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    float px = m_position.x, py = m_position.y;
    // Adding the unscaled anchor offset puts the lower-left corner on the position when there is
    // no scale or rotation. Both still turn and grow about the anchor.
    if (m_ignoreAnchor) {
        px += ax;
        py += ay;
    }
    // Shifts the origin so that the anchor lands on the position. For size 100x50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the offset is (100, 50), so the origin goes to (100,
    // 50).
    t.tx = px - (t.a * ax + t.c * ay);
    t.ty = py - (t.b * ax + t.d * ay);
    m_localTransform = t;
    m_transformDirty = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    // The epoch is global, so moving any node makes all cached world transforms stale. In return
    // no setter has to walk its subtree, and repeated queries between changes cost one comparison.
    if (m_worldEpoch == g_transformEpoch) return m_world;
    // The parent stands on the left, as in visit, so the local transform applies first. The
    // recursion refreshes stale ancestors on the way.
    m_world = m_parent ? m_parent->nodeToWorldTransform() * nodeToParentTransform()
                       : nodeToParentTransform();
    m_worldEpoch = g_transformEpoch;
    return m_world;
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates, since only the local transform is applied.
    return nodeToParentTransform().applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

// --- colour -----------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) { m_opacity = opacity; }
void Node::setColor(Color3B color) { m_color = color; }

// The parent's cascade flag decides, not the node's own. The recursion stops at the first parent
// that does not cascade; 200 under a parent showing 128 gives 200 * 128 / 255 = 100.
uint8_t Node::getDisplayedOpacity() const {
    if (m_parent && m_parent->m_cascadeOpacity)
        return uint8_t(unsigned(m_opacity) * m_parent->getDisplayedOpacity() / 255);
    return m_opacity;
}

Color3B Node::getDisplayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) {
        Color3B p = m_parent->getDisplayedColor();
        return Color3B(uint8_t(m_color.r * p.r / 255), uint8_t(m_color.g * p.g / 255),
                       uint8_t(m_color.b * p.b / 255));
    }
    return m_color;
}

// --- actions ----------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    // An action given to a node that is paused or not yet running starts paused, and onEnter or
    // resume sets it going later.
    return Director::getInstance().getActionManager().addAction(std::move(action), this,
                                                                !m_running || m_paused);
}
void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().numberOfRunningActions(this);
}

// --- schedules --------------------------------------------------------------------------

void Node::schedule(TickFn fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    // Follows the same rule as runAction: the entry starts paused unless the node is running and
    // not paused.
    Director::getInstance().getScheduler().schedule(std::move(fn), this, key, interval, repeat,
                                                    delay, !m_running || m_paused);
}
void Node::scheduleOnce(TickFn fn, float delay, const std::string& key) {
    schedule(std::move(fn), key, 0, 0, delay);
}
void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}
void Node::unscheduleAll() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::pause() {
    // The flag is separate from m_running, so a paused node stays paused when it leaves and
    // re-enters the tree. Children are not touched.
    m_paused = true;
    Director& d = Director::getInstance();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
}

void Node::resume() {
    m_paused = false;
    // Outside a running tree only the flag is cleared; onEnter does the actual resuming later.
    if (!m_running) return;
    Director& d = Director::getInstance();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
}

// --- events -----------------------------------------------------------------------------

EventListener* Node::addEventListener(std::unique_ptr<EventListener> listener) {
    if (!listener) return nullptr;
    // The node keeps ownership and the returned pointer is a borrowed one, which ends its use with
    // removeEventListener or the node's destruction.
    listener->setOwner(this);
    m_listeners.push_back(std::move(listener));
    return m_listeners.back().get();
}

void Node::removeEventListener(EventListener* listener) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->get() != listener) continue;
        Director& d = Director::getInstance();
        // The dispatcher forgets the listener first. Ownership must then move to the Director
        // before the erase, which would otherwise delete it.
        d.getEventDispatcher().forgetListener(listener);
        // Keep the listener alive until the frame ends: it may be the one being called.
        listener->setEnabled(false);
        d.retireListener(std::move(*it));
        m_listeners.erase(it);
        return;
    }
}

void Node::removeAllEventListeners() {
    while (!m_listeners.empty()) removeEventListener(m_listeners.back().get());
}

// --- lifecycle --------------------------------------------------------------------------

void Node::onEnter() {
    // Set before anything else, so actions and schedules added by a child's onEnter to this node
    // start unpaused.
    m_running = true;
    if (!m_paused) {
        Director& d = Director::getInstance();
        d.getScheduler().resumeTarget(this);
        d.getActionManager().resumeTarget(this);
    }
    // Loops over a copied list because onEnter of one child may add or remove others. The
    // conditions skip children that have moved away or were already entered by insertChild.
    for (Node* c : getChildren())
        if (c->m_parent == this && !c->m_running) c->onEnter();
}

// Leaves m_paused alone, so a later onEnter can tell a node the game paused from one that had
// merely left the tree. The node itself stops before its children do.
void Node::onExit() {
    Director& d = Director::getInstance();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
    m_running = false;
    for (Node* c : getChildren())
        if (c->m_parent == this && c->m_running) c->onExit();
}

void Node::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!m_visible) return;
    const Affine world = parentWorld * nodeToParentTransform();
    const uint8_t opacity = uint8_t(unsigned(m_opacity) * parentOpacity / 255);
    const Color3B color(uint8_t(m_color.r * parentColor.r / 255),
                        uint8_t(m_color.g * parentColor.g / 255),
                        uint8_t(m_color.b * parentColor.b / 255));
    // Without cascading, children start afresh from full opacity and white, which also cuts off
    // everything inherited from further up. This matches getDisplayedOpacity and
    // getDisplayedColor.
    const uint8_t childOpacity = m_cascadeOpacity ? opacity : 255;
    const Color3B childColor = m_cascadeColor ? color : Color3B::white();
    sortChildrenIfNeeded();
    visitBegin(renderer, world);
    size_t i = 0;
    // Children with negative z are drawn first and so lie behind this node's own content; i then
    // carries on with z 0 and above. With z -1, 0 and 2, the node draws itself after the first
    // child.
    for (; i < m_children.size() && m_children[i]->m_localZ < 0; ++i)
        m_children[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, opacity, color);
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(renderer, world, childOpacity, childColor);
    visitEnd(renderer);
}

// A plain node draws nothing of its own and serves as a group; subclasses put their content here,
// between the two runs of children.
void Node::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    (void)renderer;
    (void)world;
    (void)opacity;
    (void)color;
}

}  // namespace eng
