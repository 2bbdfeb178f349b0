#pragma once
// A match object for the computer-player tests: positions from card texts, without the
// match flow (the landlord decision simply keeps m_nCurrentLord).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game.h"
#include "PlayingCards.h"
#include "card_text.h"

class TestGame : public CGame {
public:
    int CheckisDecideLord() override { return m_nCurrentLord; }
};

// Fills a hand from a card text; suits never repeat a card already in `used`.
inline void fillHand(PlayingCards& h, const std::string& text, int laizi,
                     std::vector<CCard>& used) {
    const size_t before = used.size();
    std::string err;
    if (!cardtext::parse(text, used, &err)) ADD_FAILURE() << text << ": " << err;
    h.NewGame();
    h.m_nLaiziValue = laizi;
    for (size_t i = before; i < used.size() && h.m_nCardsCount < kMaxHandCards; ++i)
        h.m_Cards[h.m_nCardsCount++] = used[i];
    h.FlushCardsTable();
}

// The whole deck in order: the 3s to the 2s by suit, then the two jokers.
inline void orderedDeck(CCard (&deck)[kDeckCards]) {
    for (int i = 0; i < kDeckCards; ++i)
        deck[i] = i < 52 ? CCard{i % 4, 3 + i / 4} : CCard{4, 16 + (i - 52)};
}

inline std::string cardsText(const CCard* c, int n) { return n > 0 ? cardtext::format(c, n) : ""; }

inline std::string handText(const PlayingCards& h) { return cardsText(h.m_Cards, h.m_nCardsCount); }

// A position: three hands, the landlord, the table (type, count, value) and the latest play
// values of each seat in the trick.
struct Position {
    const char* hands[3];
    int lord;
    int type = -1;
    int count = 0;
    int value = 0;
    int lastValue[3] = {0, 0, 0};
    int laizi = 0;
};

inline void setUp(TestGame& g, const Position& p) {
    std::vector<CCard> used;
    PlayingCards* seats[3] = {g.pLeftCards.get(), g.pCenterCards.get(), g.pRightCards.get()};
    g.m_current_laiziValue = p.laizi;
    for (int s = 0; s < 3; ++s) {
        fillHand(*seats[s], p.hands[s], p.laizi, used);
        seats[s]->m_nLastPlayValue = p.lastValue[s];
    }
    g.m_nCurrentLord = p.lord;
    g.m_currentPlayCardsType = p.type;
    g.m_currentPlayCardsCount = p.count;
    g.m_currentPlayCardsMaxValue = p.value;
}

// The play a seat makes as text ("pass" for -1, "hold" for the restraint result 0).
inline std::string decide(TestGame& g, int seat) {
    CCard out[kMaxHandCards] = {};
    int n = g.m_currentPlayCardsCount;
    const int r = g.AutoGetCards(seat, g.m_currentPlayCardsType, n, out);
    if (r == 0) return "hold";
    if (r < 0) return "pass";
    CCard sorted[kMaxHandCards];
    for (int i = 0; i < n; ++i) sorted[i] = out[i];
    g.SortCards(n, sorted, g.m_current_laiziValue);
    return cardsText(sorted, n);
}

// Compact text of the analysis: bombs, trio sequences, straights, pair sequences, trios,
// pairs, singles, rocket / lone jokers / 2s, and the play count.
inline std::string describe(const PlayingCards& h) {
    std::string s;
    auto num = [&](int v) { s += std::to_string(v); };
    s += "B";
    for (int i = 0; i < h.tts_Bomb_num; ++i) {
        s += " ";
        num(h.tts_Bomb[i][0]);
        if (h.tts_Bomb[i][1]) {
            s += "+";
            num(h.tts_Bomb[i][1]);
        }
    }
    s += " |TS";
    for (int i = 0; i < h.tts_ThreeS_num; ++i) {
        s += " ";
        num(h.tts_ThreeS[i][0]);
        s += "-";
        num(h.tts_ThreeS[i][1]);
    }
    s += " |S";
    for (int i = 0; i < h.tts_SingleS_num; ++i) {
        s += " ";
        for (int k = 0; k < PlayingCards::kSingleSRow && h.tts_SingleS[i][k]; ++k) {
            if (k) s += ",";
            num(h.tts_SingleS[i][k]);
        }
    }
    s += " |DS";
    for (int i = 0; i < h.tts_DoubleS_num; ++i) {
        s += " ";
        for (int k = 0; k < PlayingCards::kDoubleSRow && h.tts_DoubleS[i][k]; ++k) {
            if (k) s += ",";
            num(h.tts_DoubleS[i][k]);
        }
    }
    s += " |T";
    for (int i = 0; i < h.tts_Three_num; ++i) {
        s += " ";
        num(h.tts_Three[i][0]);
        if (h.tts_Three[i][1]) {
            s += "+";
            num(h.tts_Three[i][1]);
        }
    }
    s += " |P";
    for (int i = 0; i < h.tts_Two_num; ++i) {
        s += " ";
        num(h.tts_Two[i][0]);
        s += "/";
        num(h.tts_Two[i][1]);
    }
    s += " |O";
    for (int i = 0; i < h.tts_One_num; ++i) {
        s += " ";
        num(h.tts_One[i]);
    }
    s += " |K";
    num(h.tts_KingBomb_num);
    num(h.tts_SmallKing_num);
    num(h.tts_BigKing_num);
    s += " 2x";
    num(h.tts_Card2_num);
    s += " n";
    num(h.m_nPlayNum);
    return s;
}

// Every card held is in exactly one structure of the analysis (the 2s apart, the jokers
// in the rocket or the lone-joker flags) and no count exceeds its table. Empty when sound.
inline std::string checkTables(const PlayingCards& h) {
    const int L = h.m_nLaiziValue;
    std::string err;
    auto capOk = [&](int n, int cap, const char* what) {
        if (n < 0 || n > cap) err += std::string(what) + " count " + std::to_string(n) + "; ";
    };
    capOk(h.tts_Bomb_num, PlayingCards::kMaxBombs, "bomb");
    capOk(h.tts_Three_num, PlayingCards::kMaxThrees, "trio");
    capOk(h.tts_ThreeS_num, PlayingCards::kMaxThreeS, "trio seq");
    capOk(h.tts_SingleS_num, PlayingCards::kMaxSingleS, "straight");
    capOk(h.tts_DoubleS_num, PlayingCards::kMaxDoubleS, "pair seq");
    capOk(h.tts_Two_num, PlayingCards::kMaxTwos, "pair");
    capOk(h.tts_One_num, PlayingCards::kMaxOnes, "single");
    capOk(h.m_ExchangeNum, PlayingCards::kMaxExchange, "exchange");
    if (!err.empty()) return err;
    int held[18] = {};
    for (int i = 0; i < h.m_nCardsCount; ++i) ++held[h.m_Cards[i].m_nValue];
    for (int v = 0; v < 18; ++v)
        if (held[v] != h.m_ValueCount[v]) err += "value count " + std::to_string(v) + "; ";
    int got[18] = {};
    for (int i = 0; i < h.tts_Bomb_num; ++i) {
        const int v = h.tts_Bomb[i][0], w = v == L ? 0 : h.tts_Bomb[i][1];
        got[v] += 4 - w;
        if (L > 0) got[L] += w;
    }
    for (int i = 0; i < h.tts_ThreeS_num; ++i)
        for (int v = h.tts_ThreeS[i][0]; v <= h.tts_ThreeS[i][1]; ++v) got[v] += 3;
    for (int i = 0; i < h.tts_SingleS_num; ++i)
        for (int k = 0; k < PlayingCards::kSingleSRow && h.tts_SingleS[i][k]; ++k)
            ++got[h.tts_SingleS[i][k]];
    for (int i = 0; i < h.tts_DoubleS_num; ++i)
        for (int k = 0; k < PlayingCards::kDoubleSRow && h.tts_DoubleS[i][k]; ++k)
            ++got[h.tts_DoubleS[i][k]];
    for (int i = 0; i < h.tts_Three_num; ++i) {
        const int v = h.tts_Three[i][0], w = h.tts_Three[i][1];
        got[v] += 3 - w;
        if (L > 0) got[L] += w;
    }
    for (int i = 0; i < h.tts_Two_num; ++i) {
        ++got[h.tts_Two[i][0]];
        ++got[h.tts_Two[i][1]];
    }
    for (int i = 0; i < h.tts_One_num; ++i) ++got[h.tts_One[i]];
    if (h.tts_KingBomb_num) {
        ++got[16];
        ++got[17];
    }
    got[16] += h.tts_SmallKing_num;
    got[17] += h.tts_BigKing_num;
    // The 2s outside bombs are counted apart.
    got[15] = h.m_ValueCount[15];
    for (int v = 0; v < 18; ++v)
        if (got[v] != h.m_ValueCount[v])
            err += "value " + std::to_string(v) + " in tables " + std::to_string(got[v]) +
                   " held " + std::to_string(h.m_ValueCount[v]) + "; ";
    return err;
}
