// The facade over the one match object: readiness, save points and the entry log lines.
#include "ddzProject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "LogLine.h"
#include "MD5.h"
#include "MatchObserver.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "WriteLog.h"

namespace {
// Owned here and replaced by Init. manager_GetPlayerInfo, manager_LastSaveFailed and currentGame
// read this pointer directly; the gameplay calls go through ready(), so they also wait for
// g_ready.
std::unique_ptr<SingleGame> g_game;
// False from the moment Init starts replacing the match object until the new one has its record
// and has run its own Init.
bool g_ready = false;
// Set by NewGame and cleared by the first detected end of the hand or by an abort, so a screen
// that keeps asking for the winner saves and reports the hand once.
bool g_savePending = false;
// Holds the 32 hex digits of the digest and the end mark. An empty first byte means no digest was
// made, and Init then uses the fallback.
char g_deviceId[40] = {};
MatchObserver* g_observer = nullptr;

// The value of *count that marks a pass. PlayingCards looks for it after the match has run, so it
// covers passes handed in and passes chosen by the match.
constexpr int kPassCount = -1001;
const char kFallbackDeviceId[] = "VATSSGXDLCPTQKMOUXHB";

// The gate for calls that need a loaded match: null until Init has completed, which callers turn
// into their own failure value.
SingleGame* ready() { return g_ready ? g_game.get() : nullptr; }

void logEntry(const char* name) { WriteLog("Call Function1 : %s\n", name); }

// A count above kMaxHandCards is cut to it, so the log never reads past a full hand.
void logCards(const char* title, const CCard* cards, int count) {
    if (!WriteLogWanted()) return;
    LogLine line(kCardLineLimit);
    line.text(title).cards(cards, count < kMaxHandCards ? count : kMaxHandCards);
    // The text goes in as an argument, not as the format, so a percent sign in it could not be
    // taken for a conversion.
    WriteLog("%s", line.str());
}
}  // namespace

int SetTempFloder(const char* folder) {
    if (!folder) return -1;
    WriteLog("tempFlodername = %s\n", folder);
    std::string path(folder);
    // back() on an empty string is undefined, hence the empty test first. A single slash is
    // dropped: "/data/x/" gives "/data/x", while "/data/x//" keeps one.
    if (!path.empty() && path.back() == '/') path.pop_back();
    return SetMySqliteDbFolder(path.c_str());
}

namespace ddzProject {

// Also returns -1 when the digest cannot be made. Init calls this again with kRecordKey before it
// passes g_deviceId on, so the match object gets the digest of that key even if another text was
// set earlier.
int SetDeviceGuid(const char* text) {
    logEntry("SetDeviceGuid");
    if (!text) return -1;
    WriteLog("Guid = %s\n", text);
    return GetMD5String(text, g_deviceId) == 0 ? 0 : -1;
}

// The order matters: the folder is set before the database is opened, the device identity before
// the record is created or loaded, and the match's own Init runs last, on top of that record.
// Results of the database steps are not passed on, so a valid folder returns 0.
int Init(const char* folder) {
    if (!folder) return -1;
    SetTempFloder(folder);
    SetDeviceGuid(kRecordKey);
    g_ready = false;
    g_savePending = false;
    logEntry("Init");
    // Destroys the old match before the new one is built. Assigning directly would construct the
    // new object while the old one still existed.
    g_game.reset();
    g_game = std::make_unique<SingleGame>();
    SingleGame& game = *g_game;
    game.SetRecordDeviceId(g_deviceId[0] ? g_deviceId : kFallbackDeviceId);
    // A nonzero result writes the new object's record out, zero reads the stored one in. Swapping
    // the branches would overwrite a stored record with a fresh one.
    if (game.CreateMySqliteDataBase() != 0) {
        game.MyFlushDatatoSqlite();
    } else {
        game.MyFlushSqliteDataToThis();
    }
    game.Init();
    g_ready = true;
    WriteLog("Init over.......\n");
    return 0;
}

int NewGame() {
    logEntry("NewGame");
    SingleGame* g = ready();
    if (!g) return -1;
    // Set before the deal and whatever NewGame returns, so the end of this hand is saved.
    g_savePending = true;
    const int r = g->NewGame();
    if (g_observer) g_observer->handDealt(*g);
    return r;
}

// Hands out addresses inside the match's own hands, not copies: later plays show through them, and
// a new Init leaves them dangling. If one of the three pointers is null, none is written.
int GetCards(CCard** left, CCard** center, CCard** right) {
    SingleGame* g = ready();
    if (!g || !left || !center || !right) return -1;
    *left = g->pLeftCards->m_Cards;
    *center = g->pCenterCards->m_Cards;
    *right = g->pRightCards->m_Cards;
    return 0;
}

int GetCardsCount(int seat) {
    SingleGame* g = ready();
    if (!g) return -1;
    // The leading :: is needed because inside this namespace PlayingCards names the function
    // below, which hides the class.
    const ::PlayingCards* h = g->GetSeatCards(seat);
    return h ? h->m_nCardsCount : -1;
}

// Gives the address of the match's own array, so it must not be kept across Init.
int GetLandlordCards(CCard** out) {
    SingleGame* g = ready();
    if (!g || !out) return -1;
    *out = g->m_LordCards;
    return 0;
}

int GetLaiziCardsValue() {
    SingleGame* g = ready();
    return g ? g->m_current_laiziValue : -1;
}

int GetGrabLandlordFrist() {
    SingleGame* g = ready();
    if (!g) return -1;
    // Read before the match decides, so the observer receives the random counter as it stood at
    // the start of the decision. The other computer decisions below do the same.
    const uint64_t rng = myRandCounter();
    const int first = g->GetGrabLordFrist();
    WriteLog("GetGrabLandlordFrist = %d \n", first);
    if (g_observer) g_observer->firstBidder(first, rng);
    return first;
}

int GetAICallLord(int seat) {
    SingleGame* g = ready();
    if (!g) return -1;
    const uint64_t rng = myRandCounter();
    // Taken before the call as the reference for the test below: 2 before and 3 after reports one
    // bid, 2 before and 2 after reports none.
    const int bids = g->m_nGrabLordCount;
    const int r = g->GetAICallLord(seat);
    WriteLog("GetGrabLandlordScore %d = %d \n", seat, r);
    // Only a bid the match took counts (none once the bidding is over).
    if (g_observer && g->m_nGrabLordCount != bids) g_observer->bid(seat, r, Decider::Computer, rng);
    return r;
}

int SetMyGrabLandlord(int choice) {
    SingleGame* g = ready();
    if (!g) return -1;
    const int bids = g->m_nGrabLordCount;
    const int r = g->SetmyGrabLord(choice);
    // A double is reported even when refused, with 0 in place of 1. A pass or call is reported
    // only if the match's bid count moved. Both pass 0 as the random counter, as the human makes
    // the choice.
    if (g_observer && choice == 2) {
        g_observer->doubled(kSeatHuman, r == 1 ? 1 : 0, Decider::Human, 0);
    } else if (g_observer && g->m_nGrabLordCount != bids) {
        g_observer->bid(kSeatHuman, choice, Decider::Human, 0);
    }
    // Only -1 is handed on; other results of the match, including the 1 of an accepted double,
    // become 0.
    return r == -1 ? -1 : 0;
}

int CheckisDecideLord() {
    SingleGame* g = ready();
    if (!g) return -1;
    WriteLog("CheckisDecideLord  = %d \n", g->m_nCurrentLord);
    return g->m_nCurrentLord;
}

int DecisionCallDouble(int seat) {
    SingleGame* g = ready();
    if (!g) return -1;
    const uint64_t rng = myRandCounter();
    // A seat decides once: asking a seat that has doubled again changes nothing.
    const bool computer = seat == kSeatLeft || seat == kSeatRight;
    // The computer test comes first because it also guards the index: seat 1002 or a negative seat
    // must not reach m_bDoubled. The flag is read before the call, which may set it.
    const bool decided = computer && g->m_bDoubled[seat];
    const int r = g->DecisionCallDouble(seat);
    WriteLog("GetGrabLandlordScore %d = %d \n", seat, r);
    if (g_observer && computer && !decided) g_observer->doubled(seat, r, Decider::Computer, rng);
    return r;
}

int GetCurrentMultiples() {
    SingleGame* g = ready();
    return g ? g->GetCurrentMultiples() : -1;
}

// Both count and cards are in-out: the match reads the human's play from them and writes a
// computer's or hosted play back. The steps are: settle the seat, keep a copy of the human's
// cards, let the match play, check what came out, then turn the result into a type and tell the
// observer.
int PlayingCards(int* count, CCard* cards, int seat, int wantedType) {
    logEntry("PlayingCards");
    WriteLog("PlayingCards  mFlags = %d \n", seat);
    SingleGame* g = ready();
    if (!g || !count || !cards) return -1;
    if (seat < 0 || (seat > 2 && seat != kSeatHosted)) {
        WriteLog("system error for playing cards %d\n", seat);
        return -1;
    }
    // A wrong seat is corrected, not refused: asking for seat 0 while seat 2 is to move plays seat
    // 2. The hosted number is exempt because it never equals a current player of 0 to 2.
    if (seat != kSeatHosted && seat != g->m_nCurrentPlayer) {
        WriteLog("UI error Current ui Play mFlags=%d,sdk must user %d play\n", seat,
                 g->m_nCurrentPlayer);
        seat = g->m_nCurrentPlayer;
    }
    if (seat == 1) logCards("center user playing cards: ", cards, *count);
    // What the listener hears: the human's cards as handed in, a computer's as chosen.
    const uint64_t rng = myRandCounter();
    CCard given[kMaxHandCards];
    // Zero unless the human hands in 1 to kMaxHandCards cards, so a pass with count -1001 copies
    // nothing and an oversized count cannot overrun given. The copy is made before CardsPlaying,
    // which gets the caller's buffer and may change it.
    const int givenCount = seat == kSeatHuman && *count > 0 && *count <= kMaxHandCards ? *count : 0;
    std::copy(cards, cards + givenCount, given);
    const int r = g->CardsPlaying(count, cards, seat, wantedType);
    if (seat != 1 && *count > 0) {
        if (WriteLogWanted()) {
            LogLine line(kCardLineLimit);
            line.text("user  ").num(seat).text(" playing cards: ");
            line.cards(cards, *count < kMaxHandCards ? *count : kMaxHandCards);
            WriteLog("%s", line.str());
        }
        // Cuts the play at the first card with a suit above 4 or a value outside 3 to 17. If the
        // third card fails, i is 2 and *count becomes 2. The type in r is not worked out again.
        for (int i = 0; i < *count && i < kMaxHandCards; ++i) {
            if (cards[i].m_nSuit > 4 || cards[i].m_nValue < 3 || cards[i].m_nValue > 17) {
                WriteLog("Error for playing cards %d\n", i);
                *count = i;
                break;
            }
        }
    }
    if (r == -1) {
        WriteLog("system error for playing cards %d\n", seat);
        return -1;
    }
    // The pass test comes first, so a pass gives 0 whatever r holds. Otherwise 7 stays 7, while 0
    // or 15 becomes -1, and the observer then hears nothing.
    const int type = *count == kPassCount ? 0 : (r >= 1 && r <= 14) ? r : -1;
    if (g_observer && type >= 0) {
        if (seat == kSeatHuman) {
            g_observer->played(kSeatHuman, type, given, type ? givenCount : 0, Decider::Human, rng);
        } else {
            // A hosted play is reported under the human's seat, with Decider::Hosted telling it
            // apart. The cards come from the caller's buffer, where the match put its choice, and
            // a pass reports no cards.
            g_observer->played(seat == kSeatHosted ? kSeatHuman : seat, type, cards,
                               type ? std::min(*count, kMaxHandCards) : 0,
                               seat == kSeatHosted ? Decider::Hosted : Decider::Computer, rng);
        }
    }
    return type;
}

int GetWhoCurrentPlay() {
    logEntry("GetWhoCurrentPlay");
    SingleGame* g = ready();
    if (!g) return -1;
    WriteLog(" GetWhoCurrentPlay = %d\n", g->m_nCurrentPlayer);
    return g->m_nCurrentPlayer;
}

int GetMyCurrentMustOutCards() {
    SingleGame* g = ready();
    if (!g) return -1;
    // Here 0 is the yes and -1 the no, so the result must not be used as a truth value. A table
    // type of -1 means there is no play to beat.
    return (g->m_nCurrentPlayer == 1 && g->m_currentPlayCardsType == -1) ? 0 : -1;
}

int CheckingCards(int count, CCard* cards) {
    SingleGame* g = ready();
    if (!g || !cards || count < 1 || count > kMaxHandCards) return -1;
    const int t = g->CheckCards(count, cards, -1);
    return (t >= 1 && t <= 14) ? t : -1;
}

int ChangeLaiziCards(signed char count, CCard* cards, signed char wantedType, CCard* out) {
    SingleGame* g = ready();
    if (!g || !cards || !out || count < 1 || count > kMaxHandCards) return -1;
    // The result is returned as it is, without the 1 to 14 filter that CheckingCards and
    // CardsPrompt apply.
    return g->CheckCardsType2(count, cards, g->m_current_laiziValue, wantedType, out);
}

// Works in two passes over the hint: exact matches with the marked cards first, then matches by
// value alone for what is left. When the final type test fails, the result is -1 although *count
// and cards already hold the hint.
int CardsPrompt(int* count, CCard* cards) {
    SingleGame* g = ready();
    if (!g || !count || !cards) return -1;
    const int n = *count;
    if (n < 1 || n > kMaxHandCards) return -1;
    CCard given[kMaxHandCards];
    // The marked cards are copied because the loops below overwrite cards while still searching
    // the original selection.
    std::memcpy(given, cards, sizeof(CCard) * static_cast<size_t>(n));
    CCard hint[kMaxHandCards] = {};
    int m = g->GetUnNormalCurrentCardsPrompt(n, cards, hint);
    if (m <= 0) return -1;
    if (m > kMaxHandCards) m = kMaxHandCards;
    bool taken[kMaxHandCards] = {};
    bool filled[kMaxHandCards] = {};
    for (int i = 0; i < m; ++i) {
        cards[i] = hint[i];
        for (int j = 0; j < n; ++j) {
            // taken lets each marked card serve one hinted card, so two equal hinted cards need
            // two marked ones.
            if (!taken[j] && given[j].m_nSuit == hint[i].m_nSuit &&
                given[j].m_nValue == hint[i].m_nValue) {
                taken[j] = filled[i] = true;
                break;
            }
        }
    }
    // A hinted wildcard stands for a value: give it a marked card of that value instead.
    // Positions already matched keep their card, so no marked card is written twice.
    for (int i = 0; i < m; ++i) {
        if (filled[i]) continue;
        for (int j = 0; j < n; ++j) {
            // Example: the hint holds value 7 in a suit that was not marked, and an unused marked
            // card has suit 2 and value 7; the output becomes suit 2, value 7. Without such a card
            // the hinted card stays as it is.
            if (!taken[j] && given[j].m_nValue == hint[i].m_nValue) {
                cards[i] = CCard{given[j].m_nSuit, hint[i].m_nValue};
                taken[j] = true;
                break;
            }
        }
    }
    *count = m;
    const int t = g->CheckCardsType(m, cards, static_cast<signed char>(g->m_current_laiziValue), 0);
    return (t >= 1 && t <= 14) ? t : -1;
}

int MyCurrentCardsPrompt(CCard* out, int mode) {
    SingleGame* g = ready();
    if (!g || !out) return -1;
    ::PlayingCards* c = g->pCenterCards.get();
    // Mode 0 takes a separate prompt routine that has no mode argument; other modes are passed
    // through.
    const int n = mode ? g->GetMyCurrentCardsPrompt(c->m_nCardsCount, c->m_Cards, out, mode)
                       : g->GetMyCurrentCardsPrompt3(c->m_nCardsCount, c->m_Cards, out);
    WriteLog("m_currentPlayCardsMaxValue = %d, m_currentPlayCardsType = %d",
             g->m_currentPlayCardsMaxValue, g->m_currentPlayCardsType);
    logCards("MyCurrentCardsPrompt cards: ", out, n);
    // A negative result becomes 0, no hint, which leaves -1 for an engine that is not ready or a
    // null out.
    return n < 0 ? 0 : n;
}

int GetMyCurrentCardsTable(int* table) {
    SingleGame* g = ready();
    if (!g || !table) return -1;
    // Both hands go through FlushCardsTable before their m_ValueCount is read, so the sums do not
    // rest on counts from before the last play.
    g->pLeftCards->FlushCardsTable();
    g->pRightCards->FlushCardsTable();
    for (int v = 0; v < 18; ++v) {
        table[v] = g->pLeftCards->m_ValueCount[v] + g->pRightCards->m_ValueCount[v];
    }
    // Until a landlord is decided the bottom cards are in no hand, so they are added here: one 10
    // on the left, one on the right and one at the bottom give 3. Adding them later would count
    // them twice if a computer seat had taken them.
    if (g->m_nCurrentLord == -1) {
        for (const CCard& c : g->m_LordCards) {
            if (c.m_nValue >= 0 && c.m_nValue < 18) ++table[c.m_nValue];
        }
    }
    return 0;
}

int CheckCurrentPlayEnd() {
    SingleGame* g = ready();
    if (!g) return -1;
    const int winner = g->CheckisCurrentPlayEnd();
    // Later calls for the same hand still return the winner but skip this block. The flag is
    // cleared even if the save fails; manager_LastSaveFailed tells, and the next save point tries
    // again.
    if (winner != -1 && g_savePending) {
        g->MyFlushDatatoSqlite();
        g_savePending = false;
        if (g_observer) g_observer->handSettled(*g, winner);
    }
    return winner;
}

int CurrentPlayAbort() {
    logEntry("CurrentPlayAbort");
    SingleGame* g = ready();
    if (!g) return -1;
    g->CurrentPlayAbort();
    g->MyFlushDatatoSqlite();
    // Cleared so that a later CheckCurrentPlayEnd does not save and report the abandoned hand.
    g_savePending = false;
    return 0;
}

int manager_GetPlayerInfo(UserInfo_st* info, int seat) {
    SingleGame* g = g_game.get();
    if (!g || !info) return -1;
    std::memcpy(info->m_szDeviceId, g->m_szDeviceId, sizeof info->m_szDeviceId);
    // The copy takes the whole 40-byte field, so the last byte is forced to zero in case the
    // source has no end mark.
    info->m_szDeviceId[sizeof info->m_szDeviceId - 1] = '\0';
    if (seat == 1) {
        info->m_nExp = g->m_nExp;
        info->m_nInfoValue = g->m_nInfoValue;
        info->m_nGold = g->GetPlayerGold();
        // The record keeps these currencies with a bias, and Unbiased gives the plain amount. The
        // counters and gold below and above do not go through it here.
        info->m_nCurrency96 = Manage_PlayUserInfo::Unbiased(g->m_nCurrency96);
        info->m_nCurrency100 = Manage_PlayUserInfo::Unbiased(g->m_EliteCard);
        info->m_nCurrency104 = Manage_PlayUserInfo::Unbiased(g->m_nCurrency104);
        info->m_nCounter112 = g->m_nCounter112;
        info->m_nCounter116 = g->m_nCounter116;
        info->m_nCounter120 = g->m_nReserved120[0];
        info->m_nCurrency108 = Manage_PlayUserInfo::Unbiased(g->m_nCurrency108);
    } else {
        info->m_nExp = 0;
        info->m_nInfoValue = 0;
        // Seat 0 gives the left player's score; 2, and any other number but 1, gives the right
        // player's.
        info->m_nGold = seat == 0 ? g->m_LeftRemanderScore : g->m_RightRemanderScore;
        info->m_nCurrency96 = info->m_nCurrency100 = info->m_nCurrency104 = 0;
        info->m_nCounter112 = info->m_nCounter116 = info->m_nCounter120 = 0;
        info->m_nCurrency108 = 0;
    }
    return 0;
}

int manager_GetPlayEndAccount(Manager_Account* act) {
    logEntry("manager_GetPlayEndAccount");
    if (!act) return -1;
    // Cleared before the readiness test, so a caller that ignores the -1 sees zeros, not
    // leftovers.
    std::memset(act, 0, sizeof *act);
    SingleGame* g = ready();
    if (!g) return -1;
    act->m_BottomBaseScore = g->m_BottomBaseScore;
    act->m_MultipleCount = g->m_MultipleCount;
    act->m_BombMultiCount = g->m_BombMultiCount;
    act->m_springCount = g->m_springCount;
    act->m_UnspringCount = g->m_UnspringCount;
    act->m_GrabMultiCount = g->m_GrabMultiCount;
    act->m_DoubleMultiCount = g->m_DoubleMultiCount;
    act->m_VerbScore = g->m_VerbScore;
    act->m_WinCount = g->m_WinCount;
    act->m_AllWinCount = g->m_AllWinCount;
    act->m_PlayCount = g->m_PlayCount;
    act->m_AllPlayCount = g->m_AllPlayCount;
    act->m_HighRoomWinCount = g->m_HighRoomWinCount;
    act->m_LeftScoreCount = g->m_LeftScoreCount;
    act->m_LeftRemanderScore = g->m_LeftRemanderScore;
    act->m_CenterScoreCount = g->m_CenterScoreCount;
    act->m_CenterRemanderScore = g->m_CenterRemanderScore;
    act->m_RightScoreCount = g->m_RightScoreCount;
    act->m_RightRemanderScore = g->m_RightRemanderScore;
    WriteLog("\n\n");
    WriteLog("act.m_BottomBaseScore\t=%d", act->m_BottomBaseScore);
    WriteLog("act.m_MultipleCount\t=%d", act->m_MultipleCount);
    WriteLog("act.m_BombMultiCount\t=%d", act->m_BombMultiCount);
    WriteLog("act.m_springCount\t\t=%d", act->m_springCount);
    WriteLog("act.m_UnspringCount\t=%d", act->m_UnspringCount);
    WriteLog("act.m_VerbScore\t\t=%d", act->m_VerbScore);
    WriteLog("m_WinCount\t\t\t=%d", act->m_WinCount);
    WriteLog("m_AllWinCount\t\t\t=%d", act->m_AllWinCount);
    WriteLog("m_PlayCount\t\t\t=%d", act->m_PlayCount);
    WriteLog("m_AllPlayCount\t\t=%d", act->m_AllPlayCount);
    WriteLog("m_LeftScoreCount\t\t=%d", act->m_LeftScoreCount);
    WriteLog("m_LeftRemanderScore\t=%d", act->m_LeftRemanderScore);
    WriteLog("m_CenterScoreCount\t=%d", act->m_CenterScoreCount);
    WriteLog("m_CenterRemanderScore\t=%d", act->m_CenterRemanderScore);
    WriteLog("m_RightScoreCount\t\t=%d", act->m_RightScoreCount);
    WriteLog("m_RightRemanderScore\t=%d", act->m_RightRemanderScore);
    WriteLog("\n\n");
    return 0;
}

int manager_SetCurrentPlayMode(int mode) {
    SingleGame* g = ready();
    if (!g) return -1;
    WriteLog("manager_SetCurrentPlayMode = %d", mode);
    return g->SetGamePlayMode(mode);
}

int getGameInfo(int mode, ddzModeToDoCheckInfo* info) {
    SingleGame* g = ready();
    if (!g || !info) return -1;
    return g->ddzModeGetCheckInfo(mode, info);
}

int manager_GetPlayMode(int id) {
    SingleGame* g = ready();
    // A nonzero check refuses the id before its mode is looked up.
    if (!g || g->CheckisCrarck1(id) != 0) return -1;
    return g->GetOpenAndClosePlayMode(id);
}

int manager_GetddzRenWuTry(int id) {
    SingleGame* g = ready();
    return g ? g->GetRenWuTry(id) : -1;
}

int manager_GetddzRenWuUsed(int id) {
    SingleGame* g = ready();
    if (!g) return -1;
    const int r = g->GetRenWuUsed(id);
    // Only a result of 0 is a save point; other results leave the stored record alone.
    if (r == 0) g->MyFlushDatatoSqlite();
    return r;
}

// Returns 0, not -1, while the engine is not ready, as GetRenWuGold does, so a caller cannot tell
// that from a true zero.
int GetRenWuPlayCount(int id) {
    SingleGame* g = ready();
    return g ? g->GetRenWuPlayCount(id) : 0;
}

int GetRenWuGold(int id) {
    SingleGame* g = ready();
    return g ? g->GetRenWuGold(id) : 0;
}

int manager_GetddzLianXuUsed(int claim) {
    SingleGame* g = ready();
    if (!g) return -1;
    const int r = g->GetddzLianXuUsed(claim);
    // Any claim moves gold, so every claim is a save point.
    if (r == 0 && claim != 0) g->MyFlushDatatoSqlite();
    return r;
}

int manager_GetddzLianXuTry() {
    SingleGame* g = ready();
    return g ? g->m_nLoginDays : -1;
}

int manager_DataEntryTryGold(int64_t amount) {
    SingleGame* g = ready();
    if (!g) return -1;
    // Keeps the low 32 bits as a signed number: -5 stays -5, while 4294967297 (2^32 + 1) adds 1.
    // The call then returns the result of the save, not the new gold.
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(amount & 0xFFFFFFFFu));
    g->AddPlayerGold(low);
    return g->MyFlushDatatoSqlite();
}

int getPlayGameCount(int which) {
    SingleGame* g = ready();
    if (!g) return -1;
    switch (which) {
        case 0:
            return g->m_AllPlayCount;
        case 1:
            return g->m_AllWinCount;
        case 2:
            return g->m_PlayCount;
        case 3:
            return g->m_WinCount;
        default:
            return -1;
    }
}

int SetGameShuffleCardsProb(const ddzManagerShuffleCards* probs) {
    SingleGame* g = ready();
    if (!g || !probs) return -1;
    // The size comes from the match's own array, so probs must point to a full set of rooms; a
    // single entry would be read past its end.
    std::memcpy(g->m_ShuffleProb, probs, sizeof g->m_ShuffleProb);
    return 0;
}

int SetOldVerToNewVer(const char* hexText) {
    SingleGame* g = ready();
    if (!g || !hexText) return -1;
    return g->SetOldVerToNewVer(hexText);
}

int manager_LastSaveFailed() {
    SingleGame* g = g_game.get();
    if (!g) return -1;
    return g->LastSaveFailed() ? 1 : 0;
}

// Init destroys the object behind this pointer, so fetch it again after each Init.
SingleGame* currentGame() { return g_game.get(); }
void setMatchObserver(MatchObserver* observer) { g_observer = observer; }
bool isReady() { return g_ready; }
bool isSavePending() { return g_savePending; }

}  // namespace ddzProject
