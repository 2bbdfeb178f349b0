/*
 * Carries each host callback from the thread it arrives on to the game's handler, as a function
 * object that owns its arguments. deliver() picks the route by the phase in the shared Gate: hold
 * the call, pass it to GameThreadQueue, or count it as dropped. runNow() is the last step on the
 * game thread and makes the actual call. gameStarted() and gameExited() switch the phase and empty
 * the held list.
 */
#include "platform/host_callbacks.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/game_thread_queue.h"

namespace platform::hostcb {
namespace {

enum class Phase { Starting, Running, Exited };

using Call = std::function<void(HostCallbacks&)>;

// The mutex guards every other field. handler is non-null exactly while the phase is Running, and
// held gains entries only during Starting.
struct Gate {
    std::mutex mutex;
    Phase phase = Phase::Starting;
    HostCallbacks* handler = nullptr;
    // Names are kept as bare pointers, so they must outlive the call; the entries below pass
    // string literals.
    std::vector<std::pair<const char*, Call>> held;
    int dropped = 0;
};

Gate& gate() {
    static Gate g;
    return g;
}

// Any thread: the event log is the game thread's, so a drop goes to stderr and the count.
void noteDropped(const char* name) {
    {
        Gate& g = gate();
        std::lock_guard<std::mutex> lock(g.mutex);
        ++g.dropped;
    }
    std::fprintf(stderr, "host callback %s: the game has exited, dropped\n", name);
}

// Runs on the game thread. The phase is read again: the game may have exited between the
// hand-over and now.
void runNow(const char* name, const Call& call) {
    if (!GameThreadQueue::instance().onGameThread()) {
        // The hand-over is the only thing between the host's threads and unlocked game data.
        std::fprintf(stderr, "host callback %s delivered off the game thread\n", name);
        std::abort();
    }
    HostCallbacks* handler = nullptr;
    {
        Gate& g = gate();
        std::lock_guard<std::mutex> lock(g.mutex);
        if (g.phase == Phase::Running) handler = g.handler;
    }
    if (handler == nullptr) {
        noteDropped(name);
        return;
    }
    // Called with the gate unlocked, so the handler may itself call gameExited() or raise another
    // callback without deadlock.
    call(*handler);
}

void deliver(const char* name, Call call) {
    Gate& g = gate();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        if (g.phase == Phase::Starting) {
            g.held.emplace_back(name, std::move(call));
            return;
        }
        // Clearing the call marks it as dropped; noteDropped() locks the same mutex, so it has to
        // wait until this block ends.
        if (g.phase == Phase::Exited) call = nullptr;
    }
    if (!call) {
        noteDropped(name);
        return;
    }
    GameThreadQueue::instance().runOnGameThread(
        [name, call = std::move(call)] { runNow(name, call); });
}

}  // namespace

void gameStarted(HostCallbacks* handler) {
    std::vector<std::pair<const char*, Call>> held;
    {
        Gate& g = gate();
        std::lock_guard<std::mutex> lock(g.mutex);
        // A second start while running is ignored and the first handler stays. A start after an
        // exit goes through.
        if (g.phase == Phase::Running || handler == nullptr) return;
        g.phase = Phase::Running;
        g.handler = handler;
        held.swap(g.held);
    }
    // Runs on the calling thread, so runNow() aborts if that is not the game thread. Should one of
    // these calls end the game, the rest find no handler and count as dropped.
    for (auto& [name, call] : held) runNow(name, call);
}

void gameExited() {
    std::vector<std::pair<const char*, Call>> held;
    {
        Gate& g = gate();
        std::lock_guard<std::mutex> lock(g.mutex);
        g.phase = Phase::Exited;
        g.handler = nullptr;
        held.swap(g.held);
    }
    for (auto& entry : held) noteDropped(entry.first);
}

void resetForTests() {
    Gate& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    // Calls already passed to GameThreadQueue are not taken back; if they run before the next
    // start they count as dropped.
    g.phase = Phase::Starting;
    g.handler = nullptr;
    g.held.clear();
    g.dropped = 0;
}

int droppedCount() {
    Gate& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.dropped;
}

void orderSuccess(int goods) {
    deliver("orderSuccess", [goods](HostCallbacks& h) { h.orderSuccess(goods); });
}
void wxBudanSuccess(int goods) {
    deliver("wxBudanSuccess", [goods](HostCallbacks& h) { h.wxBudanSuccess(goods); });
}
void orderFailed() {
    deliver("orderfaild", [](HostCallbacks& h) { h.orderFailed(); });
}
void exitConfirm() {
    deliver("exitConfirm", [](HostCallbacks& h) { h.exitConfirm(); });
}
void mmInit() {
    deliver("mmInit", [](HostCallbacks& h) { h.mmInit(); });
}
void dxInit() {
    deliver("dxInit", [](HostCallbacks& h) { h.dxInit(); });
}
void stopSound() {
    deliver("stopSound", [](HostCallbacks& h) { h.stopSound(); });
}
void dismissMoreGame() {
    deliver("dismissMoreGame", [](HostCallbacks& h) { h.dismissMoreGame(); });
}
void showUserEdit(const std::string& name, int status) {
    // Captures a copy of name, since the caller's string may be gone by the time a held or queued
    // call runs.
    deliver("showUserEdit", [name, status](HostCallbacks& h) { h.showUserEdit(name, status); });
}
void dealParamList(std::vector<std::int32_t> switches) {
    deliver("dealParamList", [switches = std::move(switches)](HostCallbacks& h) {
        h.dealParamList(switches);
    });
}
void payShowAll() {}
void payFailed() {}
void woInit() {}

}  // namespace platform::hostcb
