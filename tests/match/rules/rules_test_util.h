#pragma once
// Small helpers shared by the rules tests.

#include <cstdlib>
#include <string>

#include "Game.h"
#include "card_text.h"

// CGame is abstract (the landlord decision belongs to the match); the rules tests only need
// its table state.
class RulesTestGame : public CGame {
public:
    int CheckisDecideLord() override { return 0; }
};

// The values of a card set as names, suits ignored ("3 3 7"), so substituted wildcards
// compare with plain card texts.
inline std::string valueNames(const CCard* cards, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ' ';
        s += cardtext::name(CCard{0, cards[i].m_nValue});
    }
    return s;
}

inline std::string valueNames(const char* text) {
    CardText t(text);
    return valueNames(t.cards, t.count);
}

// The property tests' seed: DDZ_SEED when set, else a fixed default.
inline unsigned testSeed(unsigned fallback) {
    const char* s = std::getenv("DDZ_SEED");
    return s && *s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : fallback;
}
