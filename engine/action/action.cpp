/*
 * Runs timed and instant changes on scene nodes and lets them nest as sequences, spawns and
 * repeats. The manager starts an action when it is added, then update passes the frame time to its
 * advance, which returns the time it did not use so that a container can hand it to the next child
 * in the same frame. Interval actions turn elapsed time into a progress from 0 to 1 and write the
 * node from values captured at start, so startWithTarget must come before advance. Removal during
 * an update only marks slots and raises a shared abort flag; purge frees them once the loop has
 * ended.
 */
#include "engine/action/action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace eng {
namespace {

// Time comparisons allow for float durations stepped in double.
constexpr double kTimeEps = 1e-7;
constexpr float kPi = 3.14159265358979323846f;

// The top-level action that update is advancing now, or null between actions. It is compared with
// removed actions to tell whether the running one has just been cancelled from inside its own
// callback. Being file-wide, it is shared by all managers, so updates must not nest or run on
// several threads.
const Action* g_current = nullptr;
// Raised when the running action is removed or its target destroyed, and cleared before each
// action is advanced. Containers read it through currentAborted after each child, and must then
// leave the target alone.
bool g_aborted = false;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Interpolates between two absolute positions, so each step overwrites whatever else moved the
// node. Use the relative move when movements must combine.
class MoveToAction : public IntervalAction {
public:
    MoveToAction(double d, Vec2 end) : IntervalAction(d), m_end(end) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        // The start is read here and not in the constructor, so a move later in a sequence begins
        // where the earlier one left the node.
        m_start = t->getPosition();
    }
    void update(float t) override {
        m_target->setPosition(Vec2(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t)));
    }
    ActionPtr clone() const override { return std::make_unique<MoveToAction>(m_duration, m_end); }

private:
    Vec2 m_start, m_end;
};

// Relative moves add their own progress, so several can run on one node together.
class MoveByAction : public IntervalAction {
public:
    MoveByAction(double d, Vec2 delta) : IntervalAction(d), m_delta(delta) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        // Cleared on each start; otherwise a repeated move would subtract the previous round's
        // full distance from its first step.
        m_applied = Vec2();
    }
    void update(float t) override {
        // Only the difference from the last step is added. With a delta of 30, progress 0.5 adds
        // 15, and progress 1 then adds 30 - 15 = 15, whatever other actions added in between.
        Vec2 now = m_delta * t;
        m_target->setPosition(m_target->getPosition() + (now - m_applied));
        m_applied = now;
    }
    ActionPtr clone() const override { return std::make_unique<MoveByAction>(m_duration, m_delta); }
    ActionPtr reverse() const override {
        return std::make_unique<MoveByAction>(m_duration, m_delta * -1.f);
    }

private:
    Vec2 m_delta, m_applied;
};

// One class serves absolute and relative scaling: the end scale is fixed at start, either as given
// or as the starting scale times the factor.
class ScaleToAction : public IntervalAction {
public:
    ScaleToAction(double d, float sx, float sy, bool relative)
        : IntervalAction(d), m_x(sx), m_y(sy), m_relative(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        m_sx = t->getScaleX();
        m_sy = t->getScaleY();
        m_ex = m_relative ? m_sx * m_x : m_x;
        m_ey = m_relative ? m_sy * m_y : m_y;
    }
    void update(float t) override { m_target->setScale(lerp(m_sx, m_ex, t), lerp(m_sy, m_ey, t)); }
    ActionPtr clone() const override {
        return std::make_unique<ScaleToAction>(m_duration, m_x, m_y, m_relative);
    }
    ActionPtr reverse() const override {
        // Only a relative scale has an inverse, so a factor of 2 reverses to 0.5. An absolute
        // scale, or a factor of 0 that cannot be divided by, gives a plain copy instead.
        if (!m_relative || m_x == 0 || m_y == 0) return clone();
        return std::make_unique<ScaleToAction>(m_duration, 1 / m_x, 1 / m_y, true);
    }

private:
    float m_x, m_y;
    bool m_relative;
    float m_sx = 1, m_sy = 1, m_ex = 1, m_ey = 1;
};

// Relative turns use the given angle in full, even beyond 360 degrees, while absolute turns take
// the shorter way round.
class RotateAction : public IntervalAction {
public:
    RotateAction(double d, float deg, bool relative)
        : IntervalAction(d), m_deg(deg), m_relative(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        m_start = t->getRotation();
        if (m_relative) {
            m_diff = m_deg;
        } else {
            // From 350 to 10 degrees, fmod gives -340, and adding 360 makes it 20, so the node
            // turns forward by 20 and ends at 370. The stored rotation is not wrapped back into 0
            // to 360.
            float diff = std::fmod(m_deg - m_start, 360.f);
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            m_diff = diff;
        }
    }
    void update(float t) override {
        if (t >= 1 && !m_relative)
            m_target->setRotation(m_start + m_diff);
        else
            m_target->setRotation(m_start + m_diff * t);
    }
    ActionPtr clone() const override {
        return std::make_unique<RotateAction>(m_duration, m_deg, m_relative);
    }
    ActionPtr reverse() const override {
        return m_relative ? std::make_unique<RotateAction>(m_duration, -m_deg, true) : clone();
    }

private:
    float m_deg;
    bool m_relative;
    float m_start = 0, m_diff = 0;
};

class FadeAction : public IntervalAction {
public:
    FadeAction(double d, uint8_t to, int kind) : IntervalAction(d), m_to(to), m_kind(kind) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        // A fade in also starts from the node's present opacity, not from 0, so it changes nothing
        // on a node that is already fully opaque.
        m_from = t->getOpacity();
    }
    void update(float t) override {
        // Rounded rather than cut off: halfway from 255 to 0 is 127.5, which becomes 128.
        m_target->setOpacity(uint8_t(std::lround(lerp(float(m_from), float(m_to), t))));
    }
    ActionPtr clone() const override {
        return std::make_unique<FadeAction>(m_duration, m_to, m_kind);
    }
    ActionPtr reverse() const override {
        // Fade in and fade out reverse into each other; a fade to a given opacity does not know
        // its earlier value, so its reverse is a copy.
        if (m_kind == 1) return std::make_unique<FadeAction>(m_duration, 0, 2);
        if (m_kind == 2) return std::make_unique<FadeAction>(m_duration, 255, 1);
        return clone();
    }

private:
    uint8_t m_to;
    int m_kind;  // 0 fade to, 1 fade in, 2 fade out
    uint8_t m_from = 255;
};

class TintAction : public IntervalAction {
public:
    TintAction(double d, Color3B to) : IntervalAction(d), m_to(to) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        m_from = t->getColor();
    }
    void update(float t) override {
        // The channels are blended in float and rounded separately, which keeps a falling channel
        // from wrapping in unsigned arithmetic.
        auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(lerp(a, b, t))); };
        m_target->setColor(
            Color3B(mix(m_from.r, m_to.r), mix(m_from.g, m_to.g), mix(m_from.b, m_to.b)));
    }
    ActionPtr clone() const override { return std::make_unique<TintAction>(m_duration, m_to); }

private:
    Color3B m_to, m_from;
};

// Divides the duration into equal slices, each hidden first and then shown. The count is raised to
// at least 1 because it is used as a divisor.
class BlinkAction : public IntervalAction {
public:
    BlinkAction(double d, int times) : IntervalAction(d), m_times(times < 1 ? 1 : times) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        m_wasVisible = t->isVisible();
    }
    void update(float t) override {
        if (t >= 1) {
            m_target->setVisible(m_wasVisible);
            return;
        }
        const float slice = 1.f / float(m_times);
        // With 2 blinks a slice is 0.5: progress 0.1 is within the first 0.25 and hides the node,
        // 0.3 shows it, and 0.6 hides it again.
        const float m = std::fmod(t, slice);
        m_target->setVisible(m > slice / 2);
    }
    void stop() override {
        // A blink cancelled in a hidden half would leave the node invisible, so the visibility
        // seen at start is put back. The target is null if the action never started.
        if (m_target) m_target->setVisible(m_wasVisible);
        IntervalAction::stop();
    }
    ActionPtr clone() const override { return std::make_unique<BlinkAction>(m_duration, m_times); }

private:
    int m_times;
    bool m_wasVisible = true;
};

// Cubic Bezier point. The four weights sum to 1, so the curve starts at p0 for t = 0 and reaches
// p3 for t = 1.
Vec2 bezierPoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return Vec2(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

class BezierAction : public IntervalAction {
public:
    BezierAction(double d, Vec2 c1, Vec2 c2, Vec2 end, bool relative)
        : IntervalAction(d), m_c1(c1), m_c2(c2), m_end(end), m_relative(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        m_start = t->getPosition();
    }
    void update(float t) override {
        // Relative control and end points are offsets from the starting position; absolute ones
        // are used as they are.
        Vec2 off = m_relative ? m_start : Vec2();
        // The last step sets the end point directly, so rounding in the curve weights cannot leave
        // the node slightly off it.
        if (t >= 1) {
            m_target->setPosition(m_end + off);
            return;
        }
        m_target->setPosition(bezierPoint(m_start, m_c1 + off, m_c2 + off, m_end + off, t));
    }
    ActionPtr clone() const override {
        return std::make_unique<BezierAction>(m_duration, m_c1, m_c2, m_end, m_relative);
    }

private:
    Vec2 m_c1, m_c2, m_end, m_start;
    bool m_relative;
};

// Imitates a turn about the vertical axis by narrowing the node's x scale with the cosine of the
// angle. Going from 0 to 90 degrees shrinks it to nothing, and 90 to 180 widens it again; the
// absolute value keeps the scale from mirroring the node.
class OrbitFlipAction : public IntervalAction {
public:
    OrbitFlipAction(double d, float from, float delta)
        : IntervalAction(d), m_from(from), m_delta(delta) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        // Recovers the full width from the present scale: starting at 60 degrees with a scale of
        // 0.4, the base is 0.4 / 0.5 = 0.8. Near 90 degrees the cosine is too small to divide by,
        // so the base stored by an earlier flip is used, or the y scale when that is 0.
        const float c = std::fabs(std::cos(m_from * kPi / 180.f));
        if (c > 0.01f)
            m_base = t->getScaleX() / c;
        else
            m_base = t->orbitBaseScaleX() != 0 ? t->orbitBaseScaleX() : t->getScaleY();
        t->setOrbitBaseScaleX(m_base);
    }
    void update(float t) override {
        const float angle = m_from + m_delta * t;
        float c = std::fabs(std::cos(angle * kPi / 180.f));
        // The float cosine of 90 degrees is tiny but not 0, so it is snapped to make the edge-on
        // node exactly zero wide.
        if (c < 1e-4f) c = 0;
        m_target->setScaleX(m_base * c);
    }
    ActionPtr clone() const override {
        return std::make_unique<OrbitFlipAction>(m_duration, m_from, m_delta);
    }

private:
    float m_from, m_delta, m_base = 1;
};

class DelayAction : public IntervalAction {
public:
    explicit DelayAction(double d) : IntervalAction(d) {}
    void update(float) override {}
    ActionPtr clone() const override { return std::make_unique<DelayAction>(m_duration); }
};

// An instant action that calls a function with the target. An empty function is accepted and does
// nothing, and a clone gets its own copy of the function and its captures.
class CallAction : public InstantAction {
public:
    explicit CallAction(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    void execute() override {
        if (m_fn) m_fn(m_target);
    }
    ActionPtr clone() const override { return std::make_unique<CallAction>(m_fn); }

private:
    std::function<void(Node*)> m_fn;
};

// Runs its children one after another; only the current child is started, so each reads the node's
// state after its predecessor has finished.
class SequenceAction : public Action {
public:
    explicit SequenceAction(std::vector<ActionPtr> a) : m_actions(std::move(a)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        m_index = 0;
        if (!m_actions.empty()) m_actions[0]->startWithTarget(t);
    }
    // With children of 0.1 s and 0.2 s and a step of 0.15 s, the first returns 0.05 left over and
    // the second starts and receives that 0.05 in the same call. No time is lost at the joins, and
    // an empty sequence finishes at once with its whole step unused.
    double advance(double dt) override {
        while (true) {
            if (m_index >= m_actions.size()) {
                m_done = true;
                return dt;
            }
            Action& cur = *m_actions[m_index];
            double left = cur.advance(dt);
            if (!cur.isDone()) return 0;
            cur.stop();
            ++m_index;
            // The child may have removed this action or destroyed the target, so this must be
            // checked before the next child is started on that target.
            if (currentAborted()) return 0;
            if (m_index < m_actions.size()) m_actions[m_index]->startWithTarget(m_target);
            dt = left;
        }
    }
    void stop() override {
        // Only the current child can need stopping: earlier ones were stopped as they finished and
        // later ones never started. Once the sequence is complete the index is past the end.
        if (m_index < m_actions.size()) m_actions[m_index]->stop();
        Action::stop();
    }
    double duration() const override {
        double d = 0;
        // An endless repeat reports -1, which is counted as 0 so that it does not shorten the sum.
        for (auto& a : m_actions) d += std::max(0.0, a->duration());
        return d;
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> v;
        for (auto& a : m_actions) v.push_back(a->clone());
        return std::make_unique<SequenceAction>(std::move(v));
    }
    ActionPtr reverse() const override {
        // Both the order and each child are reversed, so moving and then growing becomes shrinking
        // and then moving back when both are relative.
        std::vector<ActionPtr> v;
        for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it)
            v.push_back((*it)->reverse());
        return std::make_unique<SequenceAction>(std::move(v));
    }

private:
    std::vector<ActionPtr> m_actions;
    size_t m_index = 0;
};

// Runs its children side by side, giving each the same step, and finishes when the longest one
// does.
class SpawnAction : public Action {
public:
    explicit SpawnAction(std::vector<ActionPtr> a) : m_actions(std::move(a)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        for (auto& a : m_actions) a->startWithTarget(t);
    }
    double advance(double dt) override {
        double left = dt;
        bool all = true;
        for (auto& a : m_actions) {
            // Finished children are not stopped twice; a second stop would let a blink overwrite
            // visibility that was changed after it ended.
            if (a->isDone()) continue;
            double l = a->advance(dt);
            if (a->isDone()) {
                a->stop();
                // The smallest remainder belongs to the child that ended last. Children of 0.1 s
                // and 0.2 s given 0.25 s leave 0.15 and 0.05, so 0.05 is passed on.
                left = std::min(left, l);
            } else {
                all = false;
            }
            if (currentAborted()) return 0;
        }
        if (!all) return 0;
        m_done = true;
        return left;
    }
    void stop() override {
        for (auto& a : m_actions)
            if (!a->isDone()) a->stop();
        Action::stop();
    }
    double duration() const override {
        double d = 0;
        for (auto& a : m_actions) d = std::max(d, a->duration());
        return d;
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> v;
        for (auto& a : m_actions) v.push_back(a->clone());
        return std::make_unique<SpawnAction>(std::move(v));
    }
    ActionPtr reverse() const override {
        std::vector<ActionPtr> v;
        for (auto& a : m_actions) v.push_back(a->reverse());
        return std::make_unique<SpawnAction>(std::move(v));
    }

private:
    std::vector<ActionPtr> m_actions;
};

// times == 0 means forever.
class RepeatAction : public Action {
public:
    RepeatAction(ActionPtr a, unsigned times) : m_inner(std::move(a)), m_times(times) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        m_count = 0;
        m_inner->startWithTarget(t);
    }
    double advance(double dt) override {
        // An endless repeat of an instant action runs once a frame instead of spinning.
        const bool instantForever = m_times == 0 && m_inner->duration() <= 0;
        // Leftover time starts further rounds in the same call: a 0.1 s child given 0.25 s runs
        // twice and receives 0.05 of a third round. The bound keeps a very short child from
        // holding up the frame; whatever time remains then is dropped.
        for (int guard = 0; guard < 100000; ++guard) {
            double left = m_inner->advance(dt);
            if (!m_inner->isDone()) return 0;
            m_inner->stop();
            ++m_count;
            if (m_times != 0 && m_count >= m_times) {
                m_done = true;
                return left;
            }
            if (currentAborted()) return 0;
            // The child is restarted even when no time is left, so it stands ready for the next
            // step and captures its starting values now.
            m_inner->startWithTarget(m_target);
            if (instantForever || left <= 0) return 0;
            dt = left;
        }
        return 0;
    }
    void stop() override {
        if (!m_inner->isDone()) m_inner->stop();
        Action::stop();
    }
    // The value -1 marks an endless repeat for the containers that add up or compare durations.
    double duration() const override { return m_times == 0 ? -1 : m_inner->duration() * m_times; }
    ActionPtr clone() const override {
        return std::make_unique<RepeatAction>(m_inner->clone(), m_times);
    }
    ActionPtr reverse() const override {
        return std::make_unique<RepeatAction>(m_inner->reverse(), m_times);
    }

private:
    ActionPtr m_inner;
    unsigned m_times;
    unsigned m_count = 0;
};

}  // namespace

bool Action::currentAborted() { return g_aborted; }

// Clearing the done mark lets a finished action run again, which repeats rely on. Overrides must
// call this before using the target.
void Action::startWithTarget(Node* target) {
    m_target = target;
    m_done = false;
}

void Action::stop() { m_done = true; }

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

// Returns the part of the step that lies beyond the end, or the whole step if the action had
// already finished.
double IntervalAction::advance(double dt) {
    if (m_done) return dt;
    m_elapsed += dt;
    // A float duration of 0.1 is slightly above 0.1 in double, so two steps of 0.05 would miss the
    // end and cost another frame without the tolerance. A zero duration also ends here on the
    // first step, before the division below.
    if (m_elapsed + kTimeEps >= m_duration) {
        update(1);
        m_done = true;
        return std::max(0.0, m_elapsed - m_duration);
    }
    update(float(m_elapsed / m_duration));
    return 0;
}

double InstantAction::advance(double dt) {
    if (!m_done) {
        // Marked done before the call, so a callback that stops or inspects this action already
        // sees it as finished. Instant actions use no time and return the whole step.
        m_done = true;
        execute();
    }
    return dt;
}

ActionPtr MoveTo::create(float d, Vec2 p) { return std::make_unique<MoveToAction>(d, p); }
ActionPtr MoveBy::create(float d, Vec2 p) { return std::make_unique<MoveByAction>(d, p); }
ActionPtr ScaleTo::create(float d, float s) {
    return std::make_unique<ScaleToAction>(d, s, s, false);
}
ActionPtr ScaleTo::create(float d, float sx, float sy) {
    return std::make_unique<ScaleToAction>(d, sx, sy, false);
}
ActionPtr ScaleBy::create(float d, float f) {
    return std::make_unique<ScaleToAction>(d, f, f, true);
}
ActionPtr ScaleBy::create(float d, float fx, float fy) {
    return std::make_unique<ScaleToAction>(d, fx, fy, true);
}
ActionPtr RotateTo::create(float d, float deg) {
    return std::make_unique<RotateAction>(d, deg, false);
}
ActionPtr RotateBy::create(float d, float deg) {
    return std::make_unique<RotateAction>(d, deg, true);
}
ActionPtr FadeTo::create(float d, uint8_t o) { return std::make_unique<FadeAction>(d, o, 0); }
ActionPtr FadeIn::create(float d) { return std::make_unique<FadeAction>(d, 255, 1); }
ActionPtr FadeOut::create(float d) { return std::make_unique<FadeAction>(d, 0, 2); }
ActionPtr TintTo::create(float d, Color3B c) { return std::make_unique<TintAction>(d, c); }
ActionPtr Blink::create(float d, int times) { return std::make_unique<BlinkAction>(d, times); }
ActionPtr BezierTo::create(float d, Vec2 c1, Vec2 c2, Vec2 e) {
    return std::make_unique<BezierAction>(d, c1, c2, e, false);
}
ActionPtr BezierBy::create(float d, Vec2 c1, Vec2 c2, Vec2 e) {
    return std::make_unique<BezierAction>(d, c1, c2, e, true);
}
ActionPtr OrbitFlip::create(float d, float from, float delta) {
    return std::make_unique<OrbitFlipAction>(d, from, delta);
}
ActionPtr DelayTime::create(float d) { return std::make_unique<DelayAction>(d); }
ActionPtr CallFunc::create(std::function<void()> fn) {
    return std::make_unique<CallAction>([fn = std::move(fn)](Node*) {
        if (fn) fn();
    });
}
ActionPtr CallFuncN::create(std::function<void(Node*)> fn) {
    return std::make_unique<CallAction>(std::move(fn));
}
ActionPtr RemoveSelf::create() {
    // The node may go away during this call while its action is still on the stack, which is the
    // case the abort checks in the containers handle.
    return std::make_unique<CallAction>([](Node* n) { n->removeFromParent(); });
}
ActionPtr Show::create() {
    return std::make_unique<CallAction>([](Node* n) { n->setVisible(true); });
}
ActionPtr Hide::create() {
    return std::make_unique<CallAction>([](Node* n) { n->setVisible(false); });
}
ActionPtr Place::create(Vec2 p) {
    return std::make_unique<CallAction>([p](Node* n) { n->setPosition(p); });
}

// Containers call their children without a null check, so empty entries are taken out here, such
// as the null that a repeat of nothing returns.
static std::vector<ActionPtr> dropNulls(std::vector<ActionPtr> v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    return v;
}
ActionPtr Sequence::create(std::vector<ActionPtr> a) {
    return std::make_unique<SequenceAction>(dropNulls(std::move(a)));
}
ActionPtr Spawn::create(std::vector<ActionPtr> a) {
    return std::make_unique<SpawnAction>(dropNulls(std::move(a)));
}
ActionPtr Repeat::create(ActionPtr a, unsigned times) {
    if (!a) return nullptr;
    // Zero stands for forever inside the class, so a finite repeat asked for 0 rounds runs once
    // instead of never ending.
    return std::make_unique<RepeatAction>(std::move(a), times == 0 ? 1 : times);
}
ActionPtr RepeatForever::create(ActionPtr a) {
    if (!a) return nullptr;
    return std::make_unique<RepeatAction>(std::move(a), 0);
}

// --- ActionManager -------------------------------------------------------------------------

struct ActionManager::Entry {
    Node* target = nullptr;
    struct Slot {
        ActionPtr action;
        // Set as soon as the action is cancelled or finished. The action object itself lives on
        // until purge, because it may be the one now executing.
        bool removed = false;
    };
    std::vector<Slot> slots;
    bool paused = false;
    bool dead = false;
};

ActionManager::ActionManager() = default;
// Defined here because destroying the owned entries needs the complete Entry type.
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

// The list owns the entry and the index only points to it. Entries are allocated separately, so
// those pointers survive growth of the list.
ActionManager::Entry& ActionManager::ensure(Node* target) {
    if (Entry* e = find(target)) return *e;
    auto e = std::make_unique<Entry>();
    e->target = target;
    m_index[target] = e.get();
    m_targets.push_back(std::move(e));
    return *m_targets.back();
}

Action* ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    Entry& e = ensure(target);
    // The flag covers the whole target, so adding one action also pauses or resumes the actions
    // already on it.
    e.paused = paused;
    Action* raw = action.get();
    // Starting values are captured now, not on the first update. The manager keeps ownership, and
    // the returned pointer is valid only until the action is purged.
    raw->startWithTarget(target);
    e.slots.push_back({std::move(action), false});
    return raw;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& s : e->slots) {
        if (s.removed) continue;
        s.removed = true;
        // Identity is checked against the top-level action only; children inside a container are
        // not in any slot and learn of the removal through the flag.
        if (s.action.get() == g_current) g_aborted = true;
        s.action->stop();
    }
    if (!m_updating) purge();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : m_targets) {
        for (auto& s : e->slots) {
            if (s.action.get() != action || s.removed) continue;
            s.removed = true;
            if (action == g_current) g_aborted = true;
            action->stop();
            if (!m_updating) purge();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // Removes the first live match in the order of adding; others with the same tag keep running.
    for (auto& s : e->slots) {
        if (s.removed || s.action->getTag() != tag) continue;
        removeAction(s.action.get());
        return;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        auto& s = e->slots[i];
        if (s.removed || s.action->getTag() != tag) continue;
        s.removed = true;
        if (s.action.get() == g_current) g_aborted = true;
        s.action->stop();
    }
    if (!m_updating) purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& s : e->slots)
        if (!s.removed && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

// Counts actions not yet removed, including those of a paused target.
size_t ActionManager::numberOfRunningActions(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (auto& s : e->slots)
        if (!s.removed) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Nothing is remembered for a target without actions; its state is then set by the next
    // addAction.
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

// Drops the actions without calling stop, since a stop such as the blink's would write to the
// dying node. The index entry goes at once, so a new node at the same address gets a fresh entry.
void ActionManager::targetDestroyed(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    m_index.erase(target);
    e->dead = true;
    for (auto& s : e->slots)
        if (s.action.get() == g_current) g_aborted = true;
    if (!m_updating) purge();
}

void ActionManager::purge() {
    for (auto& e : m_targets) {
        // Dead entries are skipped because their index key is already gone, and erasing it again
        // could drop a newer node at the same address. This must not run inside the update loop,
        // which holds entry pointers and slot positions.
        if (e->dead) continue;
        e->slots.erase(std::remove_if(e->slots.begin(), e->slots.end(),
                                      [](const Entry::Slot& s) { return s.removed; }),
                       e->slots.end());
        if (e->slots.empty()) {
            m_index.erase(e->target);
            e->dead = true;
        }
    }
    m_targets.erase(
        std::remove_if(m_targets.begin(), m_targets.end(), [](const auto& e) { return e->dead; }),
        m_targets.end());
}

size_t ActionManager::update(double dt) {
    m_updating = true;
    size_t advanced = 0;
    // The count is fixed first, so targets that callbacks add wait for the next update. Positions
    // are used instead of iterators because such additions can reallocate the list.
    const size_t n = m_targets.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = m_targets[i].get();
        // Also fixed on reaching the entry: an action that a callback adds to this same target
        // waits a frame, while one added to a target further down still runs in this pass.
        const size_t k = e->slots.size();
        for (size_t j = 0; j < k; ++j) {
            // Checked before each slot, since the previous action may have paused or destroyed the
            // target.
            if (e->dead || e->paused) break;
            if (e->slots[j].removed) continue;
            Action* a = e->slots[j].action.get();
            g_current = a;
            g_aborted = false;
            a->advance(dt);
            ++advanced;
            g_current = nullptr;
            // The target no longer exists here, so the finished action must not get its stop call.
            if (e->dead) break;
            // An action removed during its own advance was already stopped by the remover; only
            // one that ended by itself is stopped and marked here.
            if (!e->slots[j].removed && a->isDone()) {
                e->slots[j].removed = true;
                a->stop();
            }
        }
    }
    // Cleared so that an action advanced outside an update does not see a stale abort. The
    // updating mark must also be down before purge, which may now free the slots.
    g_aborted = false;
    m_updating = false;
    purge();
    return advanced;
}

}  // namespace eng
