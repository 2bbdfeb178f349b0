#pragma once
// Touch and keyboard events. Listeners are bound to nodes (Node::addEventListener) and are
// asked front to back (reverse drawing order); listeners of invisible nodes, of nodes under
// an invisible ancestor, and disabled listeners are skipped. Single touch only.
//
// Touch: only listeners whose began returned true get moved/ended/cancelled; a swallowing
// claimer hides the touch from every listener after it. Keys: a handler may stop
// the event so that listeners behind it do not see it. Game thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // design points
    Vec2 previous;  // previous location of this touch
    Vec2 start;     // where it began
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return location - previous; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Key codes the game uses; Back is 6 (Escape and the Android Back key).
enum class KeyCode : int { None = 0, Back = 6, Menu = 15, Enter = 35, Space = 59 };

class Event {
public:
    // Stops the event from reaching listeners behind the current one.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called.
    Node* currentTarget() const { return m_target; }
    void setCurrentTarget(Node* node) { m_target = node; }

private:
    bool m_stopped = false;
    Node* m_target = nullptr;
};

class EventListener {
public:
    enum class Type { Touch, Keyboard };
    explicit EventListener(Type type) : m_type(type) {}
    virtual ~EventListener() = default;
    Type type() const { return m_type; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    Node* owner() const { return m_owner; }
    void setOwner(Node* node) { m_owner = node; }

private:
    Type m_type;
    bool m_enabled = true;
    Node* m_owner = nullptr;
};

class TouchListener : public EventListener {
public:
    TouchListener() : EventListener(Type::Touch) {}
    static std::unique_ptr<TouchListener> create() { return std::make_unique<TouchListener>(); }
    // Hide a claimed touch from listeners behind this one.
    void setSwallowTouches(bool on) { m_swallow = on; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool m_swallow = false;
};

class KeyboardListener : public EventListener {
public:
    KeyboardListener() : EventListener(Type::Keyboard) {}
    static std::unique_ptr<KeyboardListener> create() {
        return std::make_unique<KeyboardListener>();
    }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Delivers input to the listeners of the running scene.
class EventDispatcher {
public:
    // Sends one touch phase at a design point through the running scene.
    void dispatchTouch(TouchPhase phase, Vec2 location);
    // Sends a key press or release through the running scene.
    void dispatchKey(KeyCode code, bool pressed);
    // Whether a touch is currently claimed by a listener.
    bool hasClaimedTouch() const { return !m_claimed.empty(); }
    // Called by nodes as they go away (drops a claim held by one of their listeners).
    void forgetListener(const EventListener* listener);
    // Hands the current touch from one claimer to another (a scroll view taking over a
    // drag that began on a child button).
    void transferClaim(const EventListener* from, TouchListener* to);
    // Called on scene change: cancels nothing, just forgets the claim.
    void reset();
    // Listeners of the given tree in front-to-back order (also used by benches and tests).
    static void collectListeners(Node* root, EventListener::Type type,
                                 std::vector<EventListener*>& out);

private:
    std::vector<TouchListener*> m_claimed;     // every claimer of the current touch, front first
    std::vector<const EventListener*> m_gone;  // forgotten during an ended/cancelled dispatch
    bool m_dispatching = false;
    Touch m_touch;
    std::vector<EventListener*> m_scratch;
};

}  // namespace eng
