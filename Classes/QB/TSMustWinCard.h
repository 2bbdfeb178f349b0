#pragma once
// An arranged deal as card texts: partial hands, fixed bottom cards and the landlord's
// planned plays. The layout is fixed (byte fields, no padding) because it is filled by
// generators and read back by the dealer and the computer player.

#include <cstddef>

struct TSMustWinCard {
    signed char whoLord;    // seat the deal wants as landlord, -1 none
    signed char checkbomb;  // 1: the two farmers must hold no bomb or rocket; -1 otherwise
    signed char reserved;   // -1 or 0
    char pleftCard[64];     // cards fixed in seat 0's hand, card-name text ("3,3,J,")
    char pcenterCard[64];   // cards fixed in seat 1's hand
    char prightCard[64];    // cards fixed in seat 2's hand
    char pLordCard[12];     // fixed bottom cards (up to 3)
    char plordOutcard[64];  // first script of the landlord's planned plays ("M,;J,J,;")
    char plordOutcard2[80]; // second script
};
static_assert(offsetof(TSMustWinCard, pleftCard) == 3, "byte layout");
static_assert(offsetof(TSMustWinCard, plordOutcard2) == 271, "byte layout");
static_assert(sizeof(TSMustWinCard) == 351, "byte layout");
