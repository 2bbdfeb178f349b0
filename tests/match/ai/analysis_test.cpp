// Hand analysis: the split into structures, the play count and the changes of the cards.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "ai_fixture.h"

namespace {

PlayingCards make(const char* text, int laizi = 0) {
    PlayingCards h;
    std::vector<CCard> used;
    fillHand(h, text, laizi, used);
    return h;
}

struct SplitCase {
    const char* hand;
    int laizi;
    const char* expected;
};

// Positions whose split a reader can check by hand.
const SplitCase kSplits[] = {
    {"N M", 0, "B |TS |S |DS |T |P |O |K100 2x0 n1"},
    // The sequence stays bare: it would need three free singles or three free pairs.
    {"333 444 555 99 K 7", 0, "B |TS 3-5 |S |DS |T |P 9/9 |O 7 13 |K000 2x0 n4"},
    {"2222 3 5 7", 0, "B 15 |TS |S |DS |T |P |O 3 5 7 |K000 2x4 n4"},
    {"N 3 5", 0, "B |TS |S |DS |T |P |O 3 5 |K010 2x0 n3"},
    // One wildcard (9) turns the highest natural trio into a bomb before any sequence.
    {"555 666 KKK 9 3", 9, "B 13+1 |TS 5-6 |S |DS |T |P |O 3 |K000 2x0 n3"},
    {"3 4 5 6 7 8 9 10 J Q", 0, "B |TS |S 3,4,5,6,7,8,9,10,11,12 |DS |T |P |O |K000 2x0 n1"},
    // 8..Q is found in the second pass (the 8s are a trio at first) and joined onto 3..7.
    {"3 4 5 6 7 888 9 10 J Q", 0, "B |TS |S 3,4,5,6,7,8,9,10,11,12 |DS |T |P 8/8 |O |K000 2x0 n2"},
    {"3 4 5 6 7 9 10 J Q K K", 0, "B |TS |S 3,4,5,6,7 9,10,11,12,13 |DS |T |P |O 13 |K000 2x0 n3"},
    {"33 44 55 7 9", 0, "B |TS |S |DS 3,3,4,4,5,5 |T |P |O 7 9 |K000 2x0 n3"},
    // Wildcards complete a pair to a bomb, then the top single to a pair.
    {"555 88 3 9 J", 5, "B 8+2 |TS |S |DS |T |P 11/5 |O 3 9 |K000 2x0 n1"},
    {"555 3 4 9 J", 5, "B 11+3 |TS |S |DS |T |P |O 3 4 9 |K000 2x0 n4"},
    // Three wildcards left over are one trio, counted once.
    {"555 N", 5, "B |TS |S |DS |T 5 |P |O |K010 2x0 n1"},
    // Three spare 2s are a trio whose wing is already counted; 2s inside a bomb are that
    // bomb's play and no other.
    {"3 5 2 2 2", 0, "B |TS |S |DS |T |P |O 3 5 |K000 2x3 n2"},
    {"2 2 2 4 6 J 9", 9, "B 15+1 |TS |S |DS |T |P |O 4 6 11 |K000 2x3 n4"},
    // A straight holding a wildcard (the A as 5) grows by the card above its top, and a
    // card of the wildcard rank grows a straight by its own value.
    {"3 4 6 7 8 A", 14, "B |TS |S 3,4,6,7,14,8 |DS |T |P |O |K000 2x0 n1"},
    {"3 4 5 6 7 8", 8, "B |TS |S 3,4,5,6,7,8 |DS |T |P |O |K000 2x0 n1"},
    // Straights holding a wildcard are joined like any other.
    {"3 4 5 6 7 8 9 10 J Q K A A", 5,
     "B |TS |S 3,4,6,7,5,8,9,10,11,12,13,14 |DS |T |P |O 14 |K000 2x0 n2"},
};

TEST(HandAnalysis, SplitsPositions) {
    for (const SplitCase& c : kSplits) {
        SCOPED_TRACE(c.hand);
        PlayingCards h = make(c.hand, c.laizi);
        EXPECT_EQ(describe(h), c.expected);
        EXPECT_EQ(checkTables(h), "");
    }
}

TEST(HandAnalysis, FourStraightsNeverOverrunTheTable) {
    // Four straights are found in this 20-card hand, and the joins fold them into two.
    PlayingCards h = make("33 44 55 66 77 88 99 10 10 J J Q Q");
    ASSERT_EQ(h.m_nCardsCount, 20);
    EXPECT_EQ(describe(h),
              "B |TS |S 3,4,5,6,7,8,9,10,11,12 3,4,5,6,7,8,9,10,11,12 |DS |T |P |O "
              "|K000 2x0 n1");
    EXPECT_EQ(checkTables(h), "");
    // Here no join helps: the fourth straight 9..K does not fit in the table and its
    // cards stay singles.
    PlayingCards gap = make("33 44 55 66 77 99 10 10 J J Q Q K K");
    ASSERT_EQ(gap.m_nCardsCount, 20);
    EXPECT_EQ(describe(gap),
              "B |TS |S 3,4,5,6,7 3,4,5,6,7 9,10,11,12,13 |DS |T |P |O 9 10 11 12 13 |K000 2x0 n8");
    EXPECT_EQ(checkTables(gap), "");
    PlayingCards pairs = make("33 44 55 66 77 88 99 10 10 JJ QQ", 0);
    EXPECT_EQ(checkTables(pairs), "");
}

TEST(HandAnalysis, WillPlayNestsAndRestoresExactly) {
    PlayingCards h = make("3 4 5 6 7 9 9 K A 2");
    const std::string before = describe(h);
    const PlayingCards copy = h;
    CCard a[2] = {h.m_Cards[0], h.m_Cards[1]};
    CCard b[2] = {h.m_Cards[5], CCard{0, 16}};  // the small joker is not held
    h.Will_play(2, a);
    h.Will_play(2, b);
    EXPECT_EQ(h.m_nCardsCount, 7);
    EXPECT_EQ(h.m_nWillPlayCount, 3);
    EXPECT_EQ(checkTables(h), "");
    EXPECT_EQ(h.Will_Un_play(), 0);
    EXPECT_EQ(h.m_nCardsCount, copy.m_nCardsCount);
    EXPECT_EQ(0, std::memcmp(h.m_Cards, copy.m_Cards, sizeof(h.m_Cards)));
    EXPECT_EQ(describe(h), before);
    EXPECT_EQ(h.Will_Un_play(), -1);
    EXPECT_EQ(describe(h), before);
}

// Cards taken from the hand's own array: the array shifts as each is removed, and the
// trial buffer must still hold the cards that left, and the tables the cards that stay.
TEST(HandAnalysis, TrialFromTheHandsOwnArrayKeepsTheRemovedCards) {
    PlayingCards h = make("3 4 5 6 7 9 9 K A 2");
    const CCard first = h.m_Cards[0], second = h.m_Cards[1];
    h.Will_play(2, h.m_Cards);
    ASSERT_EQ(h.m_nWillPlayCount, 2);
    CCard taken[2];
    ASSERT_EQ(h.GetWillPlayingCards(0, 2, taken), 0);
    // The second removal reads the shifted array: it takes what was the third card.
    EXPECT_TRUE(taken[0].m_nSuit == first.m_nSuit && taken[0].m_nValue == first.m_nValue);
    EXPECT_FALSE(taken[1].m_nSuit == second.m_nSuit && taken[1].m_nValue == second.m_nValue);
    EXPECT_EQ(checkTables(h), "");
    PlayingCards fresh = h;
    fresh.FlushCardsTable();
    EXPECT_EQ(describe(h), describe(fresh));
    h.play(1, h.m_Cards);
    EXPECT_EQ(checkTables(h), "");
    EXPECT_EQ(h.Will_Un_play(), 0);
    EXPECT_EQ(checkTables(h), "");
}

TEST(HandAnalysis, PlayRemovesOnlyHeldCardsAndRecords) {
    PlayingCards h = make("333 5 8 8 K");
    CCard trio[3] = {h.m_Cards[0], h.m_Cards[1], h.m_Cards[2]};
    h.play(3, trio);
    EXPECT_EQ(h.m_nCardsCount, 4);
    EXPECT_EQ(h.m_bPlayedThree, 1);
    EXPECT_EQ(h.m_nPlayCount, 1);
    CCard ghost[2] = {CCard{3, 17}, h.m_Cards[0]};  // a big joker not held, and the 5
    h.play(2, ghost);
    EXPECT_EQ(h.m_nCardsCount, 3);
    EXPECT_EQ(handText(h), "8 8 K");
    EXPECT_EQ(checkTables(h), "");
    CCard bomb[4];
    PlayingCards b = make("7777 3");
    int n = 0;
    ASSERT_EQ(b.Get_Bomb_Cards(n, bomb, 0), CardsType::Bomb);
    b.play(n, bomb);
    EXPECT_EQ(b.m_nBombPlayed, 1);
}

TEST(HandAnalysis, ExtractorsRefuseBadSelectorsAndMissingCards) {
    PlayingCards h = make("3333 N M");
    CCard out[kMaxHandCards];
    int n = 0;
    // Both jokers as wings would be a rocket: a four with wings may not carry it.
    EXPECT_EQ(h.Get_FourD_Cards(n, out, 0), -1);
    EXPECT_EQ(h.Get_KingBomb_Cards(n, out), CardsType::KingBomb);
    EXPECT_EQ(h.Get_Bomb_Cards(n, out, 1), -1);
    EXPECT_EQ(h.Get_Single_Cards(n, out, -1), -1);
    EXPECT_EQ(h.Get_One_Cards(n, out, 9), -1);
    EXPECT_EQ(h.GetCountsingles_Count(0), -1);
    EXPECT_EQ(h.GetSingles_cards_max(3), -1);
    PlayingCards w = make("3333 N 9 2");
    ASSERT_EQ(w.Get_FourD_Cards(n, out, 0), CardsType::FourD);
    EXPECT_EQ(cardsText(out, n), "3 3 3 3 9 2");
    int values[4] = {3, 3, 9, 3};
    EXPECT_EQ(w.Get_TSArray_Cards(n, out, values, 4), CardsType::Three1);
    int missing[2] = {5, 5};
    EXPECT_EQ(w.Get_TSArray_Cards(n, out, missing, 2), -1);
}

TEST(HandAnalysis, LeftoverSinglesAndPairs) {
    // Trio sequence of two takes two singles, the trio takes the third.
    PlayingCards h = make("333 444 777 5 9 J Q 66");
    EXPECT_EQ(h.Get_one_card_shenyu(), 1);
    EXPECT_EQ(h.Get_two_card_shenyu(), 1);
    EXPECT_EQ(checkTables(h), "");
}

TEST(HandAnalysis, ExchangeCandidatesStayWithinTheirTable) {
    PlayingCards h = make("3 5 7 9 J K 2 N");
    h.CanExchangeCardsIndex(1);
    ASSERT_GT(h.m_ExchangeNum, 0);
    for (int i = 0; i < h.m_ExchangeNum; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NE(h.m_Exchange[i], h.m_Exchange[j]);
    // Whole lists: each value once (7 ends both straights here), none dropped for room.
    const struct {
        const char* hand;
        const char* expected;
    } lists[] = {
        {"", "3 4 5 6 7 8 9 10 11"},
        {"3 4 5 6 7 7 8 9 10 J", "3 4 5 6 7 8 9 10"},
        {"3 5 2 2 2", "3 5 4 6 7 8 9 10 11"},
        {"3 3 5 7 9 J K A", "5 7 9 11 4 6 8 10"},
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.hand);
        PlayingCards e;
        e.NewGame();
        if (*c.hand) {
            e = make(c.hand);
        } else {
            e.FlushCardsTable();
        }
        e.CanExchangeCardsIndex(1);
        std::string got;
        for (int i = 0; i < e.m_ExchangeNum; ++i)
            got += (i ? " " : "") + std::to_string(e.m_Exchange[i]);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(HandAnalysis, BadCountsAreClamped) {
    PlayingCards h;
    h.NewGame();
    h.m_nCardsCount = 25;
    h.FlushCardsTable();
    EXPECT_EQ(h.m_nCardsCount, 20);
    h.m_nCardsCount = -3;
    h.FlushCardsTable();
    EXPECT_EQ(h.m_nCardsCount, 0);
    EXPECT_EQ(h.m_nPlayNum, 0);
}

// Every table the analysis writes, byte for byte, so that a memo hit can be told from a
// fresh split only by its cost.
std::string analysisBytes(const PlayingCards& h) {
    std::string b;
    auto put = [&b](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    put(h.m_Cards, sizeof(CCard) * h.m_nCardsCount);
    put(h.m_ValueCount, sizeof(h.m_ValueCount));
    put(h.m_SameCount, sizeof(h.m_SameCount));
    const signed char counts[] = {h.tts_KingBomb_num, h.tts_BigKing_num, h.tts_SmallKing_num,
                                  h.tts_Card2_num,    h.tts_Bomb_num,    h.tts_Three_num,
                                  h.tts_ThreeS_num,   h.tts_SingleS_num, h.tts_DoubleS_num,
                                  h.tts_Two_num,      h.tts_One_num,     h.m_nLaiziCount,
                                  h.m_nBareThreeNum,  h.m_nBareThreeSNum};
    put(counts, sizeof(counts));
    put(h.tts_Bomb, sizeof(h.tts_Bomb));
    put(h.tts_Three, sizeof(h.tts_Three));
    put(h.tts_ThreeS, sizeof(h.tts_ThreeS));
    put(h.tts_SingleS, sizeof(h.tts_SingleS));
    put(h.tts_DoubleS, sizeof(h.tts_DoubleS));
    put(h.tts_Two, sizeof(h.tts_Two));
    put(h.tts_One, sizeof(h.tts_One));
    put(h.m_PlanTypes, sizeof(h.m_PlanTypes));
    put(&h.m_nHandScore, sizeof(h.m_nHandScore));
    put(&h.m_nPlayNum, sizeof(h.m_nPlayNum));
    return b;
}

// Everything the analysis and the extractors give for seeded random hands, folded into one
// FNV-1a digest: random hands from the whole deck and from narrow bands of values (where
// sequences, trios and bombs are common), with and without a wildcard rank, each split,
// every extractor asked for every entry of its table, and a trial removal of two cards.
uint64_t analysisDigest(int hands, bool memo) {
    PlayingCards::UseAnalysisMemo(memo);
    std::mt19937_64 rng(20261225);  // its output is fixed by the standard; only raw draws are used
    uint64_t digest = 1469598103934665603ull;
    auto fold = [&digest](const std::string& b) {
        for (unsigned char c : b) digest = (digest ^ c) * 1099511628211ull;
    };
    for (int round = 0; round < hands; ++round) {
        CCard deck[kDeckCards];
        orderedDeck(deck);
        int lo = 0, hi = kDeckCards;
        if (rng() & 1) {
            lo = static_cast<int>(rng() % 8) * 4;
            hi = std::min(kDeckCards, lo + 24 + static_cast<int>(rng() % 4) * 4);
        }
        for (int i = hi - 1; i > lo; --i)
            std::swap(deck[i], deck[lo + static_cast<int>(rng() % (i - lo + 1))]);
        PlayingCards h;
        h.NewGame();
        h.m_nLaiziValue = rng() % 3 == 0 ? 0 : 3 + static_cast<int>(rng() % 12);
        const int n = std::min(hi - lo, 1 + static_cast<int>(rng() % kMaxHandCards));
        for (int i = 0; i < n; ++i) h.m_Cards[h.m_nCardsCount++] = deck[lo + i];
        h.FlushCardsTable();
        std::string b = analysisBytes(h);
        CCard out[kMaxHandCards];
        // One extraction: its code, then its cards when it gives any (a refused one leaves
        // its out-values as they were). The call comes first, so that the count read is the
        // one it wrote.
        auto ask = [&](auto extract) {
            int count = 0;
            const int type = extract(count);
            b.push_back(static_cast<char>(type));
            if (type <= 0) return;
            b.push_back(static_cast<char>(count));
            b.append(reinterpret_cast<const char*>(out), sizeof(CCard) * count);
        };
        // Each extractor by table entry, then each by card value, in a fixed order.
        using Extractor = int (PlayingCards::*)(int&, CCard*, int) const;
        static const Extractor kByEntry[] = {
            &PlayingCards::Get_Single_Cards,  &PlayingCards::Get_Double_Cards,
            &PlayingCards::Get_Three_Cards,   &PlayingCards::Get_Three1_Cards,
            &PlayingCards::Get_Three2_Cards,  &PlayingCards::Get_SingleS_Cards,
            &PlayingCards::Get_DoubleS_Cards, &PlayingCards::Get_ThreeS_Cards,
            &PlayingCards::Get_ThreeD1_Cards, &PlayingCards::Get_ThreeD2_Cards,
            &PlayingCards::Get_Bomb_Cards,    &PlayingCards::Get_FourD_Cards,
            &PlayingCards::Get_FourTD_Cards};
        static const Extractor kByValue[] = {&PlayingCards::Get_One_Cards,
                                             &PlayingCards::Get_Double_Cards_for_value,
                                             &PlayingCards::Get_Double_Cards_Bylaizi,
                                             &PlayingCards::Get_Three_Cards_for_value,
                                             &PlayingCards::Get_Three1_Cards_for_value,
                                             &PlayingCards::Get_Three2_Cards_for_value};
        for (int i = 0; i < 6; ++i)
            for (Extractor get : kByEntry) ask([&](int& k) { return (h.*get)(k, out, i); });
        for (int v = 3; v <= kValueBigJoker; ++v)
            for (Extractor get : kByValue) ask([&](int& k) { return (h.*get)(k, out, v); });
        ask([&](int& k) { return h.Get_KingBomb_Cards(k, out); });
        ask([&](int& k) { return h.Get_Current_All_Cards(k, out); });
        const CCard take[2] = {h.m_Cards[rng() % h.m_nCardsCount], h.m_Cards[0]};
        h.Will_play(2, take);
        b += analysisBytes(h);
        h.Will_Un_play();
        b += analysisBytes(h);
        fold(b);
    }
    PlayingCards::UseAnalysisMemo(true);
    return digest;
}

// The digest was taken from the split as first written: every later rewrite for speed must
// give the very same tables and cards, with the memo and without it.
TEST(HandAnalysis, SeededHandsKeepTheirDigest) {
    EXPECT_EQ(analysisDigest(20000, false), 0x0c694147d211d252ull);
    EXPECT_EQ(analysisDigest(20000, true), 0x0c694147d211d252ull);
}

// Seeded random hands, with and without a wildcard rank, go through nested trial removals,
// their undo and real plays twice: once reusing remembered analyses, once splitting every
// time. Hands recur on purpose (the same deal is replayed) so that the memo is hit.
TEST(HandAnalysis, MemoGivesTheSameTablesAsAFreshSplit) {
    std::mt19937 rng(20261225);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        CCard deck[kDeckCards];
        orderedDeck(deck);
        std::shuffle(deck, deck + kDeckCards, rng);
        const int n = 1 + static_cast<int>(rng() % kMaxHandCards);
        const int laizi = round % 2 ? 3 + static_cast<int>(rng() % 13) : 0;
        const unsigned steps = static_cast<unsigned>(rng());
        std::string seen[2];
        for (int pass = 0; pass < 3; ++pass) {
            const bool memo = pass != 1;
            PlayingCards::UseAnalysisMemo(memo);
            PlayingCards h;
            h.NewGame();
            h.m_nLaiziValue = laizi;
            h.m_nCardsCount = static_cast<signed char>(n);
            std::memcpy(h.m_Cards, deck, sizeof(CCard) * n);
            h.FlushCardsTable();
            std::string log = analysisBytes(h);
            unsigned bits = steps;
            for (int step = 0; step < 6 && h.m_nCardsCount > 0; ++step, bits >>= 3) {
                CCard take[2] = {h.m_Cards[bits % h.m_nCardsCount], h.m_Cards[0]};
                const int k = h.m_nCardsCount > 1 ? 2 : 1;
                if (bits & 4) {
                    h.play(k, take);
                } else {
                    h.Will_play(k, take);
                    log += analysisBytes(h);
                    h.Will_play(1, h.m_Cards);
                    log += analysisBytes(h);
                    h.Will_Un_play();
                }
                log += analysisBytes(h);
            }
            if (pass < 2) {
                seen[pass] = log;
            } else {
                EXPECT_TRUE(log == seen[0]);
            }
        }
        EXPECT_TRUE(seen[0] == seen[1]);
    }
    PlayingCards::UseAnalysisMemo(true);
}

}  // namespace
