// The log file: its place, that lines pass through unchanged (64-bit numbers included), the
// length limit, and that a missing folder only loses the file side; the line builder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "LogLine.h"
#include "WriteLog.h"
#include "record_test_support.h"

namespace {

class LogFile : public ::testing::Test {
protected:
    void TearDown() override { SetWriteLogFolder(nullptr); }
    TempFolder m_folder;
};

TEST_F(LogFile, LinesReachTheFileUnchanged) {
    const std::string folder = m_folder.file("logs");  // created on first use
    SetWriteLogFolder(folder.c_str());
    EXPECT_EQ(std::string(GetWriteLogFolder()), folder);
    const int64_t big = int64_t(1) << 40;
    WriteLog("curTime = %lld, m_CountiuneDayLastTime = %lld", static_cast<long long>(big),
             static_cast<long long>(-big));
    WriteLog("dift = %d\n", 3);
    FlushWriteLog();
    EXPECT_EQ(readFile(folder + "/ddzlogfile.log"),
              "curTime = 1099511627776, m_CountiuneDayLastTime = -1099511627776dift = 3\n");

    // Setting the same folder again keeps the file; a new start empties it.
    SetWriteLogFolder(folder.c_str());
    WriteLog("more\n");
    CloseWriteLog();
    EXPECT_EQ(readFile(folder + "/ddzlogfile.log").substr(0, 7), "curTime");
    WriteLog("fresh\n");
    FlushWriteLog();
    EXPECT_EQ(readFile(folder + "/ddzlogfile.log"), "fresh\n");
}

TEST_F(LogFile, LongLinesAreCutAt1023Characters) {
    SetWriteLogFolder(m_folder.path().c_str());
    const std::string longText(3000, 'x');
    WriteLog("%s", longText.c_str());
    FlushWriteLog();
    EXPECT_EQ(readFile(m_folder.file("ddzlogfile.log")), std::string(1023, 'x'));
}

TEST_F(LogFile, UnusableFolderLeavesOnlyTheSystemLog) {
    writeFile(m_folder.file("plainfile"), "x");
    SetWriteLogFolder(m_folder.file("plainfile/logs").c_str());
    WriteLog("nowhere %d\n", 1);
    FlushWriteLog();
    SetWriteLogFolder(nullptr);
    WriteLog("no folder\n");
    EXPECT_EQ(readFile(m_folder.file("plainfile")), "x");
}

// With no reader the log skips its work; a folder set afterwards gets the very next line.
TEST_F(LogFile, NobodyReadingSkipsLinesUntilAFolderIsSet) {
    SetWriteLogToStderr(false);
    SetWriteLogFolder(nullptr);
    WriteLog("lost %d\n", 1);
    EXPECT_FALSE(WriteLogWanted());
    writeFile(m_folder.file("plainfile"), "x");
    SetWriteLogFolder(m_folder.file("plainfile/logs").c_str());
    EXPECT_TRUE(WriteLogWanted()) << "a folder not yet tried may still take lines";
    WriteLog("nowhere\n");
    EXPECT_FALSE(WriteLogWanted()) << "its one attempt failed";
    const std::string folder = m_folder.file("logs");
    SetWriteLogFolder(folder.c_str());
    EXPECT_TRUE(WriteLogWanted());
    WriteLog("kept %d\n", 2);
    FlushWriteLog();
    EXPECT_EQ(readFile(folder + "/ddzlogfile.log"), "kept 2\n");
}

}  // namespace

// The hand dumps build their lines by hand: numbers must read as "%d" would print them, and
// a full line keeps its start, texts cut at the limit, card lists at a whole card.
TEST(LogLineBuilder, MatchesPrintfAndStopsAtItsLimit) {
    for (int v : {0, 7, -1, 42, -305, 2147483647, -2147483647 - 1}) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d", v);
        EXPECT_STREQ(LogLine().num(v).str(), expected);
    }
    const CCard cards[3] = {{0, 3}, {4, 16}, {1, 14}};
    EXPECT_STREQ(LogLine().text("total ").num(3).text(" cards: ").cards(cards, 3).str(),
                 "total 3 cards: (0,3)(4,16)(1,14)");
    EXPECT_STREQ(LogLine(5).text("Bomb 12: ").str(), "Bomb ");
    EXPECT_STREQ(LogLine(12).text("x").cards(cards, 3).str(), "x(0,3)(4,16)");
    EXPECT_EQ(std::string(LogLine(5000).text(std::string(1100, 'a').c_str()).str()).size(), 1023u);
}
