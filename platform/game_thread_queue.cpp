/*
 * Moves callbacks from other threads to the game thread, through the queue that drain() empties or
 * through a forwarder when one is set. The mutex is released before a callback or the forwarder
 * runs, so either may call back into this class.
 */
#include "platform/game_thread_queue.h"

namespace platform {

GameThreadQueue& GameThreadQueue::instance() {
    static GameThreadQueue queue;
    return queue;
}

void GameThreadQueue::bindToCurrentThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gameThread = std::this_thread::get_id();
}

bool GameThreadQueue::onGameThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_gameThread == std::this_thread::get_id();
}

void GameThreadQueue::runOnGameThread(std::function<void()> fn) {
    if (!fn) return;
    // onGameThread() locks the mutex itself and std::mutex is not recursive, so this test must
    // stay outside the lock below.
    if (onGameThread()) {
        fn();
        return;
    }
    std::function<void(std::function<void()>)> forwarder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_forwarder) {
            m_queue.push_back(std::move(fn));
            return;
        }
        forwarder = m_forwarder;
    }
    forwarder(std::move(fn));
}

void GameThreadQueue::setForwarder(std::function<void(std::function<void()>)> forwarder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Callbacks already in m_queue are not forwarded; they still wait for drain().
    m_forwarder = std::move(forwarder);
}

int GameThreadQueue::drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ready.swap(m_queue);
    }
    // Run outside the lock: a callback may post again.
    for (auto& fn : ready) fn();
    return static_cast<int>(ready.size());
}

int GameThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_queue.size());
}

}  // namespace platform
