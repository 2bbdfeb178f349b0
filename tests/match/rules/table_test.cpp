// The beat test against the table state and the hint dispatch.
#include <gtest/gtest.h>

#include "rules_test_util.h"

namespace {

// Tests first lay a play on the table with table(), then try to beat it with play(). Each TEST_F
// gets a fresh game, but rows inside one test share it.
class TableTest : public ::testing::Test {
protected:
    // Type -1 means there is nothing to follow: only the wildcard rank and the type are set, and
    // count and value keep what the previous call left.
    void table(int type, const char* cards, int laizi) {
        game.m_current_laiziValue = laizi;
        game.m_currentPlayCardsType = type;
        if (type == -1) return;
        CardText t(cards);
        // The type is passed as its own hint because a set with wildcards can have several
        // readings. The call also sorts t.cards, which the valuation below then uses. A failed
        // ASSERT leaves only this helper, so the test goes on with the old count and value.
        ASSERT_EQ(game.CheckCardsType(t.count, t.cards, static_cast<signed char>(laizi),
                                      static_cast<signed char>(type)),
                  type)
            << cards;
        game.m_currentPlayCardsCount = t.count;
        game.m_currentPlayCardsMaxValue = game.CarculateCardsValue(type, t.count, t.cards, laizi);
    }
    // Returns the type the play was accepted as, or -1 when it is invalid or does not beat the
    // table. A hint of -1 asks for no particular reading.
    int play(const char* cards, int hint = -1) {
        CardText t(cards);
        return game.CheckCards(t.count, t.cards, hint);
    }
    RulesTestGame game;
};

struct BeatCase {
    int tableType;
    const char* table;
    int laizi;
    const char* play;
    int expect;
};

// Wings do not decide a trio run: "3333 555 666" beats "33 77 444 555" because its lowest trio is
// 5 against 4, and its four threes serve as two pairs. Among bombs with a wildcard, four wildcards
// beat even 2222, while two mixed bombs compare by rank, so "33 99" loses to "22 99".
constexpr BeatCase kBeats[] = {
    {-1, "", 0, "N M", CardsType::KingBomb},  // a leader may play anything valid
    {-1, "", 0, "3 4", -1},
    {CardsType::Single, "5", 0, "6", CardsType::Single},
    {CardsType::Single, "5", 0, "5", -1},
    {CardsType::Single, "5", 0, "66", -1},  // a pair never beats a single
    {CardsType::SingeS, "3 4 5 6 7", 0, "4 5 6 7 8", CardsType::SingeS},
    {CardsType::SingeS, "3 4 5 6 7", 0, "4 5 6 7 8 9", -1},  // counts differ
    {CardsType::Double, "AA", 0, "3333", CardsType::Bomb},
    {CardsType::Double, "AA", 0, "N M", CardsType::KingBomb},
    {CardsType::Bomb, "6666", 0, "5555", -1},
    {CardsType::Bomb, "6666", 0, "7777", CardsType::Bomb},
    {CardsType::KingBomb, "N M", 0, "2222", -1},  // nothing beats the rocket
    {CardsType::Bomb, "3333", 7, "22 77", -1},    // a mixed bomb never beats a natural one
    {CardsType::Bomb, "2222", 7, "7777", CardsType::Bomb},
    {CardsType::Bomb, "22 99", 9, "33 99", -1},
    {CardsType::Bomb, "22 77", 7, "3333", CardsType::Bomb},
    {CardsType::Three2, "333 44", 0, "444 33", CardsType::Three2},
    {CardsType::ThreeTD, "33 77 444 555", 0, "3333 555 666", CardsType::ThreeTD},
    {CardsType::ThreeTD, "3333 555 666", 0, "33 77 444 555", -1},
    // Following, the table's type is the hint: five cards as the straight 5..9.
    {CardsType::SingeS, "4 5 6 7 8", 7, "5 7777", CardsType::SingeS},
    {CardsType::Three2, "333 44", 7, "5 7777", CardsType::Three2},
};

TEST_F(TableTest, BeatTest) {
    for (const auto& c : kBeats) {
        SCOPED_TRACE(std::string(c.table) + " <- " + c.play);
        table(c.tableType, c.table, c.laizi);
        EXPECT_EQ(play(c.play), c.expect);
    }
}

// One 5 and four wildcards fit several types. Without a hint the trio with a pair comes first. A
// hint is a filter, not a preference: five cards cannot form a run of trios, so that request gives
// -1 although other readings exist.
TEST_F(TableTest, LeaderHintChoosesTheReading) {
    table(-1, "", 7);
    EXPECT_EQ(play("5 7777"), CardsType::Three2);
    EXPECT_EQ(play("5 7777", CardsType::SingeS), CardsType::SingeS);
    EXPECT_EQ(play("5 7777", CardsType::ThreeS), -1);
}

// A pair with a single is no valid play, yet the array comes back sorted: the order changes even
// when the play is refused.
TEST_F(TableTest, CheckCardsSortsTheCallersCards) {
    table(-1, "", 0);
    CardText t("9 3 9");
    EXPECT_EQ(game.CheckCards(t.count, t.cards, -1), -1);
    EXPECT_EQ(valueNames(t.cards, t.count), "3 9 9");
}

TEST_F(TableTest, PromptCountsAndDispatch) {
    table(-1, "", 0);
    // Pairs of type and number of classes. For singles, pairs and trios these match the class
    // numbers walked in the OneClassSearch test.
    const int counts[][2] = {{CardsType::Single, 5}, {CardsType::Double, 6},  {CardsType::Three, 4},
                             {CardsType::Three2, 4}, {CardsType::ThreeTD, 2}, {CardsType::Bomb, 1},
                             {CardsType::FourD, 1},  {CardsType::KingBomb, 1}};
    for (const auto& c : counts) EXPECT_EQ(game.GetCardTypePromptCount(c[0]), c[1]) << c[0];
    // Bombs have one class without wildcards and five with them, so the count has to be asked for
    // again when the wildcard rank changes.
    game.m_current_laiziValue = 7;
    EXPECT_EQ(game.GetCardTypePromptCount(CardsType::Bomb), 5);

    CardText hand("3 55 777 9999 N M");
    // The sevens move to the end, behind both jokers, before the prompt searches see the hand.
    game.SortCards(hand.count, hand.cards, 7);
    CCard out[kMaxHandCards];
    EXPECT_EQ(
        game.SearchCardByTypeforPrompt(CardsType::Double, hand.count, hand.cards, 2, out, 1010),
        CardsType::Double);
    // 5s do not beat; two of three wildcards come before breaking the four
    EXPECT_EQ(valueNames(out, 2), "7 7");
    // Class 2 of the trios is a pair with one wildcard, so 777 is passed over although it is a
    // complete trio.
    EXPECT_EQ(
        game.SearchCardByTypeforPrompt2(CardsType::Three, hand.count, hand.cards, 3, out, 0, 2),
        CardsType::Three);
    EXPECT_EQ(valueNames(out, 3), "5 5 7");
    EXPECT_EQ(
        game.SearchCardByTypeforPrompt2(CardsType::FourD, hand.count, hand.cards, 6, out, 0, 1),
        -1);
    EXPECT_EQ(
        game.SearchCardByTypeforPrompt2(CardsType::KingBomb, hand.count, hand.cards, 2, out, 0, 1),
        CardsType::KingBomb);
}

}  // namespace
