#pragma once
// One log line built piece by piece: texts, decimal numbers and "(suit,value)" card lists,
// the pieces of the hand dumps the match writes after every play. Built by hand because
// those dumps are most of the log and the printf machinery was most of their cost.

#include <cstddef>
#include <cstring>

#include "Card.h"

// The card lists of the log (hands, plays, hints) keep to this many characters a line.
constexpr int kCardLineLimit = 511;

class LogLine {
public:
    // At most `limit` characters (up to 1023); texts stop at the limit, card lists take
    // whole cards only.
    explicit LogLine(int limit = kMaxLimit) : m_limit(limit < kMaxLimit ? limit : kMaxLimit) {
        m_line[0] = 0;
    }

    LogLine& text(const char* s) {
        while (*s != 0 && m_used < m_limit) m_line[m_used++] = *s++;
        m_line[m_used] = 0;
        return *this;
    }

    // The bytes "%d" gives.
    LogLine& num(int v) {
        char digits[12];
        const int n = toDigits(v, digits);
        return text(digits + (sizeof digits - 1 - n));
    }

    LogLine& cards(const CCard* cards, int count) {
        for (int i = 0; i < count; ++i) {
            char item[32];
            char* p = item;
            *p++ = '(';
            p = appendNumber(p, cards[i].m_nSuit);
            *p++ = ',';
            p = appendNumber(p, cards[i].m_nValue);
            *p++ = ')';
            const int len = static_cast<int>(p - item);
            if (m_used + len > m_limit) break;
            std::memcpy(m_line + m_used, item, static_cast<size_t>(len));
            m_used += len;
        }
        m_line[m_used] = 0;
        return *this;
    }

    void clear() {
        m_used = 0;
        m_line[0] = 0;
    }
    const char* str() const { return m_line; }

private:
    static constexpr int kMaxLimit = 1023;

    // Writes v right-aligned before digits[11] (which becomes the end mark); the length.
    static int toDigits(int v, char (&digits)[12]) {
        unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        int k = 11;
        digits[k] = 0;
        do {
            digits[--k] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (v < 0) digits[--k] = '-';
        return 11 - k;
    }
    static char* appendNumber(char* p, int v) {
        char digits[12];
        const int n = toDigits(v, digits);
        std::memcpy(p, digits + 11 - n, static_cast<size_t>(n));
        return p + n;
    }

    int m_limit;
    int m_used = 0;
    char m_line[kMaxLimit + 1];
};
