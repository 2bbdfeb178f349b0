/*
 * Turns card texts typed by people into cards and cards back into names. Parsing walks the text
 * once, tracking which suit and value pairs are taken, so that plain names get the next free suit
 * and exact cards cannot repeat. Naming drops the suit of ordinary cards, so a formatted hand
 * parsed again keeps its values but may get other suits. The fixture type wraps the parser and
 * ends the program on bad input.
 */
#include "card_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace cardtext {
namespace {

// Reads one card name at text[i..]; returns its value or -1.
int readName(std::string_view text, size_t& i) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    // "10" is the only name of two characters. A 1 without a 0 after it falls through to -1.
    if (c == '1' && i + 1 < text.size() && text[i + 1] == '0') {
        i += 2;
        return 10;
    }
    ++i;
    if (c == 'T') return 10;
    if (CardLetterValue(c) > 0) return CardLetterValue(c);
    if (c >= '3' && c <= '9') return c - '0';
    return -1;
}

bool readInt(std::string_view text, size_t& i, int& out) {
    size_t start = i;
    bool neg = false;
    if (i < text.size() && text[i] == '-') {
        neg = true;
        ++i;
    }
    int v = 0;
    // The bound on v rules out overflow. "12345" stops at 1234 with i on the 5, and the caller
    // then rejects the card because it expects a comma or bracket there.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && v < 1000) {
        v = v * 10 + (text[i] - '0');
        ++i;
    }
    // No digit was read, as with "" or a lone "-"; out keeps its old value.
    if (i == start + (neg ? 1 : 0)) return false;
    out = neg ? -v : v;
    return true;
}

}  // namespace

// Appends to out, and cards already in it count as taken. After a failure, the cards read before
// the bad one are still there.
bool parse(std::string_view text, std::vector<CCard>& out, std::string* error) {
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return false;
    };
    bool used[6][18] = {};
    for (const CCard& c : out) {
        // Cards passed in by the caller may lie outside the table, so they are checked before they
        // index it.
        if (c.m_nSuit >= 0 && c.m_nSuit < 6 && c.m_nValue >= 0 && c.m_nValue < 18)
            used[c.m_nSuit][c.m_nValue] = true;
    }
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++i;
            continue;
        }
        size_t at = i;
        if (c == '(') {
            ++i;
            int suit = 0, value = 0;
            if (!readInt(text, i, suit) || i >= text.size() || text[i] != ',')
                return fail("bad card '" + std::string(text.substr(at, 8)) +
                            "': want (suit,value)");
            ++i;
            if (!readInt(text, i, value) || i >= text.size() || text[i] != ')')
                return fail("bad card '" + std::string(text.substr(at, 8)) +
                            "': want (suit,value)");
            ++i;
            // Has to come before the lookup below, which uses both numbers as indexes.
            if (suit < 0 || suit > 5 || value < 3 || value > 17)
                return fail("card (" + std::to_string(suit) + "," + std::to_string(value) +
                            ") is outside suits 0..5 and values 3..17");
            // Suit 5 is exempt, since several wildcards may stand in for the same rank.
            if (suit != 5 && used[suit][value])
                return fail("card (" + std::to_string(suit) + "," + std::to_string(value) +
                            ") occurs twice");
            used[suit][value] = true;
            out.push_back(CCard{suit, value});
            continue;
        }
        int value = readName(text, i);
        if (value < 0) {
            // Name the whole run of digits or letters the bad name starts ("11", not "1").
            const bool digit = std::isdigit(static_cast<unsigned char>(text[at])) != 0;
            size_t stop = at + 1;
            while (stop < text.size() &&
                   (digit ? std::isdigit(static_cast<unsigned char>(text[stop]))
                          : std::isalpha(static_cast<unsigned char>(text[stop]))))
                ++stop;
            return fail("unknown card name '" + std::string(text.substr(at, stop - at)) +
                        "' (use 3..10, J, Q, K, A, 2, N, M or (suit,value))");
        }
        if (i < text.size() && text[i] == '*') {
            // A wildcard standing in for this rank, as name() writes it.
            ++i;
            if (value > 15) return fail("a wildcard cannot stand in for a joker");
            out.push_back(CCard{5, value});
            continue;
        }
        int suit = -1;
        // Each joker exists once, in suit 4, so a second "N" fails. Other ranks take the lowest
        // free suit: "(1,3) 3 3" gives suits 1, 0 and 2, and a fifth "3" finds none.
        if (value >= 16) {
            if (!used[4][value]) suit = 4;
        } else {
            for (int s = 0; s < 4; ++s) {
                if (!used[s][value]) {
                    suit = s;
                    break;
                }
            }
        }
        // The suit 0 here only serves to print the rank.
        if (suit < 0) return fail("too many cards named '" + name(CCard{0, value}) + "'");
        used[suit][value] = true;
        out.push_back(CCard{suit, value});
    }
    return true;
}

std::string name(const CCard& card) {
    static const char* const kNames[] = {"3", "4", "5", "6", "7", "8", "9", "10",
                                         "J", "Q", "K", "A", "2", "N", "M"};
    // Checked first because the value indexes the name table below, where 3 is entry 0 and 17 is
    // entry 14.
    if (card.m_nValue < 3 || card.m_nValue > 17 || card.m_nSuit < 0 || card.m_nSuit > 5)
        return "(" + std::to_string(card.m_nSuit) + "," + std::to_string(card.m_nValue) + ")";
    if (card.m_nSuit == 5) return std::string(kNames[card.m_nValue - 3]) + "*";
    return kNames[card.m_nValue - 3];
}

std::string format(const CCard* cards, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ' ';
        s += name(cards[i]);
    }
    return s;
}

}  // namespace cardtext

CardText::CardText(std::string_view text) {
    std::vector<CCard> v;
    std::string error;
    // Parsing into a vector allows the size to be checked before anything is copied into the fixed
    // array.
    if (!cardtext::parse(text, v, &error) || v.size() > sizeof(cards) / sizeof(cards[0])) {
        // A string_view need not end in a null byte, so the length is passed along.
        std::fprintf(stderr, "bad card text \"%.*s\": %s\n", static_cast<int>(text.size()),
                     text.data(), error.c_str());
        std::abort();
    }
    count = static_cast<int>(v.size());
    for (int i = 0; i < count; ++i) cards[i] = v[i];
}
