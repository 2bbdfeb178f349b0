// Replay files played back through the match core (or the arena's table) and compared.
#include "replay_check.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "Clock.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "TSMustWinCard.h"
#include "arena_table.h"
#include "card_text.h"
#include "ddzProject.h"

namespace {

// Plays a recorded game again, decision by decision, and stops at the first point where the
// outcome differs from the record. Choices recorded for computer players are computed afresh and
// compared, while human moves are fed in as recorded. Arena games run on an ArenaTable, all others
// through the ddzProject facade with its state overwritten from the replay. Both ways fix the
// seconds and the random counter first, since the choices could not be repeated otherwise. The
// result is 0 for a match, 1 for a difference and 2 for a replay that cannot be used.
constexpr int kPassCount = -1001;

}  // namespace

// ------------------------------------------------------------------------ playing back

namespace {

// Kept at file level because the seconds source is a function without arguments and has no other
// way to reach the hand. Both kinds of playback set it before installing replaySeconds, so only
// one replay can be played at a time.
int64_t g_replaySeconds = 0;
int64_t replaySeconds() { return g_replaySeconds; }

std::string cardsText(const std::vector<CCard>& c) {
    return c.empty() ? "pass" : cardtext::format(c.data(), static_cast<int>(c.size()));
}

// Compares two plays as sets, since the order in which cards are listed does not matter. The
// arguments are copies because both get sorted.
bool sameCards(std::vector<CCard> a, std::vector<CCard> b) {
    auto less = [](const CCard& x, const CCard& y) {
        // The suit breaks ties between equal values; without it, a pair listed in two different
        // orders could stay in different orders and compare as unequal.
        return x.m_nValue != y.m_nValue ? x.m_nValue < y.m_nValue : x.m_nSuit < y.m_nSuit;
    };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    // The sizes come first: this form of std::equal trusts the second range to be as long as the
    // first.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const CCard& x, const CCard& y) {
               return x.m_nSuit == y.m_nSuit && x.m_nValue == y.m_nValue;
           });
}

const char* const kSeat[3] = {"seat 0 (left)", "seat 1 (centre)", "seat 2 (right)"};

// Plays one hand through the facade. run checks the replay's raw data and fixes clock and seconds,
// then play sets up the engine and goes through the events. Hand and message are held by
// reference, so both must outlive the object.
class Playback {
public:
    Playback(const ReplayHand& h, std::string& msg) : m_h(h), m_msg(msg) {}

    int run(const std::string& folder) {
        // No card twice; once the landlord is decided by the deal, the bottom is in its hand.
        std::vector<CCard> all;
        // With the usual 17 cards a seat and 3 at the bottom, either case gathers 54: 3 + 51
        // before the bidding, 20 + 17 + 17 once a landlord holds the bottom. Adding the bottom in
        // the second case would report its cards as doubles.
        if (m_h.lord == -1) all = m_h.bottom;
        for (const auto& hand : m_h.hands) all.insert(all.end(), hand.begin(), hand.end());
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                if (all[i].m_nSuit == all[j].m_nSuit && all[i].m_nValue == all[j].m_nValue)
                    return unusable("the deal holds a card twice");
        TSMustWinCard arranged;
        // The hex text is decoded over the raw bytes of the struct, so a replay fits only a build
        // with the same TSMustWinCard layout.
        if (!replayHexBytes(m_h.arranged, &arranged, sizeof arranged))
            return unusable("the arranged deal is not hex");
        // The computer players read these texts up to their end: each must end inside its
        // field, and the script may only start at one of the two scripts.
        const auto ends = [](const char* f, size_t n) { return std::memchr(f, 0, n) != nullptr; };
        if (!ends(arranged.pleftCard, sizeof arranged.pleftCard) ||
            !ends(arranged.pcenterCard, sizeof arranged.pcenterCard) ||
            !ends(arranged.prightCard, sizeof arranged.prightCard) ||
            !ends(arranged.pLordCard, sizeof arranged.pLordCard) ||
            !ends(arranged.plordOutcard, sizeof arranged.plordOutcard) ||
            !ends(arranged.plordOutcard2, sizeof arranged.plordOutcard2))
            return unusable("an arranged-deal text does not end inside its field");
        // An offset of -1 means that no script is in use. Any other value is later added to an
        // address, so only the starts of the two script fields are let through.
        if (m_h.scriptOffset != -1 &&
            m_h.scriptOffset != static_cast<int>(offsetof(TSMustWinCard, plordOutcard)) &&
            m_h.scriptOffset != static_cast<int>(offsetof(TSMustWinCard, plordOutcard2)))
            return unusable("the script does not start at a script");
        // The record goes through the store's own decoder, as a saved record would.
        Manage_PlayUserInfo check;
        // Decoded into a separate object, so a bad record is refused before the engine is started.
        if (check.SetFlushDbDatatoClassSQL(m_h.record.c_str(), kRecordBuildVersion) != 0)
            return unusable("the record is not a record text");
        const Player_Manarger_DB_Base& record = check;

        ManualClock clock;
        clock.set(clock.at(2024, 2, 27, 9));
        // Holds the clock at one fixed moment until run returns, so the result does not depend on
        // the day of the check.
        ScopedClock scoped(clock);
        g_replaySeconds = m_h.seconds;
        setMyRandSecondsSource(replaySeconds);
        // play has many early returns; calling it from here gives them one place where the seconds
        // source is taken off again.
        const int rc = play(folder, record, arranged);
        setMyRandSecondsSource(nullptr);
        return rc;
    }

private:
    // For a replay that could not be played at all, as opposed to one that was played and came out
    // differently.
    int unusable(const std::string& m) {
        m_msg = m;
        return 2;
    }
    int differs(const std::string& m) {
        m_msg = m;
        return 1;
    }

    int play(const std::string& folder, const Player_Manarger_DB_Base& record,
             const TSMustWinCard& arranged) {
        if (ddzProject::Init(folder.c_str()) != 0 || !ddzProject::currentGame())
            return unusable("the engine did not start");
        SingleGame& g = *ddzProject::currentGame();
        // A reference to the record part of the game. Assigning through it replaces the player
        // record and leaves the rest of the running game alone.
        Player_Manarger_DB_Base& rec = g;
        rec = record;
        if (g.CheckisCrarck1(m_h.mode) == 0) g.SetOpenAndClosePlayMode(m_h.mode, 1);
        if (ddzProject::manager_SetCurrentPlayMode(m_h.mode) != 0) {
            // Entry may be refused for lack of gold, so it is tried once more with plenty. The
            // gift is only for getting in: the record and the three seat scores are written again
            // after NewGame.
            ddzProject::manager_DataEntryTryGold(10000000);
            if (ddzProject::manager_SetCurrentPlayMode(m_h.mode) != 0)
                return unusable("mode " + std::to_string(m_h.mode) + " cannot be entered");
        }
        // Has to come before the assignments below, which lay the recorded deal over the hand
        // started here.
        ddzProject::NewGame();
        // The state the hand started from, as recorded right after its deal.
        rec = record;
        g.m_LeftRemanderScore = static_cast<int>(m_h.gold[0]);
        g.m_CenterRemanderScore = static_cast<int>(m_h.gold[1]);
        g.m_RightRemanderScore = static_cast<int>(m_h.gold[2]);
        g.m_nDealKind = m_h.dealKind;
        g.m_TSCard = arranged;
        g.m_nTSLordSeat = static_cast<signed char>(m_h.arrangedLordSeat);
        // A pointer cannot be stored in a file, so the replay keeps the script's distance from the
        // start of the struct. It is added to the game's own copy, not to arranged, which is gone
        // once run returns.
        g.m_pLordOutCard =
            m_h.scriptOffset < 0 ? nullptr : reinterpret_cast<char*>(&g.m_TSCard) + m_h.scriptOffset;
        g.m_nTSGenerator = m_h.generator;
        g.m_current_laiziValue = m_h.wild;
        for (int s = 0; s < 3; ++s) {
            PlayingCards* hand = g.GetSeatCards(s);
            hand->m_nCardsCount = static_cast<signed char>(m_h.hands[s].size());
            std::copy(m_h.hands[s].begin(), m_h.hands[s].end(), hand->m_Cards);
            hand->m_nLaiziValue = m_h.wild;
            // Comes after count, cards and wild value are in place, so that the table is refreshed
            // from the recorded hand.
            hand->FlushCardsTable();
        }
        std::copy(m_h.bottom.begin(), m_h.bottom.end(), g.m_LordCards);
        // The landlord is compared rather than copied like the cards; -1 stands for one still to
        // be settled by bidding.
        if (g.m_nCurrentLord != m_h.lord)
            return differs("the deal decides landlord " + std::to_string(g.m_nCurrentLord) +
                           ", the replay says " + std::to_string(m_h.lord));

        int winner = -1;
        for (size_t i = 0; i < m_h.events.size(); ++i) {
            const ReplayEvent& e = m_h.events[i];
            const std::string at = "decision " + std::to_string(i + 1) + " (" + kSeat[e.seat] + ")";
            if (winner != -1) return differs(at + ": the hand was already over");
            const bool computer = e.by != "human";
            // Set anew before each computer decision, so the numbers it draws do not depend on how
            // many were drawn before it.
            if (computer) setMyRandCounter(e.rng);
            if (e.kind == ReplayEvent::First) {
                const int s = ddzProject::GetGrabLandlordFrist();
                if (s != e.seat)
                    return differs(at + ": seat " + std::to_string(s) + " bids first, the replay says " +
                                   std::to_string(e.seat));
            } else if (e.kind == ReplayEvent::Bid) {
                if (computer) {
                    const int c = ddzProject::GetAICallLord(e.seat);
                    if (c != e.value)
                        return differs(at + ": the bid is " + (c ? "call" : "pass") +
                                       ", the replay says " + (e.value ? "call" : "pass"));
                } else {
                    // A human bid is an input, not something the engine can reproduce, so there is
                    // nothing to compare here.
                    ddzProject::SetMyGrabLandlord(e.value);
                }
            } else if (e.kind == ReplayEvent::Double) {
                if (computer) {
                    const int d = ddzProject::DecisionCallDouble(e.seat);
                    if (d != e.value)
                        return differs(at + ": the double is " + std::to_string(d) +
                                       ", the replay says " + std::to_string(e.value));
                } else if (e.value == 1 && ddzProject::SetMyGrabLandlord(2) < 0) {
                    return differs(at + ": the human's double was refused");
                }
            } else {
                const int turn = ddzProject::GetWhoCurrentPlay();
                if (turn != e.seat)
                    return differs(at + ": it is seat " + std::to_string(turn) + "'s turn");
                CCard cards[kMaxHandCards];
                int count = 0;
                int r;
                if (computer) {
                    // A hosted seat is played by the computer under the code 1002 instead of its
                    // seat number.
                    r = ddzProject::PlayingCards(&count, cards, e.by == "hosted" ? 1002 : e.seat, -1);
                    std::vector<CCard> got;
                    // For a pass r is not positive and got stays empty, which matches the empty
                    // card list of a recorded pass.
                    if (r > 0) got.assign(cards, cards + count);
                    if (r != e.value || !sameCards(got, e.cards))
                        return differs(at + ": plays " + cardsText(got) + " (type " +
                                       std::to_string(r) + "), the replay says " +
                                       cardsText(e.cards) + " (type " + std::to_string(e.value) +
                                       ")");
                } else {
                    // The human's pass is handed over as this special count with type -1; a real
                    // play gives its number of cards and its recorded type.
                    count = e.cards.empty() ? kPassCount : static_cast<int>(e.cards.size());
                    std::copy(e.cards.begin(), e.cards.end(), cards);
                    r = ddzProject::PlayingCards(&count, cards, 1, e.cards.empty() ? -1 : e.value);
                    if (r != e.value)
                        return differs(at + ": the human's " + cardsText(e.cards) +
                                       (r < 0 ? " is refused" : " gives type " + std::to_string(r)));
                }
                // Asked after every play, so an event recorded beyond the end of the hand is
                // caught at the top of the next round.
                winner = ddzProject::CheckCurrentPlayEnd();
            }
        }
        if (winner == -1) return differs("the hand is not over after the last decision");
        if (winner != m_h.winner)
            return differs("seat " + std::to_string(winner) + " wins, the replay says " +
                           std::to_string(m_h.winner));
        Manager_Account a;
        ddzProject::manager_GetPlayEndAccount(&a);
        int got[19];
        // Reads the account as 19 ints in a row, so that it can be compared by index.
        // Manager_Account must therefore begin with 19 int fields in the order of kAccountFields
        // and of the replay's account.
        std::memcpy(got, &a, sizeof got);
        for (int i = 0; i < 19; ++i)
            if (got[i] != m_h.account[i])
                return differs(std::string("settlement: ") + kAccountFields[i] + " is " +
                               std::to_string(got[i]) + ", the replay says " +
                               std::to_string(m_h.account[i]));
        return 0;
    }

    const ReplayHand& m_h;
    std::string& m_msg;
};

}  // namespace

namespace {

// An arena game on the arena's table: the computer player's and the hint player's choices
// are checked, the other players' plays applied as recorded (and refused when not legal).
int playArena(const ReplayHand& h, std::string& msg) {
    ArenaDeal deal;
    for (int s = 0; s < 3; ++s) deal.hands[s] = h.hands[s];
    std::copy(h.bottom.begin(), h.bottom.end(), deal.bottom);
    deal.wild = h.wild;
    std::vector<CCard> all;
    for (const auto& hand : h.hands) all.insert(all.end(), hand.begin(), hand.end());
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (all[i].m_nSuit == all[j].m_nSuit && all[i].m_nValue == all[j].m_nValue) {
                msg = "the deal holds a card twice";
                return 2;
            }
    g_replaySeconds = kArenaSeconds;
    setMyRandSecondsSource(replaySeconds);
    ArenaTable t;
    t.start(deal, h.rngStart);
    int rc = 0;
    for (size_t i = 0; i < h.events.size() && rc == 0; ++i) {
        const ReplayEvent& e = h.events[i];
        const std::string at = "decision " + std::to_string(i + 1) + " (" + kSeat[e.seat] + ")";
        if (t.winner() != -1) {
            msg = at + ": the game was already over";
            rc = 1;
            break;
        }
        if (t.toAct() != e.seat) {
            msg = at + ": it is seat " + std::to_string(t.toAct()) + "'s turn";
            rc = 1;
            break;
        }
        CCard cards[kMaxHandCards];
        int count = 0, type;
        if (e.by == "ai" || e.by == "hint") {
            // Only the computer player's events restore the random counter; a hint is asked for
            // with the counter as it stands.
            if (e.by == "ai") setMyRandCounter(e.rng);
            const int choice = e.by == "ai" ? t.aiChoice(count, cards) : t.hintChoice(count, cards);
            const std::vector<CCard> got(cards, cards + count);
            if (choice != e.value || !sameCards(got, e.cards)) {
                msg = at + ": plays " + cardsText(got) + " (type " + std::to_string(choice) +
                      "), the replay says " + cardsText(e.cards) + " (type " +
                      std::to_string(e.value) + ")";
                rc = 1;
                break;
            }
            // The computer's choice is committed with the type it came with, while a hint is
            // applied like any other player's cards. Either way the resulting type is compared
            // below.
            type = e.by == "ai" ? t.commit(count, cards, choice) : t.apply(count, cards);
        } else {
            std::copy(e.cards.begin(), e.cards.end(), cards);
            // An empty card list is a pass and goes in as type -1, whatever the event's value
            // says.
            type = t.apply(static_cast<int>(e.cards.size()), cards, e.cards.empty() ? -1 : e.value);
        }
        if (type != e.value) {
            msg = at + ": " + cardsText(e.cards) + (type < 0 ? " is not legal here" : " gives type " + std::to_string(type));
            rc = 1;
        }
    }
    setMyRandSecondsSource(nullptr);
    if (rc) return rc;
    if (t.winner() == -1) {
        msg = "the game is not over after the last decision";
        return 1;
    }
    if (t.winner() != h.winner) {
        msg = "seat " + std::to_string(t.winner()) + " wins, the replay says " + std::to_string(h.winner);
        return 1;
    }
    // Checked last, as stake and number of decisions are final only when the game is over. They
    // catch a difference that leaves the winner the same.
    if (t.stake() != h.stake || t.actions() != h.actions) {
        msg = "the stake is " + std::to_string(t.stake()) + " after " + std::to_string(t.actions()) +
              " decisions, the replay says " + std::to_string(h.stake) + " after " +
              std::to_string(h.actions);
        return 1;
    }
    return 0;
}

}  // namespace

// Only the facade playback needs the scratch folder, which it starts the engine in. The message is
// written only when the result is not 0, so a caller should not read it after a match.
int checkReplay(const ReplayHand& hand, const std::string& scratchFolder, std::string& message) {
    if (hand.source == "arena") return playArena(hand, message);
    return Playback(hand, message).run(scratchFolder);
}
