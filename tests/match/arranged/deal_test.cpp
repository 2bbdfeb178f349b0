// The dealer, its texts, the frequency rule, the first hand and the endgame presets.
#include <algorithm>
#include <utility>

#include "arranged_fixture.h"
#include "card_text.h"

using namespace arranged_test;

namespace {

// Pairs sort by suit first and then by value, so two hands compare equal whatever order their
// cards were dealt in. Repeated cards stay in the list, so an extra copy still makes a comparison
// fail.
std::vector<std::pair<int, int>> cardsOf(const CCard* cards, int n) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(cards[i].m_nSuit, cards[i].m_nValue);
    std::sort(out.begin(), out.end());
    return out;
}

// The four texts go to left, center, right and bottom in that order. J, Q, K and A become values
// 11 to 14 and a 2 becomes 15, as the expected pairs show.
TEST(CardNameText, NamesBecomeSuitZeroCardsAndRepeatsTakeTheNextSuit) {
    TestGame g;
    ASSERT_EQ(g.TestPreserShuffleCards2("J,Q,K,A,", "2,2,", "M,N,10,", "2,2,3"), 0);
    EXPECT_EQ(cardsOf(g.pLeftCards->m_Cards, g.pLeftCards->m_nCardsCount),
              (std::vector<std::pair<int, int>>{{0, 11}, {0, 12}, {0, 13}, {0, 14}}));
    // Suits are handed out across the whole deal, not per seat. These two 2s use up suits 0 and 1,
    // which is why the bottom's 2s below must come out as suits 2 and 3.
    EXPECT_EQ(cardsOf(g.pCenterCards->m_Cards, g.pCenterCards->m_nCardsCount),
              (std::vector<std::pair<int, int>>{{0, 15}, {1, 15}}));
    // Jokers are kept under the joker suit of the deck.
    EXPECT_EQ(cardsOf(g.pRightCards->m_Cards, g.pRightCards->m_nCardsCount),
              (std::vector<std::pair<int, int>>{{0, 10}, {4, 16}, {4, 17}}));
    // "3" has no "," and is ignored; the 2s follow the center's two.
    EXPECT_EQ(cardsOf(g.m_LordCards, 2), (std::vector<std::pair<int, int>>{{2, 15}, {3, 15}}));
    // Only two bottom names were complete, so the third slot must stay empty, which shows as value
    // 0.
    EXPECT_EQ(g.m_LordCards[2].m_nValue, 0);
}

TEST(CardNameText, MalformedTextsAreRejected) {
    TestGame g;
    // Center and right are passed as empty texts in the loop, so a refusal can only come from the
    // left or the bottom text.
    struct Case {
        const char* left;
        const char* bottom;
    };
    // The first four rows hold names that match no rank, including an empty one. In the 21-name
    // row no rank occurs more than twice, so the length alone must cause the refusal, and the
    // bottom has room for three cards, not four.
    const Case bad[] = {
        {"X,", ""},
        {",", ""},
        {"1,", ""},
        {"100,", ""},
        {"3,4,5,6,7,8,9,10,J,Q,K,A,2,3,4,5,6,7,8,9,10,", ""},  // 21 names
        {"", "3,4,5,6,"},                                      // four bottom cards
    };
    for (const Case& c : bad)
        EXPECT_EQ(g.TestPreserShuffleCards2(c.left, "", "", c.bottom), -1) << c.left << c.bottom;
    // Each text breaks one rule of the (suit,value) form: a missing bracket, a letter as suit,
    // trailing text, a value below 3 or above 17, suit 4 on a card that is no joker, a doubled
    // comma, or a suit of three digits.
    const char* badPresets[] = {"(1,15", "(a,3)",  "(1,15)x", "(0,2)",
                                "(4,3)", "(0,18)", "(1,,3)",  "(123,3)"};
    for (const char* p : badPresets) EXPECT_EQ(g.TestPreserShuffleCards(p, "", "", ""), -1) << p;
    // The four 3s have different suits, so no card is repeated and the count of four is what the
    // bottom cannot take. The null seat texts must not crash the call.
    EXPECT_EQ(g.TestPreserShuffleCards(nullptr, nullptr, nullptr, "(0,3)(1,3)(2,3)(3,3)"), -1);

    // The buffer already uses 6 of its 8 bytes with the terminator. Another item such as (0,11)
    // would need 12 bytes, so the call must fail and leave the old text whole instead of writing
    // part of an item.
    char small[8] = "(0,3)";
    EXPECT_EQ(g.TestPreserShuffleCards3(small, sizeof small, "J"), -1) << "no room";
    EXPECT_STREQ(small, "(0,3)");
    // Each successful call appends one item to what the buffer already holds. The two items take
    // 12 characters plus the terminator, which fits in 16. The joker gets suit 0 in this text,
    // unlike the cards dealt by TestPreserShuffleCards2, where it sits under suit 4.
    char room[16] = "";
    EXPECT_EQ(g.TestPreserShuffleCards3(room, sizeof room, "10"), 0);
    EXPECT_EQ(g.TestPreserShuffleCards3(room, sizeof room, "M"), 0);
    EXPECT_STREQ(room, "(0,10)(0,17)");
    EXPECT_EQ(g.TestPreserShuffleCards3(room, sizeof room, "Z"), -1);
}

// A record the dealer cannot place is refused, leaving the random deal to the caller.
TEST(Dealer, RefusesRecordsItCannotPlace) {
    TestGame g;
    struct Case {
        const char* what;
        const char* left;
        const char* center;
        const char* bottom;
    };
    // The limits hold for the whole record, not for one field: 3 + 2 twos in two seats are as
    // impossible as five in one, and the big joker may not be in a seat and in the bottom too. The
    // eighteen-card row keeps to four per rank, so only the seat limit of 17 can refuse it.
    const Case cases[] = {
        {"a fifth 2", "2,2,2,2,2,", "", ""},
        {"a fifth 2 across seats", "2,2,2,", "2,2,", ""},
        {"a second big joker", "M,", "", "M,"},
        {"eighteen cards for a seat", "3,3,3,3,4,4,4,4,5,5,5,5,6,6,6,6,7,7,", "", ""},
        {"an unknown name", "3,Z,", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is reused, so it is cleared before each case. Otherwise a field filled by an
        // earlier case, such as the bottom's M, could cause the refusal that a later case is meant
        // to cause itself.
        g.clearTSCard(-1);
        std::strcpy(g.m_TSCard.pleftCard, c.left);
        std::strcpy(g.m_TSCard.pcenterCard, c.center);
        std::strcpy(g.m_TSCard.pLordCard, c.bottom);
        EXPECT_EQ(g.ShuffleCardsTS_to_UserCheck(&g.m_TSCard), -1);
    }
    // A field without its terminator is never read past.
    g.clearTSCard(-1);
    // The fill covers the entire array and leaves no zero byte in it, so a reader that relies on
    // the terminator would run into the next field.
    std::memset(g.m_TSCard.pcenterCard, '3', sizeof g.m_TSCard.pcenterCard);
    EXPECT_EQ(g.ShuffleCardsTS_to_UserCheck(&g.m_TSCard), -1);
    g.clearTSCard(-1);
    // This field holds a script and no cards to deal, yet a broken one must still stop the deal.
    std::memset(g.m_TSCard.plordOutcard2, 'M', sizeof g.m_TSCard.plordOutcard2);
    EXPECT_EQ(g.ShuffleCardsTS_to_UserCheck(&g.m_TSCard), -1);

    // And a sound record deals: fixed cards in place, the rest complete.
    g.clearTSCard(-1);
    // Six cards are fixed for the left seat, so eleven more have to be drawn for it, while the
    // three 3s fill the bottom completely.
    std::strcpy(g.m_TSCard.pleftCard, "2,2,2,2,M,N,");
    std::strcpy(g.m_TSCard.pLordCard, "3,3,3,");
    SeededRand rand(baseSeed());
    ASSERT_EQ(g.ShuffleCardsTS_to_UserCheck(&g.m_TSCard), 0);
    EXPECT_TRUE(completeDeal(g));
    // The left hand is only required to contain the fixed cards, since the drawn ones vary with
    // the seed. The bottom has no drawn cards and is compared exactly.
    EXPECT_TRUE(within(counts(names("2,2,2,2,M,N,")), handCounts(*g.pLeftCards)));
    EXPECT_EQ(counts(g.m_LordCards, 3), counts(names("3,3,3,")));
}

// Between them the two farmers hold all four 3s, 4s, queens and kings and both jokers. The call
// can only succeed by spreading each of these sets over both hands.
TEST(BombCheck, TakesBombsAndTheRocketOutOfBothFarmers) {
    TestGame g;
    CardText a("3 3 3 3 4 4 4 4 N M 5 6 7 8 9 10 J");
    CardText b(
        "(0,13)(1,13)(2,13)(3,13) (0,12)(1,12)(2,12)(3,12) (0,5) (0,6) (0,7) (0,8) (0,9) "
        "(0,10) (0,11) (1,11) (2,11)");
    ASSERT_EQ(a.count, 17);
    ASSERT_EQ(b.count, 17);
    std::copy(a.cards, a.cards + 17, g.pCenterCards->m_Cards);
    std::copy(b.cards, b.cards + 17, g.pRightCards->m_Cards);
    // The cards are copied straight into the arrays, so the counts must be set by hand to match
    // them.
    g.pCenterCards->m_nCardsCount = g.pRightCards->m_nCardsCount = 17;
    g.m_LordCards[0] = CCard{3, 14};
    EXPECT_EQ(g.ShuffleCardsTS_to_CheckNoBomb(g.pCenterCards.get(), g.pRightCards.get(), 0), 0);
    EXPECT_EQ(naturalBombs(*g.pCenterCards), 0);
    EXPECT_EQ(naturalBombs(*g.pRightCards), 0);
    EXPECT_EQ(g.pCenterCards->m_nCardsCount, 17);
    EXPECT_EQ(g.pRightCards->m_nCardsCount, 17);
    // Adding both hands rank by rank checks that cards were only exchanged between the farmers.
    // None may be lost or doubled, and the ace placed in the bottom must not turn up in the sum.
    Counts both = handCounts(*g.pCenterCards);
    const Counts right = handCounts(*g.pRightCards);
    for (int v = 0; v < 18; ++v) both[v] += right[v];
    EXPECT_EQ(both, counts(std::vector<int>{3,  3, 3, 3,  4,  4,  4,  4,  16, 17, 5,  6,
                                            7,  8, 9, 10, 11, 13, 13, 13, 13, 12, 12, 12,
                                            12, 5, 6, 7,  8,  9,  10, 11, 11, 11}));
}

// ---- The frequency rule ----

TEST(Frequency, RoomRecordsAndTheirFallbacks) {
    TestGame g;
    struct Case {
        int mode;
        int slot;
        ddzManagerShuffleCards prob;
        int rc, hits, period;
    };
    // A record is used when its hits lie between 1 and its period, so 3 in 3 is still valid. Zero
    // hits, negative hits or 5 in 4 give 1 in 20 with a return of 0. Modes 4010 and 5000 return -1
    // with 1 in 10, although slot 0 holds a valid record.
    const Case cases[] = {
        {1010, 0, {2, 10}, 0, 2, 10},  {1040, 3, {3, 3}, 0, 3, 3},    {8004, 7, {1, 5}, 0, 1, 5},
        {1020, 1, {0, 10}, 0, 1, 20},  {1030, 2, {5, 4}, 0, 1, 20},   {8001, 4, {-1, 10}, 0, 1, 20},
        {4010, 0, {2, 10}, -1, 1, 10}, {5000, 0, {2, 10}, -1, 1, 10},
    };
    for (const Case& c : cases) {
        // All other slots are zero, so for a valid record a lookup in the wrong slot would show up
        // as the 1 in 20 fallback.
        std::memset(g.m_ShuffleProb, 0, sizeof g.m_ShuffleProb);
        g.m_ShuffleProb[c.slot] = c.prob;
        g.m_nPlayMode = c.mode;
        int hits = 0, period = 0;
        EXPECT_EQ(g.GetShuffleCards_probability(hits, period), c.rc) << c.mode;
        EXPECT_EQ(hits, c.hits) << c.mode;
        EXPECT_EQ(period, c.period) << c.mode;
    }
}

// Plays `hands` hands through ShuffleCardsTS with the day's count running from 0; returns
// the machine must-win deals per period.
std::vector<int> machineDealsPerPeriod(TestGame& g, int version, int mode, int slot,
                                       ddzManagerShuffleCards prob, int periods,
                                       int* badHands = nullptr) {
    g.m_ddz_version_for_ddz = version;
    g.m_nPlayMode = mode;
    std::memset(g.m_ShuffleProb, 0, sizeof g.m_ShuffleProb);
    g.m_ShuffleProb[slot] = prob;
    // The shuffle count carries over from hand to hand and must start at 0 together with the play
    // count, or a second call on the same game would begin in the middle of a period.
    g.m_nTSShuffleCount = 0;
    g.m_AllPlayCount = 100;
    std::vector<int> perPeriod(static_cast<size_t>(periods), 0);
    // The number of hands and the buckets follow the record as passed in, even when the game
    // rejects it and uses its fallback. With a period of 10, hand 23 is counted in bucket 2. The
    // period must not be 0.
    for (int hand = 0; hand < periods * prob.m_nPeriod; ++hand) {
        g.m_PlayCount = hand;
        // A deal can choose a wildcard rank, so the one from the previous hand is cleared first.
        g.m_current_laiziValue = 0;
        const int rc = g.ShuffleCardsTS(0);
        // The must-win kinds form one range that starts at kDealMustWin and ends before
        // kDealEndgame, so this test depends on the order of the kind values.
        if (rc == 0 && g.m_nDealKind >= kDealMustWin && g.m_nDealKind < kDealEndgame) {
            perPeriod[static_cast<size_t>(hand / prob.m_nPeriod)]++;
            EXPECT_EQ(g.m_nTSLordSeat, g.m_TSCard.whoLord);
            // This compares pointers: the script in play must be the record's own first script
            // field and not a copy of its text.
            EXPECT_EQ(g.m_pLordOutCard, g.m_TSCard.plordOutcard);
        }
        if (rc == 0 && g.m_nDealKind == kDealBadHand && badHands) ++*badHands;
        if (rc != 0) {
            // A deal that fails must not leave the seat or script of an earlier machine deal
            // behind, as that would steer a hand it does not belong to.
            EXPECT_EQ(g.m_nTSLordSeat, -1);
            EXPECT_EQ(g.m_pLordOutCard, nullptr);
        }
    }
    return perPeriod;
}

TEST(Frequency, TwoInTenGivesExactlyTwoMachineDealsEveryPeriod) {
    for (int version : {1001, 1002}) {
        const uint64_t seed = baseSeed() + static_cast<uint64_t>(version);
        SCOPED_TRACE(::testing::Message() << "variant " << version << " DDZ_SEED=" << seed);
        SeededRand rand(seed);
        TestGame g;
        int bad = 0;
        // Each variant runs with a mode and slot that belong together, 1010 with slot 0 and 8001
        // with slot 4. The run covers 30 periods of 10 hands, and every period must hold exactly
        // two machine deals; an average of two is not enough.
        const auto perPeriod = machineDealsPerPeriod(g, version, version == 1001 ? 1010 : 8001,
                                                     version == 1001 ? 0 : 4, {2, 10}, 30, &bad);
        for (size_t p = 0; p < perPeriod.size(); ++p) EXPECT_EQ(perPeriod[p], 2) << "period " << p;
        EXPECT_GT(bad, 0) << "some hands are bad for the human";
    }
}

TEST(Frequency, HitsBeyondAByteNeverGiveMoreDealsThanHits) {
    SeededRand rand(baseSeed());
    TestGame g;
    // Both numbers lie above 127, the largest value of a signed byte, so hits or hand positions
    // squeezed into one would be misread. All 250 hands of the period are played.
    const auto perPeriod = machineDealsPerPeriod(g, 1001, 1020, 1, {200, 250}, 1);
    EXPECT_EQ(perPeriod[0], 200);
}

TEST(Frequency, InvalidRecordFallsBackToOneInTwenty) {
    SeededRand rand(baseSeed() + 5);
    TestGame g;
    // This plays only 4 hands, because the helper takes the period from the record. Under the 1 in
    // 20 fallback they can hold one machine deal at most.
    const auto perPeriod = machineDealsPerPeriod(g, 1001, 1030, 2, {5, 4}, 1);
    // Taken as it stands, 5 hits in 4 hands would make every one of these a machine deal.
    ASSERT_EQ(perPeriod.size(), 1u);
    EXPECT_LE(perPeriod[0], 1);
    // Read back as (1, 20): the 20 hands of the period hold exactly one machine deal.
    g.m_nTSShuffleCount = 0;
    int machine = 0;
    // The version, mode and record set by the helper are still in the game, so this replays the
    // same rule from hand 0 over a full fallback period.
    for (int hand = 0; hand < 20; ++hand) {
        g.m_PlayCount = hand;
        if (g.ShuffleCardsTS(0) == 0 && g.m_nDealKind >= kDealMustWin) ++machine;
    }
    EXPECT_EQ(machine, 1);
}

TEST(FirstHand, IsTheGoodHandForTheHumanWithoutSteering) {
    for (int version : {1001, 1002}) {
        for (int i = 0; i < 40; ++i) {
            // Steps of 31 keep the seeds of the two variants apart, since their version numbers
            // differ by only 1.
            const uint64_t seed = baseSeed() + static_cast<uint64_t>(i * 31 + version);
            SCOPED_TRACE(::testing::Message() << "variant " << version << " DDZ_SEED=" << seed);
            SeededRand rand(seed);
            TestGame g;
            g.m_ddz_version_for_ddz = version;
            g.m_nPlayMode = version == 1001 ? 1010 : 8001;
            // The argument 1 asks for the first hand; the frequency tests above pass 0.
            ASSERT_EQ(g.ShuffleCardsTS(1), 0);
            const TSMustWinCard& t = g.m_TSCard;
            EXPECT_EQ(g.m_nDealKind, kDealFirstHand);
            // The checks from here to the null script pointer all say the same thing in different
            // fields: no landlord is chosen, no bomb check is asked for, the computer seats have
            // no fixed cards and there is no script.
            EXPECT_EQ(t.whoLord, -1);
            EXPECT_EQ(t.checkbomb, -1);
            EXPECT_EQ(t.pleftCard[0], 0);
            EXPECT_EQ(t.prightCard[0], 0);
            EXPECT_EQ(t.plordOutcard[0], 0);
            EXPECT_EQ(t.plordOutcard2[0], 0);
            EXPECT_EQ(g.m_nTSLordSeat, -1);
            EXPECT_EQ(g.m_pLordOutCard, nullptr);
            const std::vector<int> strong = names(t.pcenterCard);
            ASSERT_EQ(strong.size(), 17u);
            // The record names all 17 cards of the center seat, so the hand must match it exactly
            // and has no drawn cards in it.
            EXPECT_EQ(handCounts(*g.pCenterCards), counts(strong));
            EXPECT_TRUE(completeDeal(g));
            if (HasFailure()) return;
        }
    }
}

TEST(SecondScript, TakesOverOnlyForTheWantedLandlordWithAScript) {
    TestGame g;
    g.clearTSCard(-1);
    g.m_TSCard.whoLord = 2;
    std::strcpy(g.m_TSCard.plordOutcard, "M,;");
    std::strcpy(g.m_TSCard.plordOutcard2, "3,3,;M,;");
    struct Case {
        int lord;
        bool scripted;
        bool second;
        bool expectSecond;
    };
    // The first row meets every condition. Each other row breaks one: another seat is landlord, no
    // first script is running, the second script is empty, or there is no landlord yet.
    const Case cases[] = {{2, true, true, true},
                          {0, true, true, false},
                          {2, false, true, false},
                          {2, true, false, false},
                          {-1, true, true, false}};
    for (const Case& c : cases) {
        g.m_nCurrentLord = c.lord;
        // A switch changes this pointer, so it is set anew for each case.
        g.m_pLordOutCard = c.scripted ? g.m_TSCard.plordOutcard : nullptr;
        // Changing the first character is enough to empty the text or bring it back, because the
        // characters behind it stay in the field.
        g.m_TSCard.plordOutcard2[0] = c.second ? '3' : 0;
        g.switchToSecondScript();
        EXPECT_EQ(g.m_pLordOutCard == g.m_TSCard.plordOutcard2, c.expectSecond) << c.lord;
    }
}

// ---- Endgame presets ----

struct Preset {
    // The texts are runs of (suit,value) items, with 11 to 14 for J to A, 15 for a 2, and 16 and
    // 17 for the small and big joker. Seats may hold fewer than 17 cards and differ in size, but
    // every bottom has three.
    int mode;
    const char* left;
    const char* center;
    const char* right;
    const char* bottom;
};

// The positions as tabled, with a joker under the deck's joker suit and every repeated item
// moved to the next free suit: level 4060's right (2,14) is (3,14) beside the left's three
// Aces, and level 4100's centre 2s (1,15)(0,15)(1,15) are (1,15)(2,15)(3,15) beside the
// left's (0,15).
const Preset kTable[] = {
    {4010, "(0,15)(0,14)(0,13)(0,12)(0,11)(0,10)(0,9)(0,8)(0,7)(0,6)(0,5)",
     "(0,3)(1,3)(2,4)(3,4)(0,4)(1,4)(1,5)(1,6)(1,7)(1,8)(1,9)(2,10)(1,10)",
     "(4,17)(4,16)(1,13)(2,13)(1,12)(2,12)(1,11)(2,11)(3,10)", "(3,15)(1,15)(2,15)"},
    {4020, "(4,17)(0,14)(1,14)(2,14)(0,8)(0,6)(0,5)",
     "(1,6)(1,7)(2,7)(0,7)(1,8)(2,8)(0,9)(1,9)(2,9)(1,10)(0,10)(1,11)(0,11)",
     "(0,15)(1,15)(3,14)(0,13)(0,12)(2,11)(2,10)(3,9)(3,8)(3,7)(2,6)(1,5)(0,4)(0,3)",
     "(2,15)(3,15)(4,16)"},
    {4030, "(4,17)(0,13)(1,13)(2,13)(0,7)(1,7)",
     "(0,3)(1,4)(2,4)(0,4)(0,5)(0,6)(2,7)(1,8)(2,8)(0,8)(1,9)(2,9)(0,9)(0,10)(0,11)(0,12)(3,13)",
     "(0,15)(1,15)(1,12)(2,12)(3,12)(1,11)(2,11)(3,11)(1,10)(2,10)(3,10)(3,9)(3,8)(3,7)(1,6)(1,5)"
     "(3,4)",
     "(0,14)(1,14)(2,14)"},
    {4040, "(4,17)(4,16)(0,13)(1,13)(2,13)(0,9)(0,7)",
     "(0,3)(1,3)(2,3)(0,6)(0,8)(1,8)(1,9)(0,10)(0,11)(0,12)(3,13)(1,14)(0,14)",
     "(1,12)(2,12)(3,12)(1,11)(1,10)(2,9)(2,8)(1,7)(0,4)(1,4)", "(2,14)(1,15)(0,15)"},
    {4050, "(4,17)(0,13)(1,13)(0,12)(0,11)(0,10)(0,9)(0,6)(1,6)(2,6)",
     "(0,3)(1,3)(2,3)(0,4)(0,5)(3,6)(0,7)(1,7)(0,8)(1,9)(1,10)(1,11)(2,13)(1,14)(0,14)(0,15)",
     "(2,14)(3,14)(3,13)(1,12)(2,11)(2,10)(2,9)(1,8)(2,7)", "(1,15)(2,15)(3,15)"},
    {4060, "(0,14)(1,14)(2,14)(0,6)(1,6)(0,5)(1,5)", "(1,7)(2,7)(3,7)(0,8)(0,9)(0,10)(0,11)(0,12)",
     "(4,17)(2,15)(3,15)(3,14)(1,13)(1,12)(1,11)(1,10)(2,10)(1,9)(2,9)(1,8)(0,7)(2,6)(0,4)",
     "(0,13)(1,15)(0,15)"},
    {4070,
     "(0,14)(1,14)(0,13)(1,13)(2,13)(0,12)(1,12)(2,12)(0,11)(1,11)(2,11)(0,6)(0,5)(1,5)(0,4)(1,4)"
     "(0,3)",
     "(1,3)(2,4)(2,5)(1,6)(0,7)(1,8)(0,8)(1,9)(2,9)(0,9)(1,10)(2,10)(0,10)", "(4,17)(3,13)(3,12)",
     "(3,14)(2,14)(0,15)"},
    {4080, "(0,15)(0,14)(0,13)(0,12)(0,11)(0,10)(0,9)(0,8)(0,6)(1,6)",
     "(0,4)(1,5)(2,5)(0,5)(2,6)(2,7)(0,7)(1,7)(1,8)(1,9)(1,10)(1,11)(1,12)(2,13)",
     "(4,17)(2,9)(3,9)(3,7)", "(1,13)(1,15)(4,16)"},
    {4090, "(0,15)(0,14)(0,8)(1,8)(2,8)(0,5)(1,5)",
     "(2,5)(3,5)(3,6)(0,6)(1,6)(0,7)(3,8)(0,9)(0,10)(0,11)(1,12)",
     "(2,15)(1,14)(0,13)(1,13)(2,13)(3,12)(1,11)(1,10)(1,9)(2,6)(0,4)(1,4)(0,3)(1,3)(2,3)",
     "(2,12)(0,12)(1,15)"},
    {4100,
     "(0,15)(0,14)(1,14)(0,13)(1,13)(0,12)(1,12)(0,10)(1,10)(2,10)(0,9)(0,8)(1,8)(2,8)(0,7)(0,6)",
     "(1,6)(1,7)(2,7)(3,8)(1,9)(3,10)(1,11)(0,11)(3,12)(2,12)(3,13)(2,13)(1,15)(2,15)(3,15)(4,16)",
     "(4,17)(2,11)(2,9)(3,9)(3,7)(2,6)(3,6)(1,5)(2,5)(3,5)(1,4)(2,4)(3,4)(1,3)(2,3)(3,3)",
     "(0,3)(0,4)(0,5)"},
    {4110, "(0,4)", "(3,3)(1,4)(2,4)(0,5)(1,5)(0,6)(0,7)(0,11)(1,11)(0,14)(1,14)(2,14)",
     "(4,17)(4,16)(2,11)(3,11)(0,10)(1,10)(2,10)", "(0,3)(1,3)(2,3)"},
};

// The text passes through cardsOf like the dealt hands, so both sides of a comparison are sorted
// the same way. A text that does not parse fails the test with the parser's message.
std::vector<std::pair<int, int>> expected(const char* text) {
    std::vector<CCard> cards;
    std::string error;
    EXPECT_TRUE(cardtext::parse(text, cards, &error)) << error;
    return cardsOf(cards.data(), static_cast<int>(cards.size()));
}

TEST(EndgamePreset, EveryLevelDealsExactlyItsTabledCards) {
    // One game serves all levels, so cards left over from a larger level would be noticed. Level
    // 4100 gives the left seat 16 cards and 4110, right after it, just one.
    TestGame g;
    for (const Preset& p : kTable) {
        SCOPED_TRACE(p.mode);
        g.m_nPlayMode = p.mode;
        ASSERT_EQ(g.CrarckShuffleCards(), 0);
        EXPECT_EQ(g.m_nDealKind, kDealEndgame);
        EXPECT_EQ(g.m_pLordOutCard, nullptr);
        EXPECT_EQ(cardsOf(g.pLeftCards->m_Cards, g.pLeftCards->m_nCardsCount), expected(p.left));
        EXPECT_EQ(cardsOf(g.pCenterCards->m_Cards, g.pCenterCards->m_nCardsCount),
                  expected(p.center));
        EXPECT_EQ(cardsOf(g.pRightCards->m_Cards, g.pRightCards->m_nCardsCount), expected(p.right));
        EXPECT_EQ(cardsOf(g.m_LordCards, 3), expected(p.bottom));
    }
    // This mode is past the last tabled level. The seats still hold the 20 cards of level 4110 at
    // this point, so the sum of 0 shows that a refused mode also empties the hands.
    g.m_nPlayMode = 4120;
    EXPECT_EQ(g.CrarckShuffleCards(), -1);
    EXPECT_EQ(
        g.pLeftCards->m_nCardsCount + g.pCenterCards->m_nCardsCount + g.pRightCards->m_nCardsCount,
        0);
}

}  // namespace
