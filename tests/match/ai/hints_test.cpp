// Hints for the human's hand: the hint button, the beat check and the selection aid.
#include "ai_fixture.h"

namespace {

// Presses the hint button once over the centre hand; the proposal as text ("" for none).
std::string press(TestGame& g) {
    PlayingCards* h = g.pCenterCards.get();
    CCard out[kMaxHandCards] = {};
    const int n = g.GetMyCurrentCardsPrompt3(h->m_nCardsCount, h->m_Cards, out);
    return cardsText(out, n);
}

std::string lead(TestGame& g) {
    PlayingCards* h = g.pCenterCards.get();
    CCard out[kMaxHandCards] = {};
    const int n = g.GetMyCurrentCardsPrompt2(h->m_nCardsCount, h->m_Cards, out);
    CCard sorted[kMaxHandCards];
    for (int i = 0; i < n; ++i) sorted[i] = out[i];
    if (n > 0) g.SortCards(n, sorted, 0);
    return cardsText(sorted, n);
}

TEST(Hints, CycleThroughThePairThenBombsThenRocket) {
    TestGame g;
    setUp(g, {{"4 5", "3 3 3 3 6 6 9 N M", "7 8"}, 0, CardsType::Double, 2, 1008, {1008, 0, 0}});
    EXPECT_EQ(press(g), "6 6");
    EXPECT_EQ(press(g), "3 3 3 3");
    EXPECT_EQ(press(g), "N M");
    EXPECT_EQ(press(g), "6 6");
}

TEST(Hints, WholeHandOnlyWhenItBeats) {
    TestGame g;
    setUp(g, {{"3 4", "7 7", "5 6"}, 0, CardsType::Double, 2, 1016, {1016, 0, 0}});
    EXPECT_EQ(press(g), "");
    setUp(g, {{"3 4", "8 8", "5 6"}, 0, CardsType::Double, 2, 1016, {1016, 0, 0}});
    EXPECT_EQ(press(g), "");  // an equal value does not beat
    setUp(g, {{"3 4", "9 9", "5 6"}, 0, CardsType::Double, 2, 1016, {1016, 0, 0}});
    EXPECT_EQ(press(g), "9 9");
}

// A whole hand of the table's type that does not beat still holds plays that do.
TEST(Hints, WholeHandThatDoesNotBeatFallsThroughToTheClasses) {
    const struct {
        Position pos;
        const char* first;
    } cases[] = {
        {{{"5 6", "3 3 3 3 4 4 4 4", "7 8"}, 0, CardsType::ThreeD, 8, 7015, {7015, 0, 0}},
         "3 3 3 3"},
        {{{"9 10", "3 4 5 6 7 8", "J Q"}, 0, CardsType::SingeS, 5, 4025, {4025, 0, 0}},
         "4 5 6 7 8"},
        // Class 1 has no two trios in a row; class 2 makes 9 a trio with both wildcards
        // and leaves the fourth 10 out of the wings.
        {{{"3 4", "8 8 9 10 10 10 10 2 2 A A", "5 6"},
          0,
          CardsType::ThreeTD,
          10,
          7500,
          {7500, 0, 0},
          14},
         "8 8 9 10 10 10 2 2 A A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos.hands[1]);
        TestGame g;
        setUp(g, c.pos);
        PlayingCards* h = g.pCenterCards.get();
        CCard out[kMaxHandCards] = {};
        const int n = g.GetMyCurrentCardsPrompt3(h->m_nCardsCount, h->m_Cards, out);
        g.SortCards(n, out, c.pos.laizi);
        EXPECT_EQ(cardsText(out, n), c.first);
    }
}

TEST(Hints, NothingBeatsAndTheBeatCheck) {
    TestGame g;
    setUp(g, {{"3 4", "3 4 5", "5 6"}, 0, CardsType::Single, 1, 15, {15, 0, 0}});
    EXPECT_EQ(press(g), "");
    PlayingCards* h = g.pCenterCards.get();
    CCard out[kMaxHandCards] = {};
    EXPECT_EQ(g.GetMyCurrentCardsPrompt(h->m_nCardsCount, h->m_Cards, out, 1), 0);
    setUp(g, {{"3 4", "3 N", "5 6"}, 0, CardsType::Single, 1, 15, {15, 0, 0}});
    out[0] = CCard{0, 0};
    EXPECT_EQ(g.GetMyCurrentCardsPrompt(h->m_nCardsCount, h->m_Cards, out, 1), 1);
    EXPECT_EQ(out[0].m_nValue, 0);  // the check writes nothing
    EXPECT_EQ(g.m_nPromptValue, 0);
}

TEST(Hints, LeadingHintEndsAfterTheRocketWithoutAPair) {
    TestGame g;
    setUp(g, {{"3 4", "N M 4 7 9", "5 6"}, 0});
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) seen.push_back(lead(g));
    for (const std::string& s : seen) EXPECT_FALSE(s.empty());
    bool rocketThenLow = false;
    for (size_t i = 0; i + 1 < seen.size(); ++i)
        rocketThenLow = rocketThenLow || (seen[i] == "N M" && seen[i + 1] == "4");
    EXPECT_TRUE(rocketThenLow);
}

TEST(Hints, SelectionAidCompletesAStraight) {
    TestGame g;
    setUp(g, {{"3 4", "3 5 6 7 8 9 10 K K", "J Q"}, 0});
    PlayingCards* h = g.pCenterCards.get();
    CCard marked[2] = {h->m_Cards[1], h->m_Cards[2]};
    CCard out[kMaxHandCards];
    ASSERT_EQ(g.GetUnNormalCurrentCardsPrompt(2, marked, out), 6);
    g.SortCards(6, out, 0);
    EXPECT_EQ(cardsText(out, 6), "5 6 7 8 9 10");
    CCard pair[2] = {h->m_Cards[7], h->m_Cards[8]};  // already a play
    EXPECT_EQ(g.GetUnNormalCurrentCardsPrompt(2, pair, out), -1);
    EXPECT_EQ(g.GetUnNormalCurrentCardsPrompt(1, marked, out), -1);
}

}  // namespace
