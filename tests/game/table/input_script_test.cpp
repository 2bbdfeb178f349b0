// The command line's input scripts: what they accept, what they refuse (naming the line),
// and that they reach the screen through the director's input queue.
#include "input_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AppMain.h"
#include "table_fixture.h"

// The script mixes line ends, comments and times out of order on purpose. Actions come back sorted
// by time, while each keeps the number of the line it was written on.
TEST(InputScript, ReadsEveryActionInTimeOrder) {
    const ParsedScript s = parseInputScript(
        "# a comment\n"
        "\n"
        "at 2.5 tap 480 85\r\n"
        "at 1 tap playcardbtn\n"
        "at 3 drag 100 85 600 85\n"
        "at 4 key back\n"
        "at 4 key enter\n"
        "at 5 tap 101\n");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.actions.size(), 6u);
    EXPECT_EQ(s.actions[0].kind, ScriptAction::Kind::TapName);
    EXPECT_EQ(s.actions[0].name, "playcardbtn");
    EXPECT_EQ(s.actions[0].line, 4);
    EXPECT_EQ(s.actions[1].kind, ScriptAction::Kind::TapPoint);
    // This line ends in \r\n; the carriage return must be dropped or "85" would not read as a
    // number.
    EXPECT_EQ(s.actions[1].from, eng::Vec2(480, 85));
    EXPECT_EQ(s.actions[2].kind, ScriptAction::Kind::Drag);
    EXPECT_EQ(s.actions[2].to, eng::Vec2(600, 85));
    EXPECT_EQ(s.actions[3].key, eng::KeyCode::Back);
    EXPECT_EQ(s.actions[4].key, eng::KeyCode::Enter) << "equal times keep the script's order";
    // One word after tap is a name even if it is all digits; two numbers make a point.
    EXPECT_EQ(s.actions[5].name, "101");
}

TEST(InputScript, AMalformedLineIsNamed) {
    struct Case {
        const char* text;
        const char* error;  // start of the message
    };
    const Case cases[] = {
        {"at 1 tap 1 2\nat x tap 1 2\n", "line 2: bad time"},
        {"at -1 tap 1 2\n", "line 1: bad time"},
        {"tap 1 2\n", "line 1: expected"},
        {"at 1\n", "line 1: expected"},
        {"at 1 tap 1 2 3\n", "line 1: tap takes"},
        {"at 1 tap\n", "line 1: tap takes"},
        {"at 1 drag 1 2 3\n", "line 1: drag takes"},
        {"at 1 drag 1 2 3 y\n", "line 1: drag takes"},
        {"at 1 key home\n", "line 1: unknown key"},
        {"\n\nat 1 jump\n", "line 3: unknown action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedScript s = parseInputScript(c.text);
        EXPECT_FALSE(s.ok());
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the message may change freely.
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
        EXPECT_TRUE(s.actions.empty());
    }
}

class InputScriptAtTable : public TableFixture {};

// A script drives the table like a finger; a name that is not on the screen is reported and
// skipped, and the script goes on.
TEST_F(InputScriptAtTable, TapsByNameReachTheTable) {
    open(1010);
    std::vector<std::string> warnings;
    // The unknown name comes first, so the later tap can reach the button only if the player skips
    // what it cannot find. The bid button is tapped at second 8 to leave time for the deal.
    const ParsedScript s = parseInputScript(
        "at 0.5 tap nosuchnode\n"
        "at 0.6 tap 480 400\n"
        "at 8 tap jdzbtn\n");
    ASSERT_TRUE(s.ok()) << s.error;
    InputScriptPlayer player(s.actions, [&](const std::string& w) { warnings.push_back(w); });
    // Script times count from the start of the script, but the director's clock has already moved
    // while the table opened.
    const double start = eng::Director::getInstance().totalTime();
    // The limit of 600 frames, ten seconds, ends the loop even if the player never finishes.
    for (int i = 0; i < 60 * 10 && !player.done(); ++i) {
        // Updating before the frame lets that frame handle the input just queued.
        player.update(eng::Director::getInstance().totalTime() - start);
        frame();
    }
    frame();
    EXPECT_TRUE(player.done());
    // Must stop the test on a wrong count, as the next checks read warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("line 1"), std::string::npos);
    EXPECT_NE(warnings[0].find("nosuchnode"), std::string::npos);
    EXPECT_EQ(table()->m_nCalledFlag, 1) << "the scripted tap called the landlord";
}

namespace {

// The strings are taken by value because argv points into them: they have to be writable and live
// until ddzGameMain returns.
int runGame(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ddzGameMain(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

// The command line refuses what it cannot run with status 2 and one line naming the fault;
// a script with a name that is not on the screen still runs to its end.
TEST(GameCommandLine, RefusesBadTableOptionsAndScripts) {
    gametest::TempDir out;
    const std::string script = out.str() + "bad.txt";
    gametest::writeFile(script, "at 1 tap 10 10\nat 2 tap\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A value that is no number and a number that is no room are told apart: "abc" is a bad value,
    // while 1050 gets the text on what --room takes. For levels, 4015 lies between two steps of
    // ten and 4110 is past the last level, 4100.
    const Case cases[] = {
        {{"--room", "1050"}, "--room takes"},
        {{"--room", "abc"}, "bad value for --room"},
        {{"--level", "4015"}, "--level takes"},
        {{"--level", "4110"}, "--level takes"},
        {{"--hands", "0"}, "bad value for --hands"},
        {{"--room", "1010", "--level", "4010"}, "exclude each other"},
        {{"--input", script}, "line 2: tap takes"},
        {{"--input", out.str() + "missing.txt"}, "cannot read the input script"},
    };
    for (const Case& c : cases) {
        // These arguments are in order by themselves, so the refusal must come from the options
        // each case adds.
        std::vector<std::string> args = {"ddz-game",        "--headless",  "--out",
                                         out.str() + "run", "--resources", DDZ_TEST_RESOURCES};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runGame(args), 2);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Exactly one line break means one message: no usage text and no second error after the
        // first.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(GameCommandLine, ScriptedRunWithAnUnknownNamePlaysOn) {
    gametest::TempDir out;
    const std::string script = out.str() + "play.txt";
    // The run lasts nine seconds, which leaves time for the dialog after the last key at 7.5. That
    // key comes after the unknown name, so the dialog proves the script went on.
    gametest::writeFile(script, "at 3 tap nosuchbutton\nat 7 key enter\nat 7.5 key back\n");
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int rc =
        runGame({"ddz-game", "--headless", "--out", out.str(), "--resources", DDZ_TEST_RESOURCES,
                 "--room", "1010", "--input", script, "--verbose", "--seconds", "9"});
    // Both captures are closed before the first check, so a failure message goes to the real
    // output and not into the captured text.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    EXPECT_NE(err.find("line 1: no node named \"nosuchbutton\""), std::string::npos) << err;
    EXPECT_NE(printed.find("scene PLAY_GAME_LAYER"), std::string::npos) << printed;
    EXPECT_NE(printed.find("dialog TIPS_LAYER"), std::string::npos) << "the back key asked";
}
