// Plays with wildcards: recognition, the type hint, substitution and values.
#include <gtest/gtest.h>

#include "Game_Base.h"
#include "rules_test_util.h"

namespace {

const CGame_Base kRules;

struct WildCase {
    int laizi;
    const char* cards;
    int hint;
    int type;
    const char* substituted;  // values after substitution, nullptr when not checked
};

// All with the wildcard rank given; cards of that rank are the wildcards.
constexpr WildCase kWildCases[] = {
    {7, "5 7", 0, CardsType::Double, "5 5"},
    {7, "7 7", 0, CardsType::Double, "7 7"},
    {7, "N 7", 0, CardsType::None, nullptr},  // a wildcard never stands for a joker
    {7, "2 7", 0, CardsType::Double, "2 2"},
    {7, "55 7", 0, CardsType::Three, "5 5 5"},
    {7, "5 77", 0, CardsType::Three, "5 5 5"},
    {7, "55 77", 0, CardsType::Bomb, "5 5 5 5"},  // mixed bomb, not trio plus single
    {7, "5 777", 0, CardsType::Bomb, "5 5 5 5"},
    {7, "7777", 0, CardsType::Bomb, "7 7 7 7"},
    {7, "555 7", CardsType::Three1, CardsType::Bomb, "5 5 5 5"},  // bombs come first
    {7, "55 9 7", 0, CardsType::Three1, "5 5 5 9"},
    {7, "5 6 77", 0, CardsType::Three1, "5 6 6 6"},
    {7, "5 6 8 7", 0, CardsType::None, nullptr},
    {7, "N M 77", 0, CardsType::None, nullptr},  // no trio can be made of jokers
    {7, "99 777", 0, CardsType::Three2, "7 7 9 9 9"},
    {7, "55 777", 0, CardsType::Three2, "5 5 7 7 7"},
    {7, "999 77", 0, CardsType::Three2, "7 7 9 9 9"},
    {7, "5 8 777", 0, CardsType::Three2, "5 5 8 8 8"},
    {7, "5 7777", 0, CardsType::Three2, "5 5 5 7 7"},
    {7, "5 7777", CardsType::SingeS, CardsType::SingeS, "5 6 7 8 9"},
    {7, "2 7777", CardsType::SingeS, CardsType::None, nullptr},
    {7, "N 7777", CardsType::SingeS, CardsType::None, nullptr},
    {7, "4 5 6 8 7", 0, CardsType::SingeS, "4 5 6 7 8"},
    {7, "10 J Q K 7", 0, CardsType::SingeS, "10 J Q K A"},
    {7, "J Q K A 7", 0, CardsType::SingeS, "10 J Q K A"},
    {7, "3 4 6 9 7", 0, CardsType::None, nullptr},  // gaps need two wildcards
    {9, "55 66 7 9", 0, CardsType::DoubleS, "5 5 6 6 7 7"},
    {7, "55 66 8 7", 0, CardsType::None, nullptr},  // the 7s would need two wildcards
    {7, "55 66 77", 0, CardsType::DoubleS, "5 5 6 6 7 7"},
    {7, "KK AA 2 7", 0, CardsType::None, nullptr},  // a natural 2 never joins pairs
    {7, "555 66 7", 0, CardsType::ThreeS, "5 5 5 6 6 6"},
    {7, "555 666 777", 0, CardsType::ThreeS, "5 5 5 6 6 6 7 7 7"},
    {7, "333 44 5 6 7", 0, CardsType::ThreeD, "3 3 3 4 4 4 5 6"},
    // The run is 9..J; the trio of 4s below it is the wings.
    {7, "444 999 10 10 10 J J 7", 0, CardsType::ThreeD, "4 4 4 9 9 9 10 10 10 J J J"},
    {7, "333 44 55 66 7", 0, CardsType::ThreeTD, "3 3 3 4 4 4 5 5 6 6"},
    {7, "555 9 J 7", 0, CardsType::FourD, "5 5 5 5 9 J"},
    {7, "3 4 7777", CardsType::FourD, CardsType::FourD, "3 4 2 2 2 2"},
    {7, "55 66 7777", CardsType::FourTD, CardsType::FourTD, "5 5 6 6 7 7 7 7"},
    {7, "555 9 J 7", CardsType::Three1, CardsType::None, nullptr},  // the hint is all
    // No four with two pairs can be made of these.
    {3, "2 9 7 5 4 333", CardsType::FourTD, CardsType::None, nullptr},
    {7, "555 666 77", CardsType::FourTD, CardsType::None, nullptr},  // two pairs of 5s
    {7, "555 999 77", 0, CardsType::None, nullptr},  // a four of 9s would leave two pairs of 5s
    {7, "555 66 9 77", CardsType::FourTD, CardsType::FourTD, "5 5 5 5 6 6 9 9"},
    {7, "5 6 9 J 7777", CardsType::FourTD, CardsType::None, nullptr},
    {7, "9 7", CardsType::Single, CardsType::None, nullptr},
    {7, "9 7", CardsType::Bomb, CardsType::None, nullptr},
};

TEST(WildcardPlays, RecogniseAndSubstitute) {
    for (const auto& c : kWildCases) {
        SCOPED_TRACE(std::string(c.cards) + " hint " + std::to_string(c.hint));
        CardText t(c.cards);
        const int type = kRules.CheckCardsType(t.count, t.cards, static_cast<signed char>(c.laizi),
                                               static_cast<signed char>(c.hint));
        EXPECT_EQ(type, c.type);
        if (!c.substituted) continue;
        CCard out[kMaxHandCards];
        ASSERT_EQ(kRules.ChangeLaiCards_byType(c.type, t.count, t.cards, out, c.laizi), 0);
        EXPECT_EQ(valueNames(out, t.count), valueNames(c.substituted));
        EXPECT_EQ(kRules.CheckCardsType2(t.count, t.cards, c.laizi, c.type, out), 0);
    }
}

TEST(WildcardPlays, ValuedOnTheSubstitutedCopy) {
    struct Case {
        const char* cards;
        int type;
        int value;
    };
    const Case cases[] = {
        {"5 7", CardsType::Double, 1010},
        {"10 J Q K 7", CardsType::SingeS, 4060},  // the wildcard plays as A
        {"J Q K A 7", CardsType::SingeS, 4060},
        {"55 66 77", CardsType::DoubleS, 5036},
        {"5 6 77", CardsType::Three1, 3018},
        {"5 7777", CardsType::Three2, 3515},
        {"99 777", CardsType::Three2, 3527},
        {"55 777", CardsType::Three2, 3521},
        {"333 44 5 6 7", CardsType::ThreeD, 7009},
        // Runs and fours are valued by themselves, not by wings that sort below them.
        {"444 999 10 10 10 J J 7", CardsType::ThreeD, 7027},
        {"3 4 999 7", CardsType::FourD, 8036},
        {"55 66 999 7", CardsType::FourTD, 8536},
        {"33 44 555 666 7", CardsType::ThreeTD, 7515},
        {"555 9 J 7", CardsType::FourD, 8020},
        {"55 77", CardsType::Bomb, 4 * (5 + 2250)},
        {"7777", CardsType::Bomb, 4 * (7 + 2375)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        CardText t(c.cards);
        kRules.SortCards(t.count, t.cards, 7);
        EXPECT_EQ(kRules.CarculateCardsValue(c.type, t.count, t.cards, 7), c.value);
    }
}

TEST(WildcardPlays, BombScalesOrder) {
    CardText mixed("22 77"), natural("3333"), wild("7777");
    kRules.SortCards(4, mixed.cards, 7);
    const int m = kRules.CarculateCardsValue(CardsType::Bomb, 4, mixed.cards, 7);
    const int n = kRules.CarculateCardsValue(CardsType::Bomb, 4, natural.cards, 7);
    const int w = kRules.CarculateCardsValue(CardsType::Bomb, 4, wild.cards, 7);
    EXPECT_LT(m, n);  // a mixed bomb of 2s loses to natural 3s
    EXPECT_GT(w, kRules.CarculateBombCardsValue(15, 0, 7));
    EXPECT_LT(w, 10001);
}

TEST(CheckCardsType2, NeedsAWildcardAndTheType) {
    CCard out[kMaxHandCards];
    CardText natural("55 66 88");
    EXPECT_EQ(kRules.CheckCardsType2(natural.count, natural.cards, 7, CardsType::DoubleS, out), -1);
    CardText wrong("55 66 7 9");
    EXPECT_EQ(kRules.CheckCardsType2(wrong.count, wrong.cards, 9, CardsType::ThreeS, out), -1);
    EXPECT_EQ(kRules.CheckCardsType2(wrong.count, wrong.cards, 9, CardsType::KingBomb, out), -1);
    EXPECT_EQ(kRules.CheckCardsType2(wrong.count, wrong.cards, 9, CardsType::DoubleS, out), 0);
    EXPECT_EQ(valueNames(out, wrong.count), "5 5 6 6 7 7");
    EXPECT_EQ(kRules.ChangeLaiCards_byType(CardsType::Single, 2, wrong.cards + 4, out, 9), -1);
    EXPECT_EQ(kRules.ChangeLaiCards_byType(CardsType::DoubleS, wrong.count, wrong.cards, out, 0),
              -1);
}

}  // namespace
