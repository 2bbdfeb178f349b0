#pragma once
// Scheduler: timers keyed by (target, key). A timer fires each time its accumulated time
// reaches the interval and keeps the remainder, so the virtual clock steps it exactly.
// Timers of a paused target wait; a node's timers end with it. Game thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Fn = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Schedules fn for target under key: first call after `delay` when delay > 0, else
    // after one interval (interval 0: every frame), then every interval; `repeat` extra
    // calls after the first. Replaces an existing timer of the same key (phase restarts).
    void schedule(Fn fn, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Advances every timer by dt, firing callbacks in scheduling order; returns how many
    // callbacks ran.
    size_t update(double dt);
    size_t timerCount() const;

private:
    struct Timer {
        Fn fn;
        const void* target;
        std::string key;
        double interval, delay, elapsed = 0;
        unsigned repeat, fired = 0;
        bool paused, removed = false, delayDone = false;
        unsigned long long serial = 0;
    };
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<const void*> m_pausedTargets;
    bool m_updating = false;
    unsigned long long m_serial = 0;
};

}  // namespace eng
