/*
 * Drives the host callbacks from a second thread and from the game thread, and records what
 * reaches the game. Calls pass through the shared GameThreadQueue and reach the Recorder
 * registered with gameStarted(). They are held before that call and dropped after gameExited().
 * The tests compare the recorded notes with an expected list, so loss, duplication and reordering
 * all show up.
 */
#include "platform/host_callbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/game_thread_queue.h"

namespace {

// Plain, unlocked state like the game's: any callback running off the game thread would race
// with the checks below (ThreadSanitizer reports it) and fails the thread check.
class Recorder : public platform::HostCallbacks {
public:
    std::vector<std::string> seen;
    // Set once and never cleared, so a single callback on the wrong thread is still visible at the
    // end.
    bool offThread = false;

    void note(std::string what) {
        if (!platform::GameThreadQueue::instance().onGameThread()) offThread = true;
        seen.push_back(std::move(what));
    }
    void orderSuccess(int goods) override { note("orderSuccess " + std::to_string(goods)); }
    void wxBudanSuccess(int goods) override { note("wxBudanSuccess " + std::to_string(goods)); }
    void orderFailed() override { note("orderfaild"); }
    void exitConfirm() override { note("exitConfirm"); }
    void mmInit() override { note("mmInit"); }
    void dxInit() override { note("dxInit"); }
    void stopSound() override { note("stopSound"); }
    void dismissMoreGame() override { note("dismissMoreGame"); }
    void showUserEdit(const std::string& name, int status) override {
        note("showUserEdit " + name + " " + std::to_string(status));
    }
    void dealParamList(const std::vector<std::int32_t>& s) override {
        note("dealParamList " + std::to_string(s.size()));
    }
};

// Every entry once, in a fixed order.
void callEverything(int goods) {
    namespace cb = platform::hostcb;
    // Thirteen calls leave ten notes: payShowAll, payFailed and woInit have no override in
    // Recorder and no entry in the expected list.
    cb::orderSuccess(goods);
    cb::wxBudanSuccess(goods);
    cb::orderFailed();
    cb::payShowAll();
    cb::payFailed();
    cb::woInit();
    cb::exitConfirm();
    cb::mmInit();
    cb::dxInit();
    cb::stopSound();
    cb::dismissMoreGame();
    cb::showUserEdit("n", goods);
    cb::dealParamList(std::vector<std::int32_t>(10, goods));
}

// Must follow the call order of callEverything and the exact note texts of Recorder, because the
// lists are compared as a whole.
const std::vector<std::string> kEverything(int goods) {
    const std::string g = std::to_string(goods);
    return {"orderSuccess " + g, "wxBudanSuccess " + g, "orderfaild", "exitConfirm", "mmInit",
            "dxInit", "stopSound", "dismissMoreGame", "showUserEdit n " + g, "dealParamList 10"};
}

class HostCallbacksTest : public ::testing::Test {
protected:
    // Callback state and queue are shared by the whole process, so each test resets the first and
    // empties the second after binding it to its own thread.
    HostCallbacksTest() {
        platform::hostcb::resetForTests();
        platform::GameThreadQueue::instance().bindToCurrentThread();
        platform::GameThreadQueue::instance().drain();
    }
    // gameStarted() was given a pointer to the game member. This body runs before members are
    // destroyed, so the registration is reset while the object still exists.
    ~HostCallbacksTest() override { platform::hostcb::resetForTests(); }
    Recorder game;
};

}  // namespace

// Fifty rounds give 500 notes. The loop drains until at least 250 have arrived, which makes the
// two threads overlap.
TEST_F(HostCallbacksTest, SecondThreadCallbacksRunOnTheGameThreadInOrder) {
    platform::hostcb::gameStarted(&game);
    constexpr int kRounds = 50;
    std::thread host([] {
        for (int round = 0; round < kRounds; ++round) callEverything(round);
    });
    // The game thread keeps ticking while the host calls; the join makes the end certain.
    while (game.seen.size() < 10u * kRounds / 2) platform::GameThreadQueue::instance().drain();
    host.join();
    // Whatever was queued between the last pass of the loop and the join is still waiting, so one
    // more drain is needed before comparing.
    platform::GameThreadQueue::instance().drain();
    std::vector<std::string> expected;
    for (int round = 0; round < kRounds; ++round)
        for (auto& s : kEverything(round)) expected.push_back(s);
    EXPECT_EQ(game.seen, expected);
    EXPECT_FALSE(game.offThread);
}

// Follows one game through its three phases: not yet started, running, exited.
TEST_F(HostCallbacksTest, HeldUntilTheGameIsReadyAndDroppedAfterItHasExited) {
    std::thread early([] { callEverything(1); });
    early.join();
    callEverything(2);  // on the game thread, still before the game is ready
    platform::GameThreadQueue::instance().drain();
    EXPECT_TRUE(game.seen.empty()) << "nothing runs before the game is ready";

    // Starting delivers the held calls itself; there is no drain before the comparison. Batch 1
    // came from another thread and batch 2 from this one, and 1 must still come first.
    platform::hostcb::gameStarted(&game);
    std::vector<std::string> expected = kEverything(1);
    for (auto& s : kEverything(2)) expected.push_back(s);
    EXPECT_EQ(game.seen, expected) << "what was held runs at start, in arrival order";

    // Queued from the host's thread, then the game exits before its next frame.
    std::thread late([] { platform::hostcb::orderSuccess(3); });
    late.join();
    // The exit comes after the call was queued but before the drain, so the decision to drop it
    // has to be made when it runs, not when it arrives.
    platform::hostcb::gameExited();
    platform::GameThreadQueue::instance().drain();
    callEverything(4);
    platform::GameThreadQueue::instance().drain();
    EXPECT_EQ(game.seen, expected) << "nothing reaches a game that has exited";
    // One for the queued orderSuccess(3) and ten for callEverything(4); the three calls that leave
    // no note are not counted.
    EXPECT_EQ(platform::hostcb::droppedCount(), 1 + 10);
    EXPECT_FALSE(game.offThread);
}
