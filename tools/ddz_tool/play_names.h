#pragma once
// Names of the play types for the tool's play-facing commands (moves, play, replay, arena).

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Card.h"

inline const char* playTypeName(int type) {
    static const char* const kNames[] = {"",       "Single",   "Double", "Three",   "Three1",
                                         "SingeS", "DoubleS",  "ThreeS", "ThreeD",  "FourD",
                                         "Bomb",   "KingBomb", "Three2", "ThreeTD", "FourTD"};
    if (type == CardsType::None) return "pass";
    return type >= 1 && type <= 14 ? kNames[type] : "?";
}

// A type by name (any case) or code; -1 when unknown.
inline int playTypeByName(const char* text) {
    for (int t = 1; t <= 14; ++t)
        if (!strcasecmp(text, playTypeName(t))) return t;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && v >= 1 && v <= 14 ? static_cast<int>(v) : -1;
}

// Words for people: "pair", "trio+1", "straight", "plane+2", ...
inline const char* playTypeWord(int type) {
    static const char* const kWords[] = {"",         "single", "pair",   "trio",    "trio+1",
                                         "straight", "pairs",  "trios",  "plane+1", "four+2",
                                         "bomb",     "rocket", "trio+2", "plane+2", "four+2p"};
    if (type == CardsType::None || type == 0) return "pass";
    return type >= 1 && type <= 14 ? kWords[type] : "?";
}

// A type by word, by name or by code; -1 when unknown.
inline int playTypeByWord(const char* text) {
    for (int t = 1; t <= 14; ++t)
        if (!strcasecmp(text, playTypeWord(t))) return t;
    return playTypeByName(text);
}
