// ddz-tool arena: seeded deals played by built-in players or external programs, each deal
// three times so that every player plays every hand (duplicate scoring).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MyRand.h"
#include "PlayingCards.h"
#include "arena_agent.h"
#include "arena_table.h"
#include "card_text.h"
#include "command.h"
#include "play_names.h"
#include "replay_file.h"

namespace {

constexpr const char* kHelp =
    "  Plays N seeded deals, each three times with the players moved round the table, so\n"
    "  that each plays the landlord's hand (seat 0, with the bottom cards) once and each\n"
    "  farmer's hand once. Players:\n"
    "    ai           the game's computer player\n"
    "    random       a uniformly random legal play\n"
    "    hint         the hint button's first proposal (the lowest single when leading)\n"
    "    cmd:PROGRAM  an external program speaking JSON lines on stdin and stdout (see the\n"
    "                 README, \"Arena\"); PROGRAM is split at blanks, no shell is involved\n"
    "  --wild          wildcard deals (a rank drawn per deal)\n"
    "  --jobs N        split the deals over N processes (the same results as one)\n"
    "  --timeout-ms T  how long an external program may take per decision (default 5000)\n"
    "  --json          the summary as one JSON object\n"
    "  --replay-dir DIR  write every game as a replay file (ddz-tool replay checks them)\n"
    "  A reply that is not a legal move counts as illegal and is replaced by a pass (the\n"
    "  lowest single when leading). Exit 0; 1 when an external program failed (it ended,\n"
    "  stalled or flooded; its moves were replaced); 2 for bad arguments.\n";

std::string help() { return kHelp; }

// Bounds the loop in Arena::play, passes included. A game stopped by it has no winner, and
// endArena is not called for it.
constexpr int kMaxActions = 300;
// The first start is not counted, so a program can be started four times in all before it is given
// up.
constexpr int kMaxRestarts = 3;
const char* const kSeatLetters[3] = {"A", "B", "C"};

// The arrays are indexed by player, not by seat. A full set of three rotations adds one landlord
// game and two farmer games to each player.
struct Tally {
    int64_t games = 0, actions = 0, plays = 0;
    int64_t lordGames[3] = {0, 0, 0}, lordWins[3] = {0, 0, 0};
    int64_t farmerGames[3] = {0, 0, 0}, farmerWins[3] = {0, 0, 0};
    int64_t points[3] = {0, 0, 0}, illegal[3] = {0, 0, 0}, failures[3] = {0, 0, 0};
};

// Plain ints throughout, because a worker process sends a result to its parent as a line of text.
// A new field must also go into resultLine and parseResult, at the same place in both.
struct GameResult {
    int deal, rotation, lordAgent, lordWon, stake, actions, plays;
    int illegal[3], failures[3];
};

void add(Tally& t, const GameResult& g) {
    ++t.games;
    t.actions += g.actions;
    t.plays += g.plays;
    for (int a = 0; a < 3; ++a) {
        const bool lord = a == g.lordAgent;
        const bool won = lord ? g.lordWon : !g.lordWon;
        (lord ? t.lordGames : t.farmerGames)[a] += 1;
        (lord ? t.lordWins : t.farmerWins)[a] += won;
        // The landlord wins or loses double, so the points of a game sum to zero: with stake 4 and
        // a landlord win they are +8, -4 and -4.
        t.points[a] += (won ? 1 : -1) * (lord ? 2 : 1) * g.stake;
        t.illegal[a] += g.illegal[a];
        t.failures[a] += g.failures[a];
    }
}

// 95 % Wilson score interval of a rate.
void wilson(int64_t wins, int64_t n, double& lo, double& hi) {
    // Without games nothing is known about the rate, so the interval is the whole range from 0 to
    // 1, and the division by n is avoided.
    if (n == 0) {
        lo = 0;
        hi = 1;
        return;
    }
    const double z = 1.959964, p = static_cast<double>(wins) / n, nn = static_cast<double>(n);
    // c is the centre, drawn from p towards one half, and h the half width. For 5 wins in 10 games
    // c is 0.5 and h about 0.263, an interval of about 0.237 to 0.763.
    const double c = (p + z * z / (2 * nn)) / (1 + z * z / nn);
    const double h = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / (1 + z * z / nn);
    lo = std::max(0.0, c - h);
    hi = std::min(1.0, c + h);
}

// The replay's word for each kind of player (Player::Kind order).
const char* const kPlayerWords[] = {"ai", "random", "hint", "cmd"};

struct Player {
    enum Kind { Ai, Random, Hint, Cmd } kind = Ai;
    std::string seat, command;  // as given in --seats, and the program of a cmd: seat
    // Null until Arena::play first starts the program. Later a process object that is no longer
    // running tells play that the next start is a restart. The pointer also makes Player movable
    // but not copyable.
    std::unique_ptr<AgentProcess> proc;
    int restarts = 0;
    bool down = false;  // gave up on: its moves are replaced for the rest of the run
};

bool parseSeats(const std::string& text, std::vector<Player>& players, std::string& err) {
    players.clear();
    size_t at = 0;
    // Reads up to four entries, one more than allowed, so that a surplus player is noticed by the
    // size check below and not silently dropped.
    while (players.size() < 4) {
        const size_t comma = text.find(',', at);
        Player p;
        // Every comma ends an entry, so the command of a cmd: player cannot contain one. An empty
        // entry matches no kind and is reported as unknown.
        p.seat = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (p.seat == "ai") {
            p.kind = Player::Ai;
        } else if (p.seat == "random") {
            p.kind = Player::Random;
        } else if (p.seat == "hint") {
            p.kind = Player::Hint;
        } else if (p.seat.rfind("cmd:", 0) == 0 && !splitCommand(p.seat.substr(4)).empty()) {
            p.kind = Player::Cmd;
            p.command = p.seat.substr(4);
        } else {
            err = "unknown player '" + p.seat + "' (ai, random, hint or cmd:PROGRAM)";
            return false;
        }
        players.push_back(std::move(p));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (players.size() != 3) {
        err = "--seats wants three players, A,B,C";
        return false;
    }
    return true;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeNames(Writer& w, const CCard* cards, int n) {
    w.StartArray();
    // The suit is replaced by 0 before naming, so an external program is told ranks and no suits.
    for (int i = 0; i < n; ++i) w.String(cardtext::name(CCard{0, cards[i].m_nValue}).c_str());
    w.EndArray();
}

// A pass is kept as type 0 with no cards, so the history has one entry per action.
struct HistoryEntry {
    int seat;
    int type;
    std::vector<CCard> cards;
};

// Plays one game per call of play and keeps the table, the current deal and the external programs
// between calls. The players are held by reference: the vector must outlive the arena and must not
// be resized while it plays.
class Arena {
public:
    Arena(std::vector<Player>& players, uint64_t seed, bool wild, int timeoutMs,
          const std::string& replayDir)
        : m_players(players), m_seed(seed), m_wild(wild), m_timeout(timeoutMs) {
        if (!replayDir.empty()) m_replay = std::make_unique<ReplayRecorder>(replayDir, "arena", seed);
    }

    GameResult play(int deal, int rotation);
    // Set by a program that cannot start or fails an exchange, and by a replay that cannot be
    // finished. Illegal replies are tallied but do not set it.
    bool anyFailure() const { return m_failed; }
    // A worker process must call this before it leaves through _exit, which runs no destructors
    // and so would not end the programs through them.
    void stopAll() {
        for (Player& p : m_players)
            if (p.proc) p.proc->stop();
    }

private:
    // Returns an index into moves. Whatever goes wrong, the answer is 0, the first listed move, so
    // the game can go on.
    int decideCmd(int agent, int seat, int rotation, int deal, const std::vector<LegalPlay>& moves,
                  GameResult& r);
    std::string request(int seat, int rotation, int deal, const std::vector<LegalPlay>& moves);

    std::vector<Player>& m_players;
    uint64_t m_seed;
    bool m_wild;
    int m_timeout;
    bool m_failed = false;
    std::unique_ptr<ReplayRecorder> m_replay;
    ArenaTable m_table;
    ArenaDeal m_deal;
    // Number of the deal held in m_deal; -1 matches no deal, so the first call makes one. The
    // three rotations of a deal then share it.
    int m_dealNo = -1;
    std::vector<HistoryEntry> m_history;
    std::vector<LegalPlay> m_moves;
};

// Describes the table as it stands before the move. The acting seat's cards are sent in full,
// while the other seats appear through their card counts and what they have played.
std::string Arena::request(int seat, int rotation, int deal, const std::vector<LegalPlay>& moves) {
    rapidjson::StringBuffer b;
    Writer w(b);
    w.StartObject();
    w.Key("type");
    w.String("decide");
    w.Key("deal");
    w.Int(deal);
    w.Key("game");
    // Numbers games across rotations: deal 2, rotation 1 is game 7. The closing message and the
    // error texts use the same number; the replay's is one higher.
    w.Int(deal * 3 + rotation);
    w.Key("seat");
    w.Int(seat);
    w.Key("role");
    w.String(seat == 0 ? "landlord" : "farmer");
    w.Key("wild");
    if (m_wild) {
        w.String(cardtext::name(CCard{0, m_table.m_current_laiziValue}).c_str());
    } else {
        w.Null();
    }
    const PlayingCards* h = m_table.GetSeatCards(seat);
    w.Key("hand");
    writeNames(w, h->m_Cards, h->m_nCardsCount);
    w.Key("counts");
    w.StartArray();
    for (int s = 0; s < 3; ++s) w.Int(m_table.GetSeatCards(s)->m_nCardsCount);
    w.EndArray();
    w.Key("history");
    w.StartArray();
    for (const HistoryEntry& e : m_history) {
        w.StartObject();
        w.Key("seat");
        w.Int(e.seat);
        w.Key("type");
        w.String(playTypeName(e.type == 0 ? CardsType::None : e.type));
        w.Key("cards");
        writeNames(w, e.cards.data(), static_cast<int>(e.cards.size()));
        w.EndObject();
    }
    w.EndArray();
    w.Key("table");
    // A finished trick leaves its plays in the history, so it is leading() that tells whether
    // there is still something to beat.
    if (m_table.leading() || m_history.empty()) {
        w.Null();
    } else {
        // The play to beat is the last one in the history that was not a pass.
        const HistoryEntry* last = nullptr;
        for (auto it = m_history.rbegin(); it != m_history.rend() && !last; ++it)
            if (it->type > 0) last = &*it;
        w.StartObject();
        w.Key("seat");
        w.Int(last ? last->seat : -1);
        w.Key("type");
        w.String(playTypeName(m_table.m_currentPlayCardsType));
        w.Key("cards");
        if (last) {
            writeNames(w, last->cards.data(), static_cast<int>(last->cards.size()));
        } else {
            w.StartArray();
            w.EndArray();
        }
        w.Key("value");
        w.Int(m_table.m_currentPlayCardsMaxValue);
        w.EndObject();
    }
    w.Key("moves");
    w.StartArray();
    for (const LegalPlay& p : moves) {
        CCard c[kMaxHandCards];
        const int n = m_table.cardsOf(p, c);
        w.StartObject();
        w.Key("cards");
        // A move whose cards cannot be worked out is written with an empty list, not left out: the
        // program answers with a position in this array, which must match the position in moves.
        writeNames(w, c, n < 0 ? 0 : n);
        w.Key("type");
        w.String(playTypeName(p.type));
        w.Key("value");
        w.Int(p.value);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

int Arena::decideCmd(int agent, int seat, int rotation, int deal,
                     const std::vector<LegalPlay>& moves, GameResult& r) {
    Player& p = m_players[agent];
    // Reached for each remaining decision after a failure, so the failure count grows by one per
    // replaced decision. The message was already printed when the failure happened.
    if (p.down || !p.proc || !p.proc->running()) {
        ++r.failures[agent];
        return 0;
    }
    std::string reply;
    const AgentProcess::Reply got =
        p.proc->exchange(request(seat, rotation, deal, moves), reply, m_timeout);
    if (got != AgentProcess::Reply::Ok) {
        ++r.failures[agent];
        m_failed = true;
        std::fprintf(stderr,
                     "ddz-tool arena: player %s (%s) %s in game %d; its moves are replaced by "
                     "passes for the rest of the game\n",
                     kSeatLetters[agent], p.seat.c_str(), AgentProcess::describe(got),
                     deal * 3 + rotation);
        // Once stopped, the program is not asked again in this game. Arena::play starts a new
        // process before the next game while restarts are left.
        p.proc->stop();
        return 0;
    }
    rapidjson::Document d;
    d.Parse(reply.c_str(), reply.size());
    // -1 stands for every reply that gives no usable number: broken JSON, something other than an
    // object, no "move" member, or one that is not an int. All of them end up in the range test
    // below.
    int index = -1;
    if (!d.HasParseError() && d.IsObject()) {
        const auto m = d.FindMember("move");
        if (m != d.MemberEnd() && m->value.IsInt()) index = m->value.GetInt();
    }
    // With three moves the answers 0 to 2 are accepted and 3 is illegal. The program keeps running
    // after an illegal answer, since it did reply in time.
    if (index < 0 || index >= static_cast<int>(moves.size())) {
        ++r.illegal[agent];
        return 0;
    }
    return index;
}

// Gets the external programs running, seats the deal, then lets the players act until a hand is
// empty or the action limit is reached. The outcome depends on the seed, the deal and the rotation
// and not on games played before, as long as the players themselves behave the same each time;
// splitting the deals over processes relies on this.
GameResult Arena::play(int deal, int rotation) {
    GameResult r{};
    r.deal = deal;
    r.rotation = rotation;
    // Seat 0 is the landlord, and the player at seat s is (s + rotation) % 3, so the landlord's
    // player is the rotation itself.
    r.lordAgent = rotation % 3;
    // External programs that failed in an earlier game start again, a few times.
    for (Player& p : m_players) {
        if (p.kind != Player::Cmd || p.down || (p.proc && p.proc->running())) continue;
        // A null proc means that the program was never started, which uses up no restart.
        if (p.proc && p.restarts >= kMaxRestarts) {
            p.down = true;
            std::fprintf(stderr, "ddz-tool arena: player %s (%s) failed too often; its moves are "
                                 "replaced from now on\n",
                         kSeatLetters[&p - &m_players[0]], p.seat.c_str());
            continue;
        }
        if (p.proc) ++p.restarts;
        p.proc = std::make_unique<AgentProcess>();
        std::string err;
        if (!p.proc->start(p.command, err)) {
            std::fprintf(stderr, "ddz-tool arena: player %s: %s\n",
                         kSeatLetters[&p - &m_players[0]], err.c_str());
            m_failed = true;
            // A program that cannot even be started is given up at once, without using the
            // restarts.
            p.down = true;
        }
    }
    if (deal != m_dealNo) {
        m_deal = makeArenaDeal(m_seed, deal, m_wild);
        m_dealNo = deal;
    }
    // Taken from the deal and rotation alone, so a game gets the same counter whichever process
    // plays it. Deal 2, rotation 1 gives 7 * 7919 = 55433.
    const uint64_t rngStart = (static_cast<uint64_t>(deal) * 3 + rotation) * 7919;
    m_table.start(m_deal, rngStart);
    if (m_replay) {
        m_replay->beginArena(deal * 3 + rotation + 1, m_wild ? 8001 : 1010, m_deal.wild,
                             m_deal.hands, m_deal.bottom, rngStart);
    }
    m_history.clear();
    // A fresh generator per game, used for the random players' picks. If several of them sit at
    // the table they draw from it in turn.
    std::mt19937_64 gen(m_seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(deal) * 3 + rotation);
    CCard cards[kMaxHandCards];
    while (m_table.winner() == -1 && m_table.actions() < kMaxActions) {
        const int seat = m_table.toAct();
        // With rotation 1, seats 0, 1 and 2 belong to players 1, 2 and 0. The result's arrays are
        // filled by this player index.
        const int agent = (seat + rotation) % 3;
        Player& p = m_players[agent];
        int count = 0, type = -1;
        switch (p.kind) {
            case Player::Ai: {
                if (m_replay) m_replay->mark();
                const int choice = m_table.aiChoice(count, cards);
                type = m_table.commit(count, cards, choice);
                break;
            }
            case Player::Hint:
                // The returned type is not needed: apply classifies the cards itself and takes
                // count 0 as a pass.
                m_table.hintChoice(count, cards);
                type = m_table.apply(count, cards);
                break;
            case Player::Random:
            case Player::Cmd: {
                // The list must have at least one move: both the random range, size() - 1, and the
                // fallback index 0 depend on it.
                m_table.legalMoves(m_moves);
                const int pick =
                    p.kind == Player::Random
                        ? static_cast<int>(std::uniform_int_distribution<size_t>(0, m_moves.size() - 1)(gen))
                        : decideCmd(agent, seat, rotation, deal, m_moves, r);
                const LegalPlay& m = m_moves[static_cast<size_t>(pick)];
                // The cards are taken from the hand before apply, which removes them and passes
                // the turn. The listed type goes along because, on a lead, it decides how they are
                // read.
                count = m.type == CardsType::None ? 0 : m_table.cardsOf(m, cards);
                type = m_table.apply(count, cards, m.type);
                break;
            }
        }
        const char* by = kPlayerWords[p.kind];
        if (type < 0) {
            // A built-in choice the table refused: count it, and pass (or lead the lowest).
            ++r.illegal[agent];
            // Listed anew because the ai and hint branches do not fill m_moves, which could still
            // hold another seat's moves. The refused play changed nothing, so the same seat is
            // still to act.
            m_table.legalMoves(m_moves);
            count = m_moves[0].type == CardsType::None ? 0 : m_table.cardsOf(m_moves[0], cards);
            type = m_table.apply(count, cards, m_moves[0].type);
            by = "fallback";
        }
        if (m_replay) m_replay->play(seat, type, cards, count, by);
        // Added after the table took the play, so the history holds the type that counted and the
        // next request shows the fallback, not the refused choice.
        m_history.push_back(HistoryEntry{seat, type, std::vector<CCard>(cards, cards + count)});
        r.plays += type > 0;
    }
    r.actions = m_table.actions();
    r.lordWon = m_table.winner() == 0;
    r.stake = m_table.stake();
    // A replay is closed with its result when the game has a winner. A failure here makes the exit
    // code 1 but does not stop the run.
    if (m_replay && m_table.winner() != -1 && !m_replay->endArena(m_table.winner(), r.stake, r.actions)) {
        std::fprintf(stderr, "ddz-tool arena: %s\n", m_replay->error().c_str());
        m_failed = true;
    }
    if (m_replay) m_replay->dropHand();
    for (Player& pl : m_players) {
        if (pl.kind != Player::Cmd || !pl.proc || !pl.proc->running()) continue;
        const int a = static_cast<int>(&pl - &m_players[0]);
        // The reverse of the seat-to-player step above; adding 3 keeps the remainder from going
        // negative. Player 0 in rotation 1 gives (0 - 1 + 3) % 3 = 2, and (2 + 1) % 3 is player 0
        // again.
        const int seatOf = (a - rotation + 3) % 3;
        char line[160];
        // you_won compares a bool with lordWon, which works because lordWon is exactly 0 or 1: a
        // farmer has false on the left and wins when lordWon is 0.
        std::snprintf(line, sizeof line,
                      "{\"type\":\"end\",\"game\":%d,\"seat\":%d,\"winner\":%d,\"you_won\":%s}",
                      deal * 3 + rotation, seatOf, m_table.winner(),
                      ((seatOf == 0) == r.lordWon) ? "true" : "false");
        // The result is ignored: this message wants no answer, and failing to take it is not
        // counted against the player.
        pl.proc->notify(line, m_timeout);
    }
    return r;
}

std::string resultLine(const GameResult& g) {
    // Thirteen ints of at most 11 characters, each with one separator, need 156 bytes, so the line
    // fits with its closing zero.
    char b[256];
    std::snprintf(b, sizeof b, "%d %d %d %d %d %d %d %d %d %d %d %d %d\n", g.deal, g.rotation,
                  g.lordAgent, g.lordWon, g.stake, g.actions, g.plays, g.illegal[0], g.illegal[1],
                  g.illegal[2], g.failures[0], g.failures[1], g.failures[2]);
    return b;
}

bool parseResult(const char* line, GameResult& g) {
    // All thirteen numbers must be read, in the order resultLine writes them; a line that breaks
    // off after fewer is refused.
    return std::sscanf(line, "%d %d %d %d %d %d %d %d %d %d %d %d %d", &g.deal, &g.rotation,
                       &g.lordAgent, &g.lordWon, &g.stake, &g.actions, &g.plays, &g.illegal[0],
                       &g.illegal[1], &g.illegal[2], &g.failures[0], &g.failures[1],
                       &g.failures[2]) == 13;
}

void printSummary(const Tally& t, const std::vector<Player>& players, int deals, uint64_t seed,
                  bool wild, bool json) {
    // At least 1, so the averages below do not divide by zero when no result came in.
    const double games = t.games ? static_cast<double>(t.games) : 1.0;
    if (json) {
        std::printf("{\"deals\":%d,\"games\":%lld,\"seed\":%llu,\"wild\":%s,\"players\":[", deals,
                    static_cast<long long>(t.games), static_cast<unsigned long long>(seed),
                    wild ? "true" : "false");
        for (int a = 0; a < 3; ++a) {
            double llo, lhi, flo, fhi;
            wilson(t.lordWins[a], t.lordGames[a], llo, lhi);
            wilson(t.farmerWins[a], t.farmerGames[a], flo, fhi);
            // The player's text can hold quotes or backslashes from a typed command, so the JSON
            // writer quotes and escapes it. The other values are numbers and fixed words and go
            // through printf directly.
            rapidjson::StringBuffer b;
            Writer w(b);
            w.String(players[a].seat.c_str());
            std::printf("%s{\"seat\":\"%s\",\"player\":%s,\"points\":%lld,\"points_per_game\":%.4f,"
                        "\"landlord\":{\"games\":%lld,\"wins\":%lld,\"rate\":%.4f,\"ci95\":[%.4f,%.4f]},"
                        "\"farmer\":{\"games\":%lld,\"wins\":%lld,\"rate\":%.4f,\"ci95\":[%.4f,%.4f]},"
                        "\"illegal\":%lld,\"failures\":%lld}",
                        a ? "," : "", kSeatLetters[a], b.GetString(),
                        static_cast<long long>(t.points[a]), t.points[a] / games,
                        static_cast<long long>(t.lordGames[a]), static_cast<long long>(t.lordWins[a]),
                        t.lordGames[a] ? static_cast<double>(t.lordWins[a]) / t.lordGames[a] : 0.0,
                        llo, lhi, static_cast<long long>(t.farmerGames[a]),
                        static_cast<long long>(t.farmerWins[a]),
                        t.farmerGames[a] ? static_cast<double>(t.farmerWins[a]) / t.farmerGames[a] : 0.0,
                        flo, fhi, static_cast<long long>(t.illegal[a]),
                        static_cast<long long>(t.failures[a]));
        }
        std::printf("],\"average_actions\":%.3f,\"average_plays\":%.3f}\n", t.actions / games,
                    t.plays / games);
        return;
    }
    std::printf("%d deals, %lld games (each deal played by every player in every seat), seed "
                "%llu%s\n",
                deals, static_cast<long long>(t.games), static_cast<unsigned long long>(seed),
                wild ? ", wildcard deals" : "");
    std::printf("%-3s %-22s %9s %9s  %-28s %-28s %8s %8s\n", "", "player", "points", "per game",
                "landlord wins [95% CI]", "farmer wins [95% CI]", "illegal", "failed");
    for (int a = 0; a < 3; ++a) {
        double llo, lhi, flo, fhi;
        wilson(t.lordWins[a], t.lordGames[a], llo, lhi);
        wilson(t.farmerWins[a], t.farmerGames[a], flo, fhi);
        char lord[64], farmer[64];
        std::snprintf(lord, sizeof lord, "%lld/%lld %.1f%% [%.1f, %.1f]",
                      static_cast<long long>(t.lordWins[a]), static_cast<long long>(t.lordGames[a]),
                      t.lordGames[a] ? 100.0 * t.lordWins[a] / t.lordGames[a] : 0.0, 100 * llo,
                      100 * lhi);
        std::snprintf(farmer, sizeof farmer, "%lld/%lld %.1f%% [%.1f, %.1f]",
                      static_cast<long long>(t.farmerWins[a]),
                      static_cast<long long>(t.farmerGames[a]),
                      t.farmerGames[a] ? 100.0 * t.farmerWins[a] / t.farmerGames[a] : 0.0,
                      100 * flo, 100 * fhi);
        // The column is 22 wide: a longer name is cut to 19 characters plus three dots.
        std::string name = players[a].seat.size() > 22 ? players[a].seat.substr(0, 19) + "..."
                                                         : players[a].seat;
        std::printf("%-3s %-22s %+9lld %+9.3f  %-28s %-28s %8lld %8lld\n", kSeatLetters[a],
                    name.c_str(), static_cast<long long>(t.points[a]), t.points[a] / games, lord,
                    farmer, static_cast<long long>(t.illegal[a]),
                    static_cast<long long>(t.failures[a]));
    }
    std::printf("average length %.1f actions, %.1f plays\n", t.actions / games, t.plays / games);
}

int bad(const std::string& m) {
    std::fprintf(stderr, "ddz-tool arena: %s\n", m.c_str());
    return 2;
}

int64_t arenaSeconds() { return kArenaSeconds; }

int runArena(int argc, char** argv) {
    long long deals = -1, seed = 1, jobs = 1, timeout = 5000;
    bool json = false, wild = false;
    std::vector<Player> players;
    bool seatsGiven = false;
    std::string replayDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Reads the option's value and steps i past it. "12x" fails because parsing stops at the
        // x, and an empty value fails on *v. A number too large for long long becomes LLONG_MAX,
        // which is above the limits of --games, --jobs and --timeout-ms.
        auto number = [&](long long lo, long long hi, long long& out) {
            if (!v) return false;
            char* end = nullptr;
            out = std::strtoll(v, &end, 10);
            ++i;
            return *v && *end == '\0' && out >= lo && out <= hi;
        };
        std::string err;
        if (a == "--games") {
            if (!number(1, 10000000, deals)) return bad("--games wants a count from 1");
        } else if (a == "--seed") {
            if (!number(0, LLONG_MAX, seed)) return bad("--seed wants a number");
        } else if (a == "--jobs") {
            if (!number(1, 64, jobs)) return bad("--jobs wants 1..64");
        } else if (a == "--timeout-ms") {
            if (!number(1, 600000, timeout)) return bad("--timeout-ms wants 1..600000");
        } else if (a == "--seats") {
            if (!v) return bad("--seats wants A,B,C");
            if (!parseSeats(v, players, err)) return bad(err);
            seatsGiven = true;
            ++i;
        } else if (a == "--replay-dir") {
            if (!v || !*v) return bad("--replay-dir wants a folder");
            replayDir = v;
            ++i;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--wild") {
            wild = true;
        } else {
            return bad("unknown argument " + a + " (see --help)");
        }
    }
    if (deals < 0) return bad("--games N is required (see --help)");
    if (!seatsGiven) return bad("--seats A,B,C is required (see --help)");
    // Writing to a program that has ended would otherwise kill this process; now the write fails
    // and can be reported. Set before the fork, so the workers have it too.
    signal(SIGPIPE, SIG_IGN);
    // Also set before the fork: the workers inherit the fixed clock, which their games need to
    // match those of a single process.
    setMyRandSecondsSource(arenaSeconds);
    Tally tally;
    bool failed = false;
    const auto start = std::chrono::steady_clock::now();
    const int n = static_cast<int>(deals);
    if (jobs == 1) {
        Arena arena(players, static_cast<uint64_t>(seed), wild, static_cast<int>(timeout), replayDir);
        for (int d = 0; d < n; ++d)
            for (int r = 0; r < 3; ++r) add(tally, arena.play(d, r));
        arena.stopAll();
        failed = arena.anyFailure();
    } else {
        // Each process takes every jobs-th deal and reports one line per game; the sums do
        // not depend on the order the lines come in.
        std::vector<int> fds;
        std::vector<pid_t> pids;
        // Empties the output buffers first, so that no worker starts with a copy of text still
        // waiting to be printed.
        std::fflush(stdout);
        std::fflush(stderr);
        for (int j = 0; j < jobs; ++j) {
            int p[2];
            if (pipe(p) != 0) return bad("cannot create a pipe");
            const pid_t pid = fork();
            if (pid < 0) return bad("cannot start a process");
            if (pid == 0) {
                close(p[0]);
                // The worker inherited the reading ends of the earlier workers' pipes and has no
                // use for them.
                for (int fd : fds) close(fd);
                Arena arena(players, static_cast<uint64_t>(seed), wild, static_cast<int>(timeout), replayDir);
                std::string out;
                // With 4 jobs, worker 1 plays deals 1, 5, 9 and so on. A worker whose number is
                // not below the deal count plays nothing and still reports that it is done.
                for (int d = j; d < n; d += static_cast<int>(jobs))
                    for (int r = 0; r < 3; ++r) out += resultLine(arena.play(d, r));
                arena.stopAll();
                // The last line tells the parent that the report is whole; without it the worker
                // counts as ended early.
                out += arena.anyFailure() ? "failed\n" : "done\n";
                size_t done = 0;
                while (done < out.size()) {
                    // A write may take part of the data, so the loop goes on from where it
                    // stopped.
                    const ssize_t w = write(p[1], out.data() + done, out.size() - done);
                    if (w <= 0) break;
                    done += static_cast<size_t>(w);
                }
                close(p[1]);
                // Ends the worker here, so it does not run on into the parent's loop and summary.
                _exit(0);
            }
            // The parent must close its copy of the writing end, or the read below would never see
            // the end of the data. Doing it before the next fork keeps it out of later workers as
            // well.
            close(p[1]);
            fds.push_back(p[0]);
            pids.push_back(pid);
        }
        int complete = 0;
        for (size_t k = 0; k < fds.size(); ++k) {
            std::string text;
            char buf[65536];
            ssize_t got;
            while ((got = read(fds[k], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
            close(fds[k]);
            size_t at = 0;
            while (at < text.size()) {
                size_t nl = text.find('\n', at);
                // Text without a final line end is still handled as a line.
                if (nl == std::string::npos) nl = text.size();
                const std::string ln = text.substr(at, nl - at);
                at = nl + 1;
                GameResult g{};
                if (ln == "done" || ln == "failed") {
                    ++complete;
                    failed = failed || ln == "failed";
                } else if (parseResult(ln.c_str(), g)) {
                    add(tally, g);
                }
            }
        }
        // Waits after all pipes are read: a worker blocked on a full pipe could not end, and
        // waiting for it first would hang both.
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);
        if (complete != jobs) {
            std::fprintf(stderr, "ddz-tool arena: a worker process ended early\n");
            failed = true;
        }
    }
    setMyRandSecondsSource(nullptr);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printSummary(tally, players, n, static_cast<uint64_t>(seed), wild, json);
    // Timing goes to stderr, so stdout holds just the summary and, with --json, a single object.
    std::fprintf(stderr, "arena: %lld games in %.2f s (%.0f games/s, %lld jobs)\n",
                 static_cast<long long>(tally.games), secs, secs > 0 ? tally.games / secs : 0.0,
                 jobs);
    return failed ? 1 : 0;
}

const ToolCommand kArena("arena",
                         "arena --games N [--seed S] --seats A,B,C [--wild] [--jobs N] "
                         "[--timeout-ms T] [--replay-dir DIR] [--json]   players against each other, duplicate "
                         "scoring",
                         runArena, help);

}  // namespace
