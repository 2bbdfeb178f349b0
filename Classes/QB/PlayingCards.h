#pragma once
// One seat's hand together with a standing analysis of it: bombs, trio sequences,
// straights, pair sequences, trios, pairs and singles, the 2s and jokers apart, the number
// of plays needed to empty the hand and a strength score.
//
// A plain record owned by the match (one per seat). Every change of the cards goes through
// play / Will_play / Will_Un_play or is followed by FlushCardsTable, so the tables always
// describe the cards held. Single-threaded like the rest of the match core. Extractors
// and queries return -1 for a bad index or a missing card and leave the hand unchanged;
// on failure an out-array may hold partial cards and is to be ignored.

#include "Card.h"

class PlayingCards {
public:
    // Table capacities. A 20-card hand can hold four disjoint straights; the fourth stays
    // in the working list and ends up as pairs and singles. A pair sequence row holds one
    // value per card, so a row is wide enough for a whole hand plus its terminator.
    static constexpr int kMaxBombs = 5;
    static constexpr int kMaxThrees = 6;
    static constexpr int kMaxThreeS = 3;
    static constexpr int kMaxSingleS = 3;
    static constexpr int kSingleSRow = 17;
    static constexpr int kMaxDoubleS = 3;
    static constexpr int kDoubleSRow = kMaxHandCards + 1;
    static constexpr int kMaxTwos = 10;
    static constexpr int kMaxOnes = 17;
    static constexpr int kMaxExchange = 18;  // one entry per value at most

    signed char m_nCardsCount = 0;
    CCard m_Cards[kMaxHandCards] = {};
    signed char m_ValueCount[18] = {};
    signed char m_SameCount[5] = {};
    signed char tts_KingBomb_num = 0;
    signed char tts_BigKing_num = 0;
    signed char tts_SmallKing_num = 0;
    signed char tts_Card2_num = 0;
    signed char tts_Bomb_num = 0;
    signed char tts_Bomb[kMaxBombs][2] = {};  // (rank, wildcards used)
    signed char tts_Three_num = 0;
    signed char tts_Three[kMaxThrees][2] = {};  // (rank, wildcards used)
    signed char tts_ThreeS_num = 0;
    signed char tts_ThreeS[kMaxThreeS][2] = {};  // (first rank, last rank)
    signed char tts_SingleS_num = 0;
    signed char tts_SingleS[kMaxSingleS][kSingleSRow] = {};  // zero-terminated values
    signed char tts_DoubleS_num = 0;
    signed char tts_DoubleS[kMaxDoubleS][kDoubleSRow] = {};  // zero-terminated, per card
    signed char tts_Two_num = 0;
    signed char tts_Two[kMaxTwos][2] = {};  // (v, v), (v, L) or (L, L)
    signed char tts_One_num = 0;
    signed char tts_One[kMaxOnes] = {};  // ascending ranks
    signed char m_ExchangeNum = 0;
    signed char m_Exchange[kMaxExchange] = {};
    signed char m_nLaiziCount = 0;
    int m_nLaiziValue = 0;
    signed char m_nBareThreeNum = 0;
    signed char m_nBareThreeSNum = 0;
    signed char m_bPlayedThree = 0;
    signed char m_bPlayedSingleS = 0;
    signed char m_nLastPlayCount = 0;
    CCard m_LastPlayCards[kMaxHandCards] = {};
    signed char m_nWillPlayCount = 0;
    CCard m_WillPlayCards[kMaxHandCards] = {};
    signed char m_nGrabLordScore = 0;
    int m_nLastPlayValue = 1;
    int m_nPlayNum = 0;
    signed char m_PlanTypes[kMaxHandCards] = {};
    signed char m_bYieldToPartner = 0;
    signed char m_nMemoType = -1;
    signed char m_nMemoCount = 0;
    int m_nMemoValue = 0;  // comparison values reach 10001, so not 8-bit
    int m_nHandScore = 0;
    int m_nBombPlayed = 0;
    int m_nPlayCount = 0;

    // ---- Life cycle and changes of the cards ----
    void NewGame();
    // Rebuilds the whole analysis from m_Cards / m_nCardsCount (also after direct fills).
    void FlushCardsTable();
    // Whether FlushCardsTable may reuse the analysis of a hand with the same value counts
    // and wildcard rank (on by default; for tests that compare with a fresh split).
    static void UseAnalysisMemo(bool on);
    // The value counts and wildcard rank the last FlushCardsTable saw, packed (0 when the
    // hand held cards the key cannot describe, or the memo is off): equal keys, equal
    // hands for every search that looks at values only.
    uint64_t AnalysisKey() const { return m_analysisKey; }
    void CarculatemyCards();
    void CarculateCardNum();
    // Plays these cards: records them as the last play and removes the held ones. `type`,
    // when known (the play as the table took it), saves classifying a play without
    // wildcards again; with wildcards (or -1) the cards are classified on their own.
    void play(int count, const CCard* cards, int type = -1);
    // Trial removal; nests. Only cards actually removed enter the trial buffer.
    void Will_play(int count, const CCard* cards);
    // Puts back every pending trial removal; -1 when nothing was pending.
    int Will_Un_play();
    int GetWillPlayingCards(int start, int count, CCard* out) const;
    void SortCards2();

    // ---- Extractors: (out count, out cards, selector) -> play type or -1 ----
    int Get_One_Cards(int& count, CCard* out, int value) const;
    int Get_Single_Cards(int& count, CCard* out, int index) const;
    int Get_Double_Cards(int& count, CCard* out, int index) const;
    int Get_Double_Cards_for_value(int& count, CCard* out, int value) const;
    int Get_Double_Cards_Bylaizi(int& count, CCard* out, int value) const;
    int Get_Three_Cards(int& count, CCard* out, int index) const;
    int Get_Three1_Cards(int& count, CCard* out, int index) const;
    int Get_Three2_Cards(int& count, CCard* out, int index) const;
    int Get_Three_Cards_for_value(int& count, CCard* out, int value) const;
    int Get_Three1_Cards_for_value(int& count, CCard* out, int value) const;
    int Get_Three2_Cards_for_value(int& count, CCard* out, int value) const;
    int Get_SingleS_Cards(int& count, CCard* out, int index) const;
    int Get_DoubleS_Cards(int& count, CCard* out, int index) const;
    int Get_ThreeS_Cards(int& count, CCard* out, int index) const;
    int Get_ThreeD1_Cards(int& count, CCard* out, int index) const;
    int Get_ThreeD2_Cards(int& count, CCard* out, int index) const;
    int Get_Bomb_Cards(int& count, CCard* out, int index) const;
    int Get_KingBomb_Cards(int& count, CCard* out) const;
    int Get_FourD_Cards(int& count, CCard* out, int index) const;
    int Get_FourTD_Cards(int& count, CCard* out, int index) const;
    int Get_Current_All_Cards(int& count, CCard* out) const;
    // One card of each listed rank (valuesCount at most 20), then the result classified.
    int Get_TSArray_Cards(int& count, CCard* out, const int* values, int valuesCount) const;

    // ---- Queries ----
    int GetCountsingles_Count(int i) const;
    int GetCountsingles_Value(int i) const;
    int GetCountsDoubleS_Count(int i) const;
    int GetCountsDoubleS_Value(int i) const;
    int GetCountsThreeS_num_Count(int i) const;
    int GetCountsThreeS_num_Value(int i, int type) const;
    int Get_one_card_shenyu() const;
    int Get_two_card_shenyu() const;
    int Get_small_one_card_shenyu() const;
    int GetSingles_cards_max(int i) const;
    int GetSingles_cards_install(int i, int v);
    int getCardValueIndex(int v) const;
    void CanExchangeCardsIndex(int wide);
    void PrintDebugCountdata() const;

    // Whole hand classified as one play with the hand's wildcard rank; -1 when it is not.
    int WholeHandType() const;
    // Comparison value of the whole hand as one play; -1 when it is not one play.
    int WholeHandValue() const;
    // Highest / lowest card value held; -1 for an empty hand.
    int MaxValue() const;
    int MinValue() const;
    bool HasBombOrRocket() const { return tts_Bomb_num > 0 || tts_KingBomb_num > 0; }

private:
    // The hand as it was before the first pending trial removal, so that undoing the trials
    // gives back the very same card order (equal values keep their suits' places).
    uint64_t m_analysisKey = 0;
    signed char m_nTrialSavedCount = -1;
    CCard m_TrialSaved[kMaxHandCards] = {};

    uint64_t m_trialSavedKey = 0;  // the analysis key of m_TrialSaved
    // The memo key of the cards held (0: not memoisable), and the memo's load and store.
    uint64_t analysisKey() const;
    // Rebuilds the analysis of cards in the exchange sort's order whose key is `key`.
    void refreshAnalysis(uint64_t key);
    // Rebuilds the analysis after cards left the hand: the cards held were in order and
    // described by the analysis key `before`, and taking cards out keeps the order, so the
    // key follows from the cards removed.
    void refreshAfterRemoval(uint64_t before, int removed, const CCard* cards);
    bool loadAnalysis(uint64_t key);
    void storeAnalysis(uint64_t key) const;
    // Removes the first held card equal to c; false when none is held.
    bool removeCard(const CCard& c);
    // Removes the held cards among `cards` (at most `cap`), each the first equal card held
    // in the order given, keeping the order of the rest; the cards removed go to `removed`.
    int takeOut(int count, const CCard* cards, int cap, CCard* removed);
    // The places of the cards of value v in the hand, one bit each.
    uint32_t placesOfValue(int v) const;
    // Where each value's cards begin in the sorted hand the analysis key describes, and
    // that key (0: none yet).
    mutable uint64_t m_startsKey = 0;
    mutable signed char m_ValueStart[18] = {};
    // Takes `need` cards of value v from the hand into out (starting at count), skipping
    // cards already in out; natural=true restricts to non-wildcard cards.
    bool takeValue(int v, int need, int& count, CCard* out) const;
    bool takeWildcards(int need, int& count, CCard* out) const;
    // Whether a bomb of the analysis has value v.
    bool hasBombOfValue(int v) const;
};
