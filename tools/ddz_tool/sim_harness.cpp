// Self-play through the facade with the invariants checked after every call.
#include "sim_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Clock.h"
#include "Manage_PlayUserInfo.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "TSMustWinCard.h"
#include "card_text.h"
#include "ddzProject.h"
#include "play_types.h"
#include "replay_file.h"

namespace {

// PlayingCards reports a pass by returning 0 and leaving this in its count argument. play() checks
// that the two come together, so the value cannot be taken for a number of cards.
constexpr int kPassCount = -1001;
constexpr int kMaxActions = 100;
// Texts beyond the eighth are dropped while the count goes on, so a run that fails on every hand
// neither floods the report nor hides how often it failed.
constexpr int kKeptViolations = 8;
constexpr int kClockStep = 45;        // virtual seconds per hand: a day change every ~1900 hands
constexpr int kRecordCompared = 339;  // the tail bytes are written with any value

const char* const kSeatNames[3] = {"left", "centre", "right"};

// At file scope because virtualSeconds is handed over as a plain function without an object.
// runSimulation sets it from the seed and prepareHand moves it on, so two simulations in one
// process share it and must not overlap.
int64_t g_virtualSeconds = 0;
int64_t virtualSeconds() { return g_virtualSeconds; }

// A card as a bit in a 54-bit set; -1 for a card that is not in the deck.
int cardBit(const CCard& c) {
    if (c.m_nValue == 16 && c.m_nSuit == 4) return 52;
    if (c.m_nValue == 17 && c.m_nSuit == 4) return 53;
    if (c.m_nValue < 3 || c.m_nValue > 15 || c.m_nSuit < 0 || c.m_nSuit > 3) return -1;
    // Rank 3 of suit 0 gives bit 0, and rank 15 of suit 3 gives 12 * 4 + 3 = 51. The range test
    // above is what keeps two different cards from sharing a bit.
    return (c.m_nValue - 3) * 4 + c.m_nSuit;
}

constexpr uint64_t kFullDeck = (uint64_t(1) << 54) - 1;

// FNV-1a over the eight bytes of v, the low byte first. A zero byte only multiplies by the
// prime, so the zero bytes above the highest set one are one multiplication by a power of it
// (the decisions mixed are small numbers).
constexpr uint64_t kFnvPrime = 1099511628211ull;
// p[i] is the prime to the power i modulo 2^64; the unsigned wrap is intended. Nine entries are
// needed because mix uses p[8] for the value 0, which has no byte to hash, and p[0] when all eight
// bytes were used.
struct FnvPowers {
    uint64_t p[9] = {};
    constexpr FnvPowers() {
        p[0] = 1;
        for (int i = 1; i < 9; ++i) p[i] = p[i - 1] * kFnvPrime;
    }
};
constexpr FnvPowers kFnvPowers;

// Folds one value into the running signature. The result depends on the order of the calls, so
// adding, dropping or moving a call changes the signature of every later state, and signatures
// saved earlier no longer compare.
void mix(uint64_t& h, uint64_t v) {
    int i = 0;
    // The test is on what is left of v, not on the current byte, so a zero byte below a set one is
    // still hashed: 0x0100 takes two rounds and then p[6]. Testing i < 8 first avoids a shift by
    // 64, which is undefined.
    for (; i < 8 && (v >> (8 * i)) != 0; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= kFnvPrime;
    }
    h *= kFnvPowers.p[8 - i];
}

// Product of the settlement factors, held at INT32_MAX. A factor of zero or less makes the whole
// stake 0, even when the product had already reached the limit.
int64_t stake(std::initializer_list<int64_t> factors) {
    int64_t p = 1;
    for (int64_t f : factors) {
        if (f <= 0) return 0;
        // Dividing first finds the overflow before it happens. With p = 1073741824 and f = 3 the
        // limit is 715827882, so the result is INT32_MAX; a later factor of 1 then keeps it there.
        p = (p > INT32_MAX / f) ? INT32_MAX : p * f;
    }
    return p;
}

// One simulation: go() loops over the hands, and each passes through prepareHand, NewGame, bid,
// doubling and play. Along the way the class counts calls, doubles, bombs and plays on its own, so
// that the settlement can be worked out a second time and compared with the engine's. Options and
// summary are held by reference and must outlive the object.
class Run {
public:
    Run(const SimOptions& o, SimSummary& s) : m_o(o), m_s(s) {}

    int go();

private:
    // The format attribute counts the hidden this pointer as argument 1, so the format string is 2
    // and the values start at 3.
    void violation(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void trace(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // m_hand moves on only after a finished hand, so a deal that nobody called is traced too and
    // does not use up one of the traced hands.
    bool tracing() const { return m_o.trace && m_hand < m_o.traceHands; }

    bool prepareHand();
    bool checkDeal(bool decided);
    bool bid();
    void doubling();
    void play();
    // The table a play answered: its type (-1 a lead), card count and value.
    struct TablePlay {
        int type, count, value;
    };
    // A played set checked against the hand before it (held, no card twice), the rules'
    // classification and the table; false when the cards were not held (the hand stops).
    bool auditPlay(int seat, int r, const CCard* cards, int count, uint64_t held, int before,
                   const TablePlay& table);
    void checkSettlement(int winner, const int64_t* goldBefore);
    void checkRecordReload(const char* where);
    void claimRewards();
    uint64_t handsMask(int* counts) const;

    const SimOptions& m_o;
    SimSummary& m_s;
    SingleGame* m_g = nullptr;
    // A rules object apart from the running game, so a play can be classified again without
    // touching the table that the engine is keeping.
    CGame_Base m_rules;
    int m_hand = 0;
    bool m_endgame = false;

    // What this hand has seen, to check the settlement against.
    uint64_t m_played = 0;
    uint64_t m_dealt = 0;  // every card of the deal (a preset level deals fewer than 54)
    int m_calls = 0;
    int m_doubles = 0;
    int m_bombs = 0;
    // Plays per seat without the passes. The spring factor depends on them: whether the farmers
    // played at all and whether the landlord played only once.
    int m_seatPlays[3] = {0, 0, 0};
    int m_startCounts[4] = {0, 0, 0, 0};  // win, allWin, play, allPlay after NewGame
    int m_startHighRoom = 0;
    int m_startExp = 0;
    // Entry i belongs to level 4010 + 10 * i, the numbering that checkSettlement uses in its
    // message.
    int m_startLevelStates[11] = {};
    int m_startFlag4050 = 0;
    int64_t m_startGold = 0;
};

// Records a broken rule and lets the run go on; each caller decides whether the hand or the whole
// run has to stop. Hands are numbered from 1 in the text, while m_hand counts the finished ones
// from 0.
void Run::violation(const char* fmt, ...) {
    ++m_s.violations;
    if (static_cast<int>(m_s.violationTexts.size()) >= kKeptViolations) return;
    char text[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    char line[600];
    std::snprintf(line, sizeof line, "hand %d: %s", m_hand + 1, text);
    m_s.violationTexts.emplace_back(line);
}

void Run::trace(const char* fmt, ...) {
    // The arguments have been evaluated by the time this returns, so callers that format whole
    // card lists test tracing() themselves and spare a long run that work.
    if (!tracing()) return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(m_o.trace, fmt, ap);
    va_end(ap);
}

// Collects the three hands into one set and fills in their counts. All 64 bits set is the failure
// value; a real set uses only the low 54 bits, so the two cannot be confused.
uint64_t Run::handsMask(int* counts) const {
    uint64_t mask = 0;
    for (int s = 0; s < 3; ++s) {
        const ::PlayingCards* h = m_g->GetSeatCards(s);
        counts[s] = h->m_nCardsCount;
        // Tested before the cards are read, since a bad count would carry the loop outside the
        // card array.
        if (h->m_nCardsCount < 0 || h->m_nCardsCount > kMaxHandCards) return ~uint64_t(0);
        for (int i = 0; i < h->m_nCardsCount; ++i) {
            const int b = cardBit(h->m_Cards[i]);
            if (b < 0 || (mask >> b & 1)) return ~uint64_t(0);
            mask |= uint64_t(1) << b;
        }
    }
    return mask;
}

// With decided false, right after the deal, it records the dealt cards in m_dealt. With true it
// compares against that record, so the false call has to come first in each hand. From then on the
// landlord holds the bottom cards, which is why they are no longer added separately.
bool Run::checkDeal(bool decided) {
    int counts[3];
    const uint64_t hands = handsMask(counts);
    if (hands == ~uint64_t(0)) {
        violation("a hand holds a card twice, an unknown card or a bad count");
        return false;
    }
    if (decided) {
        // Both halves are needed: the union finds a card that vanished or appeared, and the
        // intersection finds a played card that is still in a hand.
        if ((hands | m_played) != m_dealt || (hands & m_played) != 0) {
            violation("hands and played cards are not the cards dealt");
            return false;
        }
        return true;
    }
    uint64_t bottom = 0;
    for (const CCard& c : m_g->m_LordCards) {
        const int b = cardBit(c);
        if (b < 0 || (bottom >> b & 1)) {
            violation("bad bottom card (%d,%d)", c.m_nSuit, c.m_nValue);
            return false;
        }
        bottom |= uint64_t(1) << b;
    }
    if (m_endgame) {
        // A preset position deals only the cards of the puzzle, the landlord's included.
        m_dealt = hands;
        return true;
    }
    m_dealt = hands | bottom;
    // The counts are tested besides the set because 18/16/17 and 3 would also make up the full
    // deck without any card twice.
    if (m_dealt != kFullDeck || (hands & bottom) || counts[0] != 17 || counts[1] != 17 ||
        counts[2] != 17) {
        violation("deal is not 17/17/17/3 of the 54 cards (%d/%d/%d)", counts[0], counts[1],
                  counts[2]);
        return false;
    }
    return true;
}

// Runs before every deal, repeated ones included. It moves the virtual time on, gives the human
// enough gold and only then enters the mode; false ends the whole run.
bool Run::prepareHand() {
    g_virtualSeconds += kClockStep;
    if (m_endgame) {
        // The simulator plays any level: open it when the ladder has not reached it yet.
        if (ddzProject::manager_GetPlayMode(m_o.mode) == 0) {
            m_g->SetOpenAndClosePlayMode(m_o.mode, 1);
        }
        // Gold is added only up to the limit: a human with 120 receives 380. This happens before
        // go() notes the starting gold, so a top-up is not mistaken for a change made by the hand.
        if (m_g->GetOpenAndClosePlayMode(m_o.mode) < 2 && m_g->GetPlayerGold() < 500) {
            ddzProject::manager_DataEntryTryGold(500 - m_g->GetPlayerGold());
            ++m_s.topUps;
        }
    } else {
        ddzModeToDoCheckInfo info;
        ddzProject::getGameInfo(m_o.mode, &info);
        if (info.m_nMinGold > 0 && m_g->GetPlayerGold() < info.m_nMinGold) {
            ddzProject::manager_DataEntryTryGold(info.m_nMinGold - m_g->GetPlayerGold());
            ++m_s.topUps;
        }
    }
    if (ddzProject::manager_SetCurrentPlayMode(m_o.mode) != 0) {
        violation("cannot enter mode %d", m_o.mode);
        return false;
    }
    return true;
}

// True once a landlord is decided. False makes go() deal again without counting the hand, whether
// nobody called or the bidding broke a rule; only the second case records a violation.
bool Run::bid() {
    m_calls = 0;
    const int first = ddzProject::GetGrabLandlordFrist();
    if (m_endgame) {
        if (ddzProject::CheckisDecideLord() != 1) violation("endgame landlord is not the human");
        trace("The human is the landlord of the level.\n");
        return true;
    }
    if (first < 0 || first > 2) {
        violation("first bidder %d", first);
        return false;
    }
    int seat = first;
    // Four turns are enough: each seat speaks once and the first bidder may be asked again after
    // the others.
    for (int turn = 0; turn < 4; ++turn) {
        int calls;
        if (seat == 1) {
            // The engine decides for the human seat as well, but the answer goes in through
            // SetMyGrabLandlord, the call that takes the human's own choice, so that path is
            // exercised too.
            calls = m_g->DecisionGrabLord(1);
            ddzProject::SetMyGrabLandlord(calls);
        } else {
            calls = ddzProject::GetAICallLord(seat);
        }
        // Counted before the trace line, which relies on it: the first call of the hand finds
        // m_calls at 1 and reads "calls", later ones read "grabs".
        m_calls += calls == 1;
        trace("  %-6s %s\n", kSeatNames[seat],
              calls ? (m_calls == 1 ? "calls" : "grabs") : "passes");
        // Seat and decision share one number: seat 2 gives 4 for a pass and 5 for a call, so no
        // two of the possible pairs mix in the same value.
        mix(m_s.signature, static_cast<uint64_t>(seat * 2 + calls));
        if (ddzProject::CheckisDecideLord() != -1) return true;
        // Reached only while the facade reports no landlord. The game's own answer then tells a
        // bidding that is still open from one that ended without a call.
        if (m_g->CheckisDecideLord() == -1) return false;  // nobody called: deal again
        seat = (seat + 1) % 3;
    }
    violation("bidding undecided after four decisions");
    return false;
}

void Run::doubling() {
    m_doubles = 0;
    const int lord = m_g->m_nCurrentLord;
    for (int k = 0; k < 3; ++k) {
        // The landlord is asked first and the others follow in seat order: with landlord 2 the
        // order is 2, 0, 1.
        const int seat = (lord + k) % 3;
        if (seat == 1) continue;  // the simulated human never doubles
        const int d = ddzProject::DecisionCallDouble(seat);
        m_doubles += d == 1;
        if (d == 1) trace("  %-6s doubles\n", kSeatNames[seat]);
        // Only a seat that has just doubled is asked again, and the second answer must be 0. The
        // repeated question would otherwise give a seat that declined another chance.
        if (d == 1 && ddzProject::DecisionCallDouble(seat) != 0) {
            violation("seat %d doubled twice", seat);
        }
    }
    // Each call and each double is a factor of two: two calls and one double give 1 << 3 = 8. A
    // preset level has no bidding to count, so it is left out of the comparison.
    const int64_t expected = int64_t(1) << (m_calls + m_doubles);
    if (!m_endgame && m_g->m_nCallMultiple != expected) {
        violation("call multiple %d, expected %lld", m_g->m_nCallMultiple,
                  static_cast<long long>(expected));
    }
}

// Called after the engine has taken the play, so held and before must have been noted before it.
// Only cards that were not held return false; an illegal combination is recorded and the hand
// plays on.
bool Run::auditPlay(int seat, int r, const CCard* cards, int count, uint64_t held, int before,
                    const TablePlay& table) {
    uint64_t mask = 0;
    // The count is limited here before it is used as the loop bound and, further down, as the size
    // of the copy.
    bool ok = count >= 1 && count <= before;
    for (int i = 0; ok && i < count; ++i) {
        const int b = cardBit(cards[i]);
        ok = b >= 0 && (held >> b & 1) && !(mask >> b & 1);
        if (ok) mask |= uint64_t(1) << b;
    }
    if (!ok) {
        violation("seat %d played cards it does not hold", seat);
        return false;
    }
    // The rules work on a copy, so the caller's cards keep their order and values whatever the
    // classification does with its array.
    CCard copy[kMaxHandCards];
    std::memcpy(copy, cards, sizeof(CCard) * count);
    const int laizi = m_g->m_current_laiziValue;
    const int t = m_rules.CheckCardsType(count, copy, static_cast<signed char>(laizi),
                                         static_cast<signed char>(table.type == -1 ? 0 : table.type));
    const int v = m_rules.CarculateCardsValue(t, count, copy, laizi);
    // The classification must agree with the type the engine returned, and the value must be
    // strictly higher: an equal value does not beat the table.
    bool legal = t == r && v > table.value;
    // Bombs and king bombs may answer any type with any number of cards. Everything else has to
    // match both, so a longer run cannot answer a shorter one.
    if (legal && table.type != -1 && t != CardsType::Bomb && t != CardsType::KingBomb) {
        legal = t == table.type && count == table.count;
    }
    if (!legal) {
        violation("illegal play by seat %d: type %d (%d) value %d against %d/%d/%d", seat, r, t, v,
                  table.type, table.count, table.value);
    }
    if (m_g->GetSeatCards(seat)->m_nCardsCount != before - count)
        violation("hand count did not drop");
    // checkDeal(true) relies on this set, so it is updated before play() makes that call. Both
    // depend on m_o.checks, and a run without checks leaves the set empty.
    m_played |= mask;
    return true;
}

// Plays one hand to its winner. It stops early after a refused play, a bad seat or cards that were
// not held; go() must then cope with a hand that has no winner.
void Run::play() {
    CCard cards[kMaxHandCards];
    for (int action = 0; action < kMaxActions; ++action) {
        const int seat = ddzProject::GetWhoCurrentPlay();
        if (seat < 0 || seat > 2) {
            violation("no seat to play (%d)", seat);
            return;
        }
        // The table and the seat's hand before the call.
        const int tableType = m_g->m_currentPlayCardsType;
        const int tableCount = m_g->m_currentPlayCardsCount;
        const int tableValue = m_g->m_currentPlayCardsMaxValue;
        const ::PlayingCards* hand = m_g->GetSeatCards(seat);
        const int before = hand->m_nCardsCount;
        uint64_t held = 0;
        if (m_o.checks)
            for (int i = 0; i < before; ++i) held |= uint64_t(1) << cardBit(hand->m_Cards[i]);
        // Noted before every action, because any play may be the last one, and the gold has
        // already changed when the call returns. The order is left, centre, right, the same as the
        // seat numbers.
        int64_t gold[3] = {m_g->m_LeftRemanderScore, m_g->GetPlayerGold(),
                           m_g->m_RightRemanderScore};

        int count = 0;
        // The human seat goes in as 1002 and the computers by seat number. A negative result is a
        // refusal, 0 is a pass and anything above is the type of the play.
        const int r = ddzProject::PlayingCards(&count, cards, seat == 1 ? 1002 : seat, -1);
        ++m_s.actions;
        if (r < 0) {
            violation("play refused for seat %d", seat);
            return;
        }
        if (r == 0) {
            if (count != kPassCount) violation("a pass left count %d", count);
            // Only an endgame level's script passes a computer's lead on purpose.
            if (tableType == -1 && !(m_endgame && seat != 1))
                violation("seat %d passed while leading", seat);
            trace("  %-6s passes\n", kSeatNames[seat]);
            // Card bits end at 53, so a pass cannot look like a played card in the signature.
            mix(m_s.signature, 0xFFu);
        } else {
            ++m_s.plays;
            ++m_seatPlays[seat];
            if (r == CardsType::Bomb || r == CardsType::KingBomb) ++m_bombs;
            for (int i = 0; i < count; ++i) mix(m_s.signature, uint64_t(cardBit(cards[i])));
            if (tracing()) {
                trace("  %-6s %-22s %s\n", kSeatNames[seat], playType(r).player,
                      cardtext::format(cards, count).c_str());
            }
            // The audit of the play (held, classified again, beats the table) is one of the
            // invariant checks; a speed run measures the game without it.
            if (m_o.checks &&
                !auditPlay(seat, r, cards, count, held, before, {tableType, tableCount, tableValue}))
                return;
        }
        if (m_o.checks) checkDeal(true);
        const int winner = ddzProject::CheckCurrentPlayEnd();
        if (winner != -1) {
            if (ddzProject::isSavePending()) violation("save still pending after the hand end");
            // Asking again must change nothing: the winner stays the same when the end of the hand
            // is queried more than once.
            if (ddzProject::CheckCurrentPlayEnd() != winner) violation("winner changed");
            // The settlement ran inside the last play: check it against the gold before.
            if (m_o.checks) checkSettlement(winner, gold);
            return;
        }
    }
    violation("no winner within %d plays and passes", kMaxActions);
    ddzProject::CurrentPlayAbort();
}

// Works the result out again from what this class counted and compares it with the account, the
// gold and the counters. goldBefore must be from before the winning play.
void Run::checkSettlement(int winner, const int64_t* goldBefore) {
    const int lord = m_g->m_nCurrentLord;
    const int64_t goldNow[3] = {m_g->m_LeftRemanderScore, m_g->GetPlayerGold(),
                                m_g->m_RightRemanderScore};
    const int counts[4] = {m_g->m_WinCount, m_g->m_AllWinCount, m_g->m_PlayCount,
                           m_g->m_AllPlayCount};
    if (m_endgame) {
        if (goldNow[1] != m_startGold) violation("an endgame hand changed the gold");
        if (std::memcmp(counts, m_startCounts, sizeof counts) != 0) {
            violation("an endgame hand changed the counters");
        }
        const int next = m_o.mode + 10;
        const int idx = Manage_PlayUserInfo::PlayModeStateIndex(m_o.mode);
        const int nextIdx = Manage_PlayUserInfo::PlayModeStateIndex(next);
        int expected[11];
        std::memcpy(expected, m_startLevelStates, sizeof expected);
        // Winning opens the next level only if there is one and it was still closed. Replaying a
        // level whose successor is already open therefore has to leave every state as it was.
        if (winner == 1 && nextIdx >= 0 && m_startLevelStates[nextIdx] == 0) {
            expected[idx] = 3;
            expected[nextIdx] = 1;
        }
        for (int i = 0; i < 11; ++i) {
            if (m_g->m_PlayModeStates[i] != expected[i]) {
                violation("level state %d is %d, expected %d", 4010 + 10 * i,
                          m_g->m_PlayModeStates[i], expected[i]);
            }
        }
        const int flag = m_g->GetRenWuIsFinsh(4050);
        // The flag is expected to rise only when winning 4050 opens 4060, which is entry 5. A flag
        // that was already set keeps its value.
        const int wantFlag =
            (expected[5] != m_startLevelStates[5] && next == 4060 && m_startFlag4050 == 0)
                ? 1
                : m_startFlag4050;
        if (flag != wantFlag) violation("task 4050 flag %d, expected %d", flag, wantFlag);
        return;
    }
    Manager_Account act;
    ddzProject::manager_GetPlayEndAccount(&act);
    ddzModeToDoCheckInfo info;
    ddzProject::getGameInfo(m_o.mode, &info);
    const bool lordWon = winner == lord;
    bool untouched = true;
    for (int s = 0; s < 3; ++s) {
        if (s != lord && m_seatPlays[s] != 0) untouched = false;
    }
    // The stake doubles when the landlord wins before either farmer has played, or loses after
    // playing just once.
    const int spring = ((lordWon && untouched) || (!lordWon && m_seatPlays[lord] == 1)) ? 2 : 1;
    // The exponent stops at 30 because 1 << 30 is the largest power of two that fits the account's
    // int fields.
    const int64_t bomb = int64_t(1) << (m_bombs > 30 ? 30 : m_bombs);
    const int64_t multiple = int64_t(1) << (m_calls + m_doubles);
    const int64_t tcount = stake({spring, bomb, multiple, info.m_nBaseScore});
    // Computed in float and cut, not rounded: a stake of 160 gives a fee of 16, and a stake of 15
    // gives 1. Changing the arithmetic could move the result by one gold from the engine's.
    const int fee = static_cast<int>(static_cast<float>(tcount) * 0.1f);
    int64_t score[3] = {0, 0, 0};
    if (lordWon) {
        for (int s = 0; s < 3; ++s) {
            if (s == lord) continue;
            // A farmer pays the stake or all it has. With a stake of 160 and farmers holding 100
            // and 500, the scores are -100 and -160 and the landlord gains 260.
            score[s] = -(tcount < goldBefore[s] ? tcount : goldBefore[s]);
            score[lord] -= score[s];
        }
    } else {
        // A losing landlord owes both farmers, again limited by its gold. Halving drops an odd
        // coin: a landlord with 101 against a debt of 320 loses 101, and each farmer gets 50.
        const int64_t p = 2 * tcount < goldBefore[lord] ? 2 * tcount : goldBefore[lord];
        for (int s = 0; s < 3; ++s) score[s] = s == lord ? -p : p / 2;
    }
    const int fields[3][2] = {{act.m_LeftScoreCount, act.m_LeftRemanderScore},
                              {act.m_CenterScoreCount, act.m_CenterRemanderScore},
                              {act.m_RightScoreCount, act.m_RightRemanderScore}};
    if (act.m_BottomBaseScore != info.m_nBaseScore || act.m_springCount != spring ||
        act.m_BombMultiCount != bomb || act.m_MultipleCount != multiple || act.m_VerbScore != fee ||
        act.m_UnspringCount != 1) {
        violation(
            "settlement factors: base %d spring %d bombs %d multiple %d fee %d, expected "
            "%d %d %lld %lld %d",
            act.m_BottomBaseScore, act.m_springCount, act.m_BombMultiCount, act.m_MultipleCount,
            act.m_VerbScore, info.m_nBaseScore, spring, static_cast<long long>(bomb),
            static_cast<long long>(multiple), fee);
    }
    for (int s = 0; s < 3; ++s) {
        // Every seat pays the fee, winners too, and it comes off after the score. A farmer who has
        // just lost its last 100 would stand at -16 and is held at 0.
        int64_t want = goldBefore[s] + score[s] - fee;
        if (want < 0) want = 0;
        if (fields[s][0] != score[s] || fields[s][1] != want || goldNow[s] != want) {
            violation("seat %d: score %d gold %d (%lld now), expected %lld and %lld", s,
                      fields[s][0], fields[s][1], static_cast<long long>(goldNow[s]),
                      static_cast<long long>(score[s]), static_cast<long long>(want));
        }
        if (goldNow[s] < 0) violation("seat %d has negative gold", s);
    }
    // True when the human is the landlord and won, or is a farmer and the landlord lost. With
    // landlord 2 and winner 0 both sides are false, so the human shares the partner's win.
    const bool humanWon = (lord == 1) == (winner == lord);
    const int won = humanWon ? 1 : 0;
    const int want[4] = {m_startCounts[0] + won, m_startCounts[1] + won, m_startCounts[2] + 1,
                         m_startCounts[3] + 1};
    if (std::memcmp(counts, want, sizeof want) != 0) violation("play and win counters");
    // A byte in the record: it stops at 127 rather than wrapping. The game counts wins in
    // 1050 and 1060 as high-room wins too.
    const bool highRoom = m_o.mode == 1040 || m_o.mode == 1050 || m_o.mode == 1060;
    int high = m_startHighRoom + ((humanWon && highRoom) ? 1 : 0);
    if (high > 127) high = 127;
    if (m_g->m_HighRoomWinCount != high) violation("high-room win counter");
    // Two points need a score above zero, so a won hand that brought no gold counts one point like
    // a loss.
    if (m_g->m_nExp != m_startExp + (score[1] > 0 ? 2 : 1)) violation("experience");
}

// Loads the stored record into a new object and compares it with the one in memory, which shows
// whether the last change was really saved. Call it only after a step that should have written the
// record.
void Run::checkRecordReload(const char* where) {
    Manage_PlayUserInfo stored;
    if (stored.MyFlushSqliteDataToThis() != 0) {
        violation("record did not reload after %s", where);
        return;
    }
    // The references select the base part of both objects, so the comparison starts at the record
    // itself and not at the start of the derived classes. It is byte by byte, so the compared
    // range must hold the same bytes in both.
    const Player_Manarger_DB_Base& a = stored;
    const Player_Manarger_DB_Base& b = *m_g;
    if (std::memcmp(&a, &b, kRecordCompared) != 0) {
        violation("reloaded record differs from memory after %s", where);
    }
}

// Claims whatever has become due and checks each answer against the counters: -1 below the needed
// count, 0 ready to claim, 2 already claimed.
void Run::claimRewards() {
    static const int kTaskIds[] = {701, 702, 703, 704, 705, 751, 752,
                                   753, 754, 755, 756, 757, 758, 759};
    for (int id : kTaskIds) {
        const int need = ddzProject::GetRenWuPlayCount(id);
        int counter;
        switch (id) {
            case 701:
            case 702:
            case 705:
                counter = m_g->m_WinCount;
                break;
            case 703:
            case 704:
                counter = m_g->m_PlayCount;
                break;
            default:
                // The remaining tasks use the overall counters: 751 to 754 count wins, 755 to 759
                // count hands played.
                counter = id <= 754 ? m_g->m_AllWinCount : m_g->m_AllPlayCount;
                break;
        }
        const int flag = m_g->GetRenWuIsFinsh(id);
        const int expected = counter < need ? -1 : (flag == 1 ? 2 : 0);
        const int status = ddzProject::manager_GetddzRenWuTry(id);
        if (status != expected) {
            violation("task %d status %d, expected %d", id, status, expected);
            continue;
        }
        if (status != 0) continue;
        const int64_t before = m_g->GetPlayerGold();
        // The order matters, since the first call pays out. Then the gold must have risen by
        // exactly the reward, the status must read claimed, and a second claim must be refused.
        if (ddzProject::manager_GetddzRenWuUsed(id) != 0 ||
            m_g->GetPlayerGold() != before + ddzProject::GetRenWuGold(id) ||
            ddzProject::manager_GetddzRenWuTry(id) != 2 ||
            ddzProject::manager_GetddzRenWuUsed(id) != -1) {
            violation("claiming task %d", id);
        }
        trace("Task %d claimed: +%d gold.\n", id, ddzProject::GetRenWuGold(id));
        if (m_o.checks) checkRecordReload("a task claim");
    }
    // Used here with 0 to ask whether the reward is due and with 1 to take it. The days are read
    // before taking it, because the expected amount depends on them.
    if (ddzProject::manager_GetddzLianXuUsed(0) == 0) {
        const int days = ddzProject::manager_GetddzLianXuTry();
        const int64_t before = m_g->GetPlayerGold();
        // Grows by 800 a day up to the seventh: 3 days give 2400, 7 days give 5600, and so do 9.
        const int reward = days <= 7 ? 800 * days : 5600;
        if (ddzProject::manager_GetddzLianXuUsed(1) != 0 ||
            m_g->GetPlayerGold() != before + reward ||
            ddzProject::manager_GetddzLianXuUsed(0) != -1) {
            violation("claiming the login reward of %d days", days);
        }
        if (m_o.checks) checkRecordReload("the login reward");
    }
}

// Returns 2 only when the engine does not start. Violations and an early stop still return 0, so
// the caller has to read the violation count and the number of hands in the summary.
int Run::go() {
    ddzProject::Init(m_o.folder.c_str());
    m_g = ddzProject::currentGame();
    if (!m_g || !ddzProject::isReady()) {
        std::fprintf(stderr, "ddz-tool sim: the engine did not start in %s\n", m_o.folder.c_str());
        return 2;
    }
    // A negative value leaves the engine's own shuffle settings alone; otherwise all eight entries
    // get the same pair.
    if (m_o.hits >= 0) {
        ddzManagerShuffleCards probs[8];
        for (auto& p : probs) p = ddzManagerShuffleCards{m_o.hits, m_o.period};
        ddzProject::SetGameShuffleCardsProb(probs);
    }
    m_endgame = m_g->CheckisCrarck1(m_o.mode) == 0;
    const auto start = std::chrono::steady_clock::now();
    auto lastProgress = start;
    int redealsInRow = 0;
    while (m_hand < m_o.hands) {
        if (!prepareHand()) break;
        ddzProject::NewGame();
        m_played = 0;
        m_bombs = 0;
        for (int& p : m_seatPlays) p = 0;
        // The starting values are taken after NewGame and before the first bid, so checkSettlement
        // sees only what the hand itself changed. The call and double counts are reset later, by
        // bid() and doubling().
        m_startCounts[0] = m_g->m_WinCount;
        m_startCounts[1] = m_g->m_AllWinCount;
        m_startCounts[2] = m_g->m_PlayCount;
        m_startCounts[3] = m_g->m_AllPlayCount;
        m_startHighRoom = m_g->m_HighRoomWinCount;
        m_startExp = m_g->m_nExp;
        m_startGold = m_g->GetPlayerGold();
        for (int i = 0; i < 11; ++i) m_startLevelStates[i] = m_g->m_PlayModeStates[i];
        m_startFlag4050 = m_g->GetRenWuIsFinsh(4050);

        ddzProject::GetLaiziCardsValue();
        CCard* hands[3];
        CCard* bottom;
        ddzProject::GetCards(&hands[0], &hands[1], &hands[2]);
        ddzProject::GetLandlordCards(&bottom);
        // The facade must hand out the engine's own arrays, not copies; the pointers are compared,
        // not the cards.
        if (hands[0] != m_g->pLeftCards->m_Cards || bottom != m_g->m_LordCards) {
            violation("card arrays are not the hands' arrays");
        }
        if (m_o.checks && !checkDeal(false)) break;
        for (int s = 0; s < 3; ++s) {
            const int n = ddzProject::GetCardsCount(s);
            for (int i = 0; i < n; ++i) mix(m_s.signature, uint64_t(cardBit(hands[s][i])));
            if (tracing()) trace("%-6s %s\n", kSeatNames[s], cardtext::format(hands[s], n).c_str());
        }
        if (!m_endgame && tracing()) trace("bottom %s\n", cardtext::format(bottom, 3).c_str());
        if (m_g->m_current_laiziValue) trace("wildcard rank %d\n", m_g->m_current_laiziValue);
        trace("Bidding:\n");
        if (!bid()) {
            ++m_s.redeals;
            trace("  nobody called: the cards are dealt again\n");
            // A repeated deal does not advance m_hand, so without this limit a mode in which
            // nobody calls would loop for ever. The count starts again after each decided
            // landlord, and the fifty-first deal in a row ends the run.
            if (++redealsInRow > 50) {
                violation("fifty deals in a row without a landlord");
                break;
            }
            continue;
        }
        redealsInRow = 0;
        const int lord = m_g->m_nCurrentLord;
        if (m_o.checks) {
            int counts[3];
            handsMask(counts);
            // 17 cards and the 3 bottom cards make 20. Two seats are enough here, because
            // checkDeal(true) below shows that the hands hold all 54 cards, which leaves 17 for
            // the third.
            if (!m_endgame && (counts[lord] != 20 || counts[(lord + 1) % 3] != 17)) {
                violation("landlord holds %d cards after the decision", counts[lord]);
            }
            checkDeal(true);
        }
        trace("The %s seat is the landlord.\n", kSeatNames[lord]);
        doubling();
        trace("Play:\n");
        play();

        const int winner = m_g->m_nWinner;
        // Recorder errors are collected here and cleared, so one failed hand is reported once and
        // not again for each later hand.
        if (m_o.replay && !m_o.replay->error().empty()) {
            violation("%s", m_o.replay->error().c_str());
            m_o.replay->clearError();
        }
        SimKindStats& kind = m_s.kinds[m_g->m_nDealKind];
        ++kind.dealt;
        // A hand without a winner has -1 here and must count for nobody. Without that test it
        // would pass as a farmers' win whenever the human is not the landlord.
        const bool humanWon = winner == 1 || (lord != 1 && winner != lord && winner != -1);
        if (winner == lord) {
            ++m_s.landlordWins;
            ++kind.landlordWins;
        } else if (winner != -1) {
            ++m_s.farmerWins;
        }
        if (humanWon) {
            ++m_s.humanWins;
            ++kind.humanWins;
        }
        if (m_g->m_springCount == 2) ++m_s.springs;
        m_s.bombs += m_bombs;
        Manager_Account act;
        ddzProject::manager_GetPlayEndAccount(&act);
        if (tracing()) {
            trace("The %s seat has emptied its hand: %s.\n", kSeatNames[winner < 0 ? 0 : winner],
                  winner == lord ? "the landlord wins" : "the farmers win");
            trace("Settlement: base %d x multiple %d x bombs %d x spring %d, fee %d\n",
                  act.m_BottomBaseScore, act.m_MultipleCount, act.m_BombMultiCount,
                  act.m_springCount, act.m_VerbScore);
            trace("  left %+d -> %d, centre %+d -> %d, right %+d -> %d\n\n", act.m_LeftScoreCount,
                  act.m_LeftRemanderScore, act.m_CenterScoreCount, act.m_CenterRemanderScore,
                  act.m_RightScoreCount, act.m_RightRemanderScore);
        }
        // The cast to 32 bits comes first so that a loss is not sign-extended: -160 is mixed as
        // 0xFFFFFF60 and not as eight bytes.
        mix(m_s.signature, static_cast<uint64_t>(static_cast<uint32_t>(act.m_CenterScoreCount)));
        // Comes before the claims, which write the record themselves and would hide a hand end
        // that was not saved.
        if (m_o.checks) checkRecordReload("the hand end");
        if (m_o.claimRewards) claimRewards();
        ++m_hand;
        ++m_s.hands;
        if (m_o.progress) {
            const auto now = std::chrono::steady_clock::now();
            // One line at most every two seconds, plus one for the last hand, so that a short run
            // reports its result too.
            if (now - lastProgress > std::chrono::seconds(2) || m_hand == m_o.hands) {
                lastProgress = now;
                const double secs = std::chrono::duration<double>(now - start).count();
                std::fprintf(stderr, "sim: %d/%d hands, %d violations, %.0f hands/s\n", m_hand,
                             m_o.hands, m_s.violations, secs > 0 ? m_hand / secs : 0.0);
            }
        }
    }
    m_s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m_s.gold[0] = m_g->m_LeftRemanderScore;
    m_s.gold[1] = m_g->GetPlayerGold();
    m_s.gold[2] = m_g->m_RightRemanderScore;
    return 0;
}

}  // namespace

// Sets up a repeatable environment, runs the simulation and takes it down again. It returns 2 when
// no folder can be made and otherwise what go() returns. The options are copied because the folder
// may be filled in here.
int runSimulation(const SimOptions& options, SimSummary& summary) {
    SimOptions o = options;
    std::string made;
    if (o.folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ddz-sim-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        // mkdtemp writes the final name into the buffer, so it needs writable memory ending in a
        // zero byte; the name is read back from there.
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            std::fprintf(stderr, "ddz-tool sim: cannot create a temporary folder\n");
            return 2;
        }
        made = o.folder = buf.data();
    }
    // Reproducible runs: virtual seconds for the random source, a manual clock for the record.
    g_virtualSeconds = 1700000000 + static_cast<int64_t>(o.seed % 1000000007ull) * 977;
    setMyRandSecondsSource(virtualSeconds);
    // The counter is global and keeps its value between runs, so it goes back to zero; otherwise a
    // second run with the same seed in one process would differ.
    setMyRandCounter(0);
    ManualClock clock;
    clock.set(clock.at(2024, 2, 27, 9));
    // Declared after the clock and therefore destroyed before it, so the clock outlives the object
    // that refers to it.
    ScopedClock scoped(clock);
    int rc;
    {
        // The recorder follows the facade, as it follows the table in the game.
        ddzProject::setMatchObserver(o.replay);
        Run run(o, summary);
        rc = run.go();
        ddzProject::setMatchObserver(nullptr);
    }
    setMyRandSecondsSource(nullptr);
    // Only a folder made here is deleted; one named by the caller stays with its record. A failed
    // removal does not change the result of the run.
    if (!made.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }
    return rc;
}

void printSimSummary(FILE* out, const SimOptions& o, const SimSummary& s, bool json) {
    // One stands in for zero hands, so the rates print as 0 instead of dividing by zero. Being a
    // double, it also keeps the divisions below from being cut to whole numbers.
    const double hands = s.hands > 0 ? s.hands : 1;
    const double rate = s.seconds > 0 ? s.hands / s.seconds : 0;
    // The JSON form is one line and gives only the number of violations; their texts appear in the
    // plain form. The signature is the other way round and is printed only here.
    if (json) {
        std::fprintf(out,
                     "{\"hands\":%d,\"mode\":%d,\"seed\":%llu,\"landlord_win_rate\":%.4f,"
                     "\"farmer_win_rate\":%.4f,\"human_win_rate\":%.4f,\"springs\":%d,"
                     "\"bombs\":%d,\"plays_per_hand\":%.2f,\"actions_per_hand\":%.2f,"
                     "\"redeals\":%d,\"top_ups\":%d,\"gold\":[%lld,%lld,%lld],"
                     "\"violations\":%d,\"hands_per_second\":%.1f,\"kinds\":{",
                     s.hands, o.mode, static_cast<unsigned long long>(o.seed),
                     s.landlordWins / hands, s.farmerWins / hands, s.humanWins / hands, s.springs,
                     s.bombs, s.plays / hands, s.actions / hands, s.redeals, s.topUps,
                     static_cast<long long>(s.gold[0]), static_cast<long long>(s.gold[1]),
                     static_cast<long long>(s.gold[2]), s.violations, rate);
        bool first = true;
        for (const auto& k : s.kinds) {
            std::fprintf(out, "%s\"%s\":{\"dealt\":%d,\"landlord_wins\":%d,\"human_wins\":%d}",
                         first ? "" : ",", DealKindName(k.first), k.second.dealt,
                         k.second.landlordWins, k.second.humanWins);
            first = false;
        }
        // Written as a string of 16 digits, since many JSON readers hold numbers as doubles and
        // would lose the low bits of a 64-bit value.
        std::fprintf(out, "},\"signature\":\"%016llx\"}\n",
                     static_cast<unsigned long long>(s.signature));
        return;
    }
    std::fprintf(out, "hands              %d (mode %d, seed %llu)\n", s.hands, o.mode,
                 static_cast<unsigned long long>(o.seed));
    std::fprintf(out, "landlord wins      %.1f%%\n", 100.0 * s.landlordWins / hands);
    std::fprintf(out, "farmer wins        %.1f%%\n", 100.0 * s.farmerWins / hands);
    std::fprintf(out, "human wins         %.1f%%\n", 100.0 * s.humanWins / hands);
    std::fprintf(out, "springs            %d\n", s.springs);
    std::fprintf(out, "bombs and rockets  %d\n", s.bombs);
    std::fprintf(out, "plays per hand     %.1f (%.1f with passes)\n", s.plays / hands,
                 s.actions / hands);
    std::fprintf(out, "deals without bid  %d\n", s.redeals);
    std::fprintf(out, "gold               left %lld, centre %lld, right %lld (%d top-ups)\n",
                 static_cast<long long>(s.gold[0]), static_cast<long long>(s.gold[1]),
                 static_cast<long long>(s.gold[2]), s.topUps);
    for (const auto& k : s.kinds) {
        std::fprintf(out, "deal kind          %-20s %6d dealt, landlord won %d, human won %d\n",
                     DealKindName(k.first), k.second.dealt, k.second.landlordWins,
                     k.second.humanWins);
    }
    std::fprintf(out, "violations         %d\n", s.violations);
    // Can list fewer entries than the count above, because only the first few texts are kept.
    for (const std::string& v : s.violationTexts) std::fprintf(out, "  %s\n", v.c_str());
    std::fprintf(out, "hands per second   %.0f\n", rate);
}
