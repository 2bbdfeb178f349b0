// Classification and values of plays without wildcards.
#include <gtest/gtest.h>

#include "Game_Base.h"
#include "rules_test_util.h"

namespace {

// Checks hand-written plays against one shared const rules object. CardText turns a text such as
// "333 44" into an array and a count; CheckCardsType sorts that array in place and names the play,
// and CarculateCardsValue then scores the sorted cards. Two tables drive these steps, while
// further tests pin the sort order, the helpers for group and bomb values, and the answers to bad
// input. No wildcard is in play except where a rank such as 7 is passed.
const CGame_Base kRules;

struct TypeCase {
    const char* cards;
    int type;
};

// Card count alone can fit two shapes: 12 cards are four trios, or three trios with three wings,
// and 333 444 555 666 has to come out as the plain run. Ten cards such as 333 444 55 66 are two
// trios with two pairs.
constexpr TypeCase kNaturalTypes[] = {
    {"3", CardsType::Single},
    {"M", CardsType::Single},
    {"N M", CardsType::KingBomb},
    {"M N", CardsType::KingBomb},  // sorted first
    {"2 2", CardsType::Double},
    {"3 4", CardsType::None},
    {"777", CardsType::Three},
    {"7777", CardsType::Bomb},  // never trio plus single
    {"777 3", CardsType::Three1},
    {"3 777", CardsType::Three1},
    {"777 M", CardsType::Three1},
    {"77 33", CardsType::None},
    {"333 44", CardsType::Three2},
    {"33 444", CardsType::Three2},
    {"333 N M", CardsType::None},
    {"34567", CardsType::SingeS},
    {"10 J Q K A", CardsType::SingeS},
    {"J Q K A 2", CardsType::None},
    {"3 4 5 6 7 8 9 10 J Q K A", CardsType::SingeS},
    {"3456", CardsType::None},
    {"334455", CardsType::DoubleS},
    {"QQ KK AA", CardsType::DoubleS},
    {"KK AA 22", CardsType::None},
    {"3344", CardsType::None},
    {"333 444", CardsType::ThreeS},
    {"333 444 555 666", CardsType::ThreeS},  // not ThreeD
    {"AAA 222", CardsType::None},
    {"333 444 5 6", CardsType::ThreeD},
    {"333 444 55", CardsType::ThreeD},       // the pair counts as two wings
    {"3333 4444", CardsType::ThreeD},        // trios 3 and 4, the spare 3 and 4 as wings
    {"333 444 555 222", CardsType::ThreeD},  // 2s only ever count as wings
    {"333 444 N M", CardsType::ThreeD},
    {"333 444 555 666 8 9 J Q", CardsType::ThreeD},
    {"333 444 555 666 777 8 9 J Q K", CardsType::ThreeD},  // 20 cards, the longest
    {"333 444 555 666 777 2 2 2 N M", CardsType::ThreeD},
    {"333 444 555 777", CardsType::None},  // the stray trio ends the run
    {"333 555 6 7", CardsType::None},
    {"KKK AAA 222 3", CardsType::None},  // 2 trios + 4 wings, not 3 trios
    {"333 444 55 66", CardsType::ThreeTD},
    {"3333 555 666", CardsType::ThreeTD},  // a four serves as two pairs
    {"333 444 55 6", CardsType::None},
    {"333 444 22 55", CardsType::ThreeTD},
    {"333 444 55 N M", CardsType::None},
    {"3333 55", CardsType::FourD},
    {"3333 5 6", CardsType::FourD},
    {"3333 N M", CardsType::None},
    {"3333 55 77", CardsType::FourTD},
    {"3333 5555", CardsType::None},
    {"3333 55 7 8", CardsType::None},
    {"", CardsType::None},
};

TEST(CheckCardsType, RecognisesNaturalPlays) {
    for (const auto& c : kNaturalTypes) {
        SCOPED_TRACE(c.cards);
        // Built anew for each case, because the call below reorders the cards.
        CardText t(c.cards);
        // The two zeros mean no wildcard rank and no type hint, so the cards alone decide.
        EXPECT_EQ(kRules.CheckCardsType(t.count, t.cards, 0, 0), c.type);
    }
}

// The seven cards form no play and must come back sorted all the same, so the order does not
// depend on the verdict. A 2 ranks as 15 and N as 16, which puts both after K at 13.
TEST(CheckCardsType, LeavesTheArraySorted) {
    CardText t("2 5 3 K 5 N 3");
    ASSERT_EQ(kRules.CheckCardsType(t.count, t.cards, 0, 0), CardsType::None);
    EXPECT_EQ(valueNames(t.cards, t.count), "3 3 5 5 K 2 N");
    // With a wildcard rank its cards go last.
    CardText w("7 3 9 7 4");
    kRules.CheckCardsType(w.count, w.cards, 7, 0);
    EXPECT_EQ(valueNames(w.cards, w.count), "3 4 9 7 7");
}

// The 5s go in with suits 1, 2, 0 and come out as 2, 1, 0: swapping the 3 to the front moves suit
// 1 behind suit 2. A stable sort would leave 1, 2, 0 and fail here.
TEST(SortCards, FollowsTheExchangeOrder) {
    // Equal values keep the order the exchange sort leaves, which callers pick from.
    CCard cards[] = {{0, 9}, {1, 5}, {2, 5}, {3, 3}, {0, 5}};
    ASSERT_EQ(kRules.SortCards(5, cards, 0), 0);
    const int suits[] = {3, 2, 1, 0, 0};
    const int values[] = {3, 5, 5, 5, 9};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cards[i].m_nSuit, suits[i]) << i;
        EXPECT_EQ(cards[i].m_nValue, values[i]) << i;
    }
    // An empty set is reported as -1, not as the 0 of a successful sort.
    EXPECT_EQ(kRules.SortCards(0, cards, 0), -1);
}

struct ValueCase {
    const char* cards;
    int type;
    int value;
};

// A value is a base for the type plus a rank part. Groups add their own cards, so 999 gives 2000 +
// 27; straights and plain runs add every card, so 10 to A gives 4000 + 60. Winged runs add three
// times their lowest trio: 33 444 555 gives 7000 + 12. Fours with wings add the four, 8000 + 20
// for 5555.
constexpr ValueCase kNaturalValues[] = {
    {"9", CardsType::Single, 9},
    {"M", CardsType::Single, 17},
    {"99", CardsType::Double, 1018},
    {"999", CardsType::Three, 2027},
    {"3 999", CardsType::Three1, 3027},
    {"33 999", CardsType::Three2, 3527},
    {"999 33", CardsType::Three2, 3527},
    {"10 J Q K A", CardsType::SingeS, 4060},
    {"334455", CardsType::DoubleS, 5024},
    {"333 444", CardsType::ThreeS, 6021},
    {"333 444 5 6", CardsType::ThreeD, 7009},
    {"3333 4444", CardsType::ThreeD, 7009},
    {"33 444 555", CardsType::ThreeD, 7012},
    {"333 444 555 666 777 8 9 J Q K", CardsType::ThreeD, 7009},
    {"33 77 444 555", CardsType::ThreeTD, 7512},
    // Valued by the run, not by the four below it (it would otherwise lose to the play
    // above, whose trios are lower).
    {"3333 555 666", CardsType::ThreeTD, 7515},
    {"3 4 5555", CardsType::FourD, 8020},
    {"33 77 5555", CardsType::FourTD, 8520},
    {"5555", CardsType::Bomb, 4 * (5 + 2300)},
    {"N M", CardsType::KingBomb, 10001},
};

TEST(CarculateCardsValue, ValuesNaturalPlays) {
    for (const auto& c : kNaturalValues) {
        SCOPED_TRACE(c.cards);
        CardText t(c.cards);
        // Comes before the valuation because it also puts the cards in order.
        ASSERT_EQ(kRules.CheckCardsType(t.count, t.cards, 0, 0), c.type);
        EXPECT_EQ(kRules.CarculateCardsValue(c.type, t.count, t.cards, 0), c.value);
    }
    CardText t("99");
    // An unknown type code is worth 0, so it cannot beat anything.
    EXPECT_EQ(kRules.CarculateCardsValue(99, t.count, t.cards, 0), 0);
}

// Once sorted, these two are worth 7512 and 7515 in the table above. Here only their order is
// checked, which must hold even if the scale changes.
TEST(CarculateCardsValue, StrongerTrioRunsWinWhateverTheirWings) {
    CardText lowRun("33 77 444 555");
    CardText highRun("3333 555 666");
    EXPECT_GT(kRules.CarculateCardsValue(CardsType::ThreeTD, highRun.count, highRun.cards, 0),
              kRules.CarculateCardsValue(CardsType::ThreeTD, lowRun.count, lowRun.cards, 0));
}

TEST(ValueHelpers, GroupValuesAndScales) {
    CardText a("3 444");
    // The result is the sum of the group, 3 * 4 = 12, not its rank; when no group is long enough,
    // as with 4 below, it is 0.
    EXPECT_EQ(kRules.caltulateTheSameValue(a.count, a.cards, 3), 12);
    CardText b("33 444");
    EXPECT_EQ(kRules.caltulateTheSameValue(b.count, b.cards, 3), 12);
    EXPECT_EQ(kRules.caltulateTheSameValue(b.count, b.cards, 4), 0);
    CardText c("3333 555 666");  // the first run of three is the four's
    EXPECT_EQ(kRules.caltulateTheSameValue(c.count, c.cards, 3), 9);
    // Unlike the call above, this one passes over the four and returns a rank, 5, rather than a
    // sum.
    EXPECT_EQ(kRules.GetThreeCardsValue(c.count, c.cards), 5);
    // One card fewer leaves 3 4 4, which has no trio.
    EXPECT_EQ(kRules.GetThreeCardsValue(a.count - 1, a.cards), -1);

    // Values a play from the rank of its main group alone: 3000 + 3 * 9. A straight cannot be
    // valued that way and gives 0 below.
    EXPECT_EQ(kRules.CarculateCardsValue2(CardsType::Three1, 3, 9), 3027);
    EXPECT_EQ(kRules.CarculateCardsValue2(CardsType::Three2, 3, 9), 3527);
    EXPECT_EQ(kRules.CarculateCardsValue2(CardsType::Bomb, 1, 9), 4 * 2309);
    EXPECT_EQ(kRules.CarculateCardsValue2(CardsType::KingBomb, 2, 0), 10001);
    EXPECT_EQ(kRules.CarculateCardsValue2(CardsType::SingeS, 5, 9), 0);

    // The second argument marks a mixed bomb and matters only once a wildcard rank is given: 9s
    // are then worth 4 * (9 + 2250) instead of 4 * (9 + 2300). Four cards of the wildcard rank
    // itself use 2375.
    EXPECT_EQ(kRules.CarculateBombCardsValue(9, 1, 0), 4 * 2309);
    EXPECT_EQ(kRules.CarculateBombCardsValue(9, 1, 7), 4 * 2259);
    EXPECT_EQ(kRules.CarculateBombCardsValue(7, 0, 7), 4 * 2382);
    EXPECT_EQ(kRules.CarculateBombCardsValue(9, 0, 7), 4 * 2309);
    // The three bomb scales never overlap.
    EXPECT_LT(kRules.CarculateBombCardsValue(15, 1, 7), kRules.CarculateBombCardsValue(3, 0, 7));
    // Even wild 3s, 4 * 2378 = 9512, stay above natural 2s, 4 * 2315 = 9260.
    EXPECT_GT(kRules.CarculateBombCardsValue(3, 0, 3), kRules.CarculateBombCardsValue(15, 0, 7));

    int v[] = {3, 9, 1, 9, 5};
    kRules.SortBtoSIntArray(v, 5);
    EXPECT_EQ(v[0], 9);
    EXPECT_EQ(v[1], 9);
    EXPECT_EQ(v[4], 1);
    const CCard x{1, 9}, y{1, 9}, z{2, 9};
    // Zero means equal here, while isEquer below returns zero for cards that differ.
    EXPECT_EQ(kRules.QUICK_CMPDATA(x, y), 0);
    EXPECT_EQ(kRules.QUICK_CMPDATA(x, z), -1);
    EXPECT_EQ(kRules.isEquer(x, z), 0);
}

TEST(BadInput, NeverCrashesAndFindsNothing) {
    CCard big[kMaxHandCards + 5];
    // Suits run from 0 to 3 and ranks from 3 to 15, all valid, so only the count can cause the
    // refusals below.
    for (int i = 0; i < kMaxHandCards + 5; ++i) big[i] = CCard{i % 4, 3 + i % 13};
    CCard out[kMaxHandCards + 5];
    EXPECT_EQ(kRules.CheckCardsType(kMaxHandCards + 1, big, 0, 0), -1);
    EXPECT_EQ(kRules.CheckCardsType(-3, big, 0, 0), -1);
    EXPECT_EQ(kRules.Search_Single(kMaxHandCards + 1, big, 1, out, 0), -1);

    // Both cards of a row share a rank, so each row would pass as a pair if ranks and suits were
    // not checked. Ranks 2 and 18 lie just outside the valid 3 to 17.
    const CCard badCards[][2] = {{{0, 2}, {1, 2}},
                                 {{0, 18}, {1, 18}},
                                 {{9, 5}, {1, 5}},
                                 {{-1, 5}, {1, 5}},
                                 {{0, 101}, {1, 101}}};
    for (const auto& bad : badCards) {
        CCard c[2] = {bad[0], bad[1]};
        SCOPED_TRACE(c[0].m_nValue);
        EXPECT_EQ(kRules.CheckCardsType(2, c, 0, 0), -1);
        EXPECT_EQ(kRules.IsCheckType_Double(2, c, 0), -1);
        // A valuation reports bad cards as 0, where the other calls return -1.
        EXPECT_EQ(kRules.CarculateCardsValue(CardsType::Double, 2, c, 0), 0);
        EXPECT_EQ(kRules.Search_Double(2, c, 2, out, 0, 0), -1);
        EXPECT_EQ(kRules.Search_Cards_byType(CardsType::Double, 2, c, 2, out, 0, 0), -1);
        EXPECT_EQ(kRules.ChangeLaiCards_byType(CardsType::Double, 2, c, out, 5), -1);
    }
    CardText h("33 44");
    EXPECT_EQ(kRules.Search_Double(h.count, h.cards, 30, out, 0, 0), -1);
    // Type codes run from 1 to 14; 0 and 15 are the nearest values outside.
    EXPECT_EQ(kRules.Search_Cards_byType(0, h.count, h.cards, 2, out, 0, 0), -1);
    EXPECT_EQ(kRules.Search_Cards_byType(15, h.count, h.cards, 2, out, 0, 0), -1);
}

}  // namespace
