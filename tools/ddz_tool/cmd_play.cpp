// ddz-tool play: the whole game loop in a terminal, through the facade, as the table scene
// drives it: room checks, the deal, bidding, doubling, the turns, settlement and the saved
// record. Line-based, so it works over a plain SSH session and from a pipe.
#include <unistd.h>

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Game_Base.h"
#include "Game_Moves.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "WriteLog.h"
#include "card_text.h"
#include "command.h"
#include "ddzProject.h"
#include "play_names.h"
#include "replay_file.h"

namespace {

constexpr const char* kHelp =
    "  The game in a terminal: you sit in the centre against two computer players.\n"
    "  --room ID        1010, 1020, 1030, 1040 (standard), 8001, 8002 (wildcard); default 1010\n"
    "  --level ID       an endgame level, 4010 .. 4100 (it must be open in your record)\n"
    "  --seed S         reproducible deals\n"
    "  --folder DIR     the saved record (default: the window game's, $XDG_DATA_HOME/ddz-game)\n"
    "  --replay-dir DIR write every finished hand as a replay file\n"
    "  --time-limit S   an endgame level is lost when S seconds pass before its end\n"
    "                   (default 90, as at the table; \"off\" for no limit)\n"
    "  At your turn type cards by name (3 3 3 4, 10 J Q K A, N small joker, M big joker),\n"
    "  \"pass\", \"hint\" (again for the next one), \"play\" (the hint), \"moves\", \"help\",\n"
    "  \"quit\".\n"
    "  Input may come from a pipe, one command a line.\n";

std::string help() { return kHelp; }

// Passed as the card count to ddzProject::PlayingCards to say that the human passes, since the
// same call also plays cards.
constexpr int kPassCount = -1001;
constexpr size_t kMaxLine = 512;
constexpr int kClockStep = 45;  // virtual seconds per hand, as the simulator steps them

const char* const kSeatNames[3] = {"left", "you", "right"};

// The random source calls back without a context argument, so the virtual time is a global: run()
// sets its start and playHand() moves it on.
int64_t g_seconds = 0;
int64_t handSeconds() { return g_seconds; }

// A variable that is set but empty counts as missing. With neither variable usable, the record
// goes to a folder under the current directory.
std::string defaultFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/ddz-game";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/ddz-game";
    return "ddz-game-data";
}

// The cast is needed because tolower is undefined for negative char values, which bytes above 127
// can be.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// One terminal session. run() repeats enterMode(), playHand() and the question for another hand;
// playHand() takes a deal through bidding(), doubling() and turns(). Their result codes pass
// upwards unchanged, except that 3 (redeal) is used up inside playHand(). The match itself lives
// behind ddzProject, and this class keeps only what the display, the level clock and the replay
// need.
class TerminalGame {
public:
    TerminalGame(FILE* in, FILE* out) : m_in(in), m_out(out) {}

    int mode = 1010;
    // Kept apart from seed because 0 is a valid seed.
    bool seeded = false;
    uint64_t seed = 0;
    std::string folder;
    // Null without --replay-dir, so each use tests it first. Where the code calls mark(), it does
    // so just before the engine call whose result is recorded next; keep that order when adding
    // steps.
    std::unique_ptr<ReplayRecorder> replay;
    // Seconds a level's hand may last (the table's 90-second clock); negative: no limit.
    double timeLimit = 90;

    int run();

private:
    // End and Quit are separate because they cost differently in mid-hand: ended input leaves the
    // hand unfinished, while a quit goes through the abort and its penalty.
    enum class Read { Line, End, Quit };
    // Prints a prompt and reads one line (bounded; the rest of a longer line is dropped).
    Read ask(const char* prompt, std::string& line);
    // The implicit this counts as argument 1, so the format string is argument 2 and its values
    // start at 3.
    void say(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    bool enterMode();
    int playHand();  // 0 finished, 1 input ended mid-hand, 2 quit mid-hand, 3 redeal, 4 time up
    // In a level with a limit: the seconds left of its clock (never below 0).
    double secondsLeft() const;
    int bidding();
    int doubling();
    int turns();
    int humanTurn();
    void showTable(bool full);
    void showSettlement(int winner);
    std::string handText(int seat) const;
    std::string cardsText(const CCard* cards, int n) const;
    bool pickCards(const std::string& text, std::vector<CCard>& cards, std::string& err) const;

    FILE* m_in;
    FILE* m_out;
    // Borrowed from ddzProject and not freed here. It is null until run() has started the game,
    // and most methods use it without a test.
    SingleGame* m_g = nullptr;
    CGame_Base m_rules;
    bool m_endgame = false;
    // Set right after each deal, so thinking time in an earlier hand does not count against this
    // one.
    std::chrono::steady_clock::time_point m_handStart;
    std::string m_last[3];  // each seat's last play this trick
    // The last seat that put down cards; a pass does not change it, so it names the owner of the
    // play to beat. It is -1 until the hand's first play.
    int m_lastSeat = -1;
};

// Flushed on each call because prompts end without a newline and would otherwise stay in the
// buffer while the program waits for input.
void TerminalGame::say(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(m_out, fmt, ap);
    va_end(ap);
    std::fflush(m_out);
}

TerminalGame::Read TerminalGame::ask(const char* prompt, std::string& line) {
    say("%s", prompt);
    line.clear();
    bool tooLong = false;
    for (;;) {
        const int c = std::fgetc(m_in);
        if (c == EOF) {
            // A last line without a newline is still delivered as a line; End comes from the next
            // call, which finds nothing to read.
            if (line.empty() && !tooLong) return Read::End;
            break;
        }
        if (c == '\n') break;
        // Beyond the limit the loop keeps reading to the newline but stores nothing. Stopping
        // early would leave the tail to be taken as the next command.
        if (line.size() < kMaxLine) {
            line += static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    // A piped script does not echo: show what was read, so a transcript reads like a session.
    if (!isatty(fileno(m_in))) say("%s\n", line.c_str());
    if (tooLong) {
        say("That line is longer than any command (%zu characters); it was ignored.\n", kMaxLine);
        // The line is emptied rather than cut, since its first 512 characters might themselves be
        // a valid command. The caller then sees an empty line.
        line.clear();
    }
    line = trim(line);
    // Lower case is used for comparing only; the caller gets the line as typed, apart from the
    // trimmed ends.
    const std::string l = lower(line);
    if (l == "quit" || l == "q" || l == "exit") return Read::Quit;
    return Read::Line;
}

// Wildcards are marked with a star. The text is not only for display: "play" feeds a hint's text
// back through pickCards(), so it has to stay readable to cardtext::parse.
std::string TerminalGame::cardsText(const CCard* cards, int n) const {
    std::string s;
    const int wild = m_g ? m_g->m_current_laiziValue : 0;
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += cardtext::name(CCard{0, cards[i].m_nValue});
        if (wild && cards[i].m_nValue == wild && cards[i].m_nSuit != 5) s += '*';
    }
    return s;
}

std::string TerminalGame::handText(int seat) const {
    const ::PlayingCards* h = m_g->GetSeatCards(seat);
    CCard c[kMaxHandCards];
    const int n = h->m_nCardsCount;
    // Sorted in a copy, so showing the hand does not reorder the cards that the match holds.
    std::copy(h->m_Cards, h->m_Cards + n, c);
    m_rules.SortCards(n, c, m_g->m_current_laiziValue);
    return cardsText(c, n);
}

// The typed names, matched to the hand's own cards (the first held of each value).
bool TerminalGame::pickCards(const std::string& text, std::vector<CCard>& cards,
                             std::string& err) const {
    std::vector<CCard> named;
    if (!cardtext::parse(text, named, &err)) return false;
    const ::PlayingCards* h = m_g->GetSeatCards(1);
    // Marks hand cards already taken. With one 3 in the hand, "3 3" takes it for the first name
    // and reports the second as missing instead of counting the card twice.
    bool used[kMaxHandCards] = {};
    cards.clear();
    std::string missing;
    for (const CCard& want : named) {
        bool found = false;
        for (int i = 0; i < h->m_nCardsCount && !found; ++i) {
            // Only the value is compared. The card stored is the hand's own, with its real suit,
            // because the engine is given actual cards and not typed names.
            if (!used[i] && h->m_Cards[i].m_nValue == want.m_nValue) {
                used[i] = found = true;
                cards.push_back(h->m_Cards[i]);
            }
        }
        // The search goes on after a miss, so that one message lists all the cards the player
        // lacks.
        if (!found) missing += (missing.empty() ? "" : " ") + cardtext::name(want);
    }
    if (!missing.empty()) {
        err = "you do not hold " + missing + " (your hand: " + handText(1) + ")";
        return false;
    }
    if (cards.empty()) {
        err = "no cards named";
        return false;
    }
    return true;
}

// Called before each hand and not just once, because the gold won or lost in the last hand can
// close a room. The first checks exist to give a precise reason; manager_SetCurrentPlayMode() has
// the final word and can still refuse.
bool TerminalGame::enterMode() {
    const int gold = m_g->GetPlayerGold();
    if (m_endgame) {
        if (ddzProject::manager_GetPlayMode(mode) == 0) {
            say("Level %d is not open yet: win the levels before it first.\n", mode);
            return false;
        }
    } else {
        ddzModeToDoCheckInfo info;
        ddzProject::getGameInfo(mode, &info);
        // A limit of 0 or less means no limit at that end. The bounds are inclusive: with a
        // minimum of 1000, exactly 1000 gold is enough.
        if (info.m_nMinGold > 0 && gold < info.m_nMinGold) {
            say("Room %d needs at least %d gold; you have %d. Try a lower room.\n", mode,
                info.m_nMinGold, gold);
            return false;
        }
        if (info.m_nMaxGold > 0 && gold > info.m_nMaxGold) {
            say("Room %d takes at most %d gold; you have %d. Try a higher room.\n", mode,
                info.m_nMaxGold, gold);
            return false;
        }
    }
    if (ddzProject::manager_SetCurrentPlayMode(mode) != 0) {
        say("Mode %d cannot be entered now (an endgame level costs gold to enter).\n", mode);
        return false;
    }
    return true;
}

// With a negative timeLimit this returns 0, which looks like an expired clock, so callers must
// test timeLimit >= 0 first.
double TerminalGame::secondsLeft() const {
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_handStart).count();
    return spent >= timeLimit ? 0 : timeLimit - spent;
}

// With full false only the hand is repeated, as after an empty line; otherwise the seats, the
// multiple, the level clock and the play to beat come first.
void TerminalGame::showTable(bool full) {
    const int lord = m_g->m_nCurrentLord;
    const int wild = m_g->m_current_laiziValue;
    if (full) {
        say("\n");
        for (int s : {0, 2}) {
            say("  %-5s %-8s %2d cards   last: %s\n", kSeatNames[s], s == lord ? "landlord" : "farmer",
                ddzProject::GetCardsCount(s), m_last[s].empty() ? "-" : m_last[s].c_str());
        }
        say("  you   %-8s          last: %s\n", lord == 1 ? "landlord" : "farmer",
            m_last[1].empty() ? "-" : m_last[1].c_str());
        say("  multiple x%d%s%s\n", ddzProject::GetCurrentMultiples(), wild ? ", wildcard rank " : "",
            wild ? cardtext::name(CCard{0, wild}).c_str() : "");
        // The seconds are cut to whole ones, so the display can show 0 while a fraction of a
        // second is still left.
        if (m_endgame && timeLimit >= 0)
            say("  level clock: %d s left\n", static_cast<int>(secondsLeft()));
        if (m_g->m_currentPlayCardsType > 0 && m_lastSeat >= 0)
            say("  to beat: %s (%s, by %s)\n", m_last[m_lastSeat].c_str(),
                playTypeWord(m_g->m_currentPlayCardsType), kSeatNames[m_lastSeat]);
        else
            say("  you lead: any play\n");
    }
    say("  your hand: %s\n", handText(1).c_str());
}

// Returns 0 when play can go on, 1 when input ends, 2 on quit and 3 when the deal has to be
// repeated because nobody called.
int TerminalGame::bidding() {
    if (m_endgame) {
        say("You are the landlord of this level.\n");
        if (replay) replay->mark();
        // Nobody bids in a level, yet the first seat is still asked for and recorded, so the
        // replay has that entry here too.
        const int first = ddzProject::GetGrabLandlordFrist();
        if (replay) replay->first(first);
        return 0;
    }
    if (replay) replay->mark();
    int seat = ddzProject::GetGrabLandlordFrist();
    if (replay) replay->first(seat);
    int calls = 0;
    // Four turns are enough for three seats and a second word from the first one: starting at seat
    // 2 the order is 2, 0, 1, 2.
    for (int turn = 0; turn < 4; ++turn) {
        int c;
        if (seat == 1) {
            std::string line;
            for (;;) {
                const Read r = ask(calls ? "Grab the landlord? [grab/pass] > "
                                         : "Call the landlord? [call/pass] > ",
                                   line);
                if (r == Read::End) return 1;
                if (r == Read::Quit) return 2;
                const std::string l = lower(line);
                if (l == "call" || l == "grab" || l == "yes" || l == "y" || l == "c" || l == "g") {
                    c = 1;
                    break;
                }
                if (l == "pass" || l == "no" || l == "n" || l == "p") {
                    c = 0;
                    break;
                }
                // These inputs only explain the choice and ask again; an empty line is never taken
                // as a pass.
                if (l == "help" || l == "?" || l == "hint" || l.empty()) {
                    say("  your hand: %s\n  Type \"%s\" to bid for the landlord, or \"pass\".\n",
                        handText(1).c_str(), calls ? "grab" : "call");
                    continue;
                }
                say("  \"%s\" is not a bid: type \"%s\" or \"pass\".\n", line.c_str(),
                    calls ? "grab" : "call");
            }
            // The human's answer has to be handed to the engine here. For a computer seat,
            // GetAICallLord() is the only call made.
            ddzProject::SetMyGrabLandlord(c);
            if (replay) replay->bid(1, c, "human");
        } else {
            if (replay) replay->mark();
            c = ddzProject::GetAICallLord(seat);
            if (replay) replay->bid(seat, c, "ai");
        }
        // Counts the bids so far. It only steers the wording: the first bid is a call, later ones
        // are grabs.
        calls += c == 1;
        if (seat == 1) {
            say("  you   %s\n", c ? (calls == 1 ? "call" : "grab") : "pass");
        } else {
            say("  %-5s %s\n", kSeatNames[seat], c ? (calls == 1 ? "calls" : "grabs") : "passes");
        }
        // Asked after each bid. A facade answer other than -1 ends the bidding; failing that, -1
        // from the game itself means a redeal, and any other value gives the next seat its turn.
        if (ddzProject::CheckisDecideLord() != -1) return 0;
        if (m_g->CheckisDecideLord() == -1) return 3;
        seat = (seat + 1) % 3;
    }
    return 0;
}

// Returns 0 when the round is over, 1 when input ends and 2 on quit. It needs a decided landlord,
// because m_nCurrentLord is used as an index and sets the order.
int TerminalGame::doubling() {
    const int lord = m_g->m_nCurrentLord;
    CCard* bottom = nullptr;
    ddzProject::GetLandlordCards(&bottom);
    say("The landlord is %s; the bottom cards %s: %s.\n", lord == 1 ? "you" : kSeatNames[lord],
        lord == 1 ? "join your hand" : "go to it", cardsText(bottom, 3).c_str());
    // A level has no doubling, but its landlord and bottom cards are announced first.
    if (m_endgame) return 0;
    // The landlord speaks first and the others follow in seat order: landlord 2 gives 2, 0, 1.
    for (int k = 0; k < 3; ++k) {
        const int seat = (lord + k) % 3;
        int d;
        if (seat == 1) {
            say("  your hand: %s\n", handText(1).c_str());
            std::string line;
            for (;;) {
                const Read r = ask("Double? [double/no] > ", line);
                if (r == Read::End) return 1;
                if (r == Read::Quit) return 2;
                const std::string l = lower(line);
                if (l == "double" || l == "d" || l == "yes" || l == "y") {
                    // This is the bidding call again, with 2 standing for a double. A negative
                    // answer is a refusal, and then the replay records no double.
                    d = ddzProject::SetMyGrabLandlord(2) >= 0 ? 1 : 0;
                    break;
                }
                if (l == "no" || l == "n" || l == "pass" || l == "p") {
                    d = 0;
                    break;
                }
                say("  Type \"double\" to double the stake, or \"no\".\n");
            }
            if (replay) replay->dbl(1, d, "human");
        } else {
            if (replay) replay->mark();
            d = ddzProject::DecisionCallDouble(seat);
            if (replay) replay->dbl(seat, d, "ai");
        }
        if (d == 1) say("  %-5s doubles\n", kSeatNames[seat]);
    }
    return 0;
}

// Reads commands until the engine has accepted a play or a pass, then returns 0. The other results
// are 1 for ended input, 2 for quit and 4 for an expired level clock. Help, hints, lists and
// refused plays go round the loop without using up the turn.
int TerminalGame::humanTurn() {
    showTable(true);
    // The hint is local to the turn, so "play" can never put down cards suggested for an earlier
    // table.
    CCard hintCards[kMaxHandCards];
    int hintCount = 0;
    for (;;) {
        std::string line;
        const Read r = ask("your play > ", line);
        if (r == Read::End) return 1;
        if (r == Read::Quit) return 2;
        // The level's clock ran out while the player thought: the level is lost, as at the
        // table, whatever the line says.
        if (m_endgame && timeLimit >= 0 && secondsLeft() <= 0) return 4;
        const std::string l = lower(line);
        // No play has to be beaten when this is true. It decides which hint is asked for, which
        // moves are listed and whether a pass is allowed.
        const bool leading = ddzProject::GetMyCurrentMustOutCards() == 0;
        if (l.empty()) {
            showTable(false);
            continue;
        }
        if (l == "help" || l == "?") {
            say("  Type the cards to play by name (3 3 3 4; 10 J Q K A; N and M are the jokers),\n"
                "  \"pass\", \"hint\" (again for the next hint; \"play\" plays it), \"moves\" (every\n"
                "  legal play),"
                " or \"quit\" (leaving a hand costs the penalty). With wildcards, add \"as TYPE\"\n"
                "  to choose how they count (as straight, as trio+2, ...).\n");
            continue;
        }
        if (l == "hint" || l == "h") {
            // Leading hints come from the lead choice; following hints cycle through the
            // plays that beat the table, as the hint button does.
            const int n = ddzProject::MyCurrentCardsPrompt(hintCards, leading ? -1 : 0);
            // A failed hint also clears the count, so a later "play" cannot fall back on an older
            // suggestion.
            hintCount = n > 0 ? n : 0;
            if (n <= 0) {
                say("  hint: nothing beats it; \"pass\".\n");
            } else {
                say("  hint: %s   (\"play\" plays it)\n", cardsText(hintCards, n).c_str());
            }
            continue;
        }
        std::string cardsPart = line;
        if (l == "play") {
            if (hintCount == 0) {
                say("  \"play\" plays the last hint: ask for a \"hint\" first.\n");
                continue;
            }
            // The hint becomes text and takes the same path as typed cards, with the same checks.
            // It is used up here even if the play is then refused, so another "play" needs a new
            // hint.
            cardsPart = cardsText(hintCards, hintCount);
            hintCount = 0;
        }
        if (l == "moves") {
            std::vector<LegalPlay> plays;
            const ::PlayingCards* h = m_g->GetSeatCards(1);
            // Both lists are made from the live hand. Answers also need the type, count and value
            // of the play on the table, which the match holds.
            if (leading) {
                CGameMoves::ListLeads(h->m_nCardsCount, h->m_Cards, m_g->m_current_laiziValue, plays);
            } else {
                CGameMoves::ListAnswers(h->m_nCardsCount, h->m_Cards, m_g->m_current_laiziValue,
                                        m_g->m_currentPlayCardsType, m_g->m_currentPlayCardsCount,
                                        m_g->m_currentPlayCardsMaxValue, plays);
            }
            say("  %zu legal plays:\n", plays.size());
            for (const LegalPlay& p : plays) {
                CCard c[kMaxHandCards];
                const int n = CGameMoves::PlayCards(p, h->m_nCardsCount, h->m_Cards,
                                                    m_g->m_current_laiziValue, c);
                say("    %-30s %s\n", n ? cardsText(c, n).c_str() : "pass", playTypeWord(p.type));
            }
            continue;
        }
        if (l == "pass" || l == "p") {
            if (leading) {
                say("  You lead this trick: you cannot pass.\n");
                continue;
            }
            int count = kPassCount;
            CCard none[kMaxHandCards];
            // For a pass 0 is the accepted result, unlike a play of cards, where success is a type
            // code above 0.
            if (ddzProject::PlayingCards(&count, none, 1, -1) != 0) {
                say("  The pass was refused.\n");
                continue;
            }
            if (replay) replay->play(1, 0, nullptr, 0, "human");
            m_last[1] = "pass";
            say("  you   pass\n");
            return 0;
        }
        // Cards, optionally "as TYPE".
        int wanted = -1;
        // The position is found in the lower-case copy but used on the original, which works
        // because both have the same length. In "3 3 3 4 as trio+1" it is 7: the cards are the
        // first 7 characters and the type starts at 11.
        const size_t as = l.find(" as ");
        if (as != std::string::npos) {
            const std::string t = trim(l.substr(as + 4));
            wanted = playTypeByWord(t.c_str());
            if (wanted < 1) {
                say("  \"%s\" is not a play type (single, pair, trio, trio+1, trio+2, straight,\n"
                    "  pairs, trios, plane+1, plane+2, four+2, four+2p, bomb, rocket).\n",
                    t.c_str());
                continue;
            }
            cardsPart = line.substr(0, as);
        }
        std::vector<CCard> cards;
        std::string err;
        if (!pickCards(cardsPart, cards, err)) {
            say("  %s\n", err.c_str());
            continue;
        }
        CCard play[kMaxHandCards];
        // The engine gets its own array and count, while messages and the replay use cards, which
        // no engine call touches. It fits because pickCards() takes each held card at most once.
        std::copy(cards.begin(), cards.end(), play);
        int count = static_cast<int>(cards.size());
        CCard check[kMaxHandCards];
        std::copy(play, play + count, check);
        // A trial check that lets the refusal say why. It does not stop a play whose type was
        // named, because it is not told that type; the real call then decides.
        if (ddzProject::CheckingCards(count, check) < 0 && wanted < 0) {
            // Checked without regard to the table, so a valid type here means the cards form a
            // play and the reason must be the lead or the play to beat.
            const int t = m_rules.CheckCardsType(count, check,
                                                 static_cast<signed char>(m_g->m_current_laiziValue), 0);
            say("  %s %s.\n", cardsText(play, count).c_str(),
                t < 0 ? "is not a play" : leading ? "cannot be led" : "does not beat the table");
            continue;
        }
        // This call makes the move. The result is the type it was played as, and 0 or less leaves
        // the turn with the player.
        const int type = ddzProject::PlayingCards(&count, play, 1, wanted);
        if (type <= 0) {
            say("  %s is refused%s.\n", cardsText(cards.data(), static_cast<int>(cards.size())).c_str(),
                wanted > 0 ? " as that type" : "");
            continue;
        }
        if (replay) replay->play(1, type, cards.data(), static_cast<int>(cards.size()), "human");
        m_last[1] = cardsText(cards.data(), static_cast<int>(cards.size()));
        m_lastSeat = 1;
        say("  you   %-8s %s\n", playTypeWord(type), m_last[1].c_str());
        return 0;
    }
}

// Runs the turns of one hand until a seat is out of cards. The engine says whose turn it is, and
// each action is followed by the check for a winner. Results other than 0 come from humanTurn().
int TerminalGame::turns() {
    for (auto& s : m_last) s.clear();
    m_lastSeat = -1;
    // A bound on the loop, so that a hand in which nobody finishes cannot run forever.
    for (int action = 0; action < 200; ++action) {
        const int seat = ddzProject::GetWhoCurrentPlay();
        if (seat < 0 || seat > 2) return 0;
        // A table type of -1 means that a new trick starts, so the plays shown for the old one are
        // dropped. Before the first action they are already empty.
        if (m_g->m_currentPlayCardsType == -1 && action > 0) {
            for (auto& s : m_last) s.clear();
        }
        if (seat == 1) {
            const int r = humanTurn();
            if (r) return r;
        } else {
            CCard cards[kMaxHandCards];
            int count = 0;
            if (replay) replay->mark();
            // For a computer seat the engine chooses: it fills cards and count and returns the
            // type, and a result of 0 or less is shown as a pass.
            const int r = ddzProject::PlayingCards(&count, cards, seat, -1);
            if (replay) replay->play(seat, r, cards, r > 0 ? count : 0, "ai");
            if (r > 0) {
                m_last[seat] = cardsText(cards, count);
                m_lastSeat = seat;
                say("  %-5s %-8s %s   (%d left)\n", kSeatNames[seat], playTypeWord(r),
                    m_last[seat].c_str(), ddzProject::GetCardsCount(seat));
            } else {
                m_last[seat] = "pass";
                say("  %-5s pass\n", kSeatNames[seat]);
            }
        }
        const int winner = ddzProject::CheckCurrentPlayEnd();
        if (winner != -1) {
            // A replay that cannot be written is reported only; the settlement is still shown and
            // the session goes on.
            if (replay && !replay->endHand(*m_g, winner)) say("%s\n", replay->error().c_str());
            showSettlement(winner);
            return 0;
        }
    }
    say("The hand did not end; it is left unfinished.\n");
    return 0;
}

void TerminalGame::showSettlement(int winner) {
    const int lord = m_g->m_nCurrentLord;
    // The human wins by going out first, or as a farmer when the other farmer does. With landlord
    // 0, winner 2 is a win for seat 1; with landlord 1 it is a loss.
    const bool youWin = (winner == 1) || (lord != 1 && winner != lord);
    say("\n%s emptied the hand: %s win.\n", winner == 1 ? "You" : kSeatNames[winner],
        winner == lord ? "the landlord and its side" : "the farmers");
    if (m_endgame) {
        say("%s\n", youWin ? "Level won." : "Level lost.");
        return;
    }
    // Levels have returned by now, so the account is read only for room hands.
    Manager_Account a;
    ddzProject::manager_GetPlayEndAccount(&a);
    say("Base %d x multiple %d x bombs %d x spring %d, fee %d.\n", a.m_BottomBaseScore,
        a.m_MultipleCount, a.m_BombMultiCount, a.m_springCount, a.m_VerbScore);
    // The word carries the sign for the player, hence the absolute value: -200 reads "You lose 200
    // gold". The other two seats are shown with their sign.
    say("You %s %d gold; you now hold %d. (left %+d, right %+d)\n", a.m_CenterScoreCount >= 0 ? "win" : "lose",
        std::abs(a.m_CenterScoreCount), a.m_CenterRemanderScore, a.m_LeftScoreCount,
        a.m_RightScoreCount);
}

// Plays one hand, dealing again while nobody calls. Returns 0, 1, 2 or 4 with the meanings listed
// at the declaration; 3 does not leave this method.
int TerminalGame::playHand() {
    // Moved before the deal, so successive hands are dealt at different seconds. A redeal keeps
    // the same second.
    g_seconds += kClockStep;
    for (int deal = 0; deal < 50; ++deal) {
        ddzProject::NewGame();
        // Restarted for each deal, and before the bidding, so the level clock covers everything
        // from the cards on.
        m_handStart = std::chrono::steady_clock::now();
        // Must follow NewGame(), because the recorder is given the match with the new cards.
        if (replay) replay->beginHand(*m_g, g_seconds);
        const int wild = ddzProject::GetLaiziCardsValue();
        say("\n== New hand (%s %d)%s%s\n", m_endgame ? "level" : "room", mode,
            wild ? ", wildcard rank " : "", wild ? cardtext::name(CCard{0, wild}).c_str() : "");
        say("  your hand: %s\n", handText(1).c_str());
        const int b = bidding();
        if (b == 3) {
            // The uncalled deal was begun in the recorder, so it is dropped before the next one
            // begins.
            if (replay) replay->dropHand();
            say("Nobody called: the cards are dealt again.\n");
            continue;
        }
        if (b) return b;
        const int d = doubling();
        if (d) return d;
        return turns();
    }
    say("Fifty deals without a landlord; stopping.\n");
    return 0;
}

int TerminalGame::run() {
    // currentGame() is asked only after a successful Init(), and the assignment inside the
    // condition makes sure that m_g is not null from here on.
    if (ddzProject::Init(folder.c_str()) != 0 || !(m_g = ddzProject::currentGame())) {
        std::fprintf(stderr, "ddz-tool play: the game did not start in %s\n", folder.c_str());
        return 2;
    }
    // The result is inverted from what the form suggests: 0 means that the mode is an endgame
    // level.
    m_endgame = m_g->CheckisCrarck1(mode) == 0;
    // Seed 3 starts at 1700000000 + 3 * 977 = 1700002931 and deals its first hand 45 seconds
    // later, at 1700002976. The remainder keeps the product far from overflow. Without a seed the
    // wall clock is the start.
    g_seconds = seeded ? 1700000000 + static_cast<int64_t>(seed % 1000000007ull) * 977
                       : static_cast<int64_t>(std::time(nullptr));
    // Installed before the first deal, so that the deals draw on the virtual seconds. It is taken
    // out again at the end of run(); the failed start above returns before this and has nothing to
    // undo.
    setMyRandSecondsSource(handSeconds);
    if (seeded) setMyRandCounter(0);
    say("Dou Dizhu in the terminal. You have %d gold. Type \"help\" at any prompt.\n",
        m_g->GetPlayerGold());
    int rc = 0;
    for (;;) {
        if (!enterMode()) {
            rc = 1;
            break;
        }
        const int r = playHand();
        if (r == 1) {
            say("\nInput ended in the middle of a hand: the hand is left unfinished and nothing "
                "of it is saved.\n");
            rc = 1;
            break;
        }
        if (r == 2) {
            // A quit must go through the abort, which the next message relies on. The exit code
            // stays 0, since leaving on purpose is no error.
            ddzProject::CurrentPlayAbort();
            say("You left the hand: the penalty for leaving is counted and saved.\n");
            break;
        }
        if (r == 4) {
            // As the table does: the hand stops, the match never settles it, nothing is won.
            if (replay) replay->dropHand();
            ddzProject::CurrentPlayAbort();
            // The session does not end here: control falls through to the question for another
            // hand, as after a finished one.
            say("\nTime is up: the level's %g seconds have run out. Level lost.\n", timeLimit);
        }
        std::string line;
        const Read next = ask("\nAnother hand? [enter / quit] > ", line);
        // Between hands, ended input and quit both simply finish the session with exit code 0,
        // because no hand is open.
        if (next != Read::Line) break;
    }
    say("You hold %d gold. Goodbye.\n", m_g->GetPlayerGold());
    setMyRandSecondsSource(nullptr);
    return rc;
}

int bad(const std::string& msg) {
    std::fprintf(stderr, "ddz-tool play: %s\n", msg.c_str());
    return 2;
}

int runPlay(int argc, char** argv) {
    TerminalGame game(stdin, stdout);
    std::string replayDir;
    bool roomSet = false, levelSet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Reads the value after the current option into out and accepts it only if it is a whole
        // number within lo .. hi, both included. A missing or empty value and trailing text fail.
        // It does not move i; each branch does that after success.
        auto number = [&](long long lo, long long hi, long long& out) {
            if (!v) return false;
            char* end = nullptr;
            out = std::strtoll(v, &end, 10);
            return *v && *end == '\0' && out >= lo && out <= hi;
        };
        long long n = 0;
        if (a == "--room") {
            if (!number(1000, 9999, n) || !(n == 1010 || n == 1020 || n == 1030 || n == 1040 ||
                                            n == 8001 || n == 8002))
                return bad("--room wants 1010, 1020, 1030, 1040, 8001 or 8002");
            game.mode = static_cast<int>(n);
            roomSet = true;
            ++i;
        } else if (a == "--level") {
            // With the remainder test the range leaves ten levels, 4010 to 4100 in steps of 10.
            if (!number(4010, 4100, n) || n % 10 != 0)
                return bad("--level wants 4010, 4020, ... 4100");
            game.mode = static_cast<int>(n);
            levelSet = true;
            ++i;
        } else if (a == "--seed") {
            if (!number(0, INT64_MAX, n)) return bad("--seed wants a number");
            game.seed = static_cast<uint64_t>(n);
            game.seeded = true;
            ++i;
        } else if (a == "--time-limit") {
            if (v && std::string(v) == "off") {
                // The clock tests all ask for timeLimit >= 0, so a negative value switches the
                // limit off.
                game.timeLimit = -1;
            } else {
                char* end = nullptr;
                const double t = v ? std::strtod(v, &end) : -1;
                // Written as a negated range so that "nan", which strtod accepts, is refused too,
                // as no comparison with it is true. A missing value is tested first, because end
                // is still null then.
                if (!v || !*v || *end != '\0' || !(t >= 0 && t <= 86400))
                    return bad("--time-limit wants seconds (0 to 86400) or off");
                game.timeLimit = t;
            }
            ++i;
        } else if (a == "--folder" || a == "--replay-dir") {
            if (!v || !*v) return bad(a + " wants a folder");
            (a == "--folder" ? game.folder : replayDir) = v;
            ++i;
        } else {
            return bad("unknown argument " + a + " (see --help)");
        }
    }
    if (roomSet && levelSet) return bad("give --room or --level, not both");
    if (game.folder.empty()) game.folder = defaultFolder();
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(game.folder, ec);
    if (ec) return bad("cannot create the folder " + game.folder + ": " + ec.message());
    if (!replayDir.empty())
        game.replay = std::make_unique<ReplayRecorder>(replayDir, "play", game.seed);
    // A closed terminal or pipe must not kill the game between save points with a signal
    // in the middle of a write; writes then fail and the game ends at the next prompt.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string log = game.folder + "/log";
    // The log folder is set before run() and the log closed after it, so the whole session, the
    // start included, logs below the record's folder.
    SetWriteLogFolder(log.c_str());
    const int rc = game.run();
    CloseWriteLog();
    return rc;
}

const ToolCommand kPlay("play",
                        "play [--room ID | --level ID] [--seed S] [--folder DIR] [--replay-dir DIR]"
                        " [--time-limit S]"
                        "   the game in a terminal",
                        runPlay, help);

}  // namespace
