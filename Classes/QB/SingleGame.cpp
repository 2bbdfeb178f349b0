// The single-player match: bidding, doubling, turns, settlement, modes and tasks.
#include "SingleGame.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "LogLine.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "WriteLog.h"

namespace {

// Stands in *count for a pass: humanTurn reads it as the human's pass, and finishTurn writes it
// back whenever a seat passes. Being negative, it cannot collide with a real number of cards.
constexpr int kPassCount = -1001;
// The size of a farmer's hand that has not been touched. Settlement compares both farmers with it
// to see whether the landlord won before either of them played a card.
constexpr int kHandCards = 17;
const char kSourceName[] = "jni/../../Classes/QB/SingleGame";

// Stakes are products of five factors; they are computed in 64 bits and saturate here,
// which is beyond any seat's gold, so the losses (capped by the gold held) stay exact.
constexpr int64_t kStakeLimit = INT32_MAX;

// Multiplies the factors while keeping the result within kStakeLimit. Testing p against
// kStakeLimit / f before multiplying means p * f is formed only when it fits, so callers may cast
// the result to int. A factor of zero or less makes the whole product 0. Example: {1, 2, 4, 100,
// 1} gives 800.
int64_t stakeProduct(std::initializer_list<int> factors) {
    int64_t p = 1;
    for (int f : factors) {
        if (f <= 0) return 0;
        p = (p > kStakeLimit / f) ? kStakeLimit : p * f;
    }
    return p;
}

int clampToInt(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

int64_t min64(int64_t a, int64_t b) { return a < b ? a : b; }

// Which record counter a task reads.
enum class TaskCounter { Win, Play, AllWin, AllPlay };

// One claimable task: it is met once the chosen counter reaches requirement, and the claim pays
// reward in gold. GetRenWuTry, GetRenWuUsed and the two getters read the same row, so the shown
// and the paid amounts agree.
struct TaskRow {
    int id;
    TaskCounter counter;
    int requirement;
    int reward;
};

constexpr TaskRow kTasks[] = {
    {701, TaskCounter::Win, 5, 200},        {702, TaskCounter::Win, 20, 1000},
    {703, TaskCounter::Play, 10, 300},      {704, TaskCounter::Play, 20, 500},
    {705, TaskCounter::Win, 40, 1000},      {751, TaskCounter::AllWin, 5, 200},
    {752, TaskCounter::AllWin, 20, 500},    {753, TaskCounter::AllWin, 50, 1000},
    {754, TaskCounter::AllWin, 100, 2000},  {755, TaskCounter::AllPlay, 20, 200},
    {756, TaskCounter::AllPlay, 50, 500},   {757, TaskCounter::AllPlay, 100, 1000},
    {758, TaskCounter::AllPlay, 200, 2000}, {759, TaskCounter::AllPlay, 500, 10000},
};

// Returns a row of the static table, so the pointer stays valid and must not be freed. Null means
// the id is no counter task; GetRenWuTry and GetRenWuUsed then go on to the level ids.
const TaskRow* findTask(int id) {
    for (const TaskRow& t : kTasks) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

// Entry limits and base stake of a room. Both limits are inclusive and a maxGold of -1 means no
// upper limit, so a player with exactly 25000 gold is admitted to both 1020 and 1030.
struct RoomRow {
    int id;
    int minGold;
    int maxGold;
    int baseScore;
};

constexpr RoomRow kRooms[] = {
    {1010, 500, 8000, 50},  {1020, 6000, 25000, 100}, {1030, 25000, 60000, 200},
    {1040, 60000, -1, 300}, {8001, 500, 50000, 50},   {8002, 50000, -1, 100},
};

// Charged by SetGamePlayMode on each entry to a level from 4030 to 4110 while its state is still
// 1; from state 2 upwards entry is free.
constexpr int kLevelEntryFee = 500;

}  // namespace

SingleGame::SingleGame() = default;
SingleGame::~SingleGame() = default;

// Lets settlement treat the three seats alike although the human's gold lives in the player record
// and the computers' in two fields here. A seat other than 0 or 1 is taken as the right one.
int64_t SingleGame::seatGold(int seat) const {
    switch (seat) {
        case 0:
            return m_LeftRemanderScore;
        case 1:
            return GetPlayerGold();
        default:
            return m_RightRemanderScore;
    }
}

// Holds gold at zero or more, so a loser who has already paid everything does not go negative when
// the per-hand charge is taken as well.
void SingleGame::setSeatGold(int seat, int64_t gold) {
    if (gold < 0) gold = 0;
    switch (seat) {
        case 0:
            m_LeftRemanderScore = clampToInt(gold);
            break;
        case 1:
            SetPlayerGold(gold);
            break;
        default:
            m_RightRemanderScore = clampToInt(gold);
            break;
    }
}

// Hands out the address of the seat's result field so that settlement can write it in a loop. The
// pointer refers into this object and is valid only as long as it lives.
int* SingleGame::seatScore(int seat) {
    switch (seat) {
        case 0:
            return &m_LeftScoreCount;
        case 1:
            return &m_CenterScoreCount;
        default:
            return &m_RightScoreCount;
    }
}

// ---- Life cycle ----

int SingleGame::Init() {
    m_nPlayMode = 5000;
    CheckResetDayRenWu();
    UpdateDenRuInfo();
    m_LeftRemanderScore = 80800 + static_cast<int>(GetMyRand() % 10000);
    m_RightRemanderScore = 70030 + static_cast<int>(GetMyRand() % 10000);
    m_nTSShuffleCount = 0;
    return 0;
}

// Expects the mode to be set already, because the mode decides between a level deal and a normal
// one and also sets the gold range of the computer seats. All state of the last hand is cleared
// before the cards are dealt.
int SingleGame::NewGame() {
    pLeftCards->NewGame();
    pCenterCards->NewGame();
    pRightCards->NewGame();
    CheckResetDayRenWu();
    UpdateDenRuInfo();

    // -1 means "none yet" in these fields. Clearing m_nCurrentLord matters most: CheckisDecideLord
    // returns at once while it holds a seat, so a leftover value would skip handing out the bottom
    // cards.
    m_nGrabLordFirst = m_nCurrentLord = m_currentPlayCardsType = -1;
    m_currentPlayCardsCount = m_currentPlayCardsMaxValue = m_nCurrentPlayer = -1;
    m_nWinner = m_nLastCallLord = -1;
    m_nGrabLordCount = m_nPlayActionCount = m_nGrabLordTurns = 0;
    m_BottomBaseScore = m_VerbScore = m_current_laiziValue = 0;
    // Multipliers start at 1, not 0, because stakeProduct turns any zero factor into a stake of 0.
    m_nCallMultiple = 1;
    m_MultipleCount = m_BombMultiCount = m_springCount = m_UnspringCount = 1;
    m_GrabMultiCount = m_DoubleMultiCount = 1;
    // Cleared before dealing, so that an arranged landlord of the previous hand cannot steer this
    // hand's bidding and doubling.
    m_nTSLordSeat = -1;
    for (bool& d : m_bDoubled) d = false;
    m_nPromptValue = 0;
    m_nPromptClass = 0;

    if (GetPlayerGold() < 0) SetPlayerGold(0);
    InitNormalManagerData();

    if (CheckisCrarck() == 0) {
        // A level without a preset (none is reachable from the lobby) is still playable:
        // it is dealt at random and the human is the landlord as in every level.
        if (CrarckShuffleCards() != 0) ShuffleCards();
        // A level has no bidding: this call makes seat 1 the landlord and deals the bottom cards
        // straight away.
        CheckisDecideLord();
    } else {
        ShuffleCards();
    }
    return 0;
}

// ---- Bidding and doubling ----

int SingleGame::GetGrabLordFrist() {
    int first;
    if (CheckisCrarck() == 0) {
        first = 1;
    } else if (m_AllPlayCount <= 0) {
        first = 1;
    } else {
        first = static_cast<int>(GetMyRand() % 3);
    }
    if (m_nTSLordSeat == 0) first = 0;
    if (m_nTSLordSeat == 2) first = 2;
    // Has to be stored before the first bid, since recordBid compares the bidder with it to fix
    // the length of the round.
    m_nGrabLordFirst = first;
    CheckisDecideLord();
    return first;
}

// Shared by the human and the computer seats, so both follow the same rules. Each call doubles the
// stake: an opening call followed by two grabs gives a multiplier of 8. The closing
// CheckisDecideLord settles the landlord as soon as this bid completes the round.
bool SingleGame::recordBid(int seat, bool calls) {
    if (CheckisDecideLord() != 0) return false;  // decided, or nobody called
    if (calls) {
        m_nLastCallLord = seat;
        m_nCallMultiple *= 2;
        m_GrabMultiCount *= 2;
    }
    // If the opener calls, it may answer a later grab, so up to four bids are needed. If it
    // passes, it is out and three bids end the round.
    if (m_nGrabLordCount == 0 && seat == m_nGrabLordFirst) m_nGrabLordTurns = calls ? 4 : 3;
    ++m_nGrabLordCount;
    CheckisDecideLord();
    return true;
}

// An arranged landlord always calls. In such a deal the other seats call outright about 80 times
// in 100, which raises the stake, and otherwise judge their own hand. The result is 0 when the bid
// was not recorded, even if the seat wanted to call.
int SingleGame::GetAICallLord(int seat) {
    if (!GetSeatCards(seat)) return 0;
    if (CheckisDecideLord() != 0) return 0;
    int calls;
    if (m_nTSLordSeat == seat) {
        calls = 1;
    } else if (m_nTSLordSeat != -1) {
        calls = (GetMyRand() % 100 < 80) ? 1 : DecisionGrabLord(seat);
    } else {
        calls = DecisionGrabLord(seat);
    }
    return recordBid(seat, calls != 0) ? calls : 0;
}

// For choices 0 and 1 a result of -1 does not mean refusal: it is also what comes back while
// bidding goes on or when nobody called. Callers tell these apart with CheckisDecideLord.
int SingleGame::SetmyGrabLord(int choice) {
    if (choice == 2) {
        // A double needs a landlord, and each seat doubles once.
        if (m_nCurrentLord == -1 || m_bDoubled[1]) return -1;
        m_bDoubled[1] = true;
        m_nCallMultiple *= 2;
        m_DoubleMultiCount *= 2;
        return 1;
    }
    if (choice != 0 && choice != 1) return -1;
    recordBid(1, choice == 1);
    return m_nCurrentLord;
}

// Safe to call repeatedly: the first line returns once a landlord is set, so the bottom cards are
// dealt only once per hand.
int SingleGame::CheckisDecideLord() {
    if (m_nCurrentLord != -1) return 1;
    int lord;
    if (CheckisCrarck() == 0) {
        lord = 1;
    } else {
        // Bidding also ends after three bids when the opener called and nobody grabbed, because it
        // has no one to answer. Example: call, pass, pass leaves m_nLastCallLord equal to the
        // opener at count 3. With call, grab, pass the fourth bid is awaited.
        const bool complete = m_nGrabLordTurns > 0 &&
                              (m_nGrabLordCount >= m_nGrabLordTurns ||
                               (m_nGrabLordCount == 3 && m_nLastCallLord == m_nGrabLordFirst));
        if (!complete) return 0;
        if (m_nLastCallLord == -1) return -1;
        lord = m_nLastCallLord;
    }
    // The seat is stored before the calls below, and the landlord also becomes the current player,
    // so it leads the first trick.
    m_nCurrentLord = lord;
    m_nCurrentPlayer = lord;
    SetAccountManagerNormalData();
    DealingLord();
    TestDebugPrintCards();
    return 1;
}

// Decides and records a computer seat's one double. Seat 1 is excluded because the human doubles
// through SetmyGrabLord. The choice rests on k, the bombs and rockets in hand, and on how many
// small single cards would be left over; several branches add chance so that a double does not
// fully reveal the hand.
int SingleGame::DecisionCallDouble(int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (!h || seat == 1 || m_nCurrentLord == -1 || m_bDoubled[seat]) return 0;
    const bool lord = seat == m_nCurrentLord;
    const int k = h->tts_KingBomb_num + h->tts_Bomb_num;
    int doubles = -1;  // -1: still undecided
    // In an arranged deal the intended landlord always doubles, and each other computer seat does
    // so for 51 of 100 random values before its hand is even looked at.
    if (m_nTSLordSeat == seat) {
        doubles = 1;
    } else if (m_nTSLordSeat != -1 && GetMyRand() % 100 <= 50) {
        doubles = 1;
    }
    // Without wildcards, two or more bombs mean a double unless over four small singles remain,
    // and then chance decides. One bomb is weaker: a landlord with few singles, or a farmer,
    // doubles about one time in three. Three pairs count as much as one bomb for a farmer.
    if (doubles == -1 && h->m_nLaiziValue == 0) {
        if (k >= 2) {
            doubles = (h->Get_small_one_card_shenyu() > 4 && GetMyRand() % 2 == 0) ? 0 : 1;
        } else if (lord && k == 1) {
            doubles = h->Get_small_one_card_shenyu() > 4 ? 0 : (GetMyRand() % 3 == 1 ? 1 : 0);
        } else if (!lord && (k == 1 || h->tts_Card2_num >= 3)) {
            doubles = GetMyRand() % 3 == 1 ? 1 : 0;
        } else {
            doubles = 0;
        }
    } else if (doubles == -1) {
        if (h->m_nLaiziCount > 2 || k > 2) {
            doubles = 1;
        } else if (h->m_nHandScore < 8) {
            doubles = 0;
        } else if (lord && h->Get_small_one_card_shenyu() > 4) {
            doubles = 0;
        } else {
            doubles = GetMyRand() % 3 == 1 ? 1 : 0;
        }
    }
    if (doubles == 1) {
        m_bDoubled[seat] = true;
        m_nCallMultiple *= 2;
        m_DoubleMultiCount *= 2;
    }
    return doubles;
}

// Returns 1 to call, 0 to pass. A rocket, or three bombs and rockets together, calls whatever the
// score. Without wildcards a score of 6 is enough; with them the score is examined further,
// because bombs may account for much of it.
int CGame::DecisionGrabLord(int seat) {
    const PlayingCards* h = GetSeatCards(seat);
    if (!h) return 0;
    const int L = m_current_laiziValue;
    const int s = h->m_nHandScore;
    if (m_nTSLordSeat == seat || h->tts_KingBomb_num == 1 ||
        h->tts_KingBomb_num + h->tts_Bomb_num >= 3) {
        return 1;
    }
    if (L == 0 && s >= 6) return 1;
    if (L != 0 && s >= 6) {
        if (s >= 11) return 1;
        // Removes 6 points per bomb to see what the rest of the hand is worth. A score of 6 with
        // one bomb leaves 0 and passes; a score of 9 leaves 3, which is too little for a sure call
        // but may still reach the coin toss below.
        const int t = s - 6 * h->tts_Bomb_num;
        if (t == 0 || h->Get_small_one_card_shenyu() > 3) return 0;
        if (t >= 5 && (h->m_nLaiziCount >= 1 || t >= 7)) return 1;
    }
    // Middling hands with few small singles call half the time; in the wildcard game they also
    // need at least two wildcards.
    if (s > 3 && h->Get_small_one_card_shenyu() < 4 && (L == 0 || h->m_nLaiziCount > 1)) {
        return static_cast<int>(GetMyRand() & 1);
    }
    return 0;
}

// ---- Turns ----

bool SingleGame::followsTable(int type, int count, int value) const {
    return FollowsTable(m_currentPlayCardsType, m_currentPlayCardsCount, m_currentPlayCardsMaxValue,
                        type, count, value);
}

// Checks the caller and the turn, lets humanTurn or automaticTurn choose the play, and gives the
// result to finishTurn. A refusal returns before finishTurn, so table and turn are unchanged and
// the same seat can try again.
int SingleGame::CardsPlaying(int* count, CCard* cards, int seat, int wantedType) {
    // No turns before the landlord is decided or after the hand is over.
    if (!count || !cards || m_nCurrentPlayer < 0 || m_nCurrentPlayer > 2 || m_nWinner != -1) {
        return -1;
    }
    if (seat != kSeatLeft && seat != kSeatHuman && seat != kSeatRight && seat != kSeatHosted)
        return -1;
    if (seat == kSeatHosted && m_nCurrentPlayer != kSeatHuman) return -1;
    if (seat != kSeatHosted && seat != m_nCurrentPlayer) {
        WriteLog("current %d say,but %d say,wrong.", m_nCurrentPlayer, seat);
        return -1;
    }
    // A hosted turn plays the human's hand by the computer's choice, so from here on it is booked
    // under the human seat.
    const int actor = seat == kSeatHosted ? kSeatHuman : seat;
    int value = 0;
    int type;
    if (seat == kSeatHuman) {
        type = humanTurn(count, cards, wantedType, value);
        if (type < 0) return -1;
    } else {
        type = automaticTurn(actor, seat == kSeatHosted, count, cards, value);
    }
    return finishTurn(actor, type, count, cards, value);
}

// Checks the human's cards in stages: held in hand, a known type, a type that fits the table, then
// a value that beats it. Nothing on the table is changed here; the caller passes the returned type
// and value on to finishTurn.
int SingleGame::humanTurn(int* count, CCard* cards, int wantedType, int& value) {
    if (*count == kPassCount) {
        WriteLog("I pass .....");
        return 0;
    }
    if (*count < 1 || CheckPlayHeld(kSeatHuman, *count, cards) != 0) {
        WriteLog("center user play card number wrong...");
        return -1;
    }
    // The wanted type counts only when leading, where the player is free to choose how the cards
    // are read. When following, the table already sets the type.
    const bool leading = m_currentPlayCardsType == -1;
    const int wanted = (leading && wantedType != -1) ? wantedType : -1;
    const int t = CheckCards(*count, cards, wanted);
    if (t < CardsType::Single || t > CardsType::FourTD) {
        WriteLog("center user play card type wrong...");
        return -1;
    }
    // The table's type changes only once the play is accepted.
    const int tableType =
        (leading || t == CardsType::Bomb || t == CardsType::KingBomb) ? t : m_currentPlayCardsType;
    // Bombs and rockets get past a table of another type, while anything else must match it in
    // type and count. With a pair on the table a triple is refused here, but a bomb goes on to the
    // value check.
    if (t != tableType ||
        (!leading && t == m_currentPlayCardsType && *count != m_currentPlayCardsCount)) {
        WriteLog("enter user play card type wrong,please play %d type card...",
                 m_currentPlayCardsType);
        return -1;
    }
    value = CarculateCardsValue(t, *count, cards, m_current_laiziValue);
    if (!followsTable(t, *count, value)) {
        WriteLog("enter user play card value wrong < %d...", m_currentPlayCardsMaxValue);
        return -1;
    }
    return t;
}

// Asks AutoGetCards for a play and then checks it as strictly as a human's, so a choice that is
// not held, is misread or does not beat the table becomes a pass. Unlike humanTurn it never
// refuses, so an automatic turn always moves the game on.
int SingleGame::automaticTurn(int actor, bool hosted, int* count, CCard* cards, int& value) {
    PlayingCards* hand = GetSeatCards(actor);
    const bool leading = m_currentPlayCardsType == -1;
    const bool left = actor == kSeatLeft;
    *count = m_currentPlayCardsCount;
    // *count goes in as the size of the play on the table and is then read as the size of the
    // chosen play.
    const int chosen = AutoGetCards(actor, m_currentPlayCardsType, *count, cards);
    int t = chosen;
    if (t <= 0) {
        // 0 is the bomb restraint: a pass, and the cards were not filled.
        t = -1;
        if (!hosted && left) {
            WriteLog("left user can't find %d type card.....", m_currentPlayCardsType);
        } else if (!hosted) {
            WriteLog(
                "right user pass\xEF\xBC\x8C"
                "can't find %d type card.....",
                m_currentPlayCardsType);
        }
    } else if (CheckPlayHeld(actor, *count, cards) != 0 || CheckCards(*count, cards, -1) != t) {
        if (hosted) WriteLog("system error .... %s  Line:%d\n", kSourceName, 2383);
        t = -1;
    }
    // A seat that must lead never passes: it leads its first card. Only an endgame level's
    // script may pass a lead on purpose; the next seat then leads.
    const bool scriptedPass = !hosted && chosen == -1 && CheckisCrarck() == 0;
    if (t == -1 && leading && !scriptedPass && hand->m_nCardsCount > 0) {
        cards[0] = hand->m_Cards[0];
        *count = 1;
        t = CardsType::Single;
    }
    if (t == -1) return 0;
    const int v = CarculateCardsValue(t, *count, cards, m_current_laiziValue);
    if (followsTable(t, *count, v)) {
        value = v;
        if (!hosted && WriteLogWanted()) {  // the line only for a log that keeps it
            LogLine line(kCardLineLimit);
            line.text(left ? "left" : "right").text(" palying ").num(*count).text(" cards:");
            line.cards(cards, *count);
            WriteLog("%s", line.str());
        }
        return t;
    }
    if (!hosted && left) {
        WriteLog("left pass,auto get card value %d < %d.....", v, m_currentPlayCardsMaxValue);
    } else if (!hosted) {
        WriteLog(
            "right user pass\xEF\xBC\x8C"
            "auto get cards value %d < %d.....",
            v, m_currentPlayCardsMaxValue);
    }
    return 0;
}

// The one place where an accepted turn changes the game, for a play and a pass alike. A pass is
// reported back to the caller through kPassCount in *count.
int SingleGame::finishTurn(int actor, int type, int* count, const CCard* cards, int value) {
    if (type <= 0) *count = kPassCount;
    ++m_nPlayActionCount;
    TakeTurn(actor, type > 0 ? type : -1, *count, cards, value, m_nPlayActionCount > 2);
    // Must come before the end check below, because that check settles the hand and a bomb played
    // as the last cards has to count. Starting from 1, the multiplier stops growing at 2^30,
    // before another doubling would overflow.
    if (type == CardsType::Bomb || type == CardsType::KingBomb) {
        if (m_BombMultiCount < INT32_MAX / 2) m_BombMultiCount *= 2;
    }
    if (CheckisCurrentPlayEnd() == -1) {
        WriteLog("next is %d user play,playing type is :%d,current all type is %d,%d,%d\n",
                 m_nCurrentPlayer, m_currentPlayCardsType, pLeftCards->m_nLastPlayValue,
                 pCenterCards->m_nLastPlayValue, pRightCards->m_nLastPlayValue);
    } else {
        WriteLog("current game is over,the winner is %d", m_nWinner);
    }
    TestDebugPrintCards();
    // The trick has been closed, so the value to beat is reset for the next leader.
    if (m_currentPlayCardsType == -1) {
        m_currentPlayCardsMaxValue = 0;
        return 0;
    }
    return m_currentPlayCardsType;
}

// Finds the seat with no cards left and settles the hand at that moment. The stored winner makes
// later calls return early, so the gold moves only once.
int SingleGame::CheckisCurrentPlayEnd() {
    if (m_nWinner != -1) return m_nWinner;
    int winner = -1;
    if (pRightCards->m_nCardsCount <= 0) {
        winner = 2;
    } else if (pCenterCards->m_nCardsCount <= 0) {
        winner = 1;
    } else if (pLeftCards->m_nCardsCount <= 0) {
        winner = 0;
    }
    m_nWinner = winner;
    if (winner != -1) AccountManagerData();
    return winner;
}

// ---- Settlement ----

int SingleGame::AccountManagerData() {
    if (CheckisCrarck() == 0) return CrarckPlayEnd();
    ++m_PlayCount;
    ++m_AllPlayCount;
    const bool humanWon = (m_nCurrentLord == 1 && m_nWinner == 1) ||
                          (m_nCurrentLord != 1 && m_nWinner != m_nCurrentLord);
    if (humanWon) {
        ++m_WinCount;
        ++m_AllWinCount;
        // The counter stops at SCHAR_MAX so that it cannot wrap to a negative number.
        if ((m_nPlayMode == 1040 || m_nPlayMode == 1050 || m_nPlayMode == 1060) &&
            m_HighRoomWinCount < SCHAR_MAX) {
            ++m_HighRoomWinCount;
        }
    }
    // Repeated here although it already ran when the landlord was decided: doubles made since then
    // have changed m_nCallMultiple, and the stake is built from the copy in m_MultipleCount.
    SetAccountManagerNormalData();
    return AccountManagerData_normal();
}

int SingleGame::SetAccountManagerNormalData() {
    m_MultipleCount = m_nCallMultiple;
    ddzModeToDoCheckInfo info;
    ddzModeGetCheckInfo(m_nPlayMode, &info);
    m_BottomBaseScore = info.m_nBaseScore;
    m_LeftScoreCount = m_CenterScoreCount = m_RightScoreCount = 0;
    m_CenterRemanderScore = GetPlayerGold();
    return 0;
}

// Moves the gold of a finished hand. With base 100, a call multiplier of 4 and one bomb, the stake
// is 800: a winning landlord takes 800 from each farmer, and each seat then pays a charge of 80, a
// tenth of the stake. The landlord ends 1520 up. The score fields show the amounts before the
// charge.
int SingleGame::AccountManagerData_normal() {
    if (m_nWinner == -1 || m_nCurrentLord < 0 || m_nCurrentLord > 2) return 0;
    const int lord = m_nCurrentLord;
    const PlayingCards* lordHand = GetSeatCards(lord);
    const bool lordWon = m_nWinner == lord;
    if (lordWon) {
        bool untouched = true;
        for (int s = 0; s < 3; ++s) {
            if (s != lord && GetSeatCards(s)->m_nCardsCount != kHandCards) untouched = false;
        }
        if (untouched) m_springCount = 2;
    } else if (lordHand->m_nPlayCount == 1) {
        m_springCount = 2;
    }
    const int64_t tcount = stakeProduct(
        {m_springCount, m_BombMultiCount, m_MultipleCount, m_BottomBaseScore, m_UnspringCount});
    m_VerbScore = static_cast<int>(static_cast<float>(tcount) * 0.1f);

    int64_t score[3] = {0, 0, 0};
    // Each farmer pays at most the gold it holds, and the landlord receives exactly what was paid,
    // so a poor farmer lowers the landlord's win.
    if (lordWon) {
        for (int s = 0; s < 3; ++s) {
            if (s == lord) continue;
            score[s] = -min64(tcount, seatGold(s));
            score[lord] -= score[s];
        }
    } else {
        // A losing landlord owes both farmers, but no more than it holds, and the sum is split
        // evenly. With 1001 gold against a debt of 1600, each farmer gets 500.
        const int64_t p = min64(2 * tcount, seatGold(lord));
        score[lord] = -p;
        for (int s = 0; s < 3; ++s) {
            if (s != lord) score[s] = p / 2;
        }
    }
    WriteLog("AccountManagerData_normal tcount = %d \n", static_cast<int>(tcount));
    if (m_nExp < INT32_MAX - 2) m_nExp += score[1] > 0 ? 2 : 1;
    for (int s = 0; s < 3; ++s) {
        *seatScore(s) = clampToInt(score[s]);
        setSeatGold(s, seatGold(s) + score[s] - m_VerbScore);
    }
    m_CenterRemanderScore = GetPlayerGold();
    return 0;
}

// Books leaving a normal hand early as a loss for the human. Levels and finished hands are left
// alone. The left seat is entered as winner against a landlord at seat 1, so the hand reads as
// lost whatever the real roles were.
int SingleGame::CurrentPlayAbort() {
    if (CheckisCrarck() == 0 || m_nWinner != -1) return 0;
    // A hand that is in fact over keeps its own settlement (and counts once).
    if (CheckisCurrentPlayEnd() != -1) return 0;
    ++m_PlayCount;
    ++m_AllPlayCount;
    SetAccountManagerNormalData();
    const int m = m_MultipleCount;
    // The factor replaces the play that never happened: 3 before a landlord exists, otherwise the
    // call multiplier times 6 for a human landlord or times 3 for a farmer. With base 50,
    // multiplier 4 and no bombs, a landlord owes 1200 and each computer seat is credited 600.
    if (m_nCurrentLord == -1) {
        m_MultipleCount = 3;
    } else if (m_nCurrentLord == 1) {
        m_MultipleCount = clampToInt(6 * static_cast<int64_t>(m));
    } else {
        m_MultipleCount = clampToInt(3 * static_cast<int64_t>(m));
    }
    m_VerbScore = 0;
    m_UnspringCount = 1;
    m_nWinner = 0;
    m_nCurrentLord = 1;
    const int64_t total =
        stakeProduct({m_springCount, m_BombMultiCount, m_MultipleCount, m_BottomBaseScore});
    const int64_t gold = GetPlayerGold();
    const int64_t rest = gold - total;
    int64_t human;
    int64_t computer;
    if (rest < 1) {
        if (gold < 2) {
            human = -1;
            computer = 1;
        } else {
            human = -total;
            computer = total / 2;
        }
        SetPlayerGold(0);
    } else {
        human = -total;
        computer = total / 2;
        SetPlayerGold(rest);
    }
    m_CenterRemanderScore = GetPlayerGold();
    m_CenterScoreCount = clampToInt(human);
    m_LeftScoreCount = m_RightScoreCount = clampToInt(computer);
    setSeatGold(0, seatGold(0) + computer);
    setSeatGold(2, seatGold(2) + computer);
    return 0;
}

// Reads m_nCallMultiple, not m_MultipleCount, because the latter is only copied at certain steps
// and would miss a double made in between. The base stake is left out.
int SingleGame::GetCurrentMultiples() const {
    const int64_t m =
        stakeProduct({m_BombMultiCount, m_nCallMultiple, m_springCount, m_UnspringCount});
    return static_cast<int>(m);
}

// Readies the stake fields and the computers' gold for the next hand. A seat at 10000 or less is
// refilled first and then fitted to the room, so the order matters. In room 1010 a seat with 3000
// rises above 55000, exceeds the 8000 limit and is redrawn as 1000 plus a random part below 4000.
int SingleGame::InitNormalManagerData() {
    m_BottomBaseScore = 0;
    m_MultipleCount = m_BombMultiCount = m_springCount = m_UnspringCount = 1;
    m_VerbScore = 0;
    m_LeftScoreCount = m_CenterScoreCount = m_RightScoreCount = 0;
    m_CenterRemanderScore = GetPlayerGold();
    if (m_LeftRemanderScore <= 10000) {
        m_LeftRemanderScore += 55000 + static_cast<int>(GetMyRand() % 10000);
    }
    if (m_RightRemanderScore <= 10000) {
        m_RightRemanderScore += 50000 + static_cast<int>(GetMyRand() % 10000);
    }
    ddzModeToDoCheckInfo info;
    ddzModeGetCheckInfo(m_nPlayMode, &info);
    if (info.m_nMinGold > 0) {
        if (m_LeftRemanderScore < info.m_nMinGold) {
            m_LeftRemanderScore = clampToInt(int64_t(m_LeftRemanderScore) + info.m_nMinGold);
        }
        if (m_RightRemanderScore < info.m_nMinGold) {
            m_RightRemanderScore = clampToInt(int64_t(m_RightRemanderScore) + info.m_nMinGold);
        }
    }
    if (info.m_nMaxGold > 0) {
        if (m_LeftRemanderScore > info.m_nMaxGold) {
            m_LeftRemanderScore = info.m_nMinGold + 500 + static_cast<int>(GetMyRand() % 4000);
        }
        if (m_RightRemanderScore > info.m_nMaxGold) {
            m_RightRemanderScore = info.m_nMinGold + 500 + static_cast<int>(GetMyRand() % 4000);
        }
    }
    return 0;
}

// ---- Modes, tasks and progress ----

int SingleGame::SetGamePlayMode(int id) {
    if (id >= 1000 && id <= 1999) m_ddz_version_for_ddz = kVariantClassic;
    if (id >= 8000 && id <= 8999) m_ddz_version_for_ddz = kVariantWildcard;
    if (id == 5000) {
        m_nPlayMode = 5000;
        return 0;
    }
    if (id == 4010 || id == 4020) {
        if (GetOpenAndClosePlayMode(id) == 0) return -1;
    } else if (id >= 4030 && id <= 4110 && id % 10 == 0) {
        const int s = GetOpenAndClosePlayMode(id);
        if (s < 2) {
            if (GetPlayerGold() < kLevelEntryFee || s == 0) return -1;
            AddPlayerGold(-kLevelEntryFee);
        }
    }
    m_nPlayMode = id;
    return 0;
}

// Any id missing from kRooms still gets a usable answer: base stake 50 and limits of -1, which
// callers skip because they test for values above 0.
int SingleGame::ddzModeGetCheckInfo(int id, ddzModeToDoCheckInfo* info) const {
    if (!info) return -1;
    int32_t* f = &info->m_nMinGold;
    for (int i = 0; i < 11; ++i) f[i] = -1;
    info->m_nBaseScore = 50;
    info->m_nReserved6 = 50;
    for (const RoomRow& r : kRooms) {
        if (r.id == id) {
            info->m_nMinGold = r.minGold;
            info->m_nMaxGold = r.maxGold;
            info->m_nBaseScore = r.baseScore;
        }
    }
    return 0;
}

// Tells whether a mode may be entered without entering it or charging anything. Level ids are
// judged by their progress state, all others by the player's gold.
int SingleGame::GetGamePlayModeTry(int id) {
    if (id == 5000) return 0;
    if (CheckisCrarck1(id) == 0) return GetGamePlayModeTry_ForCrack(id);
    ddzModeToDoCheckInfo info;
    ddzModeGetCheckInfo(id, &info);
    const int gold = GetPlayerGold();
    if (info.m_nMinGold > 0 && gold < info.m_nMinGold) return -1;
    if (info.m_nMaxGold > 0 && gold > info.m_nMaxGold) return -1;
    return 0;
}

// Returns -1 for a closed level, 0 for one open but not yet won and 2 for one already won. Level
// 4010 is never reported as closed.
int SingleGame::GetGamePlayModeTry_ForCrack(int id) {
    const int s = GetOpenAndClosePlayMode(id);
    if (id == 4010) return s >= 2 ? 2 : 0;
    if (id >= 4020 && id <= 4110 && id % 10 == 0) {
        if (s == 0) return -1;
        return s == 1 ? 0 : 2;
    }
    return -1;
}

// Records progress after the human wins a level. If the next level is already open nothing
// changes, so replaying an old level cannot reset a claimed state. Otherwise this level becomes 3,
// won with its claim pending, and the next becomes 1, open.
int SingleGame::CrarckPlayEnd() {
    if (CheckisCrarck() != 0 || m_nWinner != 1) return 0;
    const int id = m_nPlayMode;
    const int next = id + 10;
    if (GetGamePlayModeTry(next) != -1) return 0;
    if (next >= 4020 && next <= 4110) {
        SetOpenAndClosePlayMode(id, 3);
        SetOpenAndClosePlayMode(next, 1);
    }
    // Winning level 4050 also raises task 4050 to claimable, once; GetRenWuUsed later moves it
    // from 1 to 2.
    if (next == 4060) {
        WriteLog("%s  Line:%d\n", kSourceName, 647);
        if (GetRenWuIsFinsh(4050) == 0) {
            WriteLog("%s  Line:%d\n", kSourceName, 650);
            SetRenWuIsFinsh(4050, 1);
        }
    }
    return 0;
}

namespace {
int taskCounter(const Player_Manarger_DB_Base& r, TaskCounter c) {
    switch (c) {
        case TaskCounter::Win:
            return r.m_WinCount;
        case TaskCounter::Play:
            return r.m_PlayCount;
        case TaskCounter::AllWin:
            return r.m_AllWinCount;
        case TaskCounter::AllPlay:
            return r.m_AllPlayCount;
    }
    return 0;
}
}  // namespace

// Returns -1 when the task is not met, 0 when it can be claimed and 2 when it has been claimed.
// For table tasks the counter is tested before the claimed flag.
int SingleGame::GetRenWuTry(int id) {
    if (const TaskRow* t = findTask(id)) {
        if (taskCounter(*this, t->counter) < t->requirement) return -1;
        return GetRenWuIsFinsh(id) == 1 ? 2 : 0;
    }
    // Must come before the level range below, which also contains 4050: this id is answered from
    // its task flag, not from its level state.
    if (id == 4050) {
        const int f = GetRenWuIsFinsh(4050);
        return f == 1 ? 0 : (f == 2 ? 2 : -1);
    }
    if (id >= 4010 && id <= 4100 && id % 10 == 0) {
        const int s = GetOpenAndClosePlayMode(id);
        if (id == 4010) WriteLog("GetOpenAndClosePlayMode(%d) = %d\n", id, s);
        return s == 3 ? 0 : (s == 2 ? 2 : -1);
    }
    return -1;
}

// Claims a task and repeats the checks itself, so no earlier GetRenWuTry is needed. Table tasks
// pay gold and set their flag, which blocks a second claim. Task 4050 and the levels only move to
// state 2 here and pay nothing.
int SingleGame::GetRenWuUsed(int id) {
    if (const TaskRow* t = findTask(id)) {
        if (taskCounter(*this, t->counter) < t->requirement || GetRenWuIsFinsh(id) == 1) {
            return -1;
        }
        AddPlayerGold(t->reward);
        WriteLog("ddzRWType  %d", id);
        SetRenWuIsFinsh(id, 1);
        return 0;
    }
    if (id == 4050) {
        if (GetRenWuIsFinsh(4050) != 1) return -1;
        SetRenWuIsFinsh(4050, 2);
        return 0;
    }
    if (PlayModeStateIndex(id) >= 0) {
        if (GetOpenAndClosePlayMode(id) != 3) return -1;
        SetOpenAndClosePlayMode(id, 2);
        return 0;
    }
    return -1;
}

int SingleGame::GetRenWuPlayCount(int id) const {
    const TaskRow* t = findTask(id);
    return t ? t->requirement : 0;
}

// Returns 0 for ids outside the table, such as the level tasks, which have no gold reward here.
int SingleGame::GetRenWuGold(int id) const {
    const TaskRow* t = findTask(id);
    return t ? t->reward : 0;
}

// Pays the login reward: 800 gold per day up to day 7, so day 3 gives 2400 and day 7 or later
// gives 5600. With claim 0 it only reports that a reward is waiting. Clearing the open flag makes
// a second claim return -1.
int SingleGame::GetddzLianXuUsed(int claim) {
    const int days = m_nLoginDays;
    if (days < 1 || m_nLoginRewardOpen != 1) return -1;
    if (claim == 0) return 0;
    m_nLoginRewardOpen = 0;
    AddPlayerGold(days <= 7 ? 800 * days : 5600);
    WriteLog("GetddzLianXuUsed successfull......\n");
    return 0;
}
