#pragma once
// The play types as the tool writes them: the game's code name beside a name a player knows.

#include <strings.h>

#include <cstdlib>

struct PlayTypeName {
    const char* code;    // the game's name of the type code
    const char* player;  // what a player calls it
};

// Indexed by the type code 1..14; entry 0 stands for "no play".
inline const PlayTypeName kPlayTypes[15] = {
    {"none", "no play"},
    {"Single", "single card"},
    {"Double", "pair"},
    {"Three", "trio"},
    {"Three1", "trio with a single"},
    {"SingeS", "straight"},
    {"DoubleS", "straight of pairs"},
    {"ThreeS", "straight of trios"},
    {"ThreeD", "plane with singles"},
    {"FourD", "four with two singles"},
    {"Bomb", "bomb"},
    {"KingBomb", "rocket"},
    {"Three2", "trio with a pair"},
    {"ThreeTD", "plane with pairs"},
    {"FourTD", "four with two pairs"},
};

inline const PlayTypeName& playType(int type) {
    return kPlayTypes[type >= 1 && type <= 14 ? type : 0];
}

// A type given by its code name (any case) or its number; -1 when neither.
inline int parsePlayType(const char* text) {
    for (int t = 1; t <= 14; ++t)
        if (!strcasecmp(text, kPlayTypes[t].code)) return t;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && v >= 1 && v <= 14 ? static_cast<int>(v) : -1;
}
