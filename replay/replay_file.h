#pragma once
// Replay files: one hand as JSON lines (the format is described in the README, "Replays").
// A ReplayRecorder follows the hands played through the facade and writes each settled one;
// the tool's checkReplay (replay_check.h) plays a file back through the match core and
// compares every computer decision and the settlement.
//
// Recording reads the match object right after the deal (the player's record, the seats'
// gold, the random source's state, an arranged deal's script), so that the playback starts
// from the very state the computer players saw. Before every computer decision the random
// source's call counter is written too: the decision is checked for the same draws.
//
// The recorder is a MatchObserver: set it with ddzProject::setMatchObserver and it follows
// whoever drives the facade. The calls below (beginHand, mark, bid, ...) are the same steps
// for a caller that records by hand. Game thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Card.h"
#include "MatchObserver.h"

class SingleGame;

constexpr int kReplayVersion = 1;

struct ReplayEvent {
    enum Kind { First, Bid, Double, Play } kind = Play;
    int seat = 0;
    int value = 0;        // First: the seat; Bid: 1 calls; Double: 1 doubles; Play: the type
    std::string by;       // "ai", "hosted" (the computer playing the human) or "human"
    uint64_t rng = 0;     // the random source's counter before a computer decision
    std::vector<CCard> cards;  // Play: the cards, empty for a pass
};

struct ReplayHand {
    std::string source;  // "sim", "play", "arena"
    uint64_t seed = 0;
    int hand = 0;  // number of the hand in its run, from 1
    int mode = 0;
    int64_t seconds = 0;  // the random source's seconds during the hand
    std::string record;   // the player's record after the deal, as hex
    int64_t gold[3] = {0, 0, 0};
    int dealKind = 0;
    std::string arranged;  // the arranged deal's texts as hex
    int arrangedLordSeat = -1;
    int scriptOffset = -1;  // where the landlord's script starts in them; -1 none
    int generator = -1;
    int wild = 0;
    int lord = -1;  // decided by the deal itself (endgame levels), else -1
    std::vector<CCard> hands[3];
    std::vector<CCard> bottom;
    std::vector<ReplayEvent> events;
    bool settled = false;
    int winner = -1;
    int account[19] = {};
    // Arena games (source "arena"): the random source's counter at the start, the stake
    // and the number of plays and passes; no record, no bidding.
    uint64_t rngStart = 0;
    int stake = 0;
    int actions = 0;
};

// Field names of Manager_Account in its order, as the settlement line writes them.
extern const char* const kAccountFields[19];

class ReplayRecorder : public MatchObserver {
public:
    // Hands go to `folder` (created when missing) as <source>-<seed>-<hand>.jsonl.
    ReplayRecorder(std::string folder, std::string source, uint64_t seed);

    // Following the facade: every deal begins a hand (at the random source's seconds), a
    // settlement writes it; a hand not settled before the next deal is forgotten. A write
    // that fails leaves its message in error().
    void handDealt(const SingleGame& game) override;
    void firstBidder(int seat, uint64_t rng) override;
    void bid(int seat, int calls, Decider by, uint64_t rng) override;
    void doubled(int seat, int doubles, Decider by, uint64_t rng) override;
    void played(int seat, int type, const CCard* cards, int count, Decider by,
                uint64_t rng) override;
    void handSettled(const SingleGame& game, int winner) override;

    // Right after NewGame and the deal: the state the hand starts from.
    void beginHand(const SingleGame& game, int64_t seconds);
    // The random source's counter before the next computer decision.
    void mark();
    void first(int seat);
    void bid(int seat, int calls, const char* by);
    void dbl(int seat, int doubles, const char* by);
    // type 0 and no cards for a pass.
    void play(int seat, int type, const CCard* cards, int count, const char* by);
    // After the winner is known: the settlement; writes the file. False (message in
    // error()) when it could not be written.
    bool endHand(const SingleGame& game, int winner);
    // Forgets an unfinished hand (a deal nobody bid on).
    void dropHand() { m_open = false; }

    // An arena game (number `game` from 1): the seated deal, then play() for every decision
    // and endArena() with the result.
    void beginArena(int game, int mode, int wild, const std::vector<CCard>* hands,
                    const CCard* bottom, uint64_t rngStart);
    bool endArena(int winner, int stake, int actions);

    // The last write's failure (empty when none since clearError).
    const std::string& error() const { return m_error; }
    void clearError() { m_error.clear(); }
    const std::string& lastPath() const { return m_lastPath; }
    int written() const { return m_written; }

private:
    bool write();

    std::string m_folder, m_source;
    uint64_t m_seed;
    int m_hands = 0;
    int m_written = 0;
    bool m_open = false;
    uint64_t m_mark = 0;
    ReplayHand m_h;
    std::string m_error, m_lastPath;
};

// "ai", "hosted" or "human".
const char* replayBy(Decider by);

// The hand as JSON lines.
std::string formatReplay(const ReplayHand& hand);
// Reads JSON lines; false with a message naming the line for a truncated, damaged or
// foreign file.
bool parseReplay(const std::string& text, ReplayHand& hand, std::string& error);

// Hex digits (lower case, two a byte) back to the n bytes they stand for; false when the
// text is not exactly that.
bool replayHexBytes(const std::string& hex, void* out, size_t n);
