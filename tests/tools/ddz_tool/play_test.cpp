// The terminal game driven by a script through a pipe: whole hands with bad typing among the
// commands, the saved record, leaving a hand, and input that ends in the middle of one.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_tool.h"
#include "temp_dir.h"

namespace {

// Bidding "pass", not doubling, then at every turn a hint played or else a pass: enough
// rounds to finish the first hand whatever the deal.
std::string script(const std::string& badTyping, int rounds) {
    std::string s = "pass\nno\n" + badTyping;
    for (int i = 0; i < rounds; ++i) s += "hint\nplay\npass\n";
    return s;
}

int goldAtStart(const std::string& out) {
    const size_t at = out.find("You have ");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 9);
}

TEST(Play, ScriptedHandsWithBadTypingFinishAndReplay) {
    tempdir::TempDir dir("ddz-play-test-");
    const std::string bad =
        "zz\n"                               // an unknown name
        "N N N N N\n"                        // more cards of a value than a deck holds
        "5 5 5 5 6 6 6 6 7 7 7 7 8 8 8 8\n"  // cards no farmer's hand holds
        "\n"                                 // an empty line shows the hand again
        "play\n"                             // "play" before any hint
        "3 as nonsense\n"                    // an unknown play type
        "help\n";
    const ToolRun r = runTool({"play", "--seed", "2", "--folder", dir.file("rec"), "--replay-dir",
                               dir.file("replays")},
                              script(bad, 80));
    ASSERT_FALSE(r.timedOut);
    for (const char* says : {"unknown card name 'zz'", "too many cards named 'N'", "you do not hold",
                             "ask for a \"hint\" first", "is not a play type", "emptied the hand",
                             "Base "}) {
        EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out.substr(0, 4000);
    }
    // The script runs out in a later hand, or the gold does: a clear stop either way.
    EXPECT_LE(r.status, 1) << r.err;
    // Every finished hand was written and replays identically.
    std::vector<std::string> args{"replay"};
    for (const auto& e : std::filesystem::directory_iterator(dir.file("replays")))
        args.push_back(e.path().string());
    ASSERT_GE(args.size(), 2u);
    const ToolRun replay = runTool(args);
    EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
}

TEST(Play, SavedGoldFollowsTheRulesSavePoints) {
    tempdir::TempDir dir("ddz-play-test-");
    const std::string rec = dir.file("rec");
    // Input that ends during the bidding: nothing is saved, the gold stays.
    const ToolRun first = runTool({"play", "--seed", "5", "--folder", rec}, "");
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.out.find("Input ended in the middle of a hand"), std::string::npos);
    const int gold = goldAtStart(first.out);
    ASSERT_GT(gold, 0) << first.out;
    const ToolRun again = runTool({"play", "--seed", "5", "--folder", rec}, "quit\n");
    EXPECT_EQ(goldAtStart(again.out), gold) << again.out;
    // Leaving a hand costs the penalty, and it is saved.
    EXPECT_NE(again.out.find("penalty"), std::string::npos) << again.out;
    const ToolRun third = runTool({"play", "--seed", "5", "--folder", rec}, "");
    EXPECT_LT(goldAtStart(third.out), gold) << third.out;
}

TEST(Play, ALevelIsLostWhenItsClockRunsOut) {
    tempdir::TempDir dir("ddz-play-test-");
    // No time at all: the first line typed finds the clock run out; the level is lost, the
    // hand stops and nothing of it is written as a replay.
    const ToolRun lost = runTool({"play", "--level", "4010", "--time-limit", "0", "--folder",
                                  dir.file("rec"), "--replay-dir", dir.file("replays")},
                                 "hint\nplay\nquit\n");
    EXPECT_EQ(lost.status, 0) << lost.err;
    EXPECT_NE(lost.out.find("Time is up"), std::string::npos) << lost.out;
    EXPECT_NE(lost.out.find("Level lost."), std::string::npos) << lost.out;
    EXPECT_EQ(lost.out.find("emptied the hand"), std::string::npos) << lost.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("replays")) &&
                 !std::filesystem::is_empty(dir.file("replays")));
    // With the table's 90 seconds the clock is shown and a quick hand plays on.
    const ToolRun shown = runTool({"play", "--level", "4010", "--folder", dir.file("rec2")},
                                  script("", 40));
    EXPECT_NE(shown.out.find("level clock: "), std::string::npos) << shown.out.substr(0, 2000);
    EXPECT_EQ(shown.out.find("Time is up"), std::string::npos);
}

TEST(Play, BadArgumentsAndRoomsOutOfReach) {
    tempdir::TempDir dir("ddz-play-test-");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"play", "--room", "1234"},
          {"play", "--level", "4015"},
          {"play", "--room", "1010", "--level", "4010"},
          {"play", "--seed"},
          {"play", "--time-limit", "-5"},
          {"play", "--time-limit", "soon"},
          {"play", "--bogus"}}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_NE(r.err.find("ddz-tool play:"), std::string::npos) << r.err;
    }
    // A fresh record cannot enter the top room nor a closed level.
    for (const char* mode : {"--room=1040", "--level=4100"}) {
        std::string m(mode);
        const size_t eq = m.find('=');
        const ToolRun r = runTool({"play", m.substr(0, eq), m.substr(eq + 1), "--folder",
                                   dir.file("rec")},
                                  "");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(r.out.find("needs at least") != std::string::npos ||
                    r.out.find("not open yet") != std::string::npos)
            << r.out;
    }
}

}  // namespace
