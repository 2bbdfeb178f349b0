// Computer play choice: positions from card texts with the play each chooser must make.
#include <algorithm>
#include <cstring>
#include <random>

#include "ai_fixture.h"

namespace {

struct Case {
    const char* name;
    Position pos;
    int seat;
    const char* expected;  // card text, "pass", or "hold" for the landlord's restraint
};

// Values on the table follow the rules' scale: single v, pair 2v + 1000, bomb 4(v + 2300),
// pair sequence sum + 5000, rocket 10001.
const Case kCases[] = {
    {"rocket on the table: pass at once",
     {{"3 4 5 N", "8 8 9", "J Q"}, 0, CardsType::KingBomb, 2, 10001, {0, 0, 10001}},
     0,
     "pass"},
    {"only bombs, leading: the first bomb", {{"3333 5555", "6 7", "8 9"}, 0}, 0, "3 3 3 3"},
    {"only bombs, following a bomb: the first that beats",
     {{"3333 5555", "6 7", "8 9"}, 0, CardsType::Bomb, 4, 4 * (4 + 2300), {0, 0, 9216}},
     0,
     "5 5 5 5"},
    {"landlord keeps its last bomb when a farmer's bomb tops it",
     {{"9 9 9 9 K", "J J J J 3 4", "5 6 7"}, 0, CardsType::Double, 2, 1010, {0, 0, 1010}},
     0,
     "hold"},
    {"previous farmer never tops its partner's pair sequence",
     {{"9 10 J Q K A 3 3", "3 4 5 8", "6 6 7 7 8 8 K 3 4"},
      0,
      CardsType::DoubleS,
      6,
      5024,
      {0, 5024, 0}},
     2,
     "pass"},
    {"previous farmer tops the landlord's pair sequence",
     {{"9 10 J Q K A 3 3", "3 4 5 8", "6 6 7 7 8 8 K 3 4"},
      0,
      CardsType::DoubleS,
      6,
      5024,
      {5024, 0, 0}},
     2,
     "6 6 7 7 8 8"},
    {"next farmer passes over its partner's 2",
     {{"3 4 5 6 8 9", "N 3 4 5 K", "7 8"}, 0, CardsType::Single, 1, 15, {0, 0, 15}},
     1,
     "pass"},
    {"landlord raises its threshold to stop a farmer's last card",
     {{"3 5 10 K 2 8 8", "A", "4 6 7 J Q"}, 0, CardsType::Single, 1, 9, {0, 0, 9}},
     0,
     "2"},
    {"landlord answers a single with its lowest leftover single",
     {{"3 7 9 9 K", "8 10 J", "4 6"}, 0, CardsType::Single, 1, 5, {0, 0, 5}},
     0,
     "7"},
    {"landlord answers a pair with its lowest pair",
     {{"3 9 9 Q Q K", "8 10 J", "4 6"}, 0, CardsType::Double, 2, 1010, {0, 0, 1010}},
     0,
     "9 9"},
    {"landlord answers a trio with a single by its trio and lowest single",
     {{"8 8 8 3 Q K", "9 10 J", "4 6"}, 0, CardsType::Three1, 4, 3015, {0, 0, 3015}},
     0,
     "3 8 8 8"},
    {"previous farmer tops the landlord's single with its lowest single above it",
     {{"3 5 7 8 K K", "10 Q", "4 J A 6 6"}, 0, CardsType::Single, 1, 9, {9, 0, 0}},
     2,
     "J"},
    {"a hand that is one play is led whole", {{"3 4 5 6 7", "8 8 9", "J Q K"}, 0}, 0, "3 4 5 6 7"},
    {"landlord facing a one-card farmer leads no single",
     {{"3 5 8 8 K", "9", "4 6 J Q"}, 0},
     0,
     "8 8"},
    {"next farmer secures the lead with a safe bomb for a one-card partner",
     {{"4 6 8 10 Q K A", "3 7777 9 J", "5"}, 0},
     1,
     "7 7 7 7"},
    {"a farmer leads no single the one-card landlord can take",
     {{"K", "3 5", "4 6 A 9 9"}, 0},
     2,
     "9 9"},
    // The cheap answer below a pair of Kings: without it the landlord's two low singles
    // over the farmer's would let the pair of Queens stand.
    {"landlord answers a pair below Kings with its pair of Kings",
     {{"6 7 A", "3 4 5 8 8", "9 10 J K K"}, 2, CardsType::Double, 2, 1024, {0, 1024, 0}},
     2,
     "K K"},
    // Bomb permission given: the landlord bombs when twice its bombs reach its plays left.
    {"landlord bombs when its bombs are half its plays",
     {{"3333 4444 9 J", "5555 6 8 10 Q K", "6 7 9 Q K"}, 0, CardsType::Single, 1, 14, {0, 14, 0}},
     0,
     "3 3 3 3"},
    {"landlord keeps its bombs when they are fewer than half its plays",
     {{"3333 4444 9 J K", "5555 6 8 10 Q", "6 7 9 Q K"}, 0, CardsType::Single, 1, 14, {0, 14, 0}},
     0,
     "pass"},
    // Leading, the landlord opens with a bomb when twice its bombs reach its plays left.
    {"landlord leads a bomb when its bombs are half its plays",
     {{"3333 5555 2 N", "6666 7777 8 9 J", "10 10 10 10 Q K A"}, 0},
     0,
     "3 3 3 3"},
    {"landlord leads no bomb when its bombs are fewer than half its plays",
     {{"3333 5555 2 N K", "6666 7777 8 9 J", "10 10 10 10 Q K A"}, 0},
     0,
     "K"},
    {"a seat with no cards passes",
     {{"", "3 4", "5 6"}, 1, CardsType::Single, 1, 3, {0, 3, 0}},
     0,
     "pass"},
    {"a table type outside the codes: pass",
     {{"3 4 5", "6 7", "8 9"}, 1, 42, 1, 3, {0, 0, 0}},
     0,
     "pass"},
};

TEST(Choosers, Positions) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestGame g;
        setUp(g, c.pos);
        EXPECT_EQ(decide(g, c.seat), c.expected);
        EXPECT_EQ(g.m_nAiRefusedPlays, 0);
        PlayingCards* h = g.GetSeatCards(c.seat);
        EXPECT_EQ(h->m_nWillPlayCount, 0);
        EXPECT_EQ(checkTables(*h), "");
    }
}

TEST(Choosers, BadSeatAndNullArrays) {
    TestGame g;
    setUp(g, {{"3 4 5", "6 7", "8 9"}, 0});
    int n = 0;
    CCard out[kMaxHandCards];
    EXPECT_EQ(g.AutoGetCards(3, -1, n, out), -1);
    EXPECT_EQ(g.AutoGetCards(-1, -1, n, out), -1);
    EXPECT_EQ(g.AutoGetCards(0, -1, n, nullptr), -1);
    n = 25;
    EXPECT_EQ(g.AutoGetCards(0, CardsType::Single, n, out), -1);
}

}  // namespace

namespace {

TEST(Choosers, RememberedPlayKeepsItsFullValue) {
    // After a bomb takeover the farmer remembers the pair it could not play over (1016, a
    // pair of 8s); its next lead is a pair above that, and the memory is spent.
    TestGame g;
    setUp(g, {{"4444 6 8 J Q", "10 10 A", "5 5 9 9 K 3 7"}, 0});
    PlayingCards* h = g.GetSeatCards(2);
    h->m_nMemoType = CardsType::Double;
    h->m_nMemoCount = 2;
    h->m_nMemoValue = 2 * 8 + 1000;
    EXPECT_EQ(decide(g, 2), "9 9");
    EXPECT_EQ(h->m_nMemoType, -1);
}

TEST(Choosers, ScriptedSeatFollowsItsPlan) {
    TestGame g;
    setUp(g, {{"3 J J 5 6 8 9", "4 7 10 K", "Q A 2"}, 0});
    std::snprintf(g.m_TSCard.plordOutcard, sizeof g.m_TSCard.plordOutcard, "%s", "K,;J,J,;3,;");
    g.m_nTSLordSeat = 0;
    g.m_pLordOutCard = g.m_TSCard.plordOutcard;
    // The K is no longer held, so that play is dropped; the next one is led and consumed.
    EXPECT_EQ(decide(g, 0), "J J");
    EXPECT_STREQ(g.m_TSCard.plordOutcard, "3,;");
}

}  // namespace

namespace {

// Whether an opponent can beat a play is answered from the hand's value counts for the
// common plays; over random hands and plays it must agree with the full search (or a
// bomb or rocket held), with and without a wildcard rank.
TEST(Choosers, CanBeatAgreesWithTheSearch) {
    struct Shape {
        int type, count, base, step;  // values base + k * step for k = 0..15
    };
    const Shape kShapes[] = {
        {CardsType::Single, 1, 0, 1},       {CardsType::Double, 2, 1000, 2},
        {CardsType::SingeS, 5, 4000, 5},    {CardsType::SingeS, 7, 4000, 7},
        {CardsType::DoubleS, 6, 5000, 6},   {CardsType::DoubleS, 8, 5000, 8},
        {CardsType::Three1, 4, 3000, 3},
    };
    std::mt19937 rng(20261226);
    TestGame g;
    g.m_nCurrentLord = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        CCard deck[kDeckCards];
        orderedDeck(deck);
        std::shuffle(deck, deck + kDeckCards, rng);
        const int laizi = round % 3 == 0 ? 3 + static_cast<int>(rng() % 12) : 0;
        g.m_current_laiziValue = laizi;
        PlayingCards* h = g.GetSeatCards(1);
        h->NewGame();
        h->m_nLaiziValue = laizi;
        h->m_nCardsCount = static_cast<signed char>(1 + rng() % kMaxHandCards);
        std::memcpy(h->m_Cards, deck, sizeof(CCard) * h->m_nCardsCount);
        h->FlushCardsTable();
        const bool bombs = h->tts_KingBomb_num > 0 || h->tts_Bomb_num > 0;
        for (const Shape& s : kShapes) {
            for (int k = 0; k < 16; ++k) {
                const int value = s.base + (3 + k) * s.step;
                CCard out[kMaxHandCards];
                int n = 0;
                const bool search = g.aiSearch(1, s.type, s.count, value, n, out) >= 0;
                EXPECT_EQ(g.aiCanBeat(1, s.type, s.count, value), bombs || search)
                    << handText(*h) << " type " << s.type << " value " << value;
            }
        }
    }
}

}  // namespace
