#pragma once
// An arranged deal as card texts: partial hands, fixed bottom cards and the landlord's
// planned plays. The layout is fixed (byte fields, no padding) because it is filled by
// generators and read back by the dealer and the computer player.

#include <cstddef>

struct TSMustWinCard {
    signed char whoLord;     // seat the deal wants as landlord, -1 none
    signed char checkbomb;   // 1: the two farmers must hold no bomb or rocket; -1 otherwise
    signed char reserved;    // -1 or 0
    char pleftCard[64];      // cards fixed in seat 0's hand, card-name text ("3,3,J,")
    char pcenterCard[64];    // cards fixed in seat 1's hand
    char prightCard[64];     // cards fixed in seat 2's hand
    char pLordCard[12];      // fixed bottom cards (up to 3)
    char plordOutcard[64];   // first script of the landlord's planned plays ("M,;J,J,;")
    char plordOutcard2[80];  // second script
};
static_assert(offsetof(TSMustWinCard, pleftCard) == 3, "byte layout");
static_assert(offsetof(TSMustWinCard, plordOutcard2) == 271, "byte layout");
static_assert(sizeof(TSMustWinCard) == 351, "byte layout");

// What kind of deal the current hand came from, so the simulator can score each kind apart.
// The machine must-win kinds are kDealMustWin + the generator's index (MustWinGenerator).
enum DealKind : int {
    kDealRandom = 0,
    kDealFirstHand = 1,
    kDealBadHand = 2,
    kDealMustWin = 10,
    kDealEndgame = 100,
};

// The machine must-win generators in a fixed order: the classic six, then the wildcard seven.
enum MustWinGenerator : int {
    kGenClassic1 = 0,
    kGenClassic2,
    kGenClassic3,
    kGenClassic4,
    kGenClassic6,
    kGenClassic7,
    kGenLaizi1,
    kGenLaizi2,
    kGenLaizi3,
    kGenLaizi4,
    kGenLaizi5,
    kGenLaizi6,
    kGenLaizi7,
    kGenCount,
};

// Short names of the generators, as `ddz-tool deal --generator` accepts them.
inline const char* MustWinGeneratorName(int gen) {
    static const char* const kNames[kGenCount] = {
        "classic1", "classic2", "classic3", "classic4", "classic6", "classic7", "laizi1",
        "laizi2",   "laizi3",   "laizi4",   "laizi5",   "laizi6",   "laizi7",
    };
    return gen >= 0 && gen < kGenCount ? kNames[gen] : nullptr;
}

// A printable name for a DealKind value; "unknown" for anything else.
inline const char* DealKindName(int kind) {
    switch (kind) {
        case kDealRandom:
            return "random";
        case kDealFirstHand:
            return "first hand";
        case kDealBadHand:
            return "bad hand";
        case kDealEndgame:
            return "endgame";
        default:
            break;
    }
    static const char* const kKinds[kGenCount] = {
        "must-win classic1", "must-win classic2", "must-win classic3", "must-win classic4",
        "must-win classic6", "must-win classic7", "must-win laizi1",   "must-win laizi2",
        "must-win laizi3",   "must-win laizi4",   "must-win laizi5",   "must-win laizi6",
        "must-win laizi7",
    };
    const int gen = kind - kDealMustWin;
    return gen >= 0 && gen < kGenCount ? kKinds[gen] : "unknown";
}
