#pragma once
// CGame: the match object's rules-facing half: deck, hands, table state, arranged deals,
// computer play and hints. SingleGame (the single-player match) derives from it.
//
// The declarations are grouped by area; each group names the file that defines it:
//   Game.cpp            construction and the core match state
//   Game_Rules.cpp      rules against the table: the beat test and the hint searches
//   Game_Deal.cpp       modes, shuffling, dealing, the weakening exchange, play checks
//   SingleGame.cpp      the computer's bidding decision (DecisionGrabLord)
//   Game2.cpp           computer play choice: the entry, special cases, shared helpers
//   Game2_Follow.cpp    computer play while following, the play-out tests
//   Game2_Lead.cpp      computer lead choice
//   Game2_Hint.cpp      hints for the human's hand
//   Game3_TS.cpp        arranged deals: frequency, selectors, dealer, endgame presets
//   Game3_Patterns.cpp  the must-win and bad-hand deal patterns
//   Game3_Script.cpp    the arranged deal's scripted plays
//   Game3_Crarck.cpp    endgame-level computer play

#include <cstdint>
#include <memory>

#include "Card.h"
#include "Game_Base.h"
#include "Manage_PlayUserInfo.h"
#include "TSMustWinCard.h"
#include "ddzProject.h"

class PlayingCards;

class CGame : public CGame_Base, public Manage_PlayUserInfo {
public:
    CGame();
    virtual ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // The landlord decision; the single-player match implements it.
    virtual int CheckisDecideLord() = 0;

    // ======== Core match state (Game.cpp; read and written by every area) ========
    CCard m_AllCards[kDeckCards];                // the deck in dealing order
    CCard m_LordCards[3];                        // the bottom cards
    // The three hands are made with the match and never replaced: the seat table below
    // keeps their addresses.
    std::unique_ptr<PlayingCards> pLeftCards;    // seat 0
    std::unique_ptr<PlayingCards> pCenterCards;  // seat 1
    std::unique_ptr<PlayingCards> pRightCards;   // seat 2
    int m_nCurrentLord;                          // landlord seat; -1 while undecided
    int m_nCurrentPlayer;                        // seat to act; -1 before the landlord is decided
    int m_currentPlayCardsType;      // type of the play to beat; -1 when the next seat leads
    int m_currentPlayCardsCount;     // cards in the play to beat
    int m_currentPlayCardsMaxValue;  // its comparison value; -1 at the deal, 0 after a trick
    int m_nPlayMode;                 // play-mode id; 5000 after Init
    int m_ddz_version_for_ddz;       // 1001 classic, 1002 wildcard
    int m_current_laiziValue;        // wildcard rank 3..14, 0 when none
    TSMustWinCard m_TSCard;          // the arranged deal in force
    signed char m_nTSLordSeat;       // seat an arranged deal wants as landlord; -1 none
    char* m_pLordOutCard;            // scripted out-card list inside m_TSCard; null when none
    ddzManagerShuffleCards m_ShuffleProb[8];

    // The hand of a seat (0, 1, 2); null for any other number. Inline, and looked up by
    // index rather than chosen by comparisons: every question the computer player asks
    // starts here, about whichever seat.
    PlayingCards* GetSeatCards(int seat) const {
        return static_cast<unsigned>(seat) < 3 ? m_seatHands[seat] : nullptr;
    }

    // ======== Rules against the table (Game_Rules.cpp) ========
    // The table state they read is m_currentPlayCardsType/Count/MaxValue and
    // m_current_laiziValue.

    // Beat test: classifies `cards` (sorted in place) with the wildcard rank in force and
    // returns the play's type when it may be played now against the table, else -1. While
    // following, the table's type is the hint; when leading, `typeHint` (-1 or 0 = none).
    int CheckCards(int count, CCard* cards, int typeHint) const;

    // One turn on the table, the trick's bookkeeping for every program that plays hands: a
    // checked play (`type` >= 1, `count` cards of comparison value `value`) goes on the
    // table and out of the seat's hand; a pass (type -1) clears the seat's latest play. The
    // turn moves to the next seat and, with `mayEndTrick`, the trick ends when both other
    // seats' latest plays are passes (type -1, value 0; the count is kept). The next seat.
    int TakeTurn(int seat, int type, int count, const CCard* cards, int value, bool mayEndTrick);

    // The hint button's search: Search_Cards_byType with m_current_laiziValue, without sorting
    // the hand. The type on success, else -1.
    int SearchCardByTypeforPrompt(int type, int handCount, const CCard* hand, int wantedCount,
                                  CCard* result, int valueToBeat) const;

    // One class (`classNo`, from 1) of the type's search, for stepping through hints. FourD
    // and FourTD have no class search (-1); KingBomb uses Search_KingBomb. The type or -1.
    int SearchCardByTypeforPrompt2(int type, int handCount, const CCard* hand, int wantedCount,
                                   CCard* result, int valueToBeat, int classNo) const;

    // How many classes the hint button steps through for a type (Single 5, Double 6, trios 4,
    // sequences 2, Bomb 5 with a wildcard rank in force else 1, others 1).
    int GetCardTypePromptCount(int type) const;

    // ======== Modes, shuffling and dealing (Game_Deal.cpp) ========
    // 0 when the id is an endgame level (4010, 4020, ..., 4210), -1 otherwise.
    int CheckisCrarck1(int modeId) const;
    // CheckisCrarck1 applied to m_nPlayMode.
    int CheckisCrarck() const;

    // The fixed deck order: 3..2 with suits 0..3 each, then the small and the big joker.
    void ResetAllCards();
    // Swaps every position with one drawn from the whole deck.
    void ShuffleCardsNormal();
    // Deals a freshly shuffled deck; with weaken set, applies the weakening exchange to the
    // human's hand. 0.
    int ShuffleCards1(int weaken);
    // The deal of a hand outside the endgame levels: arranged deal, else random. 0.
    int ShuffleCards();
    // The weakening exchange between the centre hand and the 34 cards of the two computer
    // seats, which it then deals to them. 0.
    int CheckAndExChangePlayerCard(int poolCount, CCard* pool);
    // Swaps the centre hand's first card of `value` with a pool card of an exchange candidate
    // value (the small joker in mode 1). 0, also when nothing could be swapped.
    int ExChangeCard(int value, int poolCount, CCard* pool, int mode);
    // Gives the bottom cards to the landlord. 0.
    int DealingLord();
    // Logs all hands.
    void TestDebugPrintCards();
    // The wildcard rank of the hand: 3..14 in the wildcard variant, 0 otherwise. Returns it.
    int GetRandLaiziCardValue();

    // ======== Bidding (SingleGame.cpp) ========
    // Whether a computer seat wants to be landlord, from its hand; 1 or 0.
    int DecisionGrabLord(int seat);

    // ======== Computer play (Game2.cpp, Game2_Follow.cpp, Game2_Lead.cpp) ========
    // Play arguments: `count` is in/out (on entry the count of the play to beat, on exit the
    // count of the chosen play); `cards` is a caller array of at least 20 cards. Results are
    // a play-type code, -1 for a pass (AutoGetCards also returns 0 for the landlord's bomb
    // restraint, which the turn flow treats as a pass). The value to beat is
    // m_currentPlayCardsMaxValue. Every trial removal is undone before a chooser returns.

    // Hint-cycling state. The match resets m_nPromptValue and m_nPromptClass to 0 at a new
    // hand and at shuffling; AutoGetCards resets all three.
    int m_nPromptType = 1;
    int m_nPromptValue = 0;
    int m_nPromptClass = 0;

    // Plays the guard refused because they were not held or did not beat; stays 0 when the
    // choosers are sound (the self-play tests check it).
    int m_nAiRefusedPlays = 0;

    // ---- Choice: the entry and the special cases (Game2.cpp) ----
    int AutoGetCards(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch1(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch2(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch3(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch4(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch6(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch7(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch8(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch9(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch10(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch11(int seat, int typeToBeat, int& count, CCard* cards);
    int AI_Patch_TSCard(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen(int seat, int typeToBeat, int& count, CCard* cards);
    // Comparison value of a play of that type (valued on a sorted copy).
    int aiValue(int type, int count, const CCard* cards);

    // Helpers of the choosers that the local helper classes of Game2_Lead.cpp and
    // Game2_Follow.cpp call as well (so not private); no caller outside the match core.
    int aiPartner(int seat) const;
    bool aiOnePlay(int seat) const;
    // A play of `type` with `wanted` cards above `beat` from the seat's whole hand.
    int aiSearch(int seat, int type, int wanted, int beat, int& count, CCard* out);
    // Whether seat `opp` can answer a play (same type and count above value, or a bomb).
    bool aiCanBeat(int opp, int type, int count, int value);
    // The seat's whole hand classified as one play with this type hint (0 none) and the
    // wildcard rank in force, -1 when it is none; `value` gets its comparison value then.
    int aiWholeHand(int seat, int hint, int& value);
    int aiBombValue(int seat, int index);
    // Copies a play to the caller's out-values and returns its type.
    int aiEmit(int type, int n, const CCard* src, int& count, CCard* cards);
    // The play-out test shared by both roles; opponents as the role gives them.
    int aiPlayOut(int seat, int type, int N, int threshold, int& count, CCard* cards);

    // ---- Choice while following (Game2_Follow.cpp) ----
    int AutoGetNormalCards_Gen_lord(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen_pre(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen_next(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen_lord_onecard(int seat, int typeToBeat, int& count, CCard* cards,
                                            int early);
    int AutoGetNormalCards_Gen_lord_follow_Pre(int seat, int typeToBeat);
    int AutoGetNormalCards_Gen_lord_Patch(int seat, int typeToBeat);
    int AutoGetNormalCards_Gen_pre_onecard(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen_pre_Patch(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen_pre_follow_partner(int seat, int type, int count,
                                                  const CCard* cards);
    int AutoGetNormalCards_Gen_next_onecard(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen_next_Patch(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetNormalCards_Gen_next_follow_partner(int seat, int type, int count,
                                                   const CCard* cards);
    int AutoGetNormalCards_Gen_preand_next_patch(int seat, int typeToBeat, int& count,
                                                 CCard* cards);
    int AutoGetNormalCards_Gen_preand_next_showhandle(int seat, int type, int& count, CCard* cards,
                                                      int strict);
    // Bomb takeover for the farmers' end-game steps: the first bomb above V when T is a bomb,
    // else the first bomb; then the rocket.
    int CheckCardsInBomb(int seat, int typeToBeat, int& count, CCard* cards);

    // Play-out tests: whether the seat can play its whole hand out starting with a play that
    // beats `threshold` (type/count of the first play given, -1 when leading). The first
    // play of a successful test is written out; -1 when the test fails.
    int CardsPrompt_preand_next_Patch1(int seat, int type, int threshold, int& count, CCard* cards);
    int CardsPrompt_loard_Patch1(int seat, int type, int threshold, int& count, CCard* cards);

    // ---- Lead choice (Game2_Lead.cpp) ----
    int CardsPrompt(int& count, CCard* cards, int seat);
    int CardsPrompt_type(int seat);
    int CardsPrompt_loard(int& count, CCard* cards, int seat);
    int CardsPrompt_normal_pre(int& count, CCard* cards, int seat);
    int CardsPrompt_normal_next(int& count, CCard* cards, int seat);
    int CardsPrompt_loard_onecard(int& count, CCard* cards, int seat);
    int CardsPrompt_normal_pre_onecard(int& count, CCard* cards, int seat);
    int CardsPrompt_normal_next_onecard(int& count, CCard* cards, int seat);

    // ======== Hints for the human's hand (Game2_Hint.cpp) ========
    // hand = the centre hand's cards, out = 20 cards.
    int GetMyCurrentCardsPrompt3(int count, CCard* hand, CCard* out);
    int GetMyCurrentCardsPrompt(int count, CCard* hand, CCard* out, int mode);
    int GetMyCurrentCardsPrompt2(int count, CCard* hand, CCard* out);
    // Selection aid: a straight or pair sequence around the marked cards. `out` must hold 20
    // cards: the proposal can be longer than the marking (two cards become a straight).
    int GetUnNormalCurrentCardsPrompt(int count, CCard* marked, CCard* out);

    // ======== Arranged deals (Game3_TS.cpp) ========
    // Kind of deal the current hand came from (DealKind, TSMustWinCard.h).
    int m_nDealKind = 0;
    // Machine must-win deals made in the current period. Wider than a byte: the hit count
    // comes from the remote reply and must never wrap the counter back below it.
    int m_nTSShuffleCount = 0;
    // Generator (MustWinGenerator) behind the record in m_TSCard; -1 for none.
    int m_nTSGenerator = -1;

    // 0 when an arranged deal has filled the hands, -1 when the hand is to be dealt at random.
    int ShuffleCardsTS(int firstHand);
    // The room's frequency; 0, or -1 (hits 1, period 10) for a mode that is not a listed room.
    int GetShuffleCards_probability(int& hits, int& period);

    // Selectors: clear m_TSCard, fill it by one generator and return it; null when the
    // pattern found no rank to draw (the hand is then dealt at random).
    TSMustWinCard* GetNormalMustWinCards_ForMachine();
    TSMustWinCard* GetLaiziMustWinCards_ForMachine();
    TSMustWinCard* GetNormalChaCards_For_User();
    TSMustWinCard* GetNormalGoodCards_For_User();
    // Fills `tse` with must-win generator `gen` (MustWinGenerator); -1 for an unknown index.
    int GetMustWinCardByIndex(int gen, TSMustWinCard* tse);
    // Empties m_TSCard for a generator to fill (no seat wanted as landlord, bomb check unset,
    // its reserved field `reserved`) and forgets the generator behind it.
    void clearTSCard(int reserved);

    // The dealer: places the record's cards, deals the rest at random; 0, or -1 on a bad
    // record.
    int ShuffleCardsTS_to_UserCheck(TSMustWinCard* tse);
    // Moves bombs and the rocket out of the two farmers' hands; 0.
    int ShuffleCardsTS_to_CheckNoBomb(PlayingCards* first, PlayingCards* second, int mode);
    // Called by DealingLord once the landlord is set: the wanted seat plays the second script.
    void switchToSecondScript();

    // Endgame positions: the current level's preset hands; 0, or -1 for an id without a row.
    int CrarckShuffleCards();
    // Preset texts "(s,v)(s,v)..." into the hands and m_LordCards; 0, or -1 on a malformed
    // text or one naming more than 20 cards for a hand or 3 bottom cards.
    int TestPreserShuffleCards(const char* left, const char* center, const char* right,
                               const char* bottom);
    // Card-name texts ("3,J,M,") into preset texts, then TestPreserShuffleCards; 0 or -1.
    int TestPreserShuffleCards2(const char* left, const char* center, const char* right,
                                const char* bottom);
    // Appends the preset item for one card name to `out` (capacity `outSize`); 0, or -1 for
    // an unknown name or no room.
    int TestPreserShuffleCards3(char* out, int outSize, const char* name);

    // ======== Deal patterns (Game3_Patterns.cpp) ========
    // Machine must-win generators (classic, then wildcard) and the bad-hand generators; each
    // fills the cleared record and returns 0, or -1 when a draw finds no rank that qualifies.
    int GetMustWinCard_for_type1(TSMustWinCard* tse);
    int GetMustWinCard_for_type2(TSMustWinCard* tse);
    int GetMustWinCard_for_type3(TSMustWinCard* tse);
    int GetMustWinCard_for_type4(TSMustWinCard* tse);
    int GetMustWinCard_for_type6(TSMustWinCard* tse);
    int GetMustWinCard_for_type7(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type1(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type2(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type3(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type4(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type5(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type6(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type7(TSMustWinCard* tse);
    int GetNormalChaCards_for_type1(TSMustWinCard* tse);
    int GetNormalChaCards_for_type2(TSMustWinCard* tse);
    int GetNormalChaCards_for_type3(TSMustWinCard* tse);
    // The patterns' rank draw: GetMyRand() mod m + 3 with at least k of `freeCount` (18
    // values) left and not `avoid`; from the fifth try the lowest such rank 3..14; -1 when
    // none is.
    static int TSDrawRank(const int* freeCount, int m, int k, int avoid);

    // ======== Scripted plays of an arranged deal (Game3_Script.cpp) ========
    // Scripts are texts such as "M,;J,J,;".
    // Card name to value: "M" 17, "N" 16, "2" 15, "A" 14 ... "J" 11, else its decimal value.
    int CardStringtoNum(const char* name);
    int GetTSOutCardOutshuCount(const char* script);
    // Values of play `index` (at most 20 written to values; a longer play reports a count of
    // 21), its start and the text after its ";". Returns 0, or -1 when there is no such play.
    int GetTSOutCardOutcardByshuIndex(char* script, int index, int* values, int* count,
                                      char** playStart, char** nextPlay);
    int TSOutCardRemovedIndex(char* script, int index);
    int TSOutCardChecked(char* script, int seat);

    // ======== Endgame-level computer play (Game3_Crarck.cpp) ========
    int AutoGetCarckCards(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards1(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards2(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards3(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards4(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards5(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards6(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards7(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards8(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards9(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards10(int seat, int typeToBeat, int& count, CCard* cards);
    int AutoGetCarckCards11(int seat, int typeToBeat, int& count, CCard* cards);
    // The hand of seat 0, 1 or 2; null otherwise.
    PlayingCards* GetUserClassForFlags(int seat);
    // The other farmer's hand; null for the landlord or when no landlord is known.
    PlayingCards* GetOtherUserClassForFlags(int seat);

protected:
    // 0 when the cards are a play the seat can make from its hand: 1 <= count <= cards held,
    // every card held by the seat (suit and value), none twice. -1 otherwise (Game_Deal.cpp;
    // the turn flow's guard).
    int CheckPlayHeld(int seat, int count, const CCard* cards) const;

private:
    // ---- Helpers the choosers share (Game2.cpp) ----
    // 0 landlord, 1 the farmer after the landlord, 2 the farmer before it; -1 unknown.
    int aiRole(int seat) const;
    // Whether the play may be played over (T, N, V); returns its type or -1.
    int aiBeats(int T, int N, int V, int count, const CCard* cards);
    // Strongest bomb (10001 for the rocket); -1 when none.
    int aiStrongestBomb(int seat, bool withRocket);
    // Index of the first bomb that may be played over (T, V); -1 none.
    int aiFirstBeatingBomb(int seat, int T, int V);
    // The plays the play-out walk may try, in table order: the next one from `cursor`
    // (0 for the first), which then moves past it; -1 past the last.
    int aiNextPlanPlay(int seat, int& cursor, int& count, CCard* cards);
    // Trial-removes the rocket and every bomb; the number of cards set aside.
    int aiSetAsideBombs(int seat);

    // ---- Helpers of the dealer and the selectors (Game3_TS.cpp) ----
    // Bottom cards the record fixed (TestPreserShuffleCards), so the dealer knows where to
    // go on.
    int m_nTSBottomCount = 0;
    int tsPlayCount() const;
    TSMustWinCard* selectMustWin(const int* gens);
    void drawWildcardRank();

    // ---- Pieces of the level rules (Game3_Crarck.cpp) ----
    // Each returns a type code, -1 for a pass, or -2 when the rule does not apply (the next
    // rule is tried).
    int crarckNormal(int seat, int typeToBeat, int& count, CCard* cards);
    int crarckSearch(PlayingCards* h, int type, int wanted, int beat, int& count, CCard* cards);
    int crarckSingle(PlayingCards* h, int value, int& count, CCard* cards);
    int crarckPair(PlayingCards* h, int value, int& count, CCard* cards);
    int crarckWholeHand(PlayingCards* h, int& count, CCard* cards);
    int crarckHighest(PlayingCards* h, int beat, int& count, CCard* cards);

    // The hands by seat (set with the hands, in the constructor).
    PlayingCards* m_seatHands[3];
};
