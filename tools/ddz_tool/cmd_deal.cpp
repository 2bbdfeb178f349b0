// `ddz-tool deal`: builds one arranged deal with a named pattern and prints the record's
// texts and the hands the dealer made from them, for inspecting the patterns by eye.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Game.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "card_text.h"
#include "command.h"

namespace {

// There is no bidding in this tool, so the landlord query just reads back m_nCurrentLord.
class DealGame : public CGame {
public:
    int CheckisDecideLord() override { return m_nCurrentLord; }
};

// The seconds source is a plain function pointer without a context argument, so the pinned time
// has to live in a global.
int64_t g_seedSeconds = 0;
int64_t seedSeconds() { return g_seedSeconds; }

int bad(const char* message, const char* arg) {
    std::fprintf(stderr, "ddz-tool deal: %s%s%s\n", message, arg ? ": " : "", arg ? arg : "");
    return 2;
}

// Must-win patterns by MustWinGeneratorName; bad1..bad3 for the bad hands (100 + type).
int generatorByName(const char* name) {
    for (int g = 0; g < kGenCount; ++g)
        if (!std::strcmp(name, MustWinGeneratorName(g))) return g;
    for (int t = 1; t <= 3; ++t)
        if (name == std::string("bad") + std::to_string(t)) return 100 + t;
    return -1;
}

std::string generatorNames() {
    std::string names;
    for (int g = 0; g < kGenCount; ++g) names += std::string(MustWinGeneratorName(g)) + " ";
    return names + "bad1 bad2 bad3";
}

std::string dealHelp() {
    return "Builds one arranged deal with the named pattern and prints the record's texts and\n"
           "the hands the dealer made from them. The generators: " +
           generatorNames() +
           "\n(classic* and laizi* are the machine's must-win deals in the classic and wildcard\n"
           "rooms, bad* the weak hands dealt to the human). --seed S fixes the random draws.\n";
}

void printHand(const char* label, const CCard* cards, int count) {
    std::printf("%-8s (%2d) %s\n", label, count, cardtext::format(cards, count).c_str());
}

int runDeal(int argc, char** argv) {
    const char* name = nullptr;
    bool seeded = false;
    uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(a, "--generator")) {
            if (!v) return bad("--generator needs a name", nullptr);
            name = v;
            ++i;
        } else if (!std::strcmp(a, "--seed")) {
            // strtoull accepts a minus sign and wraps the value, and reads an empty text as 0 with
            // nothing left over; both are turned away before it runs.
            if (!v || !*v || *v == '-') return bad("--seed needs a number", v);
            char* end = nullptr;
            // strtoull reports overflow only through errno and leaves it alone on success, so an
            // old error would otherwise reject a good number. The *end test then catches trailing
            // text such as "12x".
            errno = 0;
            seed = std::strtoull(v, &end, 10);
            if (errno || *end) return bad("--seed needs a number", v);
            seeded = true;
            ++i;
        } else {
            return bad("unknown argument", a);
        }
    }
    if (!name) return bad("--generator NAME is required", nullptr);
    const int gen = generatorByName(name);
    if (gen < 0) {
        std::fprintf(stderr, "ddz-tool deal: unknown generator: %s (one of: %s)\n", name,
                     generatorNames().c_str());
        return 2;
    }
    if (seeded) {
        // The remainder keeps the value inside the positive int64_t range; seeds that differ by a
        // multiple of 2^62 give the same deal.
        g_seedSeconds = static_cast<int64_t>(seed % (1ull << 62));
        setMyRandSecondsSource(&seedSeconds);
        // Time and counter are both pinned before the first draw, so a repeated --seed starts from
        // the same state.
        setMyRandCounter(0);
    }

    DealGame g;
    // The upper bound matters: the bad hands are numbered from 101, above the wildcard patterns,
    // and are dealt under the classic version 1001.
    const bool laizi = gen >= kGenLaizi1 && gen < kGenCount;
    g.m_ddz_version_for_ddz = laizi ? 1002 : 1001;
    g.m_current_laiziValue = 0;
    int rc;
    if (gen < kGenCount) {
        g.clearTSCard(-1);
        rc = g.GetMustWinCardByIndex(gen, &g.m_TSCard);
    } else {
        g.clearTSCard(0);
        rc = gen == 101   ? g.GetNormalChaCards_for_type1(&g.m_TSCard)
             : gen == 102 ? g.GetNormalChaCards_for_type2(&g.m_TSCard)
                          : g.GetNormalChaCards_for_type3(&g.m_TSCard);
    }
    // A reference, not a copy: the checkbomb and whoLord tests further down see the record as the
    // dealer left it, not as it was printed.
    const TSMustWinCard& t = g.m_TSCard;
    std::printf("generator     %s\n", name);
    if (seeded) std::printf("seed          %llu\n", static_cast<unsigned long long>(seed));
    // Exit code 1 means that the pattern gave no deal; 2 is kept for wrong arguments.
    if (rc != 0) {
        std::printf("the pattern found no ranks to draw: the hand would be dealt at random\n");
        return 1;
    }
    std::printf("whoLord       %d\n", t.whoLord);
    std::printf("checkbomb     %d\n", t.checkbomb);
    // The precision limits how far printf reads, so a text that fills its field without a
    // terminating zero is not read past that length.
    std::printf("pleftCard     %.64s\n", t.pleftCard);
    std::printf("pcenterCard   %.64s\n", t.pcenterCard);
    std::printf("prightCard    %.64s\n", t.prightCard);
    std::printf("pLordCard     %.12s\n", t.pLordCard);
    std::printf("plordOutcard  %.64s\n", t.plordOutcard);
    std::printf("plordOutcard2 %.80s\n", t.plordOutcard2);
    // This was set to 0 before the generator ran, so a value other than 0 here was chosen by the
    // generator.
    std::printf("wildcard      %d\n", g.m_current_laiziValue);
    // This step turns the record's texts into the seats' hands, so the hands can be printed only
    // after it returns 0.
    if (g.ShuffleCardsTS_to_UserCheck(&g.m_TSCard) != 0) {
        std::printf("the dealer refused the record: the hand would be dealt at random\n");
        return 1;
    }
    // The two hands passed on are the ones that do not belong to the wanted landlord: center and
    // right for seat 0, center and left for seat 2. Other whoLord values skip the step. It runs
    // before the printing so that the hands shown include its changes.
    if (t.checkbomb == 1 && t.whoLord == 0)
        g.ShuffleCardsTS_to_CheckNoBomb(g.pCenterCards.get(), g.pRightCards.get(), 0);
    else if (t.checkbomb == 1 && t.whoLord == 2)
        g.ShuffleCardsTS_to_CheckNoBomb(g.pCenterCards.get(), g.pLeftCards.get(), 0);
    printHand(t.whoLord == 0 ? "left*" : "left", g.pLeftCards->m_Cards,
              g.pLeftCards->m_nCardsCount);
    printHand("center", g.pCenterCards->m_Cards, g.pCenterCards->m_nCardsCount);
    printHand(t.whoLord == 2 ? "right*" : "right", g.pRightCards->m_Cards,
              g.pRightCards->m_nCardsCount);
    printHand("bottom", g.m_LordCards, 3);
    if (t.whoLord >= 0) std::printf("(* the seat the deal wants as landlord)\n");
    return 0;
}

const ToolCommand kDeal("deal",
                        "deal --generator NAME [--seed S]   one arranged deal: the record's "
                        "texts and the hands",
                        runDeal, dealHelp);

}  // namespace
