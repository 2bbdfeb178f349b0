// Replays written by the simulator play back identically; a changed, cut or foreign replay
// fails with the difference or the reason named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_tool.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Directory order is unspecified, so the paths are sorted: the files reach the tool in a stable
// order, and front() picks the same hand on each run.
std::vector<std::string> replayFiles(const fs::path& dir) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is flushed before a child
// process opens the file. An existing file is overwritten.
void spit(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A standard room, a wildcard room with arranged deals, and an endgame level.
TEST(Replay, SimulatedHandsReplayIdentically) {
    for (const char* mode : {"1010", "8001", "4050"}) {
        SCOPED_TRACE(mode);
        tempdir::TempDir dir("ddz-replay-test-");
        const ToolRun sim = runTool({"sim", "--hands", "12", "--seed", "4", "--mode", mode,
                                     "--shuffle-prob", "4/10", "--quiet", "--replay-dir",
                                     dir.str()});
        ASSERT_EQ(sim.status, 0) << sim.out << sim.err;
        std::vector<std::string> args{"replay"};
        const std::vector<std::string> files = replayFiles(dir.path());
        // One file per hand. Without this count, hands that were never written would go unnoticed
        // by the replay below.
        ASSERT_EQ(files.size(), 12u);
        args.insert(args.end(), files.begin(), files.end());
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The tool prints one line for each replayed file, so twelve line ends mean that none was
        // skipped.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 12) << r.out;
    }
}

// One edit per case, applied to the first line that holds `find`; what the replay says.
TEST(Replay, ChangedOrDamagedReplaysFailWithTheReason) {
    tempdir::TempDir dir("ddz-replay-test-");
    const ToolRun sim = runTool(
        {"sim", "--hands", "3", "--seed", "9", "--quiet", "--replay-dir", dir.str()});
    ASSERT_EQ(sim.status, 0) << sim.err;
    const std::string original = slurp(replayFiles(dir.path()).front());
    struct Case {
        const char* name;
        const char* find;  // a line holding this text ...
        const char* from;  // ... gets this replaced
        const char* to;
        int status;
        const char* says;
    };
    // Status 1 means the hand was played back and came out differently; status 2 means the file
    // was refused as a replay. The "card twice" edit puts two (0,3) cards ahead of the first real
    // one and leaves its opening bracket, so the JSON stays well formed and the duplicate is what
    // fails.
    const Case cases[] = {
        {"computer play", "\"type\":0,\"cards\":[],\"by\":\"ai\"", "\"type\":0,\"cards\":[]",
         "\"type\":1,\"cards\":[[4,17]]", 1, "plays pass (type 0), the replay says M (type 1)"},
        {"computer bid", "{\"bid\":{\"seat\":0", "\"call\":", "\"call\":9", 2, "\"call\" is out of range (9)"},
        {"settlement", "\"settle\"", "\"fee\":", "\"fee\":7", 1, "settlement: fee"},
        {"winner", "\"settle\"", "\"winner\":", "\"winner\":2", 1, "wins, the replay says"},
        {"version", "\"format\"", "\"version\":1", "\"version\":7", 2, "version 7"},
        {"garbage", "\"deal\"", "{\"deal\"", "{{\"deal\"", 2, "not a JSON object"},
        {"card twice", "\"deal\"", "\"hands\":[[[", "\"hands\":[[[0,3],[0,3],[", 2, "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the untouched text, so edits never add up.
        std::string text = original;
        const size_t line = text.find(c.find);
        ASSERT_NE(line, std::string::npos);
        // The search starts at the beginning of the line that holds `find`, as `from` may stand
        // before it. On the first line rfind gives npos, and adding 1 wraps it to 0, the start of
        // the text.
        const size_t at = text.find(c.from, text.rfind('\n', line) + 1);
        ASSERT_NE(at, std::string::npos);
        // A number after the replaced text is replaced with it.
        size_t end = at + std::strlen(c.from);
        // This applies when `to` ends in a digit: a recorded "fee":120 becomes "fee":7, not
        // "fee":7120. Replacements ending in a bracket or a quote leave what follows alone.
        if (std::isdigit(static_cast<unsigned char>(c.to[std::strlen(c.to) - 1])))
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        text.replace(at, end - at, c.to);
        const std::string file = dir.file("changed.jsonl");
        spit(file, text);
        const ToolRun r = runTool({"replay", file});
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // The two streams are joined because a case fixes the wording, not where it is printed.
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    }
    // Cut before the settlement; an empty file; a missing one.
    const std::string cut = dir.file("cut.jsonl");
    // The cut falls just before the settlement's opening brace, so the lines ahead of it stay
    // whole and just the ending is absent.
    spit(cut, original.substr(0, original.find("{\"settle\"")));
    spit(dir.file("empty.jsonl"), "");
    // missing.jsonl is never created. All three must be refused with status 2 and with the file's
    // path on stderr.
    for (const std::string& f : {cut, dir.file("empty.jsonl"), dir.file("missing.jsonl")}) {
        const ToolRun r = runTool({"replay", f});
        EXPECT_EQ(r.status, 2) << f << r.out << r.err;
        EXPECT_NE(r.err.find(f), std::string::npos) << r.err;
    }
}

}  // namespace
