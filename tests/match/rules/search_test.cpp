// The beating-play searches: class order, wildcard use and the one-class searches.
#include <gtest/gtest.h>

#include "Game_Base.h"
#include "rules_test_util.h"

namespace {

// The searches are const and take the wildcard rank, the bound and the class as arguments, so rows
// can be added to the tables below or reordered without one affecting the next.
const CGame_Base kRules;

struct SearchCase {
    int type;
    // The rank that acts as wildcard, 0 when the hand has none.
    int laizi;
    const char* hand;
    // Size of the whole result, not of one unit: a Double search for 4 must return two pairs or
    // nothing.
    int wanted;
    // The result must be worth strictly more than this. A value is a base for the type plus ranks:
    // 1012 is a pair of sixes (1000 + 6 + 6), 4025 the straight 3 to 7 (4000 + 25). Wings do not
    // count, so 3515 stands for 555 with any pair (3500 + 15).
    int beat;
    const char* expect;  // values of the result, nullptr for "nothing found"
};

// Row order is free, but each hand is built to offer a wrong choice. In the first row both J and Q
// beat 10; the Q wins because it is held once, while a J would break a pair. Wildcards are listed
// under their own rank, so "5 5 7" means a trio of fives in which the 7 stands in.
constexpr SearchCase kSearches[] = {
    // Values held once come before values held more often.
    {CardsType::Single, 0, "5 9 J J Q", 1, 10, "Q"},
    {CardsType::Single, 0, "5 9 J J Q", 2, 10, "Q J"},
    {CardsType::Single, 0, "5 9 J J Q", 1, 12, nullptr},
    {CardsType::Double, 0, "33 55 999 KK", 2, 1012, "K K"},  // natural pairs before a trio
    {CardsType::Double, 0, "33 55 999", 2, 1012, "9 9"},
    {CardsType::Double, 7, "N M 3 7", 2, 0, "3 7"},  // never a joker with a wildcard
    {CardsType::Double, 7, "N 7", 2, 0, nullptr},
    {CardsType::Double, 7, "5 9 666 777", 2, 0, "5 7"},  // lowest single first
    {CardsType::Double, 7, "666 77", 2, 0, "6 6"},       // trio before two wildcards
    {CardsType::Double, 7, "6 77", 4, 0, nullptr},       // one wildcard left after 6
    {CardsType::Double, 7, "66 88 77", 4, 0, "6 6 8 8"},
    {CardsType::Three, 7, "444 55 7", 3, 0, "4 4 4"},
    {CardsType::Three, 7, "444 55 7", 3, 2012, "5 5 7"},
    {CardsType::Three, 7, "4 777", 3, 2012, "7 7 7"},
    {CardsType::Three, 7, "777", 3, 0, "7 7 7"},
    {CardsType::Three1, 0, "444 5", 4, 0, "4 4 4 5"},
    {CardsType::Three1, 0, "4444", 4, 0, nullptr},  // the four's last card is no wing
    {CardsType::Three1, 7, "5 9 777", 4, 0, "5 9 7 7"},
    {CardsType::Three1, 7, "5 777", 4, 0, nullptr},  // all of these make a bomb
    {CardsType::Three2, 7, "555 6 7", 5, 0, "5 5 5 6 7"},
    {CardsType::Three2, 0, "33 555", 5, 0, "3 3 5 5 5"},
    {CardsType::Three2, 0, "555 66", 5, 3515, nullptr},
    {CardsType::SingeS, 0, "3 4 5 6 7 8 9", 5, 4025, "4 5 6 7 8"},
    {CardsType::SingeS, 0, "3 4 5 6 7 8 9", 6, 0, "3 4 5 6 7 8"},
    {CardsType::SingeS, 0, "10 J Q K A 2", 5, 4060, nullptr},
    {CardsType::SingeS, 7, "3 4 6 8 7", 5, 0, nullptr},  // two gaps, one wildcard
    {CardsType::SingeS, 9, "3 4 6 7 9", 5, 0, "3 4 6 7 9"},
    {CardsType::DoubleS, 0, "33 44 55 66", 6, 5024, "4 4 5 5 6 6"},
    {CardsType::DoubleS, 7, "33 4 55 77", 6, 0, "3 3 4 5 5 7"},
    {CardsType::ThreeS, 0, "333 444 555", 6, 6021, "4 4 4 5 5 5"},
    {CardsType::ThreeS, 7, "333 44 7", 6, 0, "3 3 3 4 4 7"},
    {CardsType::ThreeD, 0, "333 444 5 6", 9, 0, nullptr},
    {CardsType::ThreeD, 0, "333 444 5 6 7", 14, 0, nullptr},
    {CardsType::ThreeD, 0, "333 444 555 6 9", 8, 7009, "4 4 4 5 5 5 6 9"},
    {CardsType::ThreeTD, 0, "333 444 66 99", 10, 0, "3 3 3 4 4 4 6 6 9 9"},
    {CardsType::ThreeTD, 0, "333 4444 55", 10, 0, nullptr},  // no spare 4 as a pair
    {CardsType::FourD, 0, "3 4 5555 9", 6, 0, "3 4 5 5 5 5"},
    {CardsType::FourD, 0, "5555 N M", 6, 0, nullptr},  // both jokers beside a four
    {CardsType::FourD, 7, "555 7 9 J", 6, 0, "5 5 5 9 J 7"},
    {CardsType::FourTD, 0, "33 44 5555", 8, 0, "3 3 4 4 5 5 5 5"},
    {CardsType::Bomb, 7, "5555 99 77", 4, 0, "5 5 5 5"},  // natural before mixed
    {CardsType::Bomb, 7, "999 7", 4, 0, "9 9 9 7"},
    {CardsType::Bomb, 7, "3333 999 7", 4, 4 * 2303, nullptr},  // mixed never beats natural
    {CardsType::Bomb, 7, "5 7777", 4, 4 * (15 + 2300), "7 7 7 7"},
    {CardsType::KingBomb, 0, "3 N M", 2, 0, "N M"},
    {CardsType::KingBomb, 0, "3 N", 2, 0, nullptr},
};

// Runs every row through the general search, which tries the classes itself; the OneClassSearch
// tests further down name the class instead.
TEST(Search, FindsTheCheapestOfTheEarliestClass) {
    for (const auto& c : kSearches) {
        SCOPED_TRACE(std::string(c.hand) + " type " + std::to_string(c.type) + " beat " +
                     std::to_string(c.beat));
        CardText t(c.hand);
        CCard out[kMaxHandCards];
        // Returns the type searched for, or -1 when no play of the wanted size beats the bound.
        // The hand is passed as a mutable array because the search sorts it in place.
        const int r =
            kRules.Search_Cards_byType(c.type, t.count, t.cards, c.wanted, out, c.beat, c.laizi);
        if (!c.expect) {
            // Nothing was found, so out is not read for this row.
            EXPECT_EQ(r, -1);
            continue;
        }
        // An ASSERT ends the test here, because comparing out after an unexpected -1 would only
        // report meaningless cards.
        ASSERT_EQ(r, c.type);
        EXPECT_EQ(valueNames(out, c.wanted), valueNames(c.expect));
    }
}

TEST(Search, WildcardPairsAreTwoCards) {
    CardText t("5 6 77");
    CCard out[4];
    ASSERT_EQ(kRules.Search_Double(t.count, t.cards, 4, out, 0, 7), 0);
    // 5 and 6 each take one of the two wildcards, never the same one twice.
    EXPECT_FALSE(out[2].m_nSuit == out[3].m_nSuit && out[2].m_nValue == out[3].m_nValue);
}

// The search reorders the caller's array, so positions remembered from before the call no longer
// name the same cards.
TEST(Search, SortsTheHandFirst) {
    CardText t("9 3 9 5");
    CCard out[2];
    ASSERT_EQ(kRules.Search_Cards_byType(CardsType::Double, t.count, t.cards, 2, out, 0, 0),
              CardsType::Double);
    EXPECT_EQ(valueNames(t.cards, t.count), "3 5 9 9");
}

// Each hand holds one candidate per class, so the result shows which class ran. The hands are
// written in sorted order with the wildcards last, because these calls are made without SortCards.
// The searches return 0 or -1 here, not the type.
TEST(OneClassSearch, RunsOnlyItsClass) {
    CardText singles("3 55 777 8888 9");
    CCard out[kMaxHandCards];
    // Classes count from 1: a rank held once, then from a pair, a trio, a four, and last the
    // wildcard itself. With 9 as wildcard, the lone 3 is class 1 and the 9 is class 5.
    const char* perClass[] = {"3", "5", "7", "8", "9"};
    for (int cls = 1; cls <= 5; ++cls) {
        SCOPED_TRACE(cls);
        ASSERT_EQ(kRules.Search_Single2(singles.count, singles.cards, 1, out, 0, 9, cls), 0);
        EXPECT_EQ(valueNames(out, 1), perClass[cls - 1]);
    }
    // A class past the last one finds nothing instead of falling back to an earlier one.
    EXPECT_EQ(kRules.Search_Single2(singles.count, singles.cards, 1, out, 0, 9, 6), -1);

    CardText pairs("3 55 666 8888 77");  // two wildcards (7)
    // In class order: natural pair, single with a wildcard, two cards of a trio, two wildcards,
    // two cards of a four. Class 6 has no candidate in this hand.
    const char* pairClass[] = {"5 5", "3 7", "6 6", "7 7", "8 8", nullptr};
    for (int cls = 1; cls <= 6; ++cls) {
        SCOPED_TRACE(cls);
        const int r = kRules.Search_Double2(pairs.count, pairs.cards, 2, out, 0, 7, cls);
        if (!pairClass[cls - 1]) {
            EXPECT_EQ(r, -1);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_EQ(valueNames(out, 2), pairClass[cls - 1]);
    }

    CardText trios("444 55 6 777");
    // The number of wildcards grows with the class: none for 444, one beside 55, two beside 6,
    // then three sevens alone.
    const char* trioClass[] = {"4 4 4", "5 5 7", "6 7 7", "7 7 7"};
    for (int cls = 1; cls <= 4; ++cls) {
        SCOPED_TRACE(cls);
        ASSERT_EQ(kRules.Search_Three_2(trios.count, trios.cards, 3, out, 0, 7, cls), 0);
        EXPECT_EQ(valueNames(out, 3), trioClass[cls - 1]);
    }
    EXPECT_EQ(kRules.Search_Three_2(trios.count, trios.cards, 3, out, 0, 7, 5), -1);

    CardText bombs("3333 555 66 9 77");
    // Natural four, trio with one wildcard, pair with two. The hand has only two sevens, so
    // classes 4 and 5 come back empty.
    const char* bombClass[] = {"3 3 3 3", "5 5 5 7", "6 6 7 7", nullptr, nullptr};
    for (int cls = 1; cls <= 5; ++cls) {
        SCOPED_TRACE(cls);
        const int r = kRules.Search_Bomb2(bombs.count, bombs.cards, 4, out, 0, 7, cls);
        if (!bombClass[cls - 1]) {
            EXPECT_EQ(r, -1);
            continue;
        }
        ASSERT_EQ(r, 0) << cls;
        EXPECT_EQ(valueNames(out, 4), bombClass[cls - 1]);
    }

    CardText seq("3 4 5 6 9");
    // Without the wildcard only 3 to 6 are in a row, one card short of five, so class 1 fails. In
    // class 2 the 9 stands in for the 7.
    ASSERT_EQ(kRules.Search_SingleS_2(seq.count, seq.cards, 5, out, 0, 9, 1), -1);
    ASSERT_EQ(kRules.Search_SingleS_2(seq.count, seq.cards, 5, out, 0, 9, 2), 0);
    EXPECT_EQ(valueNames(out, 5), "3 4 5 6 9");
}

// Class 2 of the sequence searches walks every start the hand holds naturally, and a
// window that needs no wildcard is one of its candidates; a four gives one trio.
struct WildClassCase {
    int type;
    int laizi;
    const char* hand;
    int wanted;
    int beat;
    const char* expect;  // nullptr for "nothing found"
    int value;           // the result's comparison value, 0 to skip
};

// Rows two and three show the bound moving the window: 5 to 9 is worth 4000 + 35, so a bound of
// 4035 rules it out and the next start gives 6 7 8 9 with the wildcard as 10, worth 4040. Types
// with wings count three times the lowest trio: QQQ KKK gives 7000 + 36 with singles and 7500 + 36
// with pairs.
constexpr WildClassCase kWildClass[] = {
    {CardsType::SingeS, 3, "4 5 6 6 7 7 8 9 10 10 J J Q Q Q A A A 2 3", 5, 0, "4 5 6 7 8", 4030},
    {CardsType::SingeS, 3, "5 6 7 8 9 J 3", 5, 0, "5 6 7 8 9", 4035},
    {CardsType::SingeS, 3, "5 6 7 8 9 J 3", 5, 4035, "6 7 8 9 3", 4040},
    {CardsType::DoubleS, 3, "55 66 77 9 3", 6, 5000, "5 5 6 6 7 7", 5036},
    {CardsType::ThreeS, 3, "QQQ KKK 4 9 3", 6, 6000, "Q Q Q K K K", 6075},
    {CardsType::ThreeD, 3, "QQQ KKK 4 9 3", 8, 7000, "4 9 Q Q Q K K K", 7036},
    {CardsType::ThreeTD, 3, "QQQ KKK 44 66 3", 10, 7530, "4 4 6 6 Q Q Q K K K", 7536},
    {CardsType::ThreeTD, 3, "QQQ KKK 44 66 3", 10, 7536, nullptr, 0},
    // Three of the four 10s with 9 and two wildcards; the fourth 10 is no pair wing.
    {CardsType::ThreeTD, 14, "88 9 10 10 10 10 22 A A", 10, 7500, "8 8 9 10 10 10 2 2 A A", 7527},
};

TEST(OneClassSearch, WildcardClassOffersNaturalWindowsAndTriosOfAFour) {
    RulesTestGame g;
    for (const auto& c : kWildClass) {
        SCOPED_TRACE(std::string(c.hand) + " type " + std::to_string(c.type) + " beat " +
                     std::to_string(c.beat));
        // The prompt search has no wildcard parameter, so the rank is set on the game object
        // before each call.
        g.m_current_laiziValue = c.laizi;
        CardText t(c.hand);
        // Puts the wildcards behind all other cards, whatever their rank; the hands in the table
        // are not all written that way, as the aces of the last row show only by chance.
        kRules.SortCards(t.count, t.cards, c.laizi);
        CCard out[kMaxHandCards];
        // The final argument selects class 2 alone.
        const int r =
            g.SearchCardByTypeforPrompt2(c.type, t.count, t.cards, c.wanted, out, c.beat, 2);
        if (!c.expect) {
            EXPECT_EQ(r, -1);
            continue;
        }
        ASSERT_EQ(r, c.type);
        EXPECT_EQ(valueNames(out, c.wanted), valueNames(c.expect));
        EXPECT_EQ(kRules.CarculateCardsValue(c.type, c.wanted, out, c.laizi), c.value);
    }
}

}  // namespace
