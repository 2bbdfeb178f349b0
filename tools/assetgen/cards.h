// Card pictures: faces (suit 0 spades, 1 hearts, 2 clubs, 3 diamonds, 4 jokers, 5 wildcard),
// the back, the landlord mark, the drag highlight and the small backs used elsewhere.
#pragma once

#include "canvas.h"
#include "recipe.h"

namespace assetgen {

// Rank text of a card value: 3..10, J, Q, K, A, 2 for 3..15; "" otherwise.
std::string rankText(int value);

// Kinds "card" (suit=, value=), "cardback", "landlordmark", "cardshade", "flipcard" (side=back,
// front, touched). out must already have the frame's size.
bool paintCard(const Recipe& r, TextRenderer& text, Canvas& out, std::string& error);
bool isCardKind(const std::string& kind);

}  // namespace assetgen
