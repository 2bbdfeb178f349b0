#pragma once
// What the facade tells a listener about each hand, as it happens: enough to write the hand
// down and play it back later (the replay files). Whoever drives the facade (the table
// screen, the terminal game, the simulator) is followed the same way, since every bid,
// double and play goes through it.
//
// The facade calls the listener on the game thread, after the match has taken the
// decision; a listener only reads. `rng` is the random source's call counter just before a
// computer decision (myRandCounter()), so the decision can be repeated with the same draws.
// A hand that is abandoned, or dealt again because nobody bid, is never settled: the next
// handDealt starts afresh.

#include <cstdint>

#include "Card.h"

class SingleGame;

// Who took a decision: a computer seat, the computer playing the human's seat (hosted), or
// the human (whatever the screens chose for them).
enum class Decider { Computer, Hosted, Human };

class MatchObserver {
public:
    virtual ~MatchObserver() = default;

    // Right after NewGame's deal: the hands, the bottom, the record and the seats' gold as
    // the hand starts from them.
    virtual void handDealt(const SingleGame& game) = 0;
    virtual void firstBidder(int seat, uint64_t rng) = 0;
    // An accepted bid: 1 calls or grabs, 0 passes.
    virtual void bid(int seat, int calls, Decider by, uint64_t rng) = 0;
    // A doubling decision: 1 doubles, 0 not (a refused double of the human is a 0).
    virtual void doubled(int seat, int doubles, Decider by, uint64_t rng) = 0;
    // An accepted play or pass: its type code (0 for a pass) and cards (none for a pass).
    // The human's cards are the ones handed in, the computer's the ones it chose.
    virtual void played(int seat, int type, const CCard* cards, int count, Decider by,
                        uint64_t rng) = 0;
    // The hand's end, first seen by CheckCurrentPlayEnd, after its save.
    virtual void handSettled(const SingleGame& game, int winner) = 0;
};
