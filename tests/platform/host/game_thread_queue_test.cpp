/*
 * Checks where a callback runs: at once on the bound thread, otherwise queued until drain() or
 * handed to a forwarder if one is set. All tests share one queue instance, so each binds it to its
 * own thread first.
 */
#include "platform/game_thread_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

TEST(GameThreadQueue, RunsAtOnceOnTheGameThreadAndQueuesOtherwise) {
    platform::GameThreadQueue& q = platform::GameThreadQueue::instance();
    q.bindToCurrentThread();
    std::vector<int> order;
    q.runOnGameThread([&] { order.push_back(0); });
    EXPECT_EQ(order, std::vector<int>{0});

    std::thread other([&] {
        q.runOnGameThread([&] { order.push_back(1); });
        q.runOnGameThread([&] { order.push_back(2); });
    });
    // Joining first guarantees that both callbacks are queued and that reading order does not race
    // with the other thread.
    other.join();
    EXPECT_EQ(order, std::vector<int>{0}) << "nothing runs on the host's thread";
    EXPECT_EQ(q.pending(), 2);
    EXPECT_EQ(q.drain(), 2);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(q.drain(), 0);
}

TEST(GameThreadQueue, HandsOffThreadCallbacksToTheGameLoopWhenAsked) {
    platform::GameThreadQueue& q = platform::GameThreadQueue::instance();
    q.bindToCurrentThread();
    std::vector<std::function<void()>> loop;  // stands in for the engine's own queue
    q.setForwarder([&](std::function<void()> fn) { loop.push_back(std::move(fn)); });
    int ran = 0;
    std::thread other([&] { q.runOnGameThread([&] { ++ran; }); });
    other.join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q.pending(), 0);
    ASSERT_EQ(loop.size(), 1u);
    loop.front()();
    EXPECT_EQ(ran, 1);
    // The forwarder refers to the local loop, so it must be removed before that vector goes out of
    // scope.
    q.setForwarder(nullptr);
}
