// The arranged deal's scripted plays: reading, removing and pruning them.
#include <cstring>

#include "ai_fixture.h"

namespace {

// Ranks run from 3 to 17: J to A are 11 to 14, the 2 sits above the Ace at 15, and the jokers N
// and M are 16 and 17.
TEST(Script, NamesAndCounts) {
    TestGame g;
    const struct {
        const char* name;
        int value;
    } names[] = {{"M", 17}, {"N", 16}, {"2", 15},  {"A", 14}, {"K", 13},
                 {"Q", 12}, {"J", 11}, {"10", 10}, {"3", 3}};
    for (const auto& n : names) EXPECT_EQ(g.CardStringtoNum(n.name), n.value) << n.name;
    EXPECT_EQ(g.GetTSOutCardOutshuCount("M,;J,J,;3,3,3,4,4,4,9,9,;"), 3);
    EXPECT_EQ(g.GetTSOutCardOutshuCount(""), 0);
    EXPECT_EQ(g.GetTSOutCardOutshuCount(nullptr), 0);
}

TEST(Script, ReadsAndRemovesPlaysInPlace) {
    TestGame g;
    char script[80] = "M,;10,10,;3,3,3,4,4,4,9,9,;";
    int values[kMaxHandCards];
    int n = 0;
    char* start = nullptr;
    char* next = nullptr;
    // Play indexes start at 0. The first play takes three bytes, so play 1 starts at script + 3,
    // and next lands just behind its semicolon.
    ASSERT_EQ(g.GetTSOutCardOutcardByshuIndex(script, 1, values, &n, &start, &next), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(start, script + 3);
    EXPECT_STREQ(next, "3,3,3,4,4,4,9,9,;");
    ASSERT_EQ(g.GetTSOutCardOutcardByshuIndex(script, 2, values, &n, nullptr, nullptr), 0);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(g.GetTSOutCardOutcardByshuIndex(script, 3, values, &n, nullptr, nullptr), -1);
    EXPECT_EQ(g.GetTSOutCardOutcardByshuIndex(script, -1, values, &n, nullptr, nullptr), -1);

    char two[16] = "M,;3,3,;";
    ASSERT_EQ(g.TSOutCardRemovedIndex(two, 0), 0);
    EXPECT_STREQ(two, "3,3,;");
    // Removal moves the remaining text to the front, so the former play 1 is now play 0.
    ASSERT_EQ(g.TSOutCardRemovedIndex(two, 0), 0);
    EXPECT_STREQ(two, "");
    EXPECT_EQ(g.TSOutCardRemovedIndex(two, 0), -1);
}

TEST(Script, UnterminatedFieldIsNeverReadPastItsBytes) {
    TestGame g;
    // A field filled to the brim without its terminator: scans stop at the field size.
    std::memset(g.m_TSCard.plordOutcard2, 'A', sizeof g.m_TSCard.plordOutcard2);
    // A is a valid card name, so it is the lack of any semicolon that leaves no play to count or
    // read.
    EXPECT_EQ(g.GetTSOutCardOutshuCount(g.m_TSCard.plordOutcard2), 0);
    int values[kMaxHandCards];
    int n = 0;
    EXPECT_EQ(
        g.GetTSOutCardOutcardByshuIndex(g.m_TSCard.plordOutcard2, 0, values, &n, nullptr, nullptr),
        -1);
}

TEST(Script, CheckedDropsPlaysTheHandCanNoLongerMake) {
    TestGame g;
    setUp(g, {{"3 3 J J K", "4 5", "6 7"}, 0});
    char script[80] = "M,;J,J,;Q,;3,3,;";
    // Seat 0 holds no M and no Q, so those plays go, the two pairs keep their order, and the
    // result is the number of plays left.
    EXPECT_EQ(g.TSOutCardChecked(script, 0), 2);
    EXPECT_STREQ(script, "J,J,;3,3,;");
    EXPECT_EQ(g.TSOutCardChecked(script, 7), -1);
}

}  // namespace
