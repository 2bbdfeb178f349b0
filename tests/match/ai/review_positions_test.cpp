// Positions checked rule by rule against the choosers: each row is a table situation with
// the play the rule calls for.
#include "ai_fixture.h"

namespace {

struct Row {
    const char* name;
    Position pos;
    int seat;
    const char* expected;  // card text, "pass", or "hold" for the landlord's restraint
};

const Row kRows[] = {
    // Nobody holds a bomb, so the landlord's bombs (none) match the farmers' (none) and a
    // hand that can play out leads the first play of that walk instead of its low single.
    {"landlord without bombs leads the start of a safe play-out",
     {{"A A 2 2 4", "3 5 6 7 9", "3 8 10 J Q"}, 0},
     0,
     "A A"},
    // The next farmer's partner plays before the landlord, so the low play it keeps for
    // the partner need not also stop the landlord's last card.
    {"next farmer takes the lead with a bomb for a partner that can play out",
     {{"K", "3 3 3 3 4 8 9 J", "A 5 5"}, 0, CardsType::Single, 1, 10, {10, 0, 0}},
     1,
     "3 3 3 3"},
};

TEST(ReviewPositions, Table) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        TestGame g;
        setUp(g, r.pos);
        EXPECT_EQ(decide(g, r.seat), r.expected);
        EXPECT_EQ(g.m_nAiRefusedPlays, 0);
        PlayingCards* h = g.GetSeatCards(r.seat);
        EXPECT_EQ(h->m_nWillPlayCount, 0);
        EXPECT_EQ(checkTables(*h), "");
    }
}

TEST(ReviewPositions, NextFarmerRemembersTheShapeWithoutAValue) {
    TestGame g;
    setUp(g, {{"K", "3 3 3 3 4 8 9 J", "A 5 5"}, 0, CardsType::Single, 1, 10, {10, 0, 0}});
    ASSERT_EQ(decide(g, 1), "3 3 3 3");
    const PlayingCards* h = g.GetSeatCards(1);
    EXPECT_EQ(h->m_nMemoType, CardsType::Single);
    EXPECT_EQ(h->m_nMemoCount, 1);
    EXPECT_EQ(h->m_nMemoValue, 0);
}

}  // namespace
