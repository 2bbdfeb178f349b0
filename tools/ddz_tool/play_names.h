#pragma once
// Play-type names for the play-facing commands (moves, play, replay, arena), on the tool's
// one table of type names (play_types.h).

#include <strings.h>

#include "Card.h"
#include "play_types.h"

// The game's code name; "pass" for the pass (-1 or 0).
inline const char* playTypeName(int type) {
    if (type == CardsType::None || type == 0) return "pass";
    return playType(type).code;
}

// What a player calls it; "pass" for the pass.
inline const char* playTypeWord(int type) {
    if (type == CardsType::None || type == 0) return "pass";
    return playType(type).player;
}

// A type as a player may type it: a short word (single, pair, trio, trio+1, trio+2,
// straight, pairs, trios, plane+1, plane+2, four+2, four+2p, bomb, rocket), the player's
// name, the code name or the number; -1 when none of these.
inline int playTypeByWord(const char* text) {
    static const char* const kShort[15] = {"",         "single", "pair",   "trio",    "trio+1",
                                           "straight", "pairs",  "trios",  "plane+1", "four+2",
                                           "bomb",     "rocket", "trio+2", "plane+2", "four+2p"};
    for (int t = 1; t <= 14; ++t)
        if (!strcasecmp(text, kShort[t]) || !strcasecmp(text, kPlayTypes[t].player)) return t;
    return parsePlayType(text);
}
