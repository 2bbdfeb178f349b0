#pragma once
// The table at the moments worth looking at (each play's animation at its busiest, the bidding
// texts, a spring, the losers' cards, the hosting panel, a wildcard room, an endgame level),
// each drawn offscreen on the virtual clock into <outDir>/table_<moment>.png, for looking at
// the table's presentation without playing to each moment.
#include <string>

namespace contact {

// Uses a fresh player's record under <outDir>/writable/. 0 when every picture was written.
int renderTableMoments(const std::string& outDir);

}  // namespace contact
