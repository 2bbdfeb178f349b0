// The arena: duplicate scoring on a fixed seed, the same table from one process or four, and
// external programs that play, answer garbage, stall, flood or leave mid-game.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_tool.h"
#include "temp_dir.h"

namespace {

std::string agent(const char* name) {
    return std::string("cmd:python3 ") + DDZ_TEST_AGENTS + "/" + name + ".py";
}

TEST(Arena, DuplicateScoringIsTheSameFromOneProcessOrFour) {
    const std::vector<std::string> base{"arena", "--games", "24", "--seed", "11",
                                        "--seats", "ai,random,hint"};
    for (bool wild : {false, true}) {
        SCOPED_TRACE(wild ? "wildcard deals" : "standard deals");
        std::vector<std::string> one = base, four = base;
        if (wild) {
            one.push_back("--wild");
            four.push_back("--wild");
        }
        four.insert(four.end(), {"--jobs", "4"});
        const ToolRun a = runTool(one), b = runTool(four);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out);
        one.push_back("--json");
        const ToolRun j = runTool(one);
        ASSERT_EQ(j.status, 0) << j.err;
        rapidjson::Document d;
        d.Parse(j.out.c_str());
        ASSERT_FALSE(d.HasParseError()) << j.out;
        EXPECT_EQ(d["games"].GetInt(), 72);
        int64_t points = 0;
        for (const auto& p : d["players"].GetArray()) {
            // Every player held the landlord's hand once per deal and a farmer's twice.
            EXPECT_EQ(p["landlord"]["games"].GetInt(), 24);
            EXPECT_EQ(p["farmer"]["games"].GetInt(), 48);
            EXPECT_EQ(p["illegal"].GetInt(), 0);
            const auto& ci = p["landlord"]["ci95"].GetArray();
            EXPECT_LE(ci[0].GetDouble(), p["landlord"]["rate"].GetDouble());
            EXPECT_GE(ci[1].GetDouble(), p["landlord"]["rate"].GetDouble());
            points += p["points"].GetInt64();
        }
        EXPECT_EQ(points, 0) << "what one side wins the other loses";
    }
}

TEST(Arena, ExampleAgentPlaysWholeGames) {
    const ToolRun r = runTool({"arena", "--games", "3", "--seed", "2", "--seats",
                               std::string("cmd:python3 ") + DDZ_EXAMPLE_AGENT + ",ai,ai",
                               "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document d;
    d.Parse(r.out.c_str());
    ASSERT_FALSE(d.HasParseError()) << r.out;
    EXPECT_EQ(d["games"].GetInt(), 9);
    EXPECT_EQ(d["players"][0]["illegal"].GetInt(), 0);
    EXPECT_EQ(d["players"][0]["failures"].GetInt(), 0);
}

// Each misbehaving program: the exit status, what stderr says, and that every game was
// still played to its end.
TEST(Arena, MisbehavingProgramsAreBoundedAndTheGamesGoOn) {
    struct Case {
        const char* agent;
        int status;
        const char* says;  // on stderr; "" for nothing in particular
        const char* counted;
    };
    // Only the program that never answers meets the time limit, so only its wait is short;
    // the others get all the time a loaded machine needs to start them.
    const Case cases[] = {
        {"garbage", 0, "", "illegal"},
        {"silent", 1, "gave no answer in time", "failures"},
        {"quits", 1, "ended", "failures"},
        {"flood", 1, "more than 64 KiB", "failures"},
        {"missing-program", 1, "cannot start", "failures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        const std::string who = std::string(c.agent) == "missing-program"
                                    ? "cmd:ddz-no-such-program-here"
                                    : agent(c.agent);
        const char* limit = std::string(c.agent) == "silent" ? "300" : "30000";
        const ToolRun r = runTool({"arena", "--games", "2", "--seed", "3", "--timeout-ms", limit,
                                   "--seats", "ai," + who + ",random", "--json"},
                                  "", 240);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        rapidjson::Document d;
        d.Parse(r.out.c_str());
        ASSERT_FALSE(d.HasParseError()) << r.out;
        EXPECT_EQ(d["games"].GetInt(), 6);
        EXPECT_GT(d["players"][1][c.counted].GetInt(), 0);
    }
}

// Every game written by the arena (in two processes) replays identically; an edited
// computer decision is named.
TEST(Arena, GamesReplayIdentically) {
    tempdir::TempDir dir("ddz-arena-test-");
    const ToolRun a = runTool({"arena", "--games", "4", "--seed", "6", "--wild", "--jobs", "2",
                               "--seats", "ai,random,hint", "--replay-dir", dir.str()});
    ASSERT_EQ(a.status, 0) << a.err;
    std::vector<std::string> args{"replay"};
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        args.push_back(e.path().string());
    ASSERT_EQ(args.size(), 13u);
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;

    std::ifstream in(args[1]);
    std::stringstream text;
    text << in.rdbuf();
    std::string changed = text.str();
    const size_t ai = changed.find("\"by\":\"ai\"");
    ASSERT_NE(ai, std::string::npos);
    const size_t type = changed.rfind("\"type\":", ai) + 7;
    size_t end = type;
    while (std::isdigit(static_cast<unsigned char>(changed[end]))) ++end;
    changed.replace(type, end - type, "9");  // a four with two singles it never played
    std::ofstream(dir.file("changed.jsonl")) << changed;
    const ToolRun c = runTool({"replay", dir.file("changed.jsonl")});
    EXPECT_EQ(c.status, 1) << c.out << c.err;
    EXPECT_NE(c.out.find("the replay says"), std::string::npos) << c.out;
}

// A program that outlives its input and ignores SIGTERM does not hold the arena up.
TEST(Arena, AProgramThatNeverEndsIsEndedAfterTheGames) {
    const ToolRun r = runTool({"arena", "--games", "1", "--seed", "5", "--timeout-ms", "30000",
                               "--seats", agent("stubborn") + ",ai,ai", "--json"},
                              "", 120);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    rapidjson::Document d;
    d.Parse(r.out.c_str());
    ASSERT_FALSE(d.HasParseError()) << r.out;
    EXPECT_EQ(d["games"].GetInt(), 3);
    EXPECT_EQ(d["players"][0]["failures"].GetInt(), 0);
}

TEST(Arena, BadArguments) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"arena", "--seats", "ai,ai,ai"},
          {"arena", "--games", "2"},
          {"arena", "--games", "2", "--seats", "ai,ai"},
          {"arena", "--games", "2", "--seats", "ai,ai,robot"},
          {"arena", "--games", "2", "--seats", "ai,cmd:,ai"},
          {"arena", "--games", "0", "--seats", "ai,ai,ai"},
          {"arena", "--games", "2", "--seats", "ai,ai,ai", "--jobs", "99"}}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("ddz-tool arena:"), std::string::npos) << r.err;
    }
}

}  // namespace
