// ddz-tool sim: self-play through the facade with the invariants checked after every call.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "WriteLog.h"
#include "command.h"
#include "replay_file.h"
#include "sim_harness.h"

namespace {

// Turns the words after the command name into a SimOptions, runs the simulation with it and prints
// the summary. A value that fails its check ends the run with exit code 2 before any folder is
// made or any hand is played. Folders, the game log and the replay recorder wait until the whole
// command line has been read, so the options may come in any order. The static object at the end
// registers the command, and main reaches runSim only through that registration.
bool parseInt(const char* text, long long lo, long long hi, long long* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoll leaves end at the first character it did not use: for "12x" that is the x, which the
    // next test refuses, while "12" ends at the terminator and passes.
    const long long v = std::strtoll(text, &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// The rooms of the lobby and the endgame levels; 4110 is the level that winning 4100 opens.
bool validMode(long long m) {
    switch (m) {
        case 1010:
        case 1020:
        case 1030:
        case 1040:
        case 8001:
        case 8002:
            return true;
        default:
            // Steps of ten inside the range: 4050 passes, 4055 fails on the remainder and 4120 on
            // the upper bound.
            return m >= 4010 && m <= 4110 && m % 10 == 0;
    }
}

// Makes the folder when it is missing; false with the reason when it cannot be used.
bool usableFolder(const std::string& path, std::string& why) {
    std::error_code ec;
    // With an error code the call reports failure instead of throwing. A folder that already
    // exists is just as good, so the test below asks what is there now, and ec only supplies the
    // reason.
    std::filesystem::create_directories(path, ec);
    if (!std::filesystem::is_directory(path)) {
        why = "cannot create the folder " + path + (ec ? ": " + ec.message() : "");
        return false;
    }
    // Creating files in a folder takes both write and search permission. A folder that was there
    // before may lack either.
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        why = "cannot write in the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Returns the exit code for bad input, so a caller can print and leave in one statement. A null
// arg drops the colon as well: a missing count prints the message alone, a count of 0 prints it
// followed by ": 0".
int bad(const char* message, const char* arg) {
    std::fprintf(stderr, "ddz-tool sim: %s%s%s\n", message, arg ? ": " : "", arg ? arg : "");
    return 2;
}

int runSim(int argc, char** argv) {
    SimOptions o;
    o.progress = true;
    bool json = false;
    const char* logFolder = nullptr;
    const char* replayFolder = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Null when the option is the last word. Each option that takes a value tests for this,
        // and steps over the value with its own ++i once it is accepted.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        if (!std::strcmp(a, "--hands")) {
            if (!parseInt(v, 1, 100000000, &n)) return bad("--hands needs a count from 1", v);
            // The upper limit of 100000000 fits an int, so the cast loses nothing.
            o.hands = static_cast<int>(n);
            ++i;
        } else if (!std::strcmp(a, "--seed")) {
            if (!parseInt(v, 0, LLONG_MAX, &n)) return bad("--seed needs a number", v);
            o.seed = static_cast<uint64_t>(n);
            ++i;
        } else if (!std::strcmp(a, "--mode")) {
            if (!parseInt(v, 0, 99999, &n) || !validMode(n)) {
                return bad(
                    "--mode needs a room (1010, 1020, 1030, 1040, 8001, 8002) or a level "
                    "(4010, 4020, ..., 4110)",
                    v);
            }
            o.mode = static_cast<int>(n);
            ++i;
        } else if (!std::strcmp(a, "--folder")) {
            if (!v || !*v) return bad("--folder needs a folder", nullptr);
            o.folder = v;
            ++i;
        } else if (!std::strcmp(a, "--log")) {
            if (!v || !*v) return bad("--log needs a folder", nullptr);
            logFolder = v;
            ++i;
        } else if (!std::strcmp(a, "--replay-dir")) {
            if (!v || !*v) return bad("--replay-dir needs a folder", nullptr);
            replayFolder = v;
            ++i;
        } else if (!std::strcmp(a, "--shuffle-prob")) {
            long long hits = 0, period = 0;
            const char* slash = v ? std::strchr(v, '/') : nullptr;
            // The text before the slash is copied because parseInt wants a terminated string.
            // "3/20" gives 3 and 20; "3" has no slash, "0/20" has too few hits and "21/20" has
            // more hits than the period, so all three are refused.
            if (!slash || !parseInt(std::string(v, slash).c_str(), 0, 1000000, &hits) ||
                !parseInt(slash + 1, 1, 1000000, &period) || hits < 1 || hits > period) {
                // The game reads any other pair as one in twenty, which is not what was asked.
                return bad("--shuffle-prob needs HITS/PERIOD with 1 <= HITS <= PERIOD", v);
            }
            o.hits = static_cast<int>(hits);
            o.period = static_cast<int>(period);
            ++i;
        } else if (!std::strcmp(a, "--json")) {
            json = true;
        } else if (!std::strcmp(a, "--quiet")) {
            o.progress = false;
        } else {
            return bad("unknown argument", a);
        }
    }
    std::string why;
    if (!o.folder.empty() && !usableFolder(o.folder, why)) return bad(why.c_str(), nullptr);
    if (logFolder && !usableFolder(logFolder, why)) return bad(why.c_str(), nullptr);
    // The game's own log file, for reading what the players decided and why.
    if (logFolder) SetWriteLogFolder(logFolder);
    SimSummary s;
    std::unique_ptr<ReplayRecorder> replay;
    if (replayFolder) {
        // Built after parsing, so it gets the final seed wherever --seed stood. The options hold
        // only a plain pointer; replay owns the recorder and must outlive runSimulation.
        replay = std::make_unique<ReplayRecorder>(replayFolder, "sim", o.seed);
        o.replay = replay.get();
    }
    const int rc = runSimulation(o, s);
    // Closed before rc is looked at, so a run that failed closes its log too.
    if (logFolder) CloseWriteLog();
    if (rc != 0) return rc;
    printSimSummary(stdout, o, s, json);
    // A run that completed but broke an invariant still prints its summary, then exits with 1. A
    // nonzero rc has already returned above without one.
    return s.violations ? 1 : 0;
}

const char* const kSimHelp =
    "Plays N hands through the match facade exactly as the table calls it, the human seat\n"
    "played automatically, and checks the invariants after every call (cards, turns, legal\n"
    "plays, settlement, counters, the saved record). Prints a summary; exit 1 when an\n"
    "invariant was violated, 2 for bad input.\n\n"
    "  --hands N        hands to play (default 1000)\n"
    "  --seed S         the run's seed (default 1); the same seed plays the same hands\n"
    "  --mode ID        room 1010, 1020, 1030, 1040 (classic), 8001, 8002 (wildcard), or an\n"
    "                   endgame level 4010, 4020, ..., 4110 (default 1010)\n"
    "  --folder DIR     keep the player record in DIR (made when missing; default a\n"
    "                   temporary folder removed afterwards)\n"
    "  --log DIR        write the game's log file ddzlogfile.log into DIR (made when missing)\n"
    "  --shuffle-prob H/P  arranged deals: H of every P hands in every room (1 <= H <= P)\n"
    "  --replay-dir DIR write every finished hand as a replay file into DIR\n"
    "  --json           the summary as one JSON object\n"
    "  --quiet          no progress lines on stderr\n";

// The usage text must begin with the command name, since the help prints it straight after
// "ddz-tool". The lambda captures nothing, which lets it convert to the plain function pointer
// that ToolCommand stores.
const ToolCommand kSim("sim",
                       "sim --hands N [--seed S] [--mode ID] [--folder DIR] [--log DIR] "
                       "[--shuffle-prob HITS/PERIOD] [--replay-dir DIR] [--json] [--quiet]   "
                       "self-play with checks",
                       runSim, [] { return std::string(kSimHelp); });

}  // namespace
