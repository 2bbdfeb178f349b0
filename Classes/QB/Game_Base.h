#pragma once
// CGame_Base: the rules core. It keeps no state: every operation takes the cards, their
// count and the wildcard rank (0 = none) as arguments, so the match, the computer players,
// the hints and the tools share one implementation.
//
// Conventions:
// - Card sets are a count plus an array of at most kMaxHandCards cards.
// - Recognisers return 0 when the cards are of their type, -1 otherwise. They expect the
//   array sorted by SortCards with the same wildcard rank (wildcards last).
// - Searches return 0 when they filled `result`, -1 when the hand has nothing (the result
//   may then hold partial data and is ignored). They never change the hand; they expect it
//   sorted with the same wildcard rank. Results list natural cards in value order, then
//   the wildcards.
// - Counts outside 0..20, values outside 3..17 or suits outside 0..5 never crash: the
//   recognisers answer -1, value functions 0 and searches find nothing.
// - Nothing throws; nothing allocates.
//
// Thread-safety: every operation is re-entrant (no shared state).

#include "Card.h"

class CGame_Base {
public:
    // ---------------------------------------------------------------- sorting, helpers

    // Exchange sort in place: ascending by value, every card of the wildcard rank (when
    // non-zero) after all others. Cards of equal value keep the order this exact swap
    // procedure leaves (callers pick "the first card of a value"). 0, or -1 when count < 1.
    int SortCards(int count, CCard* cards, int laiziValue) const;

    // Sorts `cards` in place, then classifies: the type code 1..14 or -1. `typeHint` > 0
    // with a wildcard rank in force tries only that type (1, 10, 11, >14 give -1 then;
    // Single, KingBomb and Bomb are always tried first). 0 or -1 means no hint.
    int CheckCardsType(int count, CCard* cards, signed char laiziValue, signed char typeHint) const;

    // ---------------------------------------------------------------- recognisers
    // Each: 0 when the sorted cards are of the type, else -1. With a wildcard rank >= 1 and
    // a last card of that rank the wildcard rules apply.
    int IsCheckType_Single(int count, const CCard* cards) const;
    int IsCheckType_KingBomb(int count, const CCard* cards) const;
    int IsCheckType_Double(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_Three(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_Three1(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_Three2(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_SingeS(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_DoubleS(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_ThreeS(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_ThreeD(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_ThreeTD(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_FourD(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_FourTD(int count, const CCard* cards, int laiziValue) const;
    int IsCheckType_Bomb(int count, const CCard* cards, int laiziValue) const;

    // ---------------------------------------------------------------- values

    // Comparison value of a sorted play of `type`. With a wildcard rank >= 1 (types other
    // than Single, Double, Bomb, KingBomb) the wildcards are first substituted on a copy.
    // Trio and four plays are valued by the run (or four) the recogniser found. 0 for an
    // unknown type or bad input.
    int CarculateCardsValue(int type, int count, const CCard* cards, int laiziValue) const;

    // The same scale from a rank and a group size: multiplicity * value + the type's base;
    // Bomb 4 * (value + 2300), KingBomb 10001, the sequence types and others 0.
    int CarculateCardsValue2(int type, int multiplicity, int value) const;

    // The trick rule: whether a valid play of `type` with `count` cards and comparison
    // value `value` may follow a table of `tableType` (-1 when leading), `tableCount` and
    // `tableValue`. Leading takes any play; nothing follows the rocket; the rocket follows
    // anything else and a bomb anything but a higher bomb; any other play must have the
    // table's type and count and a strictly higher value.
    static bool FollowsTable(int tableType, int tableCount, int tableValue, int type, int count,
                             int value);

    // Bomb value: natural 4 * (v + 2300), mixed with wildcards 4 * (v + 2250), four of the
    // wildcard rank 4 * (L + 2375).
    int CarculateBombCardsValue(int value, int mixed, int laiziValue) const;

    // groupSize * the value of the first run of groupSize equal values in the sorted
    // array; 0 when there is none.
    int caltulateTheSameValue(int count, const CCard* cards, int groupSize) const;

    // The lowest value held exactly three times, or -1.
    int GetThreeCardsValue(int count, const CCard* cards) const;

    // 0 when a and b are the same physical card (suit and value), else -1.
    int QUICK_CMPDATA(const CCard& a, const CCard& b) const;
    // 1 when a and b are the same physical card, else 0.
    int isEquer(const CCard& a, const CCard& b) const;

    // Sets both fields of the first `count` records to 0. Returns 0.
    int ZERO_CARDS(CCard* cards, int count) const;
    // Copies `count` records from src to dst. Returns 0 (-1 for a negative count).
    int Card_nCopy(int count, CCard* dst, const CCard* src) const;
    // Sorts an integer array from largest to smallest. Returns 0.
    int SortBtoSIntArray(int* values, int count) const;

    // ---------------------------------------------------------------- searches
    // Common arguments: the sorted hand, the wanted number of cards, the result array (room
    // for at least the wanted count), the value to beat (0 accepts anything), the wildcard
    // rank. The result is the cheapest candidate of the earliest class that beats.

    // `wantedCount` cards, each of a value above `valueToBeat`: values held once first, then
    // cards of values held more than once, in hand order. Wildcards are ordinary here.
    int Search_Single(int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat) const;
    // Pairs (wanted 2, or 4/6/8 for wing pairs): natural pairs, single+wildcard, from a
    // trio, two wildcards, from a four, pair of 2s, wildcards of a four-wildcard hand.
    int Search_Double(int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat, int laiziValue) const;
    int Search_Three(int handCount, const CCard* hand, int wantedCount, CCard* result,
                     int valueToBeat, int laiziValue) const;
    // Trio by the classes of Search_Three (base 3000), wing by Search_Single among the
    // cards left.
    int Search_Three1(int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat, int laiziValue) const;
    // Trio (base 3500), wing pair by Search_Double among the cards left.
    int Search_Three2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat, int laiziValue) const;
    // Straight of `wantedCount` (>= 5) cards: plain windows first, then with wildcards.
    int Search_SingleS(int handCount, const CCard* hand, int wantedCount, CCard* result,
                       int valueToBeat, int laiziValue) const;
    int Search_DoubleS(int handCount, const CCard* hand, int wantedCount, CCard* result,
                       int valueToBeat, int laiziValue) const;
    int Search_ThreeS(int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat, int laiziValue) const;
    // Trio sequence with single wings; wantedCount 8, 12 or 16 (or 20).
    int Search_ThreeD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat, int laiziValue) const;
    // Trio sequence with pair wings; wantedCount 10, 15 or 20.
    int Search_ThreeTD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                       int valueToBeat, int laiziValue) const;
    // Four with two singles (wanted 6).
    int Search_FourD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                     int valueToBeat, int laiziValue) const;
    // Four with two pairs (wanted 8).
    int Search_FourTD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat, int laiziValue) const;
    // Natural bombs, then mixed bombs, then four wildcards.
    int Search_Bomb(int handCount, const CCard* hand, int wantedCount, CCard* result,
                    int valueToBeat, int laiziValue) const;
    // Both jokers when held; no value comparison.
    int Search_KingBomb(int handCount, const CCard* hand, int wantedCount, CCard* result) const;

    // Dispatcher for the computer players: sorts `hand` with the wildcard rank (except for
    // Single and KingBomb with a wildcard rank), runs the type's search. The type code on
    // success, else -1 (also for a type outside 1..14).
    int Search_Cards_byType(int type, int handCount, CCard* hand, int wantedCount, CCard* result,
                            int valueToBeat, int laiziValue) const;

protected:
    // The whole-play search of one type on a hand as it stands (no sorting): the type code
    // when found, else -1 (also for a type outside 1..14). Both dispatchers use it.
    int SearchOneType(int type, int handCount, const CCard* hand, int wantedCount, CCard* result,
                      int valueToBeat, int laiziValue) const;

public:
    // ---------------------------------------------------------------- one-class searches
    // Each runs exactly one class (`classNo`, from 1) of its search; the hint button steps
    // through them. 0 when found, -1 otherwise (also for a class not offered).

    // Classes 1..4: only cards whose value is held exactly that many times; 5: wildcards.
    int Search_Single2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                       int valueToBeat, int laiziValue, int classNo) const;
    // 1 natural pairs, 2 single+wildcard, 3 from a trio, 4 two of two or three wildcards,
    // 5 from a four, 6 two of exactly four wildcards.
    int Search_Double2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                       int valueToBeat, int laiziValue, int classNo) const;
    // 1 natural trio, 2 pair+wildcard, 3 single+two wildcards, 4 three wildcards.
    int Search_Three_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                       int valueToBeat, int laiziValue, int classNo) const;
    int Search_Three1_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                        int valueToBeat, int laiziValue, int classNo) const;
    int Search_Three2_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                        int valueToBeat, int laiziValue, int classNo) const;
    // Sequences: 1 plain, 2 with wildcards.
    int Search_SingleS_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                         int valueToBeat, int laiziValue, int classNo) const;
    int Search_DoubleS_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                         int valueToBeat, int laiziValue, int classNo) const;
    int Search_ThreeS_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                        int valueToBeat, int laiziValue, int classNo) const;
    int Search_ThreeD_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                        int valueToBeat, int laiziValue, int classNo) const;
    int Search_ThreeTD_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                         int valueToBeat, int laiziValue, int classNo) const;
    // 1 natural; 2, 3, 4 mixed with 3, 2, 1 natural cards; 5 nothing.
    int Search_Bomb2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                     int valueToBeat, int laiziValue, int classNo) const;

    // ---------------------------------------------------------------- wildcards

    // Sorts `cards` with the wildcard rank; when it is >= 1 and the last card is a
    // wildcard, writes the substituted play (wildcards as suit 5 with the value they play
    // as, sorted by value) to `out` (room for `count` cards) and returns 0; otherwise (no
    // wildcard, type 1, 11 or outside 1..14, or a set the type cannot take) -1.
    int ChangeLaiCards_byType(int type, int count, CCard* cards, CCard* out, int laiziValue) const;

    // The per-type substitutions: `cards` sorted with the wildcard rank and accepted by
    // the type's recogniser; `out` gets `count` cards sorted by value. 0, or -1 when the
    // cards cannot be substituted as that type.
    int ChangeLaizhiCards_Double(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_Three(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_Three1(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_Three2(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_Singles(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_DoubleS(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_ThreeS(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_ThreeD(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_ThreeTD(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_FourD(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_FourTD(int count, const CCard* cards, CCard* out, int laiziValue) const;
    int ChangeLaizhiCards_Bomb(int count, const CCard* cards, CCard* out, int laiziValue) const;

    // The check for a wildcard play of a chosen type: sorts `cards`; -1 unless the last
    // card is a wildcard and the type's recogniser (2..10, 12..14) accepts; then the result
    // of ChangeLaiCards_byType (0 with `out` filled).
    int CheckCardsType2(int count, CCard* cards, int laiziValue, int type, CCard* out) const;
};

// Shared by the rules' own source files only (recognition and substitution work on the same
// per-value counts); nothing outside Game_Base*.cpp uses it.
namespace ddz_rules_internal {

// A validated play: natural cards per value, the wildcards, the lowest and highest
// natural value (0 when there are none).
struct PlayInfo {
    int count = 0;
    const CCard* cards = nullptr;
    int laizi = 0;
    bool wild = false;  // the wildcard rules apply: laizi >= 1 and the last card is one
    int wildCount = 0;
    int natCount = 0;
    int lo = 0;
    int hi = 0;
    signed char n[18] = {};
};

// false for a count outside 1..20, a value outside 3..17 or a suit outside 0..5.
bool buildPlayInfo(int count, const CCard* cards, int laiziValue, PlayInfo& p);

// The wildcard recognisers, on a play with p.wild set (0 or -1).
int wildDouble(const PlayInfo& p);
int wildThree(const PlayInfo& p);
int wildThree1(const PlayInfo& p);
int wildThree2(const PlayInfo& p);
int wildSingeS(const PlayInfo& p);
int wildDoubleS(const PlayInfo& p);
int wildThreeS(const PlayInfo& p);
int wildThreeD(const PlayInfo& p);
int wildThreeTD(const PlayInfo& p);
int wildFourD(const PlayInfo& p);
int wildFourTD(const PlayInfo& p);
int wildBomb(const PlayInfo& p);

// Substitutes the wildcards of an accepted wild play as `type`; `out` gets p.count cards
// sorted by value. *groupValue receives the value of the run's lowest trio (ThreeD,
// ThreeTD) or of the four (FourD, FourTD), 0 for other types. 0, or -1.
int substitute(int type, const PlayInfo& p, CCard* out, int* groupValue);

}  // namespace ddz_rules_internal
