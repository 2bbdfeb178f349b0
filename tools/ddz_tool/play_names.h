#pragma once
// Names of the play types for the tool's play-facing commands (moves, play, replay, arena).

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
