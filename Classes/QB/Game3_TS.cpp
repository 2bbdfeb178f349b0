// Arranged deals: frequency rule, selectors, dealer, bomb check and endgame presets.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "WriteLog.h"

namespace {

// Yields 0..m-1, so m must be positive: zero would divide by zero, and a negative m would become a
// huge modulus in the cast. Callers with a variable bound rely on this.
int rnd(int m) { return static_cast<int>(GetMyRand() % static_cast<uint64_t>(m)); }

// True when a zero byte lies within the first width bytes, so that later string calls on a
// fixed-size field stay inside it.
bool terminated(const char* text, size_t width) { return std::memchr(text, 0, width) != nullptr; }

// The card value a name stands for: "3".."10", J Q K A, "2", N, M, or a decimal 3..17.
int nameValue(const char* name, size_t len) {
    // Letters go first because the digit path below cannot take them. A "2" read as a number gives
    // 2, which the final range test refuses, so that name depends on CardLetterValue.
    if (len == 1 && CardLetterValue(name[0]) > 0) return CardLetterValue(name[0]);
    if (len == 0 || len > 2) return -1;
    int v = 0;
    for (size_t i = 0; i < len; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        v = v * 10 + (name[i] - '0');
    }
    // "10" builds 1, then 1 * 10 + 0 = 10 and passes. Jokers and the 2 may also come as numbers,
    // so "15" gives 15, while "18" fails.
    return v >= 3 && v <= 17 ? v : -1;
}

// Reads "(s,v)(s,v)..." into cards; -1 on a malformed text or more than `max` items.
int parsePreset(const char* text, CCard* cards, int max) {
    int n = 0;
    const char* p = text;
    while (*p) {
        // Both fields restart at zero for every item. "(0,15)" leaves field = {0, 15}, suit first
        // and value second.
        int field[2] = {0, 0};
        if (*p++ != '(') return -1;
        for (int f = 0; f < 2; ++f) {
            int digits = 0;
            while (*p >= '0' && *p <= '9') {
                // The cap of two digits keeps the number below 100, so a long run of digits is
                // rejected instead of overflowing the int.
                if (++digits > 2) return -1;
                field[f] = field[f] * 10 + (*p++ - '0');
            }
            // A missing number or a wrong separator ends the parse at once. If the text stops
            // here, p has stepped past the terminator, but the return follows before it is read
            // again.
            if (digits == 0 || *p++ != (f == 0 ? ',' : ')')) return -1;
        }
        const int suit = field[0];
        const int value = field[1];
        // Jokers are suit 4 in the deck; ordinary ranks use suits 0..3.
        if (value < 3 || value > 17 || suit > (value >= 16 ? 4 : 3)) return -1;
        // Tested before the store, so at most max cards are written and the caller's array needs
        // no spare slot.
        if (n >= max) return -1;
        // Presets may write a joker with suit 0; the deck keeps jokers under suit 4.
        cards[n++] = CCard{value >= 16 ? 4 : suit, value};
    }
    return n;
}

// Writes 54 cards, rank by rank with four suits each, so card (s,v) up to value 15 sits at index
// (v - 3) * 4 + s: (2,5) is at 10. The jokers take 52 and 53. Every card is distinct, which the
// matching in ShuffleCardsTS_to_UserCheck needs.
void resetDeck(CCard* deck) {
    int i = 0;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) deck[i++] = CCard{s, v};
    deck[i++] = CCard{4, 16};
    deck[i] = CCard{4, 17};
}

bool sameCard(const CCard& a, const CCard& b) {
    return a.m_nSuit == b.m_nSuit && a.m_nValue == b.m_nValue;
}

// Counts each four of a kind in ranks 3..15 as one bomb, and the two jokers together as one more.
// Card values index per directly, so they must lie in 0..17.
int countBombs(const PlayingCards& h) {
    int per[18] = {};
    for (int i = 0; i < h.m_nCardsCount; ++i) per[h.m_Cards[i].m_nValue]++;
    int n = per[16] && per[17] ? 1 : 0;
    for (int v = 3; v <= 15; ++v) n += per[v] == 4;
    return n;
}

// Returns the first position holding the value, or -1. Positions hold for the hand as it is now,
// so look them up again after an exchange.
int findValue(const PlayingCards& h, int value) {
    for (int i = 0; i < h.m_nCardsCount; ++i)
        if (h.m_Cards[i].m_nValue == value) return i;
    return -1;
}

// One endgame position, keyed by play mode. The texts use the "(suit,value)" form of parsePreset,
// with at most three cards in bottom. Hands may be of unequal length and are not filled up to 17.
struct PresetRow {
    int mode;
    const char* left;
    const char* center;
    const char* right;
    const char* bottom;
};

// CrarckShuffleCards takes the first row whose mode matches, so modes must stay unique. Repeated
// cards in a row are allowed, since TestPreserShuffleCards moves a repeat to another suit.
const PresetRow kPresets[] = {
    {4010, "(0,15)(0,14)(0,13)(0,12)(0,11)(0,10)(0,9)(0,8)(0,7)(0,6)(0,5)",
     "(0,3)(1,3)(2,4)(3,4)(0,4)(1,4)(1,5)(1,6)(1,7)(1,8)(1,9)(2,10)(1,10)",
     "(0,17)(0,16)(1,13)(2,13)(1,12)(2,12)(1,11)(2,11)(3,10)", "(3,15)(1,15)(2,15)"},
    {4020, "(0,17)(0,14)(1,14)(2,14)(0,8)(0,6)(0,5)",
     "(1,6)(1,7)(2,7)(0,7)(1,8)(2,8)(0,9)(1,9)(2,9)(1,10)(0,10)(1,11)(0,11)",
     "(0,15)(1,15)(3,14)(0,13)(0,12)(2,11)(2,10)(3,9)(3,8)(3,7)(2,6)(1,5)(0,4)(0,3)",
     "(2,15)(3,15)(0,16)"},
    {4030, "(0,17)(0,13)(1,13)(2,13)(0,7)(1,7)",
     "(0,3)(1,4)(2,4)(0,4)(0,5)(0,6)(2,7)(1,8)(2,8)(0,8)(1,9)(2,9)(0,9)(0,10)(0,11)(0,12)(3,13)",
     "(0,15)(1,15)(1,12)(2,12)(3,12)(1,11)(2,11)(3,11)(1,10)(2,10)(3,10)(3,9)(3,8)(3,7)(1,6)(1,"
     "5)(3,4)",
     "(0,14)(1,14)(2,14)"},
    {4040, "(0,17)(0,16)(0,13)(1,13)(2,13)(0,9)(0,7)",
     "(0,3)(1,3)(2,3)(0,6)(0,8)(1,8)(1,9)(0,10)(0,11)(0,12)(3,13)(1,14)(0,14)",
     "(1,12)(2,12)(3,12)(1,11)(1,10)(2,9)(2,8)(1,7)(0,4)(1,4)", "(2,14)(1,15)(0,15)"},
    {4050, "(0,17)(0,13)(1,13)(0,12)(0,11)(0,10)(0,9)(0,6)(1,6)(2,6)",
     "(0,3)(1,3)(2,3)(0,4)(0,5)(3,6)(0,7)(1,7)(0,8)(1,9)(1,10)(1,11)(2,13)(1,14)(0,14)(0,15)",
     "(2,14)(3,14)(3,13)(1,12)(2,11)(2,10)(2,9)(1,8)(2,7)", "(1,15)(2,15)(3,15)"},
    {4060, "(0,14)(1,14)(2,14)(0,6)(1,6)(0,5)(1,5)", "(1,7)(2,7)(3,7)(0,8)(0,9)(0,10)(0,11)(0,12)",
     "(0,17)(2,15)(3,15)(2,14)(1,13)(1,12)(1,11)(1,10)(2,10)(1,9)(2,9)(1,8)(0,7)(2,6)(0,4)",
     "(0,13)(1,15)(0,15)"},
    {4070,
     "(0,14)(1,14)(0,13)(1,13)(2,13)(0,12)(1,12)(2,12)(0,11)(1,11)(2,11)(0,6)(0,5)(1,5)(0,4)(1,4)"
     "(0,3)",
     "(1,3)(2,4)(2,5)(1,6)(0,7)(1,8)(0,8)(1,9)(2,9)(0,9)(1,10)(2,10)(0,10)", "(0,17)(3,13)(3,12)",
     "(3,14)(2,14)(0,15)"},
    {4080, "(0,15)(0,14)(0,13)(0,12)(0,11)(0,10)(0,9)(0,8)(0,6)(1,6)",
     "(0,4)(1,5)(2,5)(0,5)(2,6)(2,7)(0,7)(1,7)(1,8)(1,9)(1,10)(1,11)(1,12)(2,13)",
     "(0,17)(2,9)(3,9)(3,7)", "(1,13)(1,15)(0,16)"},
    {4090, "(0,15)(0,14)(0,8)(1,8)(2,8)(0,5)(1,5)",
     "(2,5)(3,5)(3,6)(0,6)(1,6)(0,7)(3,8)(0,9)(0,10)(0,11)(1,12)",
     "(2,15)(1,14)(0,13)(1,13)(2,13)(3,12)(1,11)(1,10)(1,9)(2,6)(0,4)(1,4)(0,3)(1,3)(2,3)",
     "(2,12)(0,12)(1,15)"},
    {4100,
     "(0,15)(0,14)(1,14)(0,13)(1,13)(0,12)(1,12)(0,10)(1,10)(2,10)(0,9)(0,8)(1,8)(2,8)(0,7)(0,6)",
     "(1,6)(1,7)(2,7)(3,8)(1,9)(3,10)(1,11)(0,11)(3,12)(2,12)(3,13)(2,13)(1,15)(0,15)(1,15)(0,"
     "16)",
     "(0,17)(2,11)(2,9)(3,9)(3,7)(2,6)(3,6)(1,5)(2,5)(3,5)(1,4)(2,4)(3,4)(1,3)(2,3)(3,3)",
     "(0,3)(0,4)(0,5)"},
    {4110, "(0,4)", "(3,3)(1,4)(2,4)(0,5)(1,5)(0,6)(0,7)(0,11)(1,11)(0,14)(1,14)(2,14)",
     "(0,17)(0,16)(2,11)(3,11)(0,10)(1,10)(2,10)", "(0,3)(1,3)(2,3)"},
};

}  // namespace

// Clamping a negative count to zero keeps the remainders taken by the callers from going negative
// and indexing before a table.
int CGame::tsPlayCount() const { return m_PlayCount < 0 ? 0 : m_PlayCount; }

// Fills hits and period on every path with 1 <= hits <= period. A listed room whose stored pair
// breaks that rule falls back to 1 in 20. An unlisted mode gets 1 in 10 and the result -1, which
// ShuffleCardsTS ignores because the values are usable anyway.
int CGame::GetShuffleCards_probability(int& hits, int& period) {
    // The position here is also the index into m_ShuffleProb, so reordering this list would give
    // rooms each other's rates.
    static const int kRooms[8] = {1010, 1020, 1030, 1040, 8001, 8002, 8003, 8004};
    for (int i = 0; i < 8; ++i) {
        if (kRooms[i] != m_nPlayMode) continue;
        const ddzManagerShuffleCards& p = m_ShuffleProb[i];
        if (p.m_nHitCount > 0 && p.m_nHitCount <= p.m_nPeriod) {
            hits = p.m_nHitCount;
            period = p.m_nPeriod;
        } else {
            hits = 1;
            period = 20;
        }
        return 0;
    }
    hits = 1;
    period = 10;
    return -1;
}

// Zeroing empties all the card and script texts, but 0 is a real seat, so whoLord needs -1 to mean
// that no seat is steered. m_pLordOutCard can point into m_TSCard, so callers have to drop that
// pointer around this call.
void CGame::clearTSCard(int reserved) {
    std::memset(&m_TSCard, 0, sizeof m_TSCard);
    m_TSCard.whoLord = -1;
    m_TSCard.checkbomb = -1;
    m_TSCard.reserved = static_cast<signed char>(reserved);
    m_nTSGenerator = -1;
}

// Runs the generator for gen, which fills tse. Zero means success to selectMustWin; an id without
// a case yields -1 and leaves tse untouched.
int CGame::GetMustWinCardByIndex(int gen, TSMustWinCard* tse) {
    switch (gen) {
        case kGenClassic1:
            return GetMustWinCard_for_type1(tse);
        case kGenClassic2:
            return GetMustWinCard_for_type2(tse);
        case kGenClassic3:
            return GetMustWinCard_for_type3(tse);
        case kGenClassic4:
            return GetMustWinCard_for_type4(tse);
        case kGenClassic6:
            return GetMustWinCard_for_type6(tse);
        case kGenClassic7:
            return GetMustWinCard_for_type7(tse);
        case kGenLaizi1:
            return GetLaiziMustWinCard_for_type1(tse);
        case kGenLaizi2:
            return GetLaiziMustWinCard_for_type2(tse);
        case kGenLaizi3:
            return GetLaiziMustWinCard_for_type3(tse);
        case kGenLaizi4:
            return GetLaiziMustWinCard_for_type4(tse);
        case kGenLaizi5:
            return GetLaiziMustWinCard_for_type5(tse);
        case kGenLaizi6:
            return GetLaiziMustWinCard_for_type6(tse);
        case kGenLaizi7:
            return GetLaiziMustWinCard_for_type7(tse);
        default:
            return -1;
    }
}

// gens must hold seven entries. With no play counted yet the entry is random; after that the count
// walks the table, so 7 plays pick entry 0 and 8 pick entry 1. The result points to the shared
// m_TSCard and lasts until the next clearTSCard.
TSMustWinCard* CGame::selectMustWin(const int* gens) {
    clearTSCard(-1);
    const int played = tsPlayCount();
    const int k = played < 1 ? rnd(7) : played % 7;
    if (GetMustWinCardByIndex(gens[k], &m_TSCard) != 0) return nullptr;
    // Recorded after success, so a failed generator leaves -1 here. ShuffleCardsTS adds this id to
    // kDealMustWin to form the deal kind.
    m_nTSGenerator = gens[k];
    return &m_TSCard;
}

TSMustWinCard* CGame::GetNormalMustWinCards_ForMachine() {
    // kGenClassic2 stands at entries 1 and 4, so it comes up twice in a cycle of seven counted
    // plays.
    static const int kGens[7] = {kGenClassic1, kGenClassic2, kGenClassic7, kGenClassic4,
                                 kGenClassic2, kGenClassic6, kGenClassic3};
    return selectMustWin(kGens);
}

TSMustWinCard* CGame::GetLaiziMustWinCards_ForMachine() {
    static const int kGens[7] = {kGenLaizi1, kGenLaizi5, kGenLaizi3, kGenLaizi4,
                                 kGenLaizi2, kGenLaizi6, kGenLaizi7};
    return selectMustWin(kGens);
}

TSMustWinCard* CGame::GetNormalChaCards_For_User() {
    // Leaves whoLord at -1 and m_nTSGenerator at -1 before the generator runs. The play count then
    // rotates the three types: 0 uses type1, 1 type2, 2 type3, and 3 starts over.
    clearTSCard(0);
    int rc;
    switch (tsPlayCount() % 3) {
        case 1:
            rc = GetNormalChaCards_for_type2(&m_TSCard);
            break;
        case 2:
            rc = GetNormalChaCards_for_type3(&m_TSCard);
            break;
        default:
            rc = GetNormalChaCards_for_type1(&m_TSCard);
            break;
    }
    return rc == 0 ? &m_TSCard : nullptr;
}

// Reuses a must-win deal but gives its strong hand to the center seat. Emptying the two side texts
// lets ShuffleCardsTS_to_UserCheck fill those hands from the free cards; the bottom text is kept.
TSMustWinCard* CGame::GetNormalGoodCards_For_User() {
    TSMustWinCard* tse = m_ddz_version_for_ddz == kVariantWildcard
                             ? GetLaiziMustWinCards_ForMachine()
                             : GetNormalMustWinCards_ForMachine();
    if (!tse) return nullptr;
    // The copy must come before the side texts are emptied and whoLord is reset. With whoLord 1
    // the strong hand is already in the center, so nothing is copied.
    if (tse->whoLord == 0) std::memcpy(tse->pcenterCard, tse->pleftCard, sizeof tse->pcenterCard);
    if (tse->whoLord == 2) std::memcpy(tse->pcenterCard, tse->prightCard, sizeof tse->pcenterCard);
    tse->pleftCard[0] = 0;
    tse->prightCard[0] = 0;
    // No seat is steered, so no seat may follow a script either.
    tse->plordOutcard[0] = 0;
    tse->plordOutcard2[0] = 0;
    tse->whoLord = -1;
    tse->checkbomb = -1;
    tse->reserved = -1;
    return tse;
}

// Returns 0 when an arranged deal was made. On -1 there is none, m_nDealKind stays kDealRandom and
// no script is attached, though the hands may hold part of a rejected deal.
int CGame::ShuffleCardsTS(int firstHand) {
    m_nTSLordSeat = -1;
    m_pLordOutCard = nullptr;
    m_nDealKind = kDealRandom;
    const int r = rnd(100);
    int hits = 1;
    int period = 10;
    GetShuffleCards_probability(hits, period);

    TSMustWinCard* tse = nullptr;
    int kind = kDealRandom;
    // A first hand bypasses the rates and the quota below, and does not use up the period's count.
    if (firstHand == 1) {
        tse = GetNormalGoodCards_For_User();
        kind = kDealFirstHand;
    } else {
        if (m_ddz_version_for_ddz != kVariantClassic && m_ddz_version_for_ddz != kVariantWildcard)
            return -1;
        if (hits < 1 || period < 1) return -1;
        // The play count is cut into periods. Position 0 opens a new one and clears the tally;
        // once hits must-win deals are made, the rest of the period returns -1, which rules out
        // the bad-hand deal as well.
        const int pos = tsPlayCount() % period;
        if (pos == 0) m_nTSShuffleCount = 0;
        if (hits <= m_nTSShuffleCount) return -1;
        // Forces the deal when the positions left are just enough for the quota. With 2 hits in 20
        // and none made, 20 - 2 + 0 = 18, so it is forced from position 18; with one made, from
        // 19.
        const bool owed = period - hits + m_nTSShuffleCount <= pos;
        // For 2 in 20 the classic test is r < 10, a chance of 10 in 100. The wildcard test ignores
        // hits: r % 20 == 1 holds for 1, 21, 41, 61 and 81, so 5 in 100. With period 1 that
        // remainder cannot be 1, and owed decides alone.
        const bool lucky = m_ddz_version_for_ddz == kVariantClassic
                               ? r < static_cast<float>(hits) / static_cast<float>(period) * 100.0f
                               : r % period == 1;
        if (lucky || owed) {
            tse = m_ddz_version_for_ddz == kVariantClassic ? GetNormalMustWinCards_ForMachine()
                                                           : GetLaiziMustWinCards_ForMachine();
            if (!tse) return -1;
            kind = kDealMustWin + m_nTSGenerator;
        } else {
            // Goes on for draws 0..10, so 11 times in 100. This is a second draw, independent of
            // r.
            if (rnd(100) > 10) return -1;
            tse = GetNormalChaCards_For_User();
            if (m_ddz_version_for_ddz == kVariantWildcard) drawWildcardRank();
            kind = kDealBadHand;
        }
    }
    if (!tse) return -1;

    WriteLog("\n\n\n-----------------------------------------------------------\n");
    WriteLog("tse->whoLord = %d\n", tse->whoLord);
    WriteLog("tse->checkbomb = %d\n", tse->checkbomb);
    // The precisions cap how far each field is read, because the terminators are not checked until
    // ShuffleCardsTS_to_UserCheck runs.
    WriteLog("tse->pleftCard = %.64s\n", tse->pleftCard);
    WriteLog("tse->pcenterCard = %.64s\n", tse->pcenterCard);
    WriteLog("tse->prightCard = %.64s\n", tse->prightCard);
    WriteLog("tse->pLordCard = %.12s\n", tse->pLordCard);
    WriteLog("tse->plordOutcard = %.64s\n", tse->plordOutcard);
    WriteLog("tse->plordOutcard2 = %.80s\n", tse->plordOutcard2);
    WriteLog("\n-----------------------------------------------------------\n\n\n");

    // The pointer refers to the text inside m_TSCard, not to a copy, so plays removed from the
    // script change the record itself. A deal rejected below detaches it again.
    if (tse->plordOutcard[0] != 0) {
        m_nTSLordSeat = tse->whoLord;
        m_pLordOutCard = tse->plordOutcard;
    }
    if (ShuffleCardsTS_to_UserCheck(tse) != 0) {
        m_pLordOutCard = nullptr;
        m_nTSLordSeat = -1;
        return -1;
    }
    // Works on the two hands opposing the arranged lord, and has to follow the dealing because
    // random filling can create bombs that the texts did not contain.
    if (tse->checkbomb == 1 && tse->whoLord == 0)
        ShuffleCardsTS_to_CheckNoBomb(pCenterCards.get(), pRightCards.get(), 0);
    else if (tse->checkbomb == 1 && tse->whoLord == 2)
        ShuffleCardsTS_to_CheckNoBomb(pCenterCards.get(), pLeftCards.get(), 0);
    // Only a deal that was made counts against the period's quota.
    if (kind >= kDealMustWin) ++m_nTSShuffleCount;
    m_nDealKind = kind;
    return 0;
}

void CGame::drawWildcardRank() {
    m_current_laiziValue = 0;
    CCard deck[kDeckCards];
    resetDeck(deck);
    // Starting at 0 enters the loop, which redraws on a 2 or a joker. Ranks 3..14 hold four cards
    // each, so they are equally likely.
    int v = 0;
    while (v < 3 || v > 14) v = deck[rnd(kDeckCards)].m_nValue;
    m_current_laiziValue = v;
    WriteLog("m_current_laiziValue = %d", v);
}

// Appends one card to a preset text, written with suit 0: "10" becomes "(0,10)". Equal names give
// equal items, which TestPreserShuffleCards later separates by suit. On failure out keeps its old
// content.
int CGame::TestPreserShuffleCards3(char* out, int outSize, const char* name) {
    if (!out || !name || outSize <= 0 || !terminated(out, static_cast<size_t>(outSize))) return -1;
    const int v = nameValue(name, std::strlen(name));
    if (v < 0) return -1;
    char item[8];
    const int n = std::snprintf(item, sizeof item, "(0,%d)", v);
    const size_t used = std::strlen(out);
    // Counts the terminator too. An item that does not fit is refused whole, since a cut one would
    // make parsePreset reject the text.
    if (used + static_cast<size_t>(n) + 1 > static_cast<size_t>(outSize)) return -1;
    std::memcpy(out + used, item, static_cast<size_t>(n) + 1);
    return 0;
}

// Turns lists of names into preset texts, so "3,3,10," becomes "(0,3)(0,3)(0,10)". A null list
// gives an empty text, and so no fixed cards for that place.
int CGame::TestPreserShuffleCards2(const char* left, const char* center, const char* right,
                                   const char* bottom) {
    // 20 items of at most "(0,17)" each, plus the terminator.
    constexpr int kWidth = kMaxHandCards * 6 + 1;
    char preset[4][kWidth];
    const char* names[4] = {left, center, right, bottom};
    for (int t = 0; t < 4; ++t) {
        preset[t][0] = 0;
        const char* p = names[t];
        if (!p) continue;
        while (*p) {
            const char* comma = std::strchr(p, ',');
            if (!comma) break;  // a name without its "," is ignored
            char name[4] = {};
            const size_t len = static_cast<size_t>(comma - p);
            // An empty name, as between two commas, rejects the whole deal. The limit of three
            // characters leaves the zeroed fourth byte as terminator.
            if (len == 0 || len >= sizeof name) return -1;
            std::memcpy(name, p, len);
            if (TestPreserShuffleCards3(preset[t], kWidth, name) != 0) return -1;
            p = comma + 1;
        }
    }
    return TestPreserShuffleCards(preset[0], preset[1], preset[2], preset[3]);
}

// Puts the preset cards into the hands and the bottom without filling up or rebuilding the card
// tables. Callers clear the hands first and run FlushCardsTable afterwards.
int CGame::TestPreserShuffleCards(const char* left, const char* center, const char* right,
                                  const char* bottom) {
    // All cards in one list (left, center, right, bottom) so that the distinct-suit rule
    // sees every earlier card.
    CCard all[3 * kMaxHandCards + 3];
    int counts[4] = {};
    const char* texts[4] = {left, center, right, bottom};
    int total = 0;
    for (int t = 0; t < 4; ++t) {
        if (!texts[t]) continue;
        // Each text has its own cap, and together they equal the size of all, so writing from all
        // + total cannot run past the end.
        const int n = parsePreset(texts[t], all + total, t == 3 ? 3 : kMaxHandCards);
        if (n < 0) {
            WriteLog("preset text rejected: %.80s\n", texts[t]);
            return -1;
        }
        counts[t] = n;
        total += n;
    }
    // A card equal to an earlier one takes the next suit, until it is unlike all of them.
    for (int i = 1; i < total; ++i) {
        // Setting j to -1 restarts the comparison, because the new suit may match a card already
        // passed. In row 4100 the 2s arrive as suits 0, 1, 0, 1 and end as 0, 1, 2, 3: the third
        // moves once, the fourth twice.
        for (int j = 0; j < i; ++j) {
            if (sameCard(all[i], all[j])) {
                all[i].m_nSuit++;
                j = -1;
            }
        }
    }
    PlayingCards* hands[3] = {pLeftCards.get(), pCenterCards.get(), pRightCards.get()};
    int at = 0;
    for (int t = 0; t < 3; ++t) {
        hands[t]->m_nCardsCount = static_cast<signed char>(counts[t]);
        for (int i = 0; i < counts[t]; ++i) hands[t]->m_Cards[i] = all[at++];
    }
    // at continues from the hands, so the order must match texts. Places without a preset card get
    // {0,0}, and m_nTSBottomCount tells the filling code where they begin.
    for (int i = 0; i < 3; ++i) m_LordCards[i] = i < counts[3] ? all[at++] : CCard{0, 0};
    m_nTSBottomCount = counts[3];
    return 0;
}

// Builds a full deal from the texts: fixed cards are placed and matched with the deck, then the
// rest is shuffled and dealt until each hand has 17 and the bottom 3. On -1 the hands may be
// partly filled.
int CGame::ShuffleCardsTS_to_UserCheck(TSMustWinCard* tse) {
    if (!tse) return -1;
    // Texts come from generators or stored records: never read past a field.
    if (!terminated(tse->pleftCard, sizeof tse->pleftCard) ||
        !terminated(tse->pcenterCard, sizeof tse->pcenterCard) ||
        !terminated(tse->prightCard, sizeof tse->prightCard) ||
        !terminated(tse->pLordCard, sizeof tse->pLordCard) ||
        !terminated(tse->plordOutcard, sizeof tse->plordOutcard) ||
        !terminated(tse->plordOutcard2, sizeof tse->plordOutcard2)) {
        WriteLog("system error\n");
        return -1;
    }
    resetDeck(m_AllCards);
    PlayingCards* hands[3] = {pLeftCards.get(), pCenterCards.get(), pRightCards.get()};
    for (PlayingCards* h : hands) {
        h->m_nCardsCount = 0;
        std::memset(h->m_Cards, 0, sizeof h->m_Cards);
    }
    std::memset(m_LordCards, 0, sizeof m_LordCards);

    if (TestPreserShuffleCards2(tse->pleftCard, tse->pcenterCard, tse->prightCard,
                                tse->pLordCard) != 0) {
        WriteLog("system error\n");
        return -1;
    }
    for (PlayingCards* h : hands) {
        // A preset text may hold more, but the deal must come to 3 * 17 + 3 = 54 cards, so a
        // longer hand would leave cards without a place.
        if (h->m_nCardsCount > 17) {
            WriteLog("system error\n");
            return -1;
        }
    }

    bool taken[kDeckCards] = {};
    // Claims a deck card once. It fails for a card claimed before and for one the deck lacks, such
    // as a fifth card of a rank, whose suit has been moved to 4.
    auto take = [&](const CCard& c) {
        for (int i = 0; i < kDeckCards; ++i) {
            if (sameCard(m_AllCards[i], c)) {
                if (taken[i]) return false;
                taken[i] = true;
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < m_nTSBottomCount; ++i) {
        if (!take(m_LordCards[i])) {
            WriteLog("system error\n");
            return -1;
        }
    }
    for (PlayingCards* h : hands) {
        for (int i = 0; i < h->m_nCardsCount; ++i) {
            if (!take(h->m_Cards[i])) {
                WriteLog("system error\n");
                return -1;
            }
        }
    }

    // Free cards first, in deck order; then shuffle them among themselves.
    CCard free[kDeckCards];
    int nFree = 0;
    for (int i = 0; i < kDeckCards; ++i)
        if (!taken[i]) free[nFree++] = m_AllCards[i];
    // With no free cards the loop body does not run, so rnd is not called with zero.
    for (int i = 0; i < nFree; ++i) std::swap(free[i], free[rnd(nFree)]);
    int at = 0;
    // Fixed cards go behind the free ones, so m_AllCards still holds the whole deck and the
    // dealing can read from index 0 up to nFree.
    for (int i = 0; i < kDeckCards; ++i)
        if (taken[i]) free[nFree + at++] = m_AllCards[i];
    std::memcpy(m_AllCards, free, sizeof m_AllCards);

    // Deal in turn to whoever still has room.
    int next = 0;
    // With fixed counts 17, 10, 10 and one bottom card, 16 cards are free. Two passes place three
    // each (center, right, bottom), then five passes place two each, which uses all 16.
    int bottom = m_nTSBottomCount;
    while (next < nFree) {
        bool placed = false;
        for (PlayingCards* h : hands) {
            if (next < nFree && h->m_nCardsCount < 17) {
                h->m_Cards[h->m_nCardsCount++] = m_AllCards[next++];
                placed = true;
            }
        }
        if (next < nFree && bottom < 3) {
            m_LordCards[bottom++] = m_AllCards[next++];
            placed = true;
        }
        // A pass that places nothing means there is no room left; without this exit the loop would
        // not end.
        if (!placed) break;
    }
    if (next != nFree || bottom != 3) {
        WriteLog("system error\n");
        return -1;
    }
    // The tables are rebuilt last, once the cards are final.
    for (PlayingCards* h : hands) {
        h->m_nCardsCount = 17;
        h->FlushCardsTable();
    }
    return 0;
}

// Breaks up bombs by trading cards between these two hands, so their sizes, the third hand and the
// bottom stay as they were. Both hands come back with m_nLaiziValue 0, even when there was nothing
// to break.
int CGame::ShuffleCardsTS_to_CheckNoBomb(PlayingCards* first, PlayingCards* second, int /*mode*/) {
    if (!first || !second) return 0;
    first->m_nLaiziValue = 0;
    second->m_nLaiziValue = 0;
    first->FlushCardsTable();
    second->FlushCardsTable();
    if (countBombs(*first) == 0 && countBombs(*second) == 0) return 0;

    // Both hands change, so both tables are rebuilt before anything else uses them.
    auto exchange = [](PlayingCards* a, int ia, PlayingCards* b, int ib) {
        std::swap(a->m_Cards[ia], b->m_Cards[ib]);
        a->FlushCardsTable();
        b->FlushCardsTable();
    };
    // The rocket: the big joker goes for an ordinary card of the other hand.
    PlayingCards* pair[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        PlayingCards* a = pair[k];
        PlayingCards* b = pair[1 - k];
        // The small joker stays behind, so the hand that receives the big one does not gain the
        // pair.
        if (findValue(*a, 16) < 0 || findValue(*a, 17) < 0) continue;
        // Skips jokers when choosing what comes back. That card may complete a four in hand a,
        // which is why the rocket is handled before the rounds below.
        int ib = b->m_nCardsCount > 1 ? 1 : 0;
        while (ib < b->m_nCardsCount && b->m_Cards[ib].m_nValue >= 16) ++ib;
        if (ib < b->m_nCardsCount) exchange(a, findValue(*a, 17), b, ib);
    }
    const int bottomValue = m_LordCards[0].m_nValue;
    // The swap at the end of the body makes the hands take turns, so six rounds give each up to
    // three. The cap also ends the loop if trading keeps producing new fours.
    for (int round = 0; round < 6 && (countBombs(*first) || countBombs(*second)); ++round) {
        for (int v = 3; v <= 15; ++v) {
            int inFirst = 0;
            for (int i = 0; i < first->m_nCardsCount; ++i)
                inFirst += first->m_Cards[i].m_nValue == v;
            if (inFirst != 4) continue;
            // Counted afresh for each four, because an earlier exchange in this round has changed
            // both hands.
            int perSecond[18] = {};
            int perFirst[18] = {};
            for (int i = 0; i < second->m_nCardsCount; ++i)
                perSecond[second->m_Cards[i].m_nValue]++;
            for (int i = 0; i < first->m_nCardsCount; ++i) perFirst[first->m_Cards[i].m_nValue]++;
            // Above all the card taken in must not complete a new four here; then prefer
            // ranks the other hand holds fewer than 3 times and not the first bottom card's.
            int best = -1;
            int bestScore = -1;
            for (int i = 0; i < second->m_nCardsCount; ++i) {
                const int q = second->m_Cards[i].m_nValue;
                // Leaving jokers out keeps the rocket from being put together again.
                if (q == v || q >= 16) continue;
                // The weights rank the rules: 4 outweighs 2 + 1. A card of a four in the other
                // hand, with none here and not the bottom rank, scores 4 + 0 + 1 = 5; one that
                // would complete a four here gets at most 3. On a tie the earlier card stays.
                const int score = (perFirst[q] < 3 ? 4 : 0) + (perSecond[q] < 3 ? 2 : 0) +
                                  (q != bottomValue ? 1 : 0);
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                }
            }
            // Giving away one card of rank v leaves three, which ends that four.
            if (best >= 0) exchange(first, findValue(*first, v), second, best);
        }
        // Swaps the local pointers; the hands themselves do not move.
        std::swap(first, second);
    }
    return 0;
}

void CGame::switchToSecondScript() {
    // The test for a negative lord is needed because whoLord is -1 when no seat is steered, and
    // two -1 values would otherwise match.
    if (m_nCurrentLord < 0 || m_nCurrentLord != m_TSCard.whoLord) return;
    // A second script replaces one already in use; without an active first script or with an empty
    // second one, the pointer stays as it is.
    if (!m_pLordOutCard || m_TSCard.plordOutcard2[0] == 0) return;
    if (!terminated(m_TSCard.plordOutcard2, sizeof m_TSCard.plordOutcard2)) return;
    m_pLordOutCard = m_TSCard.plordOutcard2;
}

// Loads the fixed position for m_nPlayMode. A mode without a row returns -1 with empty hands, yet
// the deal kind is set to kDealEndgame in both cases.
int CGame::CrarckShuffleCards() {
    // An endgame hand carries no arranged deal of a room.
    clearTSCard(-1);
    m_nTSLordSeat = -1;
    m_pLordOutCard = nullptr;
    PlayingCards* hands[3] = {pLeftCards.get(), pCenterCards.get(), pRightCards.get()};
    for (PlayingCards* h : hands) {
        h->m_nCardsCount = 0;
        std::memset(h->m_Cards, 0, sizeof h->m_Cards);
    }
    std::memset(m_LordCards, 0, sizeof m_LordCards);
    int rc = -1;
    for (const PresetRow& row : kPresets) {
        if (row.mode == m_nPlayMode) {
            // These texts already carry suits, so they go straight to the parser instead of
            // through the name conversion in TestPreserShuffleCards2.
            rc = TestPreserShuffleCards(row.left, row.center, row.right, row.bottom);
            break;
        }
    }
    // Runs even when no row matched, so that the tables agree with the emptied hands.
    for (PlayingCards* h : hands) h->FlushCardsTable();
    m_nDealKind = kDealEndgame;
    return rc;
}
