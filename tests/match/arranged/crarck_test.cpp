// The endgame levels' scripted answers: one position per rule, level by level.
#include <algorithm>

#include "arranged_fixture.h"
#include "card_text.h"

using namespace arranged_test;

namespace {

// Lies outside the type codes, which run from -1 for a pass to 14, so it cannot be mistaken for a
// real expectation.
constexpr int kAny = -99;  // the position only checks that some play or pass came back

// One table situation and the answer expected from it. T, N and V are the type, card count and
// value of the play to beat, with T -1 for a lead. V follows the coding noted at the table: 1010
// is a pair of 5s, since (1010 - 1000) / 2 = 5, and 2036 is a trio of Queens, since (2036 - 2000)
// / 3 = 12. The hands belong to seats 0, 1 and 2 from left to right.
struct Position {
    const char* what;
    int level;
    int seat;
    int T, N, V;
    const char* left;
    const char* center;
    const char* right;
    const char* humanLast;  // the human's latest recorded play; "-" prefix: it passed since
    const char* rightLast;  // seat 2's latest play (read by level 4100's seat 0)
    int type;               // expected type code, -1 a pass
    const char* cards;      // expected cards (values), "" for a pass
};

// GoogleTest finds this overload by the type's namespace and uses it to show a failing row as its
// level and description instead of raw bytes.
void PrintTo(const Position& p, std::ostream* os) { *os << p.level << ": " << p.what; }

// Replaces the whole hand. The count must be set before FlushCardsTable, which analyses the cards
// held at that moment. NewGame resets the object first, so the last play has to be recorded after
// this call.
void setHand(PlayingCards& h, const char* text) {
    h.NewGame();
    CardText t(text);
    std::copy(t.cards, t.cards + t.count, h.m_Cards);
    h.m_nCardsCount = static_cast<signed char>(t.count);
    h.FlushCardsTable();
}

// Records a seat's latest play. With the "-" prefix the cards are still stored but the count is 0:
// "-6" leaves a 6 in m_LastPlayCards with m_nLastPlayCount 0. This lets a row tell apart a level
// that looks at the stored cards from one that looks at the count.
void setLast(PlayingCards& h, const char* text) {
    const bool passed = text[0] == '-';
    CardText t(passed ? text + 1 : text);
    std::copy(t.cards, t.cards + t.count, h.m_LastPlayCards);
    h.m_nLastPlayCount = static_cast<signed char>(passed ? 0 : t.count);
}

// Calls one level's method directly instead of going through AutoGetCarckCards, so a failure
// points at that level's own rules. Every level not listed, 4110 among them, goes to the last
// method. count is passed by reference because the method replaces it with the size of its answer.
int callLevel(TestGame& g, int level, int seat, int T, int& count, CCard* cards) {
    switch (level) {
        case 4010:
            return g.AutoGetCarckCards1(seat, T, count, cards);
        case 4020:
            return g.AutoGetCarckCards2(seat, T, count, cards);
        case 4030:
            return g.AutoGetCarckCards3(seat, T, count, cards);
        case 4040:
            return g.AutoGetCarckCards4(seat, T, count, cards);
        case 4050:
            return g.AutoGetCarckCards5(seat, T, count, cards);
        case 4060:
            return g.AutoGetCarckCards6(seat, T, count, cards);
        case 4070:
            return g.AutoGetCarckCards7(seat, T, count, cards);
        case 4080:
            return g.AutoGetCarckCards8(seat, T, count, cards);
        case 4090:
            return g.AutoGetCarckCards9(seat, T, count, cards);
        case 4100:
            return g.AutoGetCarckCards10(seat, T, count, cards);
        default:
            return g.AutoGetCarckCards11(seat, T, count, cards);
    }
}

// Reduces a play to its ranks in ascending order, so neither the suits picked nor the order in
// which the chooser lists them affects the comparison.
std::vector<int> sortedValues(const CCard* cards, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(cards[i].m_nValue);
    std::sort(v.begin(), v.end());
    return v;
}

// Single value = rank, pair 2r + 1000, trio 3r + 2000, trio with single 3r + 3000.
const Position kPositions[] = {
    // Level 4010.
    {"seat 0 tops a single with its highest card", 4010, 0, 1, 1, 10, "A 2 K", "3 3", "5 5", "", "",
     1, "2"},
    {"seat 0 takes the lowest straight", 4010, 0, 5, 5, 0, "5 6 7 8 9 10 J Q", "3 3", "5 5", "", "",
     5, "5 6 7 8 9"},
    {"seat 2 leads a hand that is one play", 4010, 2, -1, 0, 0, "3", "4 4 4 4", "Q Q", "", "", 2,
     "Q Q"},
    {"seat 2 leads a lone card when seat 0 holds one 2", 4010, 2, -1, 0, 0, "2 3 4", "4 4 4 5",
     "5 5 7 9 9", "", "", 1, "7"},
    {"seat 2 leads a pair when seat 0 holds two 2s", 4010, 2, -1, 0, 0, "2 2 4", "4 4 4 4",
     "5 5 7 9 9", "", "", 2, "5 5"},
    {"seat 2 rockets once the human lost a 4", 4010, 2, 2, 2, 1012, "3", "4 4 4 5", "N M 5 6",
     "6 6", "", 11, "N M"},
    {"seat 2 answers a single with its first 10", 4010, 2, 1, 1, 9, "3", "4 4 4 4 5", "N M 10 J",
     "9", "", 1, "10"},
    {"seat 2 passes a single without a 10", 4010, 2, 1, 1, 9, "3", "4 4 4 4 5", "N M J Q", "9", "",
     -1, ""},
    // Level 4020.
    {"seat 0 leads its Aces", 4020, 0, -1, 0, 0, "A A 5 7 9", "2 3 4", "6", "", "", 2, "A A"},
    {"seat 0 passes after a three-card trick", 4020, 0, -1, 3, 0, "5 7 9", "2 2 3 4", "6", "", "",
     -1, ""},
    {"seat 0 answers a low single with an 8", 4020, 0, 1, 1, 5, "8 K", "2 2 3", "6", "5", "", 1,
     "8"},
    {"seat 0 lets a middle single go", 4020, 0, 1, 1, 9, "8 K", "2 2 3", "6", "9", "", -1, ""},
    {"seat 0 answers a 2 with the big joker", 4020, 0, 1, 1, 15, "M 8", "2 3", "6", "2", "", 1,
     "M"},
    {"seat 0 passes a 2 without the big joker", 4020, 0, 1, 1, 15, "N 8", "2 3", "6", "2", "", -1,
     ""},
    {"seat 2 passes when the human's play was no single", 4020, 2, 1, 1, 5, "3", "7 8", "A 2",
     "6 6", "", -1, ""},
    {"seat 2 passes a low single against a lone small joker", 4020, 2, 1, 1, 6, "3", "N 8", "A 2",
     "6", "", -1, ""},
    {"seat 2 tops with an Ace against a lone small joker", 4020, 2, 1, 1, 9, "3", "N 8", "A 2", "9",
     "", 1, "A"},
    {"seat 2 tops with a 2 otherwise", 4020, 2, 1, 1, 9, "3", "8 9", "A 2", "9", "", 1, "2"},
    // Level 4030 (any seat).
    {"the lone big joker leads", 4030, 0, -1, 0, 0, "M 3 3", "5 6", "7 8", "", "", 1, "M"},
    {"a farmer feeds a 2 when its partner lacks the big joker", 4030, 2, 1, 1, 10, "7 8", "5 6",
     "2 5 6", "", "", 1, "2"},
    {"above an Ace the highest card answers", 4030, 2, 1, 1, 15, "7 8", "5 6", "N 2 5", "", "", 1,
     "N"},
    {"two 2s answer a pair", 4030, 2, 2, 2, 1010, "7 8", "5 6", "2 2 5", "", "", 2, "2 2"},
    {"the lead is a trio sequence first", 4030, 2, -1, 0, 0, "7 8", "5 6", "3 3 3 4 4 4 9", "", "",
     7, "3 3 3 4 4 4"},
    {"then a trio with a pair", 4030, 2, -1, 0, 0, "7 8", "5 6", "5 5 5 9 9 J", "", "", 12,
     "5 5 5 9 9"},
    {"the hosted human follows the same rules", 4030, 1, -1, 0, 0, "7 8", "2 5 5 5", "9 10", "", "",
     4, "5 5 5 2"},
    // Level 4040.
    {"seat 0 rockets while the human holds two Aces", 4040, 0, 2, 2, 1005, "N M 5", "A A 3", "7",
     "", "", 11, "N M"},
    {"seat 0 answers a high single with the small joker", 4040, 0, 1, 1, 10, "N 5 6", "A 3", "7",
     "", "", 1, "N"},
    {"seat 0 answers a high single with the big joker", 4040, 0, 1, 1, 10, "M 5 6", "A 3", "7", "",
     "", 1, "M"},
    {"seat 0 answers a trio with a single", 4040, 0, 4, 4, 0, "7 7 7 3 9", "A 3", "7", "", "", 4,
     "3 7 7 7"},
    {"seat 0 passes a pair", 4040, 0, 2, 2, 1003, "9 9 J J", "A 3", "7", "", "", -1, ""},
    {"seat 2 leads a 7", 4040, 2, -1, 0, 0, "3", "4", "7 9 J", "", "", 1, "7"},
    {"seat 2 answers a trio", 4040, 2, 3, 3, 0, "3", "4", "8 8 8 5", "", "", 3, "8 8 8"},
    {"seat 2 answers a trio with a pair", 4040, 2, 12, 5, 0, "3", "4", "8 8 8 5 5 J", "", "", 12,
     "5 5 8 8 8"},
    {"seat 2 passes a single", 4040, 2, 1, 1, 3, "3", "4", "8 9", "", "", -1, ""},
    // Level 4050.
    {"seat 0 passes a trio with a pair", 4050, 0, 12, 5, 0, "K K K 5 5", "4", "3", "", "", -1, ""},
    {"seat 0 leads its straight with two plays left", 4050, 0, -1, 0, 0, "3 4 5 6 7 K", "4", "3",
     "", "", 5, "3 4 5 6 7"},
    {"seat 2 lets a straight go against four 2s", 4050, 2, 5, 5, 0, "3", "2 2 2 2 3",
     "6 7 8 9 10 J", "", "", -1, ""},
    {"seat 2 answers a straight", 4050, 2, 5, 5, 0, "3", "2 3", "6 7 8 9 10 J", "", "", 5,
     "6 7 8 9 10"},
    {"seat 2 passes a straight it cannot beat", 4050, 2, 5, 5, 0, "3", "2 3", "6 7 8 9 J", "", "",
     -1, ""},
    {"seat 2 answers a pair", 4050, 2, 2, 2, 1010, "3", "2 3", "4 4 9 9", "", "", 2, "9 9"},
    // Level 4060.
    {"seat 0 stops the human's last 7 with an Ace", 4060, 0, 1, 1, 7, "A 3", "7", "4", "", "", 1,
     "A"},
    {"seat 0 passes other singles", 4060, 0, 1, 1, 7, "A 3", "8 9", "4", "", "", -1, ""},
    {"seat 0 answers a pair with Aces against two 2s", 4060, 0, 2, 2, 1010, "A A 3", "2 2 5", "4",
     "", "", 2, "A A"},
    {"seat 0 answers a trio with a single above the table", 4060, 0, 4, 4, 0, "9 9 9 4", "2 5", "4",
     "", "", 4, "4 9 9 9"},
    {"seat 0 leads a 5 against two 2s", 4060, 0, -1, 0, 0, "5 9 J", "2 2 3", "4", "", "", 1, "5"},
    {"seat 2 answers a pair with 2s", 4060, 2, 2, 2, 1010, "3", "2 2 5", "2 2 5", "", "", 2, "2 2"},
    {"seat 2 passes a pair without 2s", 4060, 2, 2, 2, 1010, "3", "2 2 5", "5 5", "", "", -1, ""},
    {"seat 2 passes a pair when the human holds one 2", 4060, 2, 2, 2, 1010, "3", "2 5", "2 2 5",
     "", "", -1, ""},
    {"seat 2 reads the human's last real play after a pass", 4060, 2, 1, 1, 6, "3", "2 5", "9 9 K",
     "-6", "", 1, "9"},
    {"seat 2 answers a middle single with an Ace", 4060, 2, 1, 1, 10, "3", "2 5", "9 9 A", "10", "",
     1, "A"},
    {"seat 2 leads its straight again", 4060, 2, -1, 0, 0, "3", "2 5", "3 4 5 6 7 9", "",
     "8 9 10 J Q", 5, "3 4 5 6 7"},
    {"seat 2 leads the 6 of its last five cards", 4060, 2, -1, 0, 0, "3", "3 4 5 6 7 9",
     "4 6 2 2 M", "", "", 1, "6"},
    // Level 4070.
    {"seat 2 keeps its last three cards against a high single", 4070, 2, 1, 1, 14, "3", "A 4",
     "3 5 2", "", "", -1, ""},
    {"seat 2 answers a pair", 4070, 2, 2, 2, 1010, "3", "A 4", "5 5 K K", "", "", 2, "K K"},
    // Level 4080.
    {"seat 0 answers a straight", 4080, 0, 5, 5, 0, "5 6 7 8 9 10", "3", "4", "", "", 5,
     "5 6 7 8 9"},
    {"seat 0 leads its lowest single against N K K", 4080, 0, -1, 0, 0, "4 9 9 J", "N K K", "4", "",
     "", 1, "4"},
    {"seat 2 lets the human's 2 go", 4080, 2, 1, 1, 15, "3", "N K K", "M 3", "2", "", -1, ""},
    // Level 4090.
    {"seat 0 passes a pair its one pair cannot beat", 4090, 0, 2, 2, 1018, "5 5 9", "3", "4", "",
     "", -1, ""},
    {"seat 0 passes a pair while it holds one trio", 4090, 0, 2, 2, 1006, "5 5 7 7 7", "3", "4", "",
     "", -1, ""},
    {"seat 2 passes every single", 4090, 2, 1, 1, 3, "3", "4", "5 6", "3", "", -1, ""},
    {"seat 2 lets a low pair go while the human holds a straight", 4090, 2, 2, 2, 1010, "3",
     "3 4 5 6 7", "9 9", "5 5", "", -1, ""},
    {"seat 2 tops Queens with Kings", 4090, 2, 3, 3, 2036, "3", "4", "K K K 5", "Q Q Q", "", 3,
     "K K K"},
    {"seat 2 tops a trio with a single with Kings", 4090, 2, 4, 4, 3030, "3", "4", "K K K 5 9",
     "10 10 10 3", "", 4, "5 K K K"},
    {"seat 2 lets a straight without a Queen go", 4090, 2, 5, 5, 0, "3", "4", "9 10 J Q K",
     "3 4 5 6 7", "", -1, ""},
    {"seat 2 tops a full house of Queens", 4090, 2, 12, 5, 3536, "3", "4", "K K K 6 6", "4 4 Q Q Q",
     "", 12, "6 6 K K K"},
    {"seat 2 leads a pair of 4s", 4090, 2, -1, 0, 0, "3", "4", "4 4 6 6 9 9 9", "", "", 2, "4 4"},
    {"seat 2 leads its last 2", 4090, 2, -1, 0, 0, "3", "4", "2", "", "", 1, "2"},
    {"seat 2 leads its Kings before its 2", 4090, 2, -1, 0, 0, "3", "4", "2 K K", "", "", 2, "K K"},
    // Level 4100.
    {"seat 0 leads an 8 against the human's Kings", 4100, 0, -1, 0, 0, "8 9", "K K", "4", "", "", 1,
     "8"},
    {"seat 0 lets seat 2's single stand", 4100, 0, 1, 1, 9, "8 J", "K K 3", "4", "", "9", -1, ""},
    {"seat 0 lets seat 2's pair stand", 4100, 0, 2, 2, 1018, "J J", "K K 3", "4", "", "9 9", -1,
     ""},
    {"seat 0 answers the human's pair", 4100, 0, 2, 2, 1018, "J J", "K K 3", "4", "", "9", 2,
     "J J"},
    {"seat 2 passes after the human passed", 4100, 2, 1, 1, 9, "3", "4 5", "5 5 9 9 J", "-8", "",
     -1, ""},
    {"seat 2 with two pairs tops a small joker", 4100, 2, 1, 1, 16, "3", "4 5", "5 5 9 9 M 3 4",
     "N", "", 1, "M"},
    {"seat 2 with two pairs answers a low single with a 7", 4100, 2, 1, 1, 6, "3", "4 5",
     "5 5 9 9 7 K", "6", "", 1, "7"},
    {"seat 2 with two pairs answers an 8 with a J", 4100, 2, 1, 1, 8, "3", "4 5", "5 5 9 9 J K",
     "8", "", 1, "J"},
    {"seat 2 with two pairs and no J lets the normal choice decide", 4100, 2, 1, 1, 8, "3", "4 5",
     "5 5 9 9 Q K", "8", "", kAny, ""},
    {"seat 2 with two pairs passes a high single", 4100, 2, 1, 1, 12, "3", "4 5", "5 5 9 9 J K",
     "Q", "", -1, ""},
    {"seat 2 passes a pair with at most one pair", 4100, 2, 2, 2, 1006, "3", "4 5", "5 5 9 J", "",
     "", -1, ""},
    {"seat 2 leads two trios with two pairs", 4100, 2, -1, 0, 0, "3", "4 5", "3 3 3 4 4 4 6 6 9 9",
     "", "", 13, "3 3 3 4 4 4 6 6 9 9"},
};

// Carries no state of its own; each row of the table becomes a separate test with a newly built
// game.
class EndgameRule : public ::testing::TestWithParam<Position> {};

// Many rows differ from a neighbour in the one fact that their rule depends on, so both sides of
// the condition are covered. At level 4060, seat 0 holds A 3 against a single 7 in two rows: it
// plays the Ace when the human's whole hand is a 7 and passes when the human holds 8 9. When a
// rule changes, look at its neighbouring rows as well.
TEST_P(EndgameRule, FiresInItsPosition) {
    const Position& p = GetParam();
    TestGame g;
    // The mode has to match the level, because a level's method passes in any other mode and the
    // rows that expect a play would then fail.
    g.m_nPlayMode = p.level;
    // Seat 1, the human, is the landlord in every row, which makes seats 0 and 2 partners.
    g.m_nCurrentLord = 1;
    // The table is described twice, in these fields and in the arguments of callLevel below. Both
    // come from the same row, so a method gets the same answer wherever it looks.
    g.m_currentPlayCardsType = p.T;
    g.m_currentPlayCardsCount = p.N;
    g.m_currentPlayCardsMaxValue = p.V;
    setHand(*g.pLeftCards, p.left);
    setHand(*g.pCenterCards, p.center);
    setHand(*g.pRightCards, p.right);
    // An empty text skips the call and leaves the record as NewGame made it. Recorded plays matter
    // to several rules: at level 4020, seat 2 passes a single when the human's last play was 6 6,
    // but answers with a 2 when it was a 9.
    if (*p.humanLast) setLast(*g.pCenterCards, p.humanLast);
    if (*p.rightLast) setLast(*g.pRightCards, p.rightLast);
    // Starts at the table's card count, even for a lead. One lead row of level 4020 has a count of
    // 3 and expects a pass, so the value is part of the situation and not just room for the
    // result.
    int count = p.N;
    CCard cards[kMaxHandCards] = {};
    const int r = callLevel(g, p.level, p.seat, p.T, count, cards);
    // Here the level hands over to the normal choice, whose answer may change with that code. The
    // check therefore accepts a pass or any valid type.
    if (p.type == kAny) {
        EXPECT_TRUE(r == -1 || r == 0 || (r >= 1 && r <= 14)) << r;
        // The rule next to this one answers an 8 with a J. This hand has only 5 5 9 9 Q K, so a
        // single of value 11 would be a card that the seat does not hold.
        EXPECT_FALSE(r == 1 && count == 1 && cards[0].m_nValue == 11) << "no J to play";
        return;
    }
    // A wrong type ends the test here, because count and cards would then describe some other play
    // and the comparison below would only add noise.
    ASSERT_EQ(r, p.type);
    // A pass returns no cards, so there is nothing further to compare.
    if (p.type > 0) {
        std::vector<CCard> want;
        std::string error;
        // A misspelt card in the table is reported with the parser's message, and so is not taken
        // for a wrong answer by the level.
        ASSERT_TRUE(cardtext::parse(p.cards, want, &error)) << error;
        EXPECT_EQ(sortedValues(cards, count),
                  sortedValues(want.data(), static_cast<int>(want.size())));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EndgameRule, ::testing::ValuesIn(kPositions),
                         [](const ::testing::TestParamInfo<Position>& info) {
                             // Test names may hold only letters, digits and underscores, which
                             // rules out the row's description. Several rows share a level, so the
                             // index keeps the names unique. It counts through the whole table and
                             // not per level: the eight rows of level 4010 are 0 to 7, and the
                             // first one of level 4020 is 4020_8. Inserting a row therefore
                             // renames all those after it.
                             std::string name = std::to_string(info.param.level) + "_" +
                                                std::to_string(info.index);
                             return name;
                         });

// Covers what surrounds the rules: levels called in another level's mode, modes that have no
// script, and the lookup of a seat and of its partner.
TEST(EndgameDispatch, LevelsOnlyAnswerInTheirOwnModeAndUnlistedIdsPass) {
    TestGame g;
    g.m_nCurrentLord = 1;
    g.m_currentPlayCardsType = 1;
    g.m_currentPlayCardsCount = 1;
    // A single 3 is beaten by every card that seat 2 holds, so a pass below cannot come from a
    // hand that is too weak.
    g.m_currentPlayCardsMaxValue = 3;
    setHand(*g.pLeftCards, "5 9 J");
    setHand(*g.pCenterCards, "6 7 8");
    setHand(*g.pRightCards, "5 9 J");
    int count = 1;
    CCard cards[kMaxHandCards] = {};
    g.m_nPlayMode = 4020;
    for (int level = 4010; level <= 4110; level += 10) {
        // Level 4020 is left out because it is the active mode and may really answer; the other
        // ten must pass.
        if (level == 4020) continue;
        EXPECT_EQ(callLevel(g, level, 2, 1, count, cards), -1) << level;
    }
    for (int mode : {4120, 4150, 4210}) {
        g.m_nPlayMode = mode;
        // The count is both input and output, so each call starts again from the one card on the
        // table.
        count = 1;
        // This goes through the common entry point, which has to turn these ids into a pass by
        // itself.
        EXPECT_EQ(g.AutoGetCarckCards(2, 1, count, cards), -1) << mode;
    }
    // Seats run from 0 to 2, so 3 is the first number without a hand and callers must expect null.
    EXPECT_EQ(g.GetUserClassForFlags(3), nullptr);
    EXPECT_EQ(g.GetUserClassForFlags(2), g.pRightCards.get());
    EXPECT_EQ(g.GetOtherUserClassForFlags(1), nullptr) << "the landlord has no partner";
    EXPECT_EQ(g.GetOtherUserClassForFlags(0), g.pRightCards.get());
    EXPECT_EQ(g.GetOtherUserClassForFlags(2), g.pLeftCards.get());
    // Partners are defined by who the landlord is. While that is undecided, even a valid seat has
    // no partner and the result is null.
    g.m_nCurrentLord = -1;
    EXPECT_EQ(g.GetOtherUserClassForFlags(0), nullptr);
}

}  // namespace
