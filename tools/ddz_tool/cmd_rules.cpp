// The rules from the command line: classify plays, test whether one beats another, and
// list what the searches find in a hand.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Game_Base.h"
#include "card_text.h"
#include "command.h"

namespace {

const char* const kTypeNames[] = {"",       "Single",   "Double", "Three",   "Three1",
                                  "SingeS", "DoubleS",  "ThreeS", "ThreeD",  "FourD",
                                  "Bomb",   "KingBomb", "Three2", "ThreeTD", "FourTD"};

const char* typeName(int type) { return type >= 1 && type <= 14 ? kTypeNames[type] : "none"; }

int parseType(const char* text) {
    for (int t = 1; t <= 14; ++t)
        if (!strcasecmp(text, kTypeNames[t])) return t;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && v >= 1 && v <= 14 ? static_cast<int>(v) : -1;
}

int badInput(const char* cmd, const std::string& msg) {
    std::fprintf(stderr, "ddz-tool %s: %s\n", cmd, msg.c_str());
    return 2;
}

// Takes "--wild R" (a card name of rank 3..A) out of the arguments.
bool takeWild(std::vector<std::string>& args, int& laizi, std::string& error) {
    laizi = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--wild") continue;
        if (i + 1 >= args.size()) {
            error = "--wild needs a rank (3..10, J, Q, K, A)";
            return false;
        }
        std::vector<CCard> c;
        std::string e;
        if (!cardtext::parse(args[i + 1], c, &e) || c.size() != 1 || c[0].m_nValue > 14) {
            error = "--wild wants one rank from 3 to A, not '" + args[i + 1] + "'";
            return false;
        }
        laizi = c[0].m_nValue;
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        --i;
    }
    return true;
}

bool parseCards(const std::string& text, std::vector<CCard>& cards, std::string& error) {
    cards.clear();
    if (!cardtext::parse(text, cards, &error)) return false;
    if (cards.empty()) {
        error = "no cards given";
        return false;
    }
    if (cards.size() > static_cast<size_t>(kMaxHandCards)) {
        error = "at most " + std::to_string(kMaxHandCards) + " cards";
        return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& args, size_t from) {
    std::string s;
    for (size_t i = from; i < args.size(); ++i) s += (i > from ? " " : "") + args[i];
    return s;
}

std::string describe(const CGame_Base& rules, std::vector<CCard>& cards, int laizi) {
    const int n = static_cast<int>(cards.size());
    const int type = rules.CheckCardsType(n, cards.data(), static_cast<signed char>(laizi), 0);
    if (type < 0) return "none (-1)";
    std::string s = std::string(typeName(type)) + " (" + std::to_string(type) + ") value " +
                    std::to_string(rules.CarculateCardsValue(type, n, cards.data(), laizi));
    CCard out[kMaxHandCards];
    if (laizi && rules.ChangeLaiCards_byType(type, n, cards.data(), out, laizi) == 0)
        s += " as " + cardtext::format(out, n);
    return s;
}

int runClassify(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int laizi = 0;
    std::string error;
    if (!takeWild(args, laizi, error)) return badInput("classify", error);
    if (args.empty()) return badInput("classify", "give the cards of a play, or - to read lines");
    const CGame_Base rules;
    std::vector<CCard> cards;
    if (args.size() == 1 && args[0] == "-") {
        std::string line;
        int lineNo = 0;
        while (std::getline(std::cin, line)) {
            ++lineNo;
            if (!parseCards(line, cards, error))
                return badInput("classify", "line " + std::to_string(lineNo) + ": " + error);
            std::printf("%s\n", describe(rules, cards, laizi).c_str());
        }
        return 0;
    }
    if (!parseCards(joined(args, 0), cards, error)) return badInput("classify", error);
    const std::string d = describe(rules, cards, laizi);
    std::printf("%s\n", d.c_str());
    return d.rfind("none", 0) == 0 ? 1 : 0;
}

// The beat test as the table applies it: the play must be of the table's type and count and
// worth more, or a bomb above it, or the rocket.
class ToolTable : public CGame_Base {
public:
    int beats(std::vector<CCard>& table, std::vector<CCard>& play, int laizi, std::string& err) {
        const int tn = static_cast<int>(table.size()), pn = static_cast<int>(play.size());
        const int tt = CheckCardsType(tn, table.data(), static_cast<signed char>(laizi), 0);
        if (tt < 0) {
            err = "the table play '" + cardtext::format(table.data(), tn) + "' is no valid play";
            return -2;
        }
        if (tt == CardsType::KingBomb) return -1;
        const int pt = CheckCardsType(pn, play.data(), static_cast<signed char>(laizi),
                                      static_cast<signed char>(tt));
        if (pt < 0) return -1;
        if (pt == CardsType::KingBomb) return pt;
        const int tv = CarculateCardsValue(tt, tn, table.data(), laizi);
        const int pv = CarculateCardsValue(pt, pn, play.data(), laizi);
        if (pt == CardsType::Bomb) return tt != CardsType::Bomb || pv > tv ? pt : -1;
        return pt == tt && pn == tn && pv > tv ? pt : -1;
    }
};

int runBeats(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int laizi = 0;
    std::string error;
    if (!takeWild(args, laizi, error)) return badInput("beats", error);
    if (args.size() != 2) return badInput("beats", "want \"<table play>\" \"<play>\"");
    std::vector<CCard> table, play;
    if (!parseCards(args[0], table, error)) return badInput("beats", "table play: " + error);
    if (!parseCards(args[1], play, error)) return badInput("beats", "play: " + error);
    ToolTable t;
    const int r = t.beats(table, play, laizi, error);
    if (r == -2) return badInput("beats", error);
    std::printf("%s\n", r > 0 ? "yes" : "no");
    return r > 0 ? 0 : 1;
}

int runSearch(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int laizi = 0;
    std::string error;
    if (!takeWild(args, laizi, error)) return badInput("search", error);
    if (args.size() < 4) return badInput("search", "want <type> <count> <value> <hand>");
    const int type = parseType(args[0].c_str());
    if (type < 0) return badInput("search", "unknown play type '" + args[0] + "'");
    char* end = nullptr;
    const long wanted = std::strtol(args[1].c_str(), &end, 10);
    if (*end || wanted < 1 || wanted > kMaxHandCards)
        return badInput("search", "count must be 1.." + std::to_string(kMaxHandCards));
    const long beat = std::strtol(args[2].c_str(), &end, 10);
    if (*end || beat < 0 || beat > 100000) return badInput("search", "value must be 0..100000");
    std::vector<CCard> hand;
    if (!parseCards(joined(args, 3), hand, error)) return badInput("search", error);
    const CGame_Base rules;
    const int n = static_cast<int>(hand.size()), w = static_cast<int>(wanted),
              b = static_cast<int>(beat);
    CCard out[kMaxHandCards];
    const int r = rules.Search_Cards_byType(type, n, hand.data(), w, out, b, laizi);
    std::printf("hand: %s\n", cardtext::format(hand.data(), n).c_str());
    std::printf("%s: %s\n", typeName(type), r == type ? cardtext::format(out, w).c_str() : "none");
    bool any = r == type;
    // The classes the hint button steps through, one at a time.
    struct Class2 {
        int type;
        int classes;
        int (CGame_Base::*fn)(int, const CCard*, int, CCard*, int, int, int) const;
    };
    const Class2 kClasses[] = {
        {CardsType::Single, 5, &CGame_Base::Search_Single2},
        {CardsType::Double, 6, &CGame_Base::Search_Double2},
        {CardsType::Three, 4, &CGame_Base::Search_Three_2},
        {CardsType::Three1, 4, &CGame_Base::Search_Three1_2},
        {CardsType::Three2, 4, &CGame_Base::Search_Three2_2},
        {CardsType::SingeS, 2, &CGame_Base::Search_SingleS_2},
        {CardsType::DoubleS, 2, &CGame_Base::Search_DoubleS_2},
        {CardsType::ThreeS, 2, &CGame_Base::Search_ThreeS_2},
        {CardsType::ThreeD, 2, &CGame_Base::Search_ThreeD_2},
        {CardsType::ThreeTD, 2, &CGame_Base::Search_ThreeTD_2},
        {CardsType::Bomb, 4, &CGame_Base::Search_Bomb2},
    };
    for (const Class2& c : kClasses) {
        if (c.type != type) continue;
        for (int cls = 1; cls <= c.classes; ++cls) {
            if ((rules.*c.fn)(n, hand.data(), w, out, b, laizi, cls) != 0) continue;
            std::printf("  class %d: %s\n", cls, cardtext::format(out, w).c_str());
        }
    }
    return any ? 0 : 1;
}

const ToolCommand kClassify("classify",
                            "classify [--wild R] <cards> | -   play type, code and value (- reads "
                            "one play per line)",
                            runClassify);
const ToolCommand kBeats("beats",
                         "beats [--wild R] \"<table play>\" \"<play>\"   yes (exit 0) or no (1)",
                         runBeats);
const ToolCommand kSearch(
    "search", "search [--wild R] <type> <count> <value> <hand>   what the searches find",
    runSearch);

}  // namespace
