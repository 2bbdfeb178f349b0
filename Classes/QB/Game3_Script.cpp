// The arranged deal's scripted plays ("M,;J,J,;3,3,3,4,4,4,9,9,;"): counting, reading,
// removing and pruning them. The computer player reads and consumes them.
#include <cstdlib>
#include <cstring>

#include "Game.h"
#include "PlayingCards.h"

namespace {

// Scripts live in the byte fields of TSMustWinCard; the longest is 80 bytes, so no scan
// goes further even when a field is not terminated.
constexpr int kMaxScript = 80;

int scriptLength(const char* s) {
    int n = 0;
    while (n < kMaxScript && s[n] != 0) ++n;
    return n;
}

}  // namespace

int CGame::CardStringtoNum(const char* name) {
    if (name == nullptr) return -1;
    switch (name[0]) {
        case 'M':
            return 17;
        case 'N':
            return 16;
        case 'A':
            return 14;
        case 'K':
            return 13;
        case 'Q':
            return 12;
        case 'J':
            return 11;
        default:
            break;
    }
    if (name[0] == '2' && (name[1] == 0 || name[1] == ',')) return 15;
    return std::atoi(name);
}

int CGame::GetTSOutCardOutshuCount(const char* script) {
    if (script == nullptr) return 0;
    const int n = scriptLength(script);
    int plays = 0;
    for (int i = 0; i < n; ++i) plays += script[i] == ';';
    return plays;
}

int CGame::GetTSOutCardOutcardByshuIndex(char* script, int index, int* values, int* count,
                                         char** playStart, char** nextPlay) {
    if (script == nullptr || index < 0) return -1;
    const int n = scriptLength(script);
    int start = 0;
    for (int play = 0; play < index; ++play) {
        while (start < n && script[start] != ';') ++start;
        if (start >= n) return -1;
        ++start;
    }
    int end = start;
    while (end < n && script[end] != ';') ++end;
    if (end >= n) return -1;  // a play counts only when its ";" is there
    int k = 0;
    int name = start;
    for (int i = start; i < end; ++i) {
        if (script[i] != ',') continue;
        char buf[8] = {};
        const int len = i - name;
        if (len > 0 && len < static_cast<int>(sizeof(buf))) {
            std::memcpy(buf, script + name, len);
            if (values != nullptr && k < kMaxHandCards) values[k] = CardStringtoNum(buf);
            // An over-long play reports 21 names, which no hand can make.
            if (k <= kMaxHandCards) ++k;
        }
        name = i + 1;
    }
    if (count != nullptr) *count = k;
    if (playStart != nullptr) *playStart = script + start;
    if (nextPlay != nullptr) *nextPlay = script + end + 1;
    return 0;
}

int CGame::TSOutCardRemovedIndex(char* script, int index) {
    char* start = nullptr;
    char* next = nullptr;
    if (GetTSOutCardOutcardByshuIndex(script, index, nullptr, nullptr, &start, &next) < 0)
        return -1;
    const int tail = scriptLength(next);
    std::memmove(start, next, tail);
    start[tail] = 0;
    return 0;
}

int CGame::TSOutCardChecked(char* script, int seat) {
    PlayingCards* hand = GetSeatCards(seat);
    if (script == nullptr || hand == nullptr) return -1;
    // Drop the first play the hand cannot make, again and again, until every play left
    // can be made.
    for (;;) {
        const int plays = GetTSOutCardOutshuCount(script);
        int bad = -1;
        for (int i = 0; i < plays && bad < 0; ++i) {
            int values[kMaxHandCards];
            int n = 0;
            if (GetTSOutCardOutcardByshuIndex(script, i, values, &n, nullptr, nullptr) < 0) break;
            CCard out[kMaxHandCards];
            int outCount = 0;
            if (hand->Get_TSArray_Cards(outCount, out, values, n) <= 0) bad = i;
        }
        if (bad < 0) return plays;
        TSOutCardRemovedIndex(script, bad);
    }
}
