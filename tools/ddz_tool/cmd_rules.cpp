// The rules from the command line: classify plays, test whether one beats another, and
// list what the searches find in a hand.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Game_Base.h"
#include "card_text.h"
#include "command.h"
#include "play_types.h"

namespace {

// Three commands put questions about cards to CGame_Base and print the answers. Each first has
// takeWild remove the wildcard option, so that what is left is positional, then turns text into
// cards with parseCards, calls the rules and maps the answer to an exit code. A laizi of 0 stands
// for no wildcard and is passed along through every call. Bad input leaves through badInput with
// code 2, which keeps it apart from code 1, a valid question answered with no.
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
        // Exactly one card is wanted, so "34", which reads as two cards, is refused. A has the
        // value 14, and anything ranked above it cannot be the wildcard.
        if (!cardtext::parse(args[i + 1], c, &e) || c.size() != 1 || c[0].m_nValue > 14) {
            error = "--wild wants one rank from 3 to A, not '" + args[i + 1] + "'";
            return false;
        }
        laizi = c[0].m_nValue;
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        // The next argument has moved into position i, so the index steps back to look at it. At i
        // = 0 the unsigned index wraps round and the loop's ++i brings it back to 0, which is well
        // defined. For "--wild 5 33344" the loop thus goes on with 33344. A second --wild is taken
        // out too, and the last one counts.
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
    // This limit keeps every card count within the arrays of kMaxHandCards cards that the
    // functions below hand to the rules as output.
    if (cards.size() > static_cast<size_t>(kMaxHandCards)) {
        error = "at most " + std::to_string(kMaxHandCards) + " cards";
        return false;
    }
    return true;
}

// Puts the arguments from index from onwards back together with single blanks, so cards typed
// without quotes, as in 3 3 3, read the same as one quoted argument.
std::string joined(const std::vector<std::string>& args, size_t from) {
    std::string s;
    for (size_t i = from; i < args.size(); ++i) s += (i > from ? " " : "") + args[i];
    return s;
}

// The text for a set of cards that is no play starts with "none", and runClassify tests for that
// word to choose its exit code, so the two must change together.
std::string describe(const CGame_Base& rules, std::vector<CCard>& cards, int laizi) {
    const int n = static_cast<int>(cards.size());
    const int type = rules.CheckCardsType(n, cards.data(), static_cast<signed char>(laizi), 0);
    if (type < 0) return "none (-1): not a play";
    std::string s = std::string(playType(type).code) + " (" + std::to_string(type) + ", " +
                    playType(type).player + ") value " +
                    std::to_string(rules.CarculateCardsValue(type, n, cards.data(), laizi));
    CCard out[kMaxHandCards];
    // The cards the wildcards stand for are added only when there is a wildcard rank and the
    // conversion returns 0; otherwise the line ends after the value.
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
    // The dash means standard input only when it is the sole argument left after --wild has been
    // removed.
    if (args.size() == 1 && args[0] == "-") {
        std::string line;
        int lineNo = 0;
        while (std::getline(std::cin, line)) {
            ++lineNo;
            // A blank line separates groups of plays; it is not a play of no cards.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            // The first line that cannot be read as cards ends the run with 2; results for the
            // lines before it have already been printed. A line of readable cards that form no
            // play just prints its "none" text and reading goes on.
            if (!parseCards(line, cards, error))
                return badInput("classify", "line " + std::to_string(lineNo) + ": " + error);
            std::printf("%s\n", describe(rules, cards, laizi).c_str());
        }
        return 0;
    }
    if (!parseCards(joined(args, 0), cards, error)) return badInput("classify", error);
    const std::string d = describe(rules, cards, laizi);
    std::printf("%s\n", d.c_str());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return d.rfind("none", 0) == 0 ? 1 : 0;
}

// The beat test as the table applies it: the play must be of the table's type and count and
// worth more, or a bomb above it, or the rocket.
class ToolTable : public CGame_Base {
public:
    // Returns the play's type number when it beats the table, -1 when it does not, and -2 with err
    // set when the table cards are no play. Keeping -2 apart lets runBeats report bad input
    // instead of printing no.
    int beats(std::vector<CCard>& table, std::vector<CCard>& play, int laizi, std::string& err) {
        const int tn = static_cast<int>(table.size()), pn = static_cast<int>(play.size());
        const int tt = CheckCardsType(tn, table.data(), static_cast<signed char>(laizi), 0);
        if (tt < 0) {
            err = "the table play '" + cardtext::format(table.data(), tn) + "' is no valid play";
            return -2;
        }
        // Nothing beats the rocket, so the answer is no before the play is even checked.
        if (tt == CardsType::KingBomb) return -1;
        const int pt = CheckCardsType(pn, play.data(), static_cast<signed char>(laizi),
                                      static_cast<signed char>(tt));
        // Cards that form no play simply do not beat the table: the result is no with exit code 1,
        // not bad input.
        if (pt < 0) return -1;
        if (pt == CardsType::KingBomb) return pt;
        const int tv = CarculateCardsValue(tt, tn, table.data(), laizi);
        const int pv = CarculateCardsValue(pt, pn, play.data(), laizi);
        // Bombs are settled before the same-type rule below. Over any other type a bomb wins
        // without comparing values; over a bomb it needs a strictly higher value, so equal values
        // give -1.
        if (pt == CardsType::Bomb) return tt != CardsType::Bomb || pv > tv ? pt : -1;
        // The count must match as well as the type: a straight of six does not answer a straight
        // of five, however high it is. Equal values lose here too.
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

// Every bomb in the hand worth more than `above` (but the one worth `shown`, already on the
// line above), natural ones first, then those with wildcards, each kind from the cheapest;
// then the rocket.
void printBombsAndRocket(const CGame_Base& rules, std::vector<CCard>& hand, int above, int shown,
                         int laizi, bool& any) {
    const int n = static_cast<int>(hand.size());
    // This sorts the caller's own vector, not a copy. runSearch has printed the hand and finished
    // its own searches by the time it calls here.
    rules.SortCards(n, hand.data(), laizi);
    CCard out[kMaxHandCards];
    bool header = false;
    // The heading is printed with the first find, so a hand without bombs or rocket prints nothing
    // at all. Setting any also turns the caller's exit code to 0.
    auto line = [&](int type, int count) {
        if (!header) std::printf("also beats:\n");
        header = true;
        any = true;
        std::printf("  %s (%s): %s\n", playType(type).code, playType(type).player,
                    cardtext::format(out, count).c_str());
    };
    // Values whatever bomb is in out at the moment, so it may be called only after a search has
    // succeeded. The check works on a copy, which keeps out as the search left it for printing.
    auto valueOf = [&]() {
        CCard copy[4] = {out[0], out[1], out[2], out[3]};
        const int t = rules.CheckCardsType(4, copy, static_cast<signed char>(laizi), 0);
        return rules.CarculateCardsValue(t, 4, copy, laizi);
    };
    // A kind of bomb answers only for the cheapest one above a value: climb through it.
    int highest = above;
    // Kind 1 is the natural bomb; kinds 2 to 4 fill up with wildcards and are tried only when
    // there is a wildcard rank.
    for (int kind = 1; kind <= (laizi ? 4 : 1); ++kind) {
        // Each kind starts again from above and not from highest. If natural bombs had climbed to
        // 9, a wildcard bomb worth 6 would otherwise be left out.
        int value = above;
        while (rules.Search_Bomb2(n, hand.data(), 4, out, value, laizi, kind) == 0) {
            const int next = valueOf();
            if (next <= value) break;  // a search that does not climb would never end
            // The bomb already shown is not printed again, but the climb still moves past it. A
            // shown of -1 matches nothing here, because next is greater than value, which starts
            // at 0 or more.
            if (next != shown) line(CardsType::Bomb, 4);
            value = next;
            highest = std::max(highest, next);
        }
    }
    // Above every other bomb: four wildcards.
    if (laizi && rules.Search_Bomb(n, hand.data(), 4, out, highest, laizi) == 0 &&
        valueOf() != shown)
        line(CardsType::Bomb, 4);
    if (rules.Search_KingBomb(n, hand.data(), 2, out) == 0) line(CardsType::KingBomb, 2);
}

int runSearch(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int laizi = 0;
    std::string error;
    if (!takeWild(args, laizi, error)) return badInput("search", error);
    if (args.size() < 4) return badInput("search", "want <type> <count> <value> <hand>");
    const int type = parsePlayType(args[0].c_str());
    if (type < 0) return badInput("search", "unknown play type '" + args[0] + "'");
    char* end = nullptr;
    const long wanted = std::strtol(args[1].c_str(), &end, 10);
    // A character left over after the number, as in "5x", is refused. The range is tested while
    // the value is still a long, so a number too large for strtol, which returns the largest long,
    // is refused before the narrowing to int.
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
    // Success is a return value equal to the type asked for; any other result is printed as none.
    // The cards found are in the first w places of out.
    const int r = rules.Search_Cards_byType(type, n, hand.data(), w, out, b, laizi);
    std::printf("hand: %s\n", cardtext::format(hand.data(), n).c_str());
    std::printf("%s (%s): %s\n", playType(type).code, playType(type).player,
                r == type ? cardtext::format(out, w).c_str() : "none");
    bool any = r == type;
    int found = -1;  // the comparison value of that play
    // The search reports the type but not the value, so the play found is classified again to get
    // it. For a bomb, this value keeps printBombsAndRocket from listing the same play twice.
    if (any) {
        CCard copy[kMaxHandCards];
        std::copy(out, out + w, copy);
        const int t = rules.CheckCardsType(w, copy, static_cast<signed char>(laizi), 0);
        found = rules.CarculateCardsValue(t, w, copy, laizi);
    }
    // The classes the hint button steps through, one at a time.
    struct Class2 {
        int type;
        int classes;
        // All class searches share this signature, which lets one loop call them: hand size, hand,
        // cards wanted, output, value to beat, wildcard rank and class number. They return 0 when
        // they find a play.
        int (CGame_Base::*fn)(int, const CCard*, int, CCard*, int, int, int) const;
    };
    // The second column is the highest class number, counted from 1. FourD, FourTD and KingBomb
    // have no row, so a search for them prints no class lines.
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
            // The class searches write into out as well, so the first line must be printed and its
            // value taken before this loop. A class that finds nothing is skipped without
            // renumbering, so class 3 may follow class 1.
            if ((rules.*c.fn)(n, hand.data(), w, out, b, laizi, cls) != 0) continue;
            std::printf("  class %d: %s\n", cls, cardtext::format(out, w).c_str());
        }
    }
    // A bomb beats every play but the rocket and a higher bomb; the rocket beats everything.
    // Against a bomb the line above already shows the cheapest one that beats.
    if (type == CardsType::Bomb)
        printBombsAndRocket(rules, hand, b, found, laizi, any);
    else if (type != CardsType::KingBomb)
        printBombsAndRocket(rules, hand, 0, -1, laizi, any);
    // A hand that has no play of the type asked for still gives 0 when a bomb or the rocket
    // answers.
    return any ? 0 : 1;
}

// A macro and not a constant, because the help texts below join it to their own literals at
// compile time, which works only with string literals.
#define DDZ_CARDS_HELP                                                                        \
    "Cards: 3..10, J, Q, K, A, 2, N (small joker), M (big joker), or (suit,value) for one\n"  \
    "exact card (suits 0..3, jokers 4); names may run together (33344) or be separated by\n"  \
    "blanks or commas. --wild R makes rank R (3..A) the wildcard; in a play the tool shows\n" \
    "a wildcard by the rank it stands for, starred (5*).\n"

const char* const kClassifyHelp =
    "Prints the play type (the game's code name, its number and what a player calls it) and\n"
    "the comparison value; with a wildcard also the cards the wildcards stand for. Exit 0\n"
    "for a play, 1 for none, 2 for bad input. With - it reads one play per line from the\n"
    "standard input (blank lines are skipped).\n\n" DDZ_CARDS_HELP;

// This states the rule that ToolTable::beats applies; a change there has to be made here too.
const char* const kBeatsHelp =
    "Whether <play> may follow <table play> at the table: the same type and count worth more,\n"
    "a bomb above it, or the rocket. Prints yes (exit 0) or no (exit 1).\n\n" DDZ_CARDS_HELP;

// The class numbers listed here must agree with the counts in kClasses: 5 for Single, 6 for
// Double, 4 for the trios and Bomb, 2 for straights and planes.
const char* const kSearchHelp =
    "What the searches find in <hand> against a play of <type> with <count> cards and the\n"
    "comparison value <value> (as classify prints it; 0 accepts any play of the type).\n"
    "<type> is a code name or number:\n"
    "  1 Single, 2 Double (pair), 3 Three (trio), 4 Three1 (trio with a single),\n"
    "  5 SingeS (straight), 6 DoubleS (straight of pairs), 7 ThreeS (straight of trios),\n"
    "  8 ThreeD (plane with singles), 9 FourD (four with two singles), 10 Bomb,\n"
    "  11 KingBomb (rocket), 12 Three2 (trio with a pair), 13 ThreeTD (plane with pairs),\n"
    "  14 FourTD (four with two pairs).\n\n"
    "The first line is what a computer player follows with: the cheapest play of the\n"
    "earliest class that beats. The class lines are what the hint button offers, one class\n"
    "per press, each the cheapest of its kind:\n"
    "  Single  1..4 a card whose rank is held exactly 1..4 times, 5 a wildcard\n"
    "  Double  1 a natural pair, 2 a single and a wildcard, 3 two of a trio, 4 two of two or\n"
    "          three wildcards, 5 two of a four, 6 two of four wildcards\n"
    "  Three, Three1, Three2 (the trio part)  1 a natural trio, 2 a pair and a wildcard,\n"
    "          3 a single and two wildcards, 4 three wildcards\n"
    "  straights and planes  1 without wildcards, 2 with wildcards\n"
    "  Bomb    1 natural, 2..4 three, two or one natural cards with wildcards\n"
    "Last come the bombs and the rocket that also beat the play. Exit 0 when anything\n"
    "beats, 1 when nothing does.\n\n" DDZ_CARDS_HELP;

// The lambda builds the help string when it is called, not when this object is constructed; the
// two commands below do the same.
const ToolCommand kClassify("classify",
                            "classify [--wild R] <cards> | -   play type, code and value (- reads "
                            "one play per line)",
                            runClassify, [] { return std::string(kClassifyHelp); });
const ToolCommand kBeats("beats",
                         "beats [--wild R] \"<table play>\" \"<play>\"   yes (exit 0) or no (1)",
                         runBeats, [] { return std::string(kBeatsHelp); });
const ToolCommand kSearch("search",
                          "search [--wild R] <type> <count> <value> <hand>   what beats a play, "
                          "and the hint's classes",
                          runSearch, [] { return std::string(kSearchHelp); });

}  // namespace
