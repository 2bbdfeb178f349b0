#pragma once
// Actions: timed changes of a node, advanced by the engine clock. An interval action reaches
// its end state exactly when its duration has elapsed; leftover time of a frame carries into
// the next step of a sequence or repeat, and zero-length steps run in the same frame in
// order. Every action ends with its node. Game thread only.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Binds to a node and resets the timing (called when the action starts or restarts).
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the part of dt left over once the action finished
    // (0 while it still runs). Call isDone() to know whether it finished.
    virtual double advance(double dt) = 0;
    // Called once when the action is removed or finishes.
    virtual void stop();
    virtual bool isDone() const { return m_done; }
    // Total duration (0 for instant actions, a negative value for endless ones).
    virtual double duration() const { return 0; }
    // A fresh action doing the same (for repeats of sequences built once).
    virtual std::unique_ptr<Action> clone() const = 0;
    // The reverse action where it exists (relative actions), else a clone.
    virtual std::unique_ptr<Action> reverse() const { return clone(); }

    Node* getTarget() const { return m_target; }
    // True while the top-level action being advanced was stopped from inside a callback;
    // composite actions check it and stop stepping.
    static bool currentAborted();
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    bool m_done = false;
    int m_tag = -1;
};

using ActionPtr = std::unique_ptr<Action>;

// Base of actions with a duration: override update(t) with t in 0..1 (and optionally
// startWithTarget / stop). update(1) is always the last call before done.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : m_duration(duration < 0 ? 0 : duration) {}
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return m_duration; }
    double elapsed() const { return m_elapsed; }
    // Progress callback, t in 0..1.
    virtual void update(float t) = 0;

protected:
    double m_duration;
    double m_elapsed = 0;
};

// Base of instant actions: execute() runs once.
class InstantAction : public Action {
public:
    double advance(double dt) override;
    virtual void execute() = 0;
};

// --- interval actions -----------------------------------------------------------------
struct MoveTo {
    static ActionPtr create(float duration, Vec2 position);
};
struct MoveBy {
    static ActionPtr create(float duration, Vec2 delta);
};
struct ScaleTo {
    static ActionPtr create(float duration, float scale);
    static ActionPtr create(float duration, float sx, float sy);
};
struct ScaleBy {
    // Multiplies the scale; reverse() divides it back.
    static ActionPtr create(float duration, float factor);
    static ActionPtr create(float duration, float fx, float fy);
};
struct RotateTo {
    // Shortest turn to the angle.
    static ActionPtr create(float duration, float degrees);
};
struct RotateBy {
    static ActionPtr create(float duration, float deltaDegrees);
};
struct FadeTo {
    static ActionPtr create(float duration, uint8_t opacity);
};
struct FadeIn {
    static ActionPtr create(float duration);
};
struct FadeOut {
    static ActionPtr create(float duration);
};
struct TintTo {
    static ActionPtr create(float duration, Color3B color);
};
struct Blink {
    // Toggles visibility `times` times over the duration; restores visibility at the end.
    static ActionPtr create(float duration, int times);
};
struct BezierTo {
    // Cubic Bézier from the start position through control points to the end.
    static ActionPtr create(float duration, Vec2 control1, Vec2 control2, Vec2 end);
};
struct BezierBy {
    static ActionPtr create(float duration, Vec2 control1, Vec2 control2, Vec2 end);
};
struct OrbitFlip {
    // Turns about the vertical axis from `fromDeg` by `deltaDeg`, drawn as an x scale of
    // |cos angle| times the start scale (invisible edge-on at 90°).
    static ActionPtr create(float duration, float fromDeg, float deltaDeg);
};
struct DelayTime {
    static ActionPtr create(float duration);
};

// --- instant actions --------------------------------------------------------------------
struct CallFunc {
    // Runs fn once; fn may remove the node or replace the scene.
    static ActionPtr create(std::function<void()> fn);
};
struct CallFuncN {
    static ActionPtr create(std::function<void(Node*)> fn);
};
struct RemoveSelf {
    static ActionPtr create();
};
struct Show {
    static ActionPtr create();
};
struct Hide {
    static ActionPtr create();
};
struct Place {
    static ActionPtr create(Vec2 position);
};

// --- composition ------------------------------------------------------------------------
struct Sequence {
    // Runs the actions one after another (nulls are skipped).
    static ActionPtr create(std::vector<ActionPtr> actions);
    template <class... A>
    static ActionPtr make(A&&... actions) {
        std::vector<ActionPtr> v;
        (v.push_back(std::forward<A>(actions)), ...);
        return create(std::move(v));
    }
};
struct Spawn {
    // Runs the actions together; done when the longest is done.
    static ActionPtr create(std::vector<ActionPtr> actions);
    template <class... A>
    static ActionPtr make(A&&... actions) {
        std::vector<ActionPtr> v;
        (v.push_back(std::forward<A>(actions)), ...);
        return create(std::move(v));
    }
};
struct Repeat {
    // Runs the action `times` times.
    static ActionPtr create(ActionPtr action, unsigned times);
};
struct RepeatForever {
    // Restarts the action whenever it finishes (an instant-only action runs once a frame).
    static ActionPtr create(ActionPtr action);
};

// Per-node action lists; owned by the director.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    // Starts an action on a node (keeps it until done or stopped).
    Action* addAction(ActionPtr action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Advances every unpaused action by dt (actions of paused targets wait); returns how
    // many actions were advanced.
    size_t update(double dt);
    // Forgets a node entirely (node destructor).
    void targetDestroyed(Node* target);
    size_t targetCount() const { return m_targets.size(); }

private:
    struct Entry;
    Entry* find(const Node* target) const;
    Entry& ensure(Node* target);
    void purge();
    std::vector<std::unique_ptr<Entry>> m_targets;
    std::unordered_map<const Node*, Entry*> m_index;
    bool m_updating = false;
};

}  // namespace eng
