#pragma once
// Host callbacks may arrive on any thread; the game data has no locks, so such callbacks are
// queued and run on the game thread when it drains the queue (once per frame). A callback posted
// on the game thread itself runs at once. Only the queue is locked.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class GameThreadQueue {
public:
    // The process-wide queue.
    static GameThreadQueue& instance();

    // Marks the calling thread as the game thread.
    void bindToCurrentThread();
    bool onGameThread() const;
    // Runs fn now on the game thread, otherwise queues it.
    void runOnGameThread(std::function<void()> fn);
    // Runs the queued callbacks in arrival order (game thread); returns how many ran.
    int drain();
    int pending() const;
    // Hands off-thread callbacks to the game loop's own queue instead (null: keep them here).
    void setForwarder(std::function<void(std::function<void()>)> forwarder);

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_queue;
    std::function<void(std::function<void()>)> m_forwarder;
    std::thread::id m_gameThread = std::this_thread::get_id();
};

}  // namespace platform
