#pragma once
// Self-play through the ddzProject facade, called exactly as the table scene calls it, with
// the invariants checked after every call. Shared by `ddz-tool sim`, `ddz-tool bench` and
// the demonstration. Runs are reproducible: the random source's seconds and the record's
// clock are virtual and derived from the seed.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class ReplayRecorder;

struct SimOptions {
    int hands = 1000;
    uint64_t seed = 1;
    int mode = 1010;
    std::string folder;  // empty: a fresh temporary folder, removed afterwards
    int hits = -1;       // arranged-deal frequency for all rooms; -1 leaves it unset
    int period = -1;
    bool progress = false;     // a progress line on stderr while running
    bool checks = true;        // invariants (off only for throughput runs)
    bool claimRewards = true;  // claim tasks and the login reward when they open
    FILE* trace = nullptr;     // readable account of the first traceHands hands
    int traceHands = 0;
    ReplayRecorder* replay = nullptr;  // follows the facade: every finished hand as a replay file
};

struct SimKindStats {
    int dealt = 0;
    int landlordWins = 0;
    int humanWins = 0;
};

struct SimSummary {
    int hands = 0;
    int redeals = 0;  // bidding where nobody called
    int landlordWins = 0;
    int farmerWins = 0;
    int humanWins = 0;
    int springs = 0;
    int bombs = 0;     // bombs and rockets played
    long plays = 0;    // accepted plays
    long actions = 0;  // plays and passes
    int topUps = 0;    // gold added so the human may enter the room
    int64_t gold[3] = {0, 0, 0};
    int violations = 0;
    std::vector<std::string> violationTexts;  // the first few, for the report
    double seconds = 0;
    uint64_t signature = 1469598103934665603ull;  // FNV-1a over every deal and play
    std::map<int, SimKindStats> kinds;            // per kind of deal (DealKind)
};

// Plays the hands; 0 when the run completed (violations are counted in the summary), 2 when
// the engine could not be set up (message on stderr).
int runSimulation(const SimOptions& options, SimSummary& summary);

// The summary as text lines, or as one JSON object.
void printSimSummary(FILE* out, const SimOptions& options, const SimSummary& summary, bool json);
