// Replay files: writing a hand as JSON lines and reading it back.
#include "replay_file.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MyRand.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "TSMustWinCard.h"
#include "ddzProject.h"

// Entry i names ReplayHand's account[i], for writing and for reading. The order must be that of
// the fields in Manager_Account, because endHand copies that struct over as raw memory and its
// static_assert compares only the sizes.
const char* const kAccountFields[19] = {
    "base",        "multiple",   "bombs",       "spring",       "unspring",
    "grab",        "double",     "fee",         "wins",         "all_wins",
    "plays",       "all_plays",  "high_room_wins", "left_score", "left_gold",
    "centre_score", "centre_gold", "right_score", "right_gold"};

namespace {

// parseReplay refuses a longer line before handing it to the JSON parser.
constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kMaxLines = 400;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Two lowercase digits per byte, high half first, so 0x3F becomes "3f"; replayHexBytes reads back
// just this form.
std::string hexOf(const void* data, size_t n) {
    static const char* const kDigits = "0123456789abcdef";
    const auto* p = static_cast<const unsigned char*>(data);
    std::string s;
    s.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

}  // namespace

// Fails unless hex holds exactly 2 * n digits. A bad digit, capitals included, stops it midway
// with the earlier bytes of out already written. "a7" gives 10 * 16 + 7 = 167.
bool replayHexBytes(const std::string& hex, void* out, size_t n) {
    if (hex.size() != 2 * n) return false;
    auto* p = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < n; ++i) {
        int b = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[2 * i + k];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            b = b * 16 + d;
        }
        p[i] = static_cast<unsigned char>(b);
    }
    return true;
}

namespace {

void writeCards(Writer& w, const std::vector<CCard>& cards) {
    w.StartArray();
    for (const CCard& c : cards) {
        w.StartArray();
        w.Int(c.m_nSuit);
        w.Int(c.m_nValue);
        w.EndArray();
    }
    w.EndArray();
}

// body adds the members and the braces come from here. The compact writer escapes line breaks
// inside texts, so one object stays on one line and parseReplay can split at newlines.
std::string line(const std::function<void(Writer&)>& body) {
    rapidjson::StringBuffer b;
    Writer w(b);
    w.StartObject();
    body(w);
    w.EndObject();
    return std::string(b.GetString(), b.GetSize()) + "\n";
}

}  // namespace

// ------------------------------------------------------------------------ recording

ReplayRecorder::ReplayRecorder(std::string folder, std::string source, uint64_t seed)
    : m_folder(std::move(folder)), m_source(std::move(source)), m_seed(seed) {}

// Takes a copy of the whole starting position, so it has to run after the deal and before the
// first decision. Events that arrive while no hand is open are dropped, and a hand still open here
// is discarded unwritten.
void ReplayRecorder::beginHand(const SingleGame& g, int64_t seconds) {
    m_h = ReplayHand{};
    m_h.source = m_source;
    m_h.seed = m_seed;
    m_h.hand = ++m_hands;
    m_h.mode = g.m_nPlayMode;
    m_h.seconds = seconds;
    // The record as the store writes its row, so that playback reads it as a load would.
    char text[kRecordTextChars + 1] = {};
    Manage_PlayUserInfo copy;
    // Only the base part of the game is copied, into a fresh object, so the formatting call does
    // not touch the const game. parseReplay accepts the text only at exactly kRecordTextChars
    // characters, and the buffer has one more for the terminator.
    static_cast<Player_Manarger_DB_Base&>(copy) = g;
    copy.GetFlushDatatoSqlitedbSQL(text, sizeof text, kSqlRecordText, kRecordBuildVersion);
    m_h.record = text;
    m_h.gold[0] = g.m_LeftRemanderScore;
    m_h.gold[1] = g.m_CenterRemanderScore;
    m_h.gold[2] = g.m_RightRemanderScore;
    m_h.dealKind = g.m_nDealKind;
    // The struct's raw bytes go into the file, so changing the size of TSMustWinCard makes
    // parseReplay refuse files written before.
    m_h.arranged = hexOf(&g.m_TSCard, sizeof g.m_TSCard);
    m_h.arrangedLordSeat = g.m_nTSLordSeat;
    const char* base = reinterpret_cast<const char*>(&g.m_TSCard);
    // An address means nothing in another run, so the pointer is stored as a byte offset into
    // m_TSCard: 40 bytes past its start gives 40. Null, or a pointer outside the struct, gives -1.
    m_h.scriptOffset = g.m_pLordOutCard && g.m_pLordOutCard >= base &&
                               g.m_pLordOutCard < base + sizeof g.m_TSCard
                           ? static_cast<int>(g.m_pLordOutCard - base)
                           : -1;
    m_h.generator = g.m_nTSGenerator;
    m_h.wild = g.m_current_laiziValue;
    m_h.lord = g.m_nCurrentLord;
    for (int s = 0; s < 3; ++s) {
        const PlayingCards* h = g.GetSeatCards(s);
        // A count of 23 copies 20 cards and a negative one copies none.
        m_h.hands[s].assign(h->m_Cards, h->m_Cards + std::clamp<int>(h->m_nCardsCount, 0, 20));
    }
    m_h.bottom.assign(g.m_LordCards, g.m_LordCards + 3);
    m_mark = myRandCounter();
    m_open = true;
}

// Call it before a decision is worked out: the event recorded afterwards carries the value kept
// here.
void ReplayRecorder::mark() { m_mark = myRandCounter(); }

void ReplayRecorder::first(int seat) {
    // The seat also fills the value, and "ai" makes formatReplay write the random position, though
    // a first line shows no "by".
    if (m_open) m_h.events.push_back({ReplayEvent::First, seat, seat, "ai", m_mark, {}});
}

void ReplayRecorder::bid(int seat, int calls, const char* by) {
    if (m_open) m_h.events.push_back({ReplayEvent::Bid, seat, calls, by, m_mark, {}});
}

void ReplayRecorder::dbl(int seat, int doubles, const char* by) {
    if (m_open) m_h.events.push_back({ReplayEvent::Double, seat, doubles, by, m_mark, {}});
}

void ReplayRecorder::play(int seat, int type, const CCard* cards, int count, const char* by) {
    if (!m_open) return;
    ReplayEvent e{ReplayEvent::Play, seat, type, by, m_mark, {}};
    // cards is not read when count is zero, so it may be null then; the list stays empty. Longer
    // lists are cut to kMaxHandCards, the limit parseReplay sets as well.
    if (count > 0) e.cards.assign(cards, cards + std::min(count, kMaxHandCards));
    m_h.events.push_back(std::move(e));
}

// Returns true with nothing written when no hand is open, so a second call for the same hand
// writes no second file. The hand is closed before the write, so a failed write is not tried
// again.
bool ReplayRecorder::endHand(const SingleGame&, int winner) {
    if (!m_open) return true;
    m_open = false;
    Manager_Account a;
    // The account is taken from ddzProject and not from the game passed in, so this must run while
    // it still holds this hand's result.
    ddzProject::manager_GetPlayEndAccount(&a);
    m_h.settled = true;
    m_h.winner = winner;
    // memcpy needs the two blocks to be the same size; a field added to Manager_Account stops the
    // build here until account follows, and kAccountFields then needs its name.
    static_assert(sizeof(Manager_Account) == sizeof m_h.account, "one field per entry");
    std::memcpy(m_h.account, &a, sizeof a);
    return write();
}

// The words parseReplay accepts for a table game. Values other than Computer and Hosted become
// "human", which is written without a random position.
const char* replayBy(Decider by) {
    switch (by) {
        case Decider::Computer:
            return "ai";
        case Decider::Hosted:
            return "hosted";
        default:
            return "human";
    }
}

void ReplayRecorder::handDealt(const SingleGame& game) { beginHand(game, myRandSeconds()); }

// The overloads that take rng get the random position from the caller, which replaces the one set
// by mark, and then share the recording code above.
void ReplayRecorder::firstBidder(int seat, uint64_t rng) {
    m_mark = rng;
    first(seat);
}

void ReplayRecorder::bid(int seat, int calls, Decider by, uint64_t rng) {
    m_mark = rng;
    bid(seat, calls, replayBy(by));
}

void ReplayRecorder::doubled(int seat, int doubles, Decider by, uint64_t rng) {
    m_mark = rng;
    dbl(seat, doubles, replayBy(by));
}

void ReplayRecorder::played(int seat, int type, const CCard* cards, int count, Decider by,
                            uint64_t rng) {
    m_mark = rng;
    play(seat, type, cards, count, replayBy(by));
}

// The result of endHand is not passed on; after a failed write the message remains in m_error.
void ReplayRecorder::handSettled(const SingleGame& game, int winner) { endHand(game, winner); }

// hands must point to three lists and bottom to three cards. Seat 0 is the lord, and the game
// number comes from the caller instead of m_hands. m_source has to be "arena", because
// formatReplay chooses the arena form of the lines by that text and would otherwise leave out
// rngStart and the stake.
void ReplayRecorder::beginArena(int game, int mode, int wild, const std::vector<CCard>* hands,
                                const CCard* bottom, uint64_t rngStart) {
    m_h = ReplayHand{};
    m_h.source = m_source;
    m_h.seed = m_seed;
    m_h.hand = game;
    m_h.mode = mode;
    m_h.wild = wild;
    m_h.lord = 0;
    for (int s = 0; s < 3; ++s) m_h.hands[s] = hands[s];
    m_h.bottom.assign(bottom, bottom + 3);
    m_h.rngStart = rngStart;
    m_mark = rngStart;
    m_open = true;
}

bool ReplayRecorder::endArena(int winner, int stake, int actions) {
    if (!m_open) return true;
    m_open = false;
    m_h.settled = true;
    m_h.winner = winner;
    m_h.stake = stake;
    m_h.actions = actions;
    return write();
}

bool ReplayRecorder::write() {
    std::error_code ec;
    // ec keeps this from throwing; if the folder cannot be made, opening the file fails and is
    // reported below.
    std::filesystem::create_directories(m_folder, ec);
    char name[96];
    // Source "arena", seed 7 and hand 12 give "arena-7-000012.jsonl". The same three values again
    // replace the earlier file, as it is opened with trunc.
    std::snprintf(name, sizeof name, "%s-%llu-%06d.jsonl", m_source.c_str(),
                  static_cast<unsigned long long>(m_seed), m_h.hand);
    m_lastPath = (std::filesystem::path(m_folder) / name).string();
    std::ofstream out(m_lastPath, std::ios::binary | std::ios::trunc);
    out << formatReplay(m_h);
    // Closing before the test flushes the buffer, so a full disk shows up in the stream's state
    // and not as a written replay.
    out.close();
    if (!out) {
        m_error = "cannot write the replay " + m_lastPath;
        return false;
    }
    ++m_written;
    return true;
}

// Writes header, state, deal, decisions and settlement in the order parseReplay insists on. The
// keys are repeated there by hand, so a change here needs the same change there.
std::string formatReplay(const ReplayHand& h) {
    std::string s;
    s += line([&](Writer& w) {
        w.Key("format");
        w.String("ddz-replay");
        w.Key("version");
        w.Int(kReplayVersion);
        w.Key("source");
        w.String(h.source.c_str());
        w.Key("seed");
        w.Uint64(h.seed);
        w.Key("hand");
        w.Int(h.hand);
        w.Key("mode");
        w.Int(h.mode);
    });
    const bool arena = h.source == "arena";
    if (arena) {
        s += line([&](Writer& w) {
            w.Key("state");
            w.StartObject();
            w.Key("table");
            w.String("arena");
            w.Key("rng");
            w.Uint64(h.rngStart);
            w.EndObject();
        });
    } else {
        s += line([&](Writer& w) {
            w.Key("state");
            w.StartObject();
            w.Key("seconds");
            w.Int64(h.seconds);
            w.Key("record");
            w.String(h.record.c_str());
            w.Key("gold");
            w.StartArray();
            for (int64_t g : h.gold) w.Int64(g);
            w.EndArray();
            w.Key("deal_kind");
            w.Int(h.dealKind);
            w.Key("arranged");
            w.String(h.arranged.c_str());
            w.Key("arranged_lord");
            w.Int(h.arrangedLordSeat);
            w.Key("script");
            w.Int(h.scriptOffset);
            w.Key("generator");
            w.Int(h.generator);
            w.EndObject();
        });
    }
    s += line([&](Writer& w) {
        w.Key("deal");
        w.StartObject();
        w.Key("wild");
        w.Int(h.wild);
        w.Key("lord");
        w.Int(h.lord);
        w.Key("hands");
        w.StartArray();
        for (const auto& hand : h.hands) writeCards(w, hand);
        w.EndArray();
        w.Key("bottom");
        writeCards(w, h.bottom);
        w.EndObject();
    });
    // Indexed by e.kind, so the order must match the enumerators First, Bid, Double and Play.
    static const char* const kKinds[] = {"first", "bid", "double", "play"};
    for (const ReplayEvent& e : h.events) {
        s += line([&](Writer& w) {
            w.Key(kKinds[e.kind]);
            w.StartObject();
            w.Key("seat");
            w.Int(e.seat);
            // One of these keys is written for the value below. A First event has neither key nor
            // value, because the seat already says it; an Int without a key would break the JSON
            // object. A human's bid of 1 at seat 1 gives {"bid":{"seat":1,"call":1,"by":"human"}}.
            if (e.kind == ReplayEvent::Bid) w.Key("call");
            if (e.kind == ReplayEvent::Double) w.Key("double");
            if (e.kind == ReplayEvent::Play) w.Key("type");
            if (e.kind != ReplayEvent::First) w.Int(e.value);
            if (e.kind == ReplayEvent::Play) {
                w.Key("cards");
                writeCards(w, e.cards);
            }
            if (e.kind != ReplayEvent::First) {
                w.Key("by");
                w.String(e.by.c_str());
            }
            // The random position goes in just where parseReplay asks for it; decisions by others
            // leave it out.
            if (e.by == "ai" || e.by == "hosted") {
                w.Key("rng");
                w.Uint64(e.rng);
            }
            w.EndObject();
        });
    }
    // A hand without a settlement gets no such line, and parseReplay then reports it as truncated.
    if (h.settled) {
        s += line([&](Writer& w) {
            w.Key("settle");
            w.StartObject();
            w.Key("winner");
            w.Int(h.winner);
            if (arena) {
                w.Key("stake");
                w.Int(h.stake);
                w.Key("actions");
                w.Int(h.actions);
            } else {
                w.Key("account");
                w.StartObject();
                for (int i = 0; i < 19; ++i) {
                    w.Key(kAccountFields[i]);
                    w.Int(h.account[i]);
                }
                w.EndObject();
            }
            w.EndObject();
        });
    }
    return s;
}

// ------------------------------------------------------------------------ reading

namespace {

using Value = rapidjson::Value;

// Typed access to one JSON object's members. Each method returns false on a mismatch and leaves
// the reason in err, so checks can be chained with || and the first failure stops the chain.
struct Reader {
    std::string err;

    bool fail(const std::string& m) {
        if (err.empty()) err = m;
        return false;
    }
    bool integer(const Value& o, const char* key, int64_t lo, int64_t hi, int64_t& out) {
        const auto it = o.FindMember(key);
        if (it == o.MemberEnd() || !it->value.IsInt64())
            return fail(std::string("\"") + key + "\" is missing or not a whole number");
        out = it->value.GetInt64();
        // out already holds the value when the range test fails, so callers must not use it after
        // a false.
        if (out < lo || out > hi)
            return fail(std::string("\"") + key + "\" is out of range (" + std::to_string(out) +
                        ")");
        return true;
    }
    bool integer(const Value& o, const char* key, int64_t lo, int64_t hi, int& out) {
        int64_t v = 0;
        if (!integer(o, key, lo, hi, v)) return false;
        // The cast loses nothing as long as lo and hi fit in an int, which callers must see to.
        out = static_cast<int>(v);
        return true;
    }
    bool text(const Value& o, const char* key, std::string& out) {
        const auto it = o.FindMember(key);
        if (it == o.MemberEnd() || !it->value.IsString())
            return fail(std::string("\"") + key + "\" is missing or not a text");
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }
    bool cards(const Value& v, size_t most, std::vector<CCard>& out) {
        if (!v.IsArray() || v.Size() > most) return fail("a card list is not a list of cards");
        out.clear();
        for (const Value& c : v.GetArray()) {
            if (!c.IsArray() || c.Size() != 2 || !c[0].IsInt() || !c[1].IsInt())
                return fail("a card is not [suit, value]");
            const CCard card{c[0].GetInt(), c[1].GetInt()};
            const bool joker = card.m_nValue == 16 || card.m_nValue == 17;
            // Suits 0 to 3 go with values 3 to 15, and values 16 and 17 only with suit 4: [4, 16]
            // passes, [0, 16] and [2, 2] are refused.
            const bool plain = card.m_nSuit >= 0 && card.m_nSuit <= 3 && card.m_nValue >= 3 &&
                               card.m_nValue <= 15;
            if (!plain && !(joker && card.m_nSuit == 4)) return fail("a card is outside the deck");
            out.push_back(card);
        }
        return true;
    }
    bool cards(const Value& o, const char* key, size_t most, std::vector<CCard>& out) {
        const auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return fail(std::string("\"") + key + "\" is missing");
        return cards(it->value, most, out);
    }
};

}  // namespace

bool parseReplay(const std::string& text, ReplayHand& h, std::string& error) {
    h = ReplayHand{};
    size_t at = 0, lineNo = 0;
    bool sawState = false, sawDeal = false;
    Reader r;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string ln = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        auto failAt = [&](const std::string& m) {
            error = "line " + std::to_string(lineNo) + ": " + m;
            return false;
        };
        // Blank lines are skipped but counted, so the numbers in errors match the file.
        if (ln.empty()) continue;
        if (ln.size() > kMaxLine) return failAt("longer than any replay line");
        if (lineNo > kMaxLines) return failAt("more lines than a hand can have");
        if (h.settled) return failAt("text after the settlement");
        rapidjson::Document d;
        d.Parse(ln.c_str(), ln.size());
        if (d.HasParseError() || !d.IsObject()) return failAt("not a JSON object");
        if (lineNo == 1) {
            std::string format;
            int64_t version = 0;
            if (!r.text(d, "format", format) || format != "ddz-replay")
                return failAt("not a replay file (no \"format\":\"ddz-replay\")");
            if (!r.integer(d, "version", 0, 1000000, version)) return failAt(r.err);
            if (version != kReplayVersion)
                return failAt("replay version " + std::to_string(version) +
                              " (this tool reads version " + std::to_string(kReplayVersion) + ")");
            int64_t seed = 0;
            if (!r.text(d, "source", h.source) || !r.integer(d, "seed", 0, INT64_MAX, seed) ||
                !r.integer(d, "hand", 1, 100000000, h.hand) ||
                !r.integer(d, "mode", 1000, 9999, h.mode))
                return failAt(r.err);
            h.seed = static_cast<uint64_t>(seed);
            continue;
        }
        // The single member's name is the kind of line and its object the content; MemberBegin
        // below relies on this check.
        if (d.MemberCount() != 1 || !d.MemberBegin()->value.IsObject())
            return failAt("want one member holding an object");
        const std::string kind = d.MemberBegin()->name.GetString();
        const Value& o = d.MemberBegin()->value;
        if (kind == "state" && h.source == "arena") {
            if (sawState) return failAt("a second state line");
            sawState = true;
            std::string table;
            int64_t rng = 0;
            if (!r.text(o, "table", table) || table != "arena")
                return failAt("an arena replay's state names \"table\":\"arena\"");
            if (!r.integer(o, "rng", 0, INT64_MAX, rng)) return failAt(r.err);
            h.rngStart = static_cast<uint64_t>(rng);
        } else if (kind == "state") {
            if (sawState) return failAt("a second state line");
            sawState = true;
            if (!r.integer(o, "seconds", 0, INT64_MAX, h.seconds) ||
                !r.text(o, "record", h.record) || !r.integer(o, "deal_kind", 0, 1000, h.dealKind) ||
                !r.text(o, "arranged", h.arranged) ||
                !r.integer(o, "arranged_lord", -1, 2, h.arrangedLordSeat) ||
                !r.integer(o, "script", -1, static_cast<int64_t>(sizeof(TSMustWinCard)) - 1,
                           h.scriptOffset) ||
                !r.integer(o, "generator", -1, 100, h.generator))
                return failAt(r.err);
            const auto g = o.FindMember("gold");
            if (g == o.MemberEnd() || !g->value.IsArray() || g->value.Size() != 3)
                return failAt("\"gold\" wants three numbers");
            for (int s = 0; s < 3; ++s) {
                if (!g->value[s].IsInt64() || g->value[s].GetInt64() < 0)
                    return failAt("\"gold\" wants three numbers");
                h.gold[s] = g->value[s].GetInt64();
            }
            if (h.record.size() != static_cast<size_t>(kRecordTextChars))
                return failAt("the record is not " + std::to_string(kRecordTextChars) +
                              " hexadecimal digits");
            if (h.arranged.size() != 2 * sizeof(TSMustWinCard))
                return failAt("the arranged deal is not " + std::to_string(sizeof(TSMustWinCard)) +
                              " bytes of hex");
        } else if (kind == "deal") {
            if (!sawState || sawDeal) return failAt("the deal comes once, after the state");
            sawDeal = true;
            if (!r.integer(o, "wild", 0, 14, h.wild) || !r.integer(o, "lord", -1, 2, h.lord))
                return failAt(r.err);
            const auto hs = o.FindMember("hands");
            if (hs == o.MemberEnd() || !hs->value.IsArray() || hs->value.Size() != 3)
                return failAt("\"hands\" wants three card lists");
            for (int s = 0; s < 3; ++s)
                if (!r.cards(hs->value[s], kMaxHandCards, h.hands[s])) return failAt(r.err);
            // The limit of 3 only bars longer lists, so a shorter one passes cards with r.err
            // empty and gets its message here.
            if (!r.cards(o, "bottom", 3, h.bottom) || h.bottom.size() != 3)
                return failAt(r.err.empty() ? "\"bottom\" wants three cards" : r.err);
        } else if (kind == "first" || kind == "bid" || kind == "double" || kind == "play") {
            if (!sawDeal) return failAt("a decision before the deal");
            ReplayEvent e;
            e.kind = kind == "first"    ? ReplayEvent::First
                     : kind == "bid"    ? ReplayEvent::Bid
                     : kind == "double" ? ReplayEvent::Double
                                        : ReplayEvent::Play;
            if (!r.integer(o, "seat", 0, 2, e.seat)) return failAt(r.err);
            if (h.source == "arena" && e.kind != ReplayEvent::Play)
                return failAt("an arena game has no bidding");
            // The defaults of a first line, the same as ReplayRecorder::first records; the "ai"
            // also makes the random position required below.
            e.value = e.seat;
            e.by = "ai";
            if (e.kind != ReplayEvent::First) {
                const char* key = e.kind == ReplayEvent::Bid      ? "call"
                                  : e.kind == ReplayEvent::Double ? "double"
                                                                  : "type";
                // A play's type runs from 0 to 14; a call or a double is 0 or 1.
                if (!r.integer(o, key, 0, e.kind == ReplayEvent::Play ? 14 : 1, e.value) ||
                    !r.text(o, "by", e.by))
                    return failAt(r.err);
                if (h.source == "arena") {
                    if (e.kind != ReplayEvent::Play) return failAt("an arena game has no bidding");
                    if (e.by != "ai" && e.by != "hint" && e.by != "random" && e.by != "cmd" &&
                        e.by != "fallback")
                        return failAt("\"by\" is ai, hint, random, cmd or fallback, not '" + e.by +
                                      "'");
                } else {
                    if (e.by != "ai" && e.by != "hosted" && e.by != "human")
                        return failAt("\"by\" is ai, hosted or human, not '" + e.by + "'");
                    if (e.by != "ai" && e.seat != 1) return failAt("only seat 1 is the human");
                }
            }
            if (e.by == "ai" || e.by == "hosted") {
                int64_t rng = 0;
                if (!r.integer(o, "rng", 0, INT64_MAX, rng)) return failAt(r.err);
                e.rng = static_cast<uint64_t>(rng);
            }
            if (e.kind == ReplayEvent::Play && !r.cards(o, "cards", kMaxHandCards, e.cards))
                return failAt(r.err);
            if (h.events.size() >= kMaxLines) return failAt("more decisions than a hand can have");
            h.events.push_back(std::move(e));
        } else if (kind == "settle") {
            if (!sawDeal) return failAt("a settlement before the deal");
            if (!r.integer(o, "winner", 0, 2, h.winner)) return failAt(r.err);
            if (h.source == "arena") {
                if (!r.integer(o, "stake", 1, 1 << 30, h.stake) ||
                    !r.integer(o, "actions", 1, 1000, h.actions))
                    return failAt(r.err);
                h.settled = true;
                continue;
            }
            const auto a = o.FindMember("account");
            if (a == o.MemberEnd() || !a->value.IsObject()) return failAt("\"account\" is missing");
            // Looked up by name, so the order in the file is free, but each of the 19 must be
            // there.
            for (int i = 0; i < 19; ++i)
                if (!r.integer(a->value, kAccountFields[i], INT32_MIN, INT32_MAX, h.account[i]))
                    return failAt("account: " + r.err);
            h.settled = true;
        } else {
            return failAt("unknown line \"" + kind + "\"");
        }
    }
    if (lineNo == 0) {
        error = "the file is empty";
        return false;
    }
    // A file cut off between two lines reads without error so far; the missing settlement is what
    // gives it away.
    if (!sawDeal || !h.settled) {
        error = "the replay ends before the settlement (truncated?)";
        return false;
    }
    return true;
}
