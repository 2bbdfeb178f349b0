// ddz-tool sim: self-play through the facade with the invariants checked after every call.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "WriteLog.h"
#include "command.h"
#include "replay_file.h"
#include "sim_harness.h"

namespace {

bool parseInt(const char* text, long long lo, long long hi, long long* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool validMode(long long m) {
    return (m >= 1000 && m <= 1999) || (m >= 8000 && m <= 8999) ||
           (m >= 4010 && m <= 4110 && m % 10 == 0);
}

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
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        if (!std::strcmp(a, "--hands")) {
            if (!parseInt(v, 1, 100000000, &n)) return bad("--hands needs a count from 1", v);
            o.hands = static_cast<int>(n);
            ++i;
        } else if (!std::strcmp(a, "--seed")) {
            if (!parseInt(v, 0, LLONG_MAX, &n)) return bad("--seed needs a number", v);
            o.seed = static_cast<uint64_t>(n);
            ++i;
        } else if (!std::strcmp(a, "--mode")) {
            if (!parseInt(v, 0, 99999, &n) || !validMode(n)) {
                return bad("--mode needs a room (1010..1040, 8001, 8002) or level (4010..4110)", v);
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
            if (!slash || !parseInt(std::string(v, slash).c_str(), 0, 1000000, &hits) ||
                !parseInt(slash + 1, 0, 1000000, &period)) {
                return bad("--shuffle-prob needs HITS/PERIOD", v);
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
    // The game's own log file, for reading what the players decided and why.
    if (logFolder) SetWriteLogFolder(logFolder);
    SimSummary s;
    std::unique_ptr<ReplayRecorder> replay;
    if (replayFolder) {
        replay = std::make_unique<ReplayRecorder>(replayFolder, "sim", o.seed);
        o.replay = replay.get();
    }
    const int rc = runSimulation(o, s);
    if (logFolder) CloseWriteLog();
    if (rc != 0) return rc;
    printSimSummary(stdout, o, s, json);
    return s.violations ? 1 : 0;
}

const ToolCommand kSim("sim",
                       "sim --hands N [--seed S] [--mode ID] [--folder DIR] [--log DIR] "
                       "[--shuffle-prob HITS/PERIOD] [--replay-dir DIR] [--json] [--quiet]   self-play "
                       "with checks",
                       runSim);

}  // namespace
