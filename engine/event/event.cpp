/*
 * Turns one touch phase or key press into callbacks on listeners found in the running scene's node
 * tree. A began touch walks the tree and records the listeners that claim it; the later phases
 * skip the walk and go to those claimers alone, while a key walks the tree anew each time.
 * Callbacks may remove listeners or hand over the claim in mid-dispatch, so loops run over copies
 * and check each raw pointer against m_claimed or m_gone before using it.
 */
#include "engine/event/event.h"

#include <algorithm>

#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Drawing order: negative-z children, the node, the other children. Invisible subtrees
// are skipped. Listeners are collected in drawing order and reversed at the end.
void collect(const Node* node, EventListener::Type type, std::vector<EventListener*>& out) {
    if (!node->isVisible()) return;
    const auto& children = node->sortedChildren();
    size_t i = 0;
    // Relies on sortedChildren being in ascending z order; both loops share i. With children at z
    // -1, 0 and 2 the order is -1, node, 0, 2, which reversed asks 2 first and -1 last.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i].get(), type, out);
    for (auto& l : node->getEventListeners())
        if (l->type() == type) out.push_back(l.get());
    for (; i < children.size(); ++i) collect(children[i].get(), type, out);
}

// Tested just before each call, not while collecting, because an earlier callback may have
// disabled the listener or stopped or hidden its node.
bool usable(const EventListener* l) {
    return l->isEnabled() && l->owner() && l->owner()->isRunning() && l->owner()->isVisibleInTree();
}

}  // namespace

// Clears out first, so a buffer can be reused. A null root leaves it empty, which makes dispatch
// without a running scene do nothing.
void EventDispatcher::collectListeners(Node* root, EventListener::Type type,
                                       std::vector<EventListener*>& out) {
    out.clear();
    if (!root) return;
    collect(root, type, out);
    std::reverse(out.begin(), out.end());
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 location) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (phase == TouchPhase::Began) {
        m_touch.start = location;
        m_touch.previous = location;
        m_touch.location = location;
        m_claimed.clear();
        // Taken out of m_scratch: a callback may dispatch again (it then uses a new buffer).
        std::vector<EventListener*> listeners;
        listeners.swap(m_scratch);
        collectListeners(scene, EventListener::Type::Touch, listeners);
        for (EventListener* base : listeners) {
            auto* l = static_cast<TouchListener*>(base);
            if (!usable(l) || !l->onTouchBegan) continue;
            Event ev;
            ev.setCurrentTarget(l->owner());
            const bool claimed = l->onTouchBegan(&m_touch, &ev);
            if (claimed) m_claimed.push_back(l);
            // A swallower ends the walk only if it claimed the touch; stopPropagation ends it even
            // without a claim.
            if ((claimed && l->isSwallowTouches()) || ev.isStopped()) break;
        }
        // Clearing keeps the capacity, so the next began touch can collect without allocating.
        listeners.clear();
        m_scratch.swap(listeners);
        return;
    }
    // A touch that began at (10, 10) and moves to (14, 10) now has a delta of (4, 0); start stays
    // as it was.
    m_touch.previous = m_touch.location;
    m_touch.location = location;
    // Callbacks can change m_claimed through forgetListener or transferClaim, so the loop needs
    // its own copy. A listener that takes over during a move is not in it and is first called for
    // the next phase.
    std::vector<TouchListener*> claimed = m_claimed;
    if (phase != TouchPhase::Moved) m_claimed.clear();
    m_dispatching = true;
    for (TouchListener* l : claimed) {
        // A claimer removed by an earlier callback was dropped from m_claimed.
        if (phase == TouchPhase::Moved &&
            std::find(m_claimed.begin(), m_claimed.end(), l) == m_claimed.end())
            continue;
        // m_claimed is already empty for ended and cancelled, so removals are looked up in m_gone
        // instead.
        if (phase != TouchPhase::Moved &&
            std::find(m_gone.begin(), m_gone.end(), l) != m_gone.end())
            continue;
        Event ev;
        ev.setCurrentTarget(l->owner());
        switch (phase) {
            case TouchPhase::Moved:
                if (l->onTouchMoved) l->onTouchMoved(&m_touch, &ev);
                break;
            case TouchPhase::Ended:
                if (l->onTouchEnded) l->onTouchEnded(&m_touch, &ev);
                break;
            case TouchPhase::Cancelled:
                if (l->onTouchCancelled) l->onTouchCancelled(&m_touch, &ev);
                break;
            case TouchPhase::Began:
                break;
        }
    }
    m_gone.clear();
    m_dispatching = false;
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    Scene* scene = Director::getInstance().getRunningScene();
    std::vector<EventListener*> listeners;
    collectListeners(scene, EventListener::Type::Keyboard, listeners);
    for (EventListener* base : listeners) {
        auto* l = static_cast<KeyboardListener*>(base);
        if (!usable(l)) continue;
        Event ev;
        ev.setCurrentTarget(l->owner());
        // A listener without the matching handler lets the key pass on to those behind it.
        const auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) fn(code, &ev);
        if (ev.isStopped()) break;
    }
}

// Only compares the pointer and never reads through it. Outside a later-phase dispatch no copied
// list is in use, so m_gone need not grow.
void EventDispatcher::forgetListener(const EventListener* listener) {
    auto it = std::find(m_claimed.begin(), m_claimed.end(), listener);
    if (it != m_claimed.end()) m_claimed.erase(it);
    if (m_dispatching) m_gone.push_back(listener);
}

// The new claimer takes the old one's place in the order, or the end of the list if from held no
// claim. If it already has a claim, the old entry is just erased, so that it is not called twice
// per phase. No cancelled callback is sent to from.
void EventDispatcher::transferClaim(const EventListener* from, TouchListener* to) {
    auto it = std::find(m_claimed.begin(), m_claimed.end(), from);
    if (std::find(m_claimed.begin(), m_claimed.end(), to) != m_claimed.end()) {
        if (it != m_claimed.end()) m_claimed.erase(it);
        return;
    }
    if (it != m_claimed.end())
        *it = to;
    else
        m_claimed.push_back(to);
}

// During a moved dispatch this also silences the claimers still to come, as they are no longer
// found in m_claimed.
void EventDispatcher::reset() {
    m_claimed.clear();
    m_gone.clear();
}

}  // namespace eng
