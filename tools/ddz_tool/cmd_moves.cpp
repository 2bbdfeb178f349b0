// ddz-tool moves: every legal lead of a hand, or every legal answer to a table play.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Game_Base.h"
#include "Game_Moves.h"
#include "card_text.h"
#include "command.h"
#include "play_names.h"

namespace {

constexpr const char* kHelp =
    "  Lists every legal play of the hand, one a line: its cards, its type and its value.\n"
    "  With a table play, every legal answer to it (the pass first); without, every lead.\n"
    "  --wild R    the wildcard rank (3..10, J, Q, K, A)\n"
    "  --as TYPE   the table play's type when its wildcards allow several (name or code)\n"
    "  --json      one JSON object a line: cards, type, code, value (and \"as\" with wildcards)\n"
    "  Quote a hand or play of several cards: moves \"3 3 4 5 6 7 8\" \"4 4\".\n";

std::string help() { return kHelp; }

int bad(const std::string& msg) {
    std::fprintf(stderr, "ddz-tool moves: %s\n", msg.c_str());
    return 2;
}

// On success cards holds 1 .. kMaxHandCards entries, which lets runMoves use arrays of
// kMaxHandCards for whatever is drawn from the hand. On failure err holds the text that the caller
// puts after "hand: " or "table play: ".
bool readCards(const std::string& text, std::vector<CCard>& cards, std::string& err) {
    cards.clear();
    if (!cardtext::parse(text, cards, &err)) return false;
    if (cards.empty()) err = "no cards given";
    if (cards.size() > static_cast<size_t>(kMaxHandCards))
        err = "at most " + std::to_string(kMaxHandCards) + " cards";
    return !cards.empty() && cards.size() <= static_cast<size_t>(kMaxHandCards);
}

// Names come from the value alone, with the suit set to 0. The comma goes before each name but the
// first, so two threes give ["3","3"] and the pass, with n = 0, gives [].
std::string jsonNames(const CCard* cards, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        s += i ? ",\"" : "\"";
        s += cardtext::name(CCard{0, cards[i].m_nValue});
        s += '"';
    }
    return s + "]";
}

int runMoves(int argc, char** argv) {
    // Zero means not given for both: no wildcard rank, and no type forced on the table play.
    int laizi = 0, asType = 0;
    bool json = false;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--wild" || a == "--as") {
            if (i + 1 >= argc) return bad(a + " needs a value");
            const std::string v = argv[++i];
            if (a == "--as") {
                asType = playTypeByWord(v.c_str());
                if (asType < 1) return bad("unknown play type '" + v + "'");
                continue;
            }
            std::vector<CCard> c;
            std::string e;
            // The rank goes through the ordinary card parser, so it is spelled as in a hand. More
            // than one card is refused, and so is a value above 14, the ace.
            if (!cardtext::parse(v, c, &e) || c.size() != 1 || c[0].m_nValue > 14)
                return bad("--wild wants one rank from 3 to A, not '" + v + "'");
            laizi = c[0].m_nValue;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            // Only a double dash marks an option; other text is kept as a hand or table play and
            // judged by the card parser.
            return bad("unknown option " + a + " (see --help)");
        } else {
            rest.push_back(a);
        }
    }
    // One text lists leads, two list answers to the second.
    if (rest.empty() || rest.size() > 2) {
        std::fprintf(stderr, "ddz-tool %s: missing arguments (see --help)\n", "moves");
        return 2;
    }
    std::vector<CCard> hand, table;
    std::string err;
    if (!readCards(rest[0], hand, err)) return bad("hand: " + err);
    const CGame_Base rules;
    std::vector<LegalPlay> plays;
    int r;
    if (rest.size() == 2) {
        if (!readCards(rest[1], table, err)) return bad("table play: " + err);
        const int tn = static_cast<int>(table.size());
        // The table play is reduced to type, count and value, and ListAnswers gets only these. The
        // type must come first because the value is worked out under it; with wildcards, --as
        // picks the reading.
        const int tt = rules.CheckCardsType(tn, table.data(), static_cast<signed char>(laizi),
                                            static_cast<signed char>(asType));
        if (tt < 0) return bad("the table play '" + rest[1] + "' is no valid play");
        const int tv = rules.CarculateCardsValue(tt, tn, table.data(), laizi);
        r = CGameMoves::ListAnswers(static_cast<int>(hand.size()), hand.data(), laizi, tt, tn, tv,
                                    plays);
    } else {
        r = CGameMoves::ListLeads(static_cast<int>(hand.size()), hand.data(), laizi, plays);
    }
    // One test serves both listings, since either reports a bad hand with a negative result.
    if (r < 0) return bad("the hand holds a card of one value more than four times");
    // Readable order: the pass, then by type, length and value.
    std::stable_sort(plays.begin(), plays.end(), [](const LegalPlay& a, const LegalPlay& b) {
        if (a.type != b.type) return a.type < b.type;
        if (a.count != b.count) return a.count < b.count;
        if (a.value != b.value) return a.value < b.value;
        return a.key < b.key;
    });
    const int hn = static_cast<int>(hand.size());
    for (const LegalPlay& p : plays) {
        CCard cards[kMaxHandCards], as[kMaxHandCards];
        // A LegalPlay is a description; PlayCards picks the matching cards out of the hand and
        // returns how many there are, 0 for the pass.
        const int n = CGameMoves::PlayCards(p, hn, hand.data(), laizi, cards);
        // The order of the tests counts: the conversion runs only for a play of several cards that
        // uses a wildcard, and the array as is filled by that call alone. It may therefore be read
        // only where wild is true.
        bool wild = p.wildcards() > 0 && p.type != CardsType::Single &&
                    rules.ChangeLaiCards_byType(p.type, n, cards, as, laizi) == 0;
        if (json) {
            std::printf("{\"cards\":%s,\"type\":\"%s\",\"code\":%d,\"value\":%d",
                        jsonNames(cards, n).c_str(), playTypeName(p.type), p.type, p.value);
            if (wild) std::printf(",\"as\":%s", jsonNames(as, n).c_str());
            std::printf("}\n");
            continue;
        }
        std::string names = n ? cardtext::format(cards, n) : "pass";
        std::printf("%-40s %-8s %d", names.c_str(), playTypeName(p.type), p.value);
        if (wild) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += (i ? " " : "") + cardtext::name(CCard{0, as[i].m_nValue});
            std::printf("  as %s", s.c_str());
        }
        std::printf("\n");
    }
    return 0;
}

const ToolCommand kMoves("moves",
                         "moves [--wild R] [--as TYPE] [--json] <hand> [<table play>]   every "
                         "legal lead, or every legal answer",
                         runMoves, help);

}  // namespace
