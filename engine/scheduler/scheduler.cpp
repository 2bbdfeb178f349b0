/*
 * Keeps the timers in one list and runs the due ones from update(). While update() walks the list,
 * removal only marks a timer, and the marked ones are erased after the walk, so callbacks may
 * schedule and unschedule freely. Pausing is recorded both on the timers and per target, so that
 * timers added later to a paused target also wait.
 */
#include "engine/scheduler/scheduler.h"

#include <algorithm>

namespace eng {
namespace {
// Absorbs rounding. An interval of 0.1f is about 0.1000000015 as a double, so a step of 0.1 would
// otherwise just miss it and fire one frame late.
constexpr double kTimeEps = 1e-7;
// Bounds the catch-up of one timer in one frame (a long stall must not spin).
constexpr int kMaxFiresPerFrame = 1000;
}  // namespace

void Scheduler::schedule(Fn fn, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->fn = std::move(fn);
    t->target = target;
    t->key = key;
    t->interval = interval < 0 ? 0 : interval;
    t->delay = delay < 0 ? 0 : delay;
    t->delayDone = t->delay <= 0;
    t->repeat = repeat;
    t->paused = paused || isTargetPaused(target);
    t->serial = ++m_serial;
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : m_timers)
        if (!t->removed && t->target == target && t->key == key) t->removed = true;
    // Erasing during update() would shift the indexes it is walking.
    if (!m_updating)
        m_timers.erase(
            std::remove_if(m_timers.begin(), m_timers.end(), [](auto& t) { return t->removed; }),
            m_timers.end());
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : m_timers)
        if (t->target == target) t->removed = true;
    // Targets are known only by address, so a leftover entry would make a new object at the same
    // address start paused.
    m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                          m_pausedTargets.end());
    if (!m_updating)
        m_timers.erase(
            std::remove_if(m_timers.begin(), m_timers.end(), [](auto& t) { return t->removed; }),
            m_timers.end());
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    for (auto& t : m_timers)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) m_pausedTargets.push_back(target);
    for (auto& t : m_timers)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                          m_pausedTargets.end());
    for (auto& t : m_timers)
        if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(m_pausedTargets.begin(), m_pausedTargets.end(), target) !=
           m_pausedTargets.end();
}

size_t Scheduler::update(double dt) {
    m_updating = true;
    size_t calls = 0;
    // Timers added by callbacks lie past this count and first advance in the next update. The list
    // may reallocate meanwhile, but each Timer stays where it is on the heap.
    const size_t n = m_timers.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = m_timers[i].get();
        // Paused time is not accumulated, so a resumed timer continues its phase.
        if (t->removed || t->paused) continue;
        t->elapsed += dt;
        auto fire = [&](double since) {
            ++t->fired;
            ++calls;
            // Copy: the callback may unschedule (or replace) its own timer.
            Fn fn = t->fn;
            fn(float(since));
            // The first call is not counted as a repeat: with repeat 2 the timer ends when fired
            // reaches 3.
            if (!t->removed && t->repeat != kRepeatForever && t->fired > t->repeat)
                t->removed = true;
        };
        if (!t->delayDone) {
            if (t->elapsed + kTimeEps < t->delay) continue;
            // The surplus counts towards the interval. With delay 0.5, interval 0.2 and a step of
            // 0.8, this call leaves 0.3, the loop below fires once more, and about 0.1 remains.
            t->elapsed -= t->delay;
            t->delayDone = true;
            fire(t->delay);
            if (t->removed || t->paused) continue;
            if (t->interval <= 0) continue;  // every-frame timers start next frame
        }
        if (t->interval <= 0) {
            double since = t->elapsed;
            t->elapsed = 0;
            fire(since);
            continue;
        }
        // Catches up on missed intervals. A callback that removes or pauses its timer ends the
        // loop, and time beyond the cap stays in elapsed for later frames.
        for (int k = 0; k < kMaxFiresPerFrame && !t->removed && !t->paused; ++k) {
            if (t->elapsed + kTimeEps < t->interval) break;
            t->elapsed -= t->interval;
            // The tolerance can let a call through slightly early, which leaves a tiny negative
            // remainder.
            if (t->elapsed < 0) t->elapsed = 0;
            fire(t->interval);
        }
    }
    m_updating = false;
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(), [](auto& t) { return t->removed; }),
        m_timers.end());
    return calls;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& t : m_timers)
        if (!t->removed) ++n;
    return n;
}

}  // namespace eng
