#pragma once
// Card texts for people: the game's card names ("3".."10", "J", "Q", "K", "A", "2",
// "N" small joker, "M" big joker), optionally "(suit,value)" for an exact card; a wildcard
// standing in for a rank is that rank starred ("5*", suit 5).
// Used by ddz-tool, the tests and the benchmarks; not by the game itself.

#include <string>
#include <string_view>
#include <vector>

#include "Card.h"

namespace cardtext {

// Parses a text such as "3 3 3 4", "333 44", "10,J,Q" or "(1,15)(4,17)". Names may run
// together ("33344"); separators are blanks and commas. Suits are given out per value in
// the order 0, 1, 2, 3 skipping suits already used, jokers get suit 4. Returns false with
// a message a person can act on when a name is unknown or a card would occur twice.
bool parse(std::string_view text, std::vector<CCard>& out, std::string* error);

// The card's name ("10", "J", "N", ...); a substituted wildcard is its rank starred ("5*").
std::string name(const CCard& card);

// The cards' names separated by single blanks.
std::string format(const CCard* cards, int count);

}  // namespace cardtext

// A parsed card text as a count plus a fixed array, the form the rules take. Aborts the
// test program on a malformed text, so fixtures fail loudly.
struct CardText {
    explicit CardText(std::string_view text);
    int count = 0;
    CCard cards[kMaxHandCards + 34] = {};  // room for a whole deck in fixtures
};
