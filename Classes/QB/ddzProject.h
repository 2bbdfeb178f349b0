#pragma once
// The door into the match engine. The screens, dialogs, preference layer and remote
// switches call only these free functions; behind them lives one SingleGame, created by
// Init and kept for the life of the process.
//
// Unless stated otherwise every call returns -1 and does nothing while the engine is not
// ready (before Init has completed). Calls that write through a caller pointer return -1
// for a null pointer. Single-threaded: call from the game thread only.
//
// Seats: 0 left (computer), 1 centre (the human), 2 right (computer); 1002 stands for the
// human played automatically (hosted).

#include <cstddef>
#include <cstdint>

#include "Card.h"

class SingleGame;
class MatchObserver;

// A seat's identity, gold and experience (filled by manager_GetPlayerInfo). The caller's
// text area at the front is left untouched.
struct UserInfo_st {
    char m_szUserText[256];
    char m_szDeviceId[40];
    int32_t m_nExp;
    int32_t m_nInfoValue;
    int32_t m_nGold;
    int32_t m_nCurrency96;  // record currencies, unbiased
    int32_t m_nCurrency100;
    int32_t m_nCurrency104;
    int32_t m_nCounter112;  // record counters
    int32_t m_nCounter116;
    int32_t m_nCounter120;
    int32_t m_nCurrency108;  // record currency, unbiased
};
static_assert(offsetof(UserInfo_st, m_szDeviceId) == 256, "fixed layout");
static_assert(offsetof(UserInfo_st, m_nExp) == 296, "fixed layout");
static_assert(offsetof(UserInfo_st, m_nGold) == 304, "fixed layout");
static_assert(offsetof(UserInfo_st, m_nCurrency108) == 332, "fixed layout");
static_assert(sizeof(UserInfo_st) == 336, "fixed layout");

// The settlement of one hand (filled by manager_GetPlayEndAccount).
struct Manager_Account {
    int32_t m_BottomBaseScore;
    int32_t m_MultipleCount;
    int32_t m_BombMultiCount;
    int32_t m_springCount;
    int32_t m_UnspringCount;
    int32_t m_GrabMultiCount;
    int32_t m_DoubleMultiCount;
    int32_t m_VerbScore;
    int32_t m_WinCount;
    int32_t m_AllWinCount;
    int32_t m_PlayCount;
    int32_t m_AllPlayCount;
    int32_t m_HighRoomWinCount;
    int32_t m_LeftScoreCount;
    int32_t m_LeftRemanderScore;
    int32_t m_CenterScoreCount;
    int32_t m_CenterRemanderScore;
    int32_t m_RightScoreCount;
    int32_t m_RightRemanderScore;
};
static_assert(offsetof(Manager_Account, m_WinCount) == 32, "fixed layout");
static_assert(offsetof(Manager_Account, m_RightRemanderScore) == 72, "fixed layout");
static_assert(sizeof(Manager_Account) == 76, "fixed layout");

// A room's limits and base score (filled by getGameInfo). -1, or a value below 1, is no limit.
struct ddzModeToDoCheckInfo {
    int32_t m_nMinGold;         // gold needed to enter
    int32_t m_nMaxGold;         // gold limit
    int32_t m_nMinCurrency100;  // limits of the record currency at position 100
    int32_t m_nMaxCurrency100;
    int32_t m_nBaseScore;        // base score, default 50
    int32_t m_nReserved6;        // 50
    int32_t m_nMinGold2;         // a second lower gold limit
    int32_t m_nMinCurrency100b;  // lower limits of the currencies at 100 and 108
    int32_t m_nMinCurrency108;
    int32_t m_nReserved10;
    int32_t m_nReserved11;
};
static_assert(offsetof(ddzModeToDoCheckInfo, m_nBaseScore) == 16, "fixed layout");
static_assert(sizeof(ddzModeToDoCheckInfo) == 44, "fixed layout");

// One room's arranged-deal frequency: m_nHitCount arranged deals per m_nPeriod hands
// (given to SetGameShuffleCardsProb, eight rooms at a time).
struct ddzManagerShuffleCards {
    int32_t m_nHitCount;
    int32_t m_nPeriod;
};
static_assert(sizeof(ddzManagerShuffleCards) == 8, "fixed layout");

// Logs the folder, drops one trailing "/" and sets the database path to folder + "/reruvavu".
// 0; -1 for a null path.
int SetTempFloder(const char* folder);

namespace ddzProject {

// ---- Life cycle ----
// Stores the MD5 of the text (32 upper-case hex digits) as the device identity. 0; -1 null.
int SetDeviceGuid(const char* text);
// Full start-up in a writable folder: creates the match object, creates or loads the
// player's record. 0 (a database failure still leaves a usable engine); -1 for null.
int Init(const char* folder);
// Starts a new hand.
int NewGame();

// ---- Dealing, bidding and doubling ----
// The card arrays of seats 0, 1, 2 (each the address of the hand's card array). 0.
int GetCards(CCard** left, CCard** center, CCard** right);
// Cards held by a seat; -1 for another seat number.
int GetCardsCount(int seat);
// Points to the three bottom cards. 0.
int GetLandlordCards(CCard** out);
int GetLaiziCardsValue();
// Seat that bids first.
int GetGrabLandlordFrist();
// One bidding decision of a computer seat: 1 calls or grabs, 0 passes.
int GetAICallLord(int seat);
// The human's choice: 0 pass, 1 call or grab, 2 double. -1 while the landlord is still
// undecided after a bidding choice, or for a refused double; else 0.
int SetMyGrabLandlord(int choice);
// The landlord seat; -1 while undecided.
int CheckisDecideLord();
// The doubling decision of a computer seat: 1 doubles, 0 not.
int DecisionCallDouble(int seat);
int GetCurrentMultiples();

// ---- Play ----
// Plays or passes for the seat whose turn it is: cards in for the human (count -1001 is a
// pass), out for computer seats and 1002. The type code 1..14 of a play, 0 for a pass,
// -1 for a refused play or an error.
int PlayingCards(int* count, CCard* cards, int seat, int wantedType);
int GetWhoCurrentPlay();
// 0 when it is the human's turn to lead freely (no pass allowed); -1 otherwise.
int GetMyCurrentMustOutCards();
// The beat test against the table: the type code when 1..14, else -1.
int CheckingCards(int count, CCard* cards);
int ChangeLaiziCards(signed char count, CCard* cards, signed char wantedType, CCard* out);
// Reduces the marked cards to a hinted play; the type code, or -1.
int CardsPrompt(int* count, CCard* cards);
// The next hint from the human's hand into out (20 cards); the card count, 0 for none.
int MyCurrentCardsPrompt(CCard* out, int mode);
// Unseen cards per value 0..17 (18 ints). 0.
int GetMyCurrentCardsTable(int* table);
// The winner seat, -1 while the hand goes on; the first detection saves the record.
int CheckCurrentPlayEnd();
// The human leaves the hand (penalty), then saves. 0.
int CurrentPlayAbort();

// ---- Player record and modes ----
int manager_GetPlayerInfo(UserInfo_st* info, int seat);
int manager_GetPlayEndAccount(Manager_Account* act);
int manager_SetCurrentPlayMode(int mode);
int getGameInfo(int mode, ddzModeToDoCheckInfo* info);
int manager_GetPlayMode(int id);
int manager_GetddzRenWuTry(int id);
int manager_GetddzRenWuUsed(int id);
int GetRenWuPlayCount(int id);
int GetRenWuGold(int id);
int manager_GetddzLianXuUsed(int claim);
int manager_GetddzLianXuTry();
int manager_DataEntryTryGold(int64_t amount);
int getPlayGameCount(int which);
int SetGameShuffleCardsProb(const ddzManagerShuffleCards* probs);
int SetOldVerToNewVer(const char* hexText);
// 1 when the latest attempt to store the player's record failed (the progress is then held
// in memory and every later save point tries again), 0 when it was stored; -1 before Init.
int manager_LastSaveFailed();

// ---- For tests and tools ----
// The match object behind the facade (null before Init); read-only use is intended.
SingleGame* currentGame();
bool isReady();
// Whether the save at the end of the current hand is still to run.
bool isSavePending();
// The one listener told of every deal, decision and settlement (MatchObserver.h); null
// for none. Kept across Init; the caller keeps it alive while it is set.
void setMatchObserver(MatchObserver* observer);

}  // namespace ddzProject
