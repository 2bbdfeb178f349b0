#pragma once
// Shared helpers of the arranged-deal tests: a concrete match object, replayable random
// draws and readers for card-name and script texts that do not reuse the code under test.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Game.h"
#include "MyRand.h"
#include "PlayingCards.h"

// CGame with the landlord decision left to the test.
class TestGame : public CGame {
public:
    int CheckisDecideLord() override { return m_nCurrentLord; }
};

namespace arranged_test {

inline int64_t& seconds() {
    static int64_t s = 0;
    return s;
}
inline int64_t fixedSeconds() { return seconds(); }

// The run's seed: DDZ_SEED when set, else a fixed default, so any failure can be replayed.
inline uint64_t baseSeed() {
    const char* env = std::getenv("DDZ_SEED");
    return env ? std::strtoull(env, nullptr, 10) : 20240601ull;
}

// Makes GetMyRand reproducible for the scope.
struct SeededRand {
    explicit SeededRand(uint64_t seed) {
        seconds() = static_cast<int64_t>(seed);
        setMyRandSecondsSource(&fixedSeconds);
        setMyRandCounter(0);
    }
    ~SeededRand() { setMyRandSecondsSource(nullptr); }
};

// "3,J,M," -> values; a text with an unknown name yields {-1}.
inline std::vector<int> names(const char* text) {
    std::vector<int> out;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p != ',') {
            cur += *p;
            continue;
        }
        int v = -1;
        if (cur == "J")
            v = 11;
        else if (cur == "Q")
            v = 12;
        else if (cur == "K")
            v = 13;
        else if (cur == "A")
            v = 14;
        else if (cur == "2")
            v = 15;
        else if (cur == "N")
            v = 16;
        else if (cur == "M")
            v = 17;
        else if (!cur.empty() && cur.find_first_not_of("0123456789") == std::string::npos)
            v = std::atoi(cur.c_str());
        if (v < 3 || v > 17) return {-1};
        out.push_back(v);
        cur.clear();
    }
    if (!cur.empty()) return {-1};
    return out;
}

// "M,;J,J,;" -> plays; an empty play or a bad name yields {{-1}}.
inline std::vector<std::vector<int>> script(const char* text) {
    std::vector<std::vector<int>> out;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p != ';') {
            cur += *p;
            continue;
        }
        std::vector<int> play = names(cur.c_str());
        if (play.empty() || play[0] < 0) return {{-1}};
        out.push_back(play);
        cur.clear();
    }
    if (!cur.empty()) return {{-1}};
    return out;
}

// Cards per value 0..17.
using Counts = std::vector<int>;
inline Counts counts(const std::vector<int>& values) {
    Counts c(18, 0);
    for (int v : values)
        if (v >= 0 && v < 18) c[v]++;
    return c;
}
inline Counts counts(const CCard* cards, int n) {
    Counts c(18, 0);
    for (int i = 0; i < n; ++i) c[cards[i].m_nValue]++;
    return c;
}
inline Counts handCounts(const PlayingCards& h) { return counts(h.m_Cards, h.m_nCardsCount); }

// True when `part` fits within `whole` value by value.
inline bool within(const Counts& part, const Counts& whole) {
    for (int v = 0; v < 18; ++v)
        if (part[v] > whole[v]) return false;
    return true;
}

inline int naturalBombs(const PlayingCards& h) {
    Counts c = handCounts(h);
    int n = c[16] && c[17] ? 1 : 0;
    for (int v = 3; v <= 15; ++v) n += c[v] == 4;
    return n;
}

// The 51 hand cards and the 3 bottom cards are the 54 distinct cards of the deck.
inline ::testing::AssertionResult completeDeal(const CGame& g) {
    bool seen[5][18] = {};
    int total = 0;
    auto mark = [&](const CCard& c) {
        if (c.m_nSuit < 0 || c.m_nSuit > 4 || c.m_nValue < 3 || c.m_nValue > 17) return false;
        if ((c.m_nValue >= 16) != (c.m_nSuit == 4)) return false;
        if (seen[c.m_nSuit][c.m_nValue]) return false;
        seen[c.m_nSuit][c.m_nValue] = true;
        ++total;
        return true;
    };
    const PlayingCards* hands[3] = {g.pLeftCards.get(), g.pCenterCards.get(), g.pRightCards.get()};
    for (int s = 0; s < 3; ++s) {
        if (hands[s]->m_nCardsCount != 17)
            return ::testing::AssertionFailure()
                   << "seat " << s << " holds " << int(hands[s]->m_nCardsCount);
        for (int i = 0; i < 17; ++i)
            if (!mark(hands[s]->m_Cards[i]))
                return ::testing::AssertionFailure() << "bad or repeated card in seat " << s;
    }
    for (const CCard& c : g.m_LordCards)
        if (!mark(c)) return ::testing::AssertionFailure() << "bad or repeated bottom card";
    if (total != 54) return ::testing::AssertionFailure() << total << " cards";
    return ::testing::AssertionSuccess();
}

}  // namespace arranged_test
