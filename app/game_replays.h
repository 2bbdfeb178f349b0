#pragma once
// --replay-dir: every hand the game settles, written as DIR/game-<seed>-<hand>.jsonl, the
// seed being the second the run started. The recorder follows the facade, so the table's
// bids, doubles and plays are recorded whoever makes them (the computer seats, the player's
// taps, the hosting). While it is on, the random source's clock stands still during a hand
// (it is read once, as the hand is dealt): a replay holds one clock for the whole hand.
// A hand left before its end (the back key, a level lost on time, the window closed) writes
// nothing. Game thread only.

#include <cstdint>
#include <memory>
#include <string>

class ReplayRecorder;

class GameReplays {
public:
    // Checks that DIR can be written (making it when missing); an empty string when it can,
    // else the one-line reason, and nothing is recorded.
    static std::string check(const std::string& folder);

    // Starts following the facade; stops (and restores the random source's clock) when
    // destroyed.
    GameReplays(const std::string& folder, uint64_t seed);
    ~GameReplays();
    GameReplays(const GameReplays&) = delete;
    GameReplays& operator=(const GameReplays&) = delete;

    int written() const;

private:
    class Recorder;
    std::unique_ptr<Recorder> m_recorder;
};
