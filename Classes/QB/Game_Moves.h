#pragma once
// Every legal play of a hand: every lead, and every answer to a play on the table (the pass
// first). A play is identified by the values of its cards, since no rule looks at the suit:
// its cards are the first cards of each value in hand order, then the first wildcards.
// With a wildcard rank in force one set of cards may be played as several types (the
// leader picks one; a follower plays the table's type), each a separate play with the type
// and the value the rules give it. No play occurs twice.
//
// The lister fills a caller-owned vector; reusing it keeps the listing free of allocation.
// Stateless apart from that vector; re-entrant.

#include <cstdint>
#include <vector>

#include "Card.h"

struct LegalPlay {
    // Cards per value: 3 bits per value 3..17 (bits 3*(v-3)); the wildcards at bits 45..47.
    uint64_t key;
    int32_t value;  // comparison value; 0 for the pass
    int8_t type;    // CardsType code; -1 for the pass
    int8_t count;   // cards in the play; 0 for the pass

    int countOf(int v) const { return static_cast<int>(key >> (3 * (v - 3)) & 7); }
    int wildcards() const { return static_cast<int>(key >> 45 & 7); }
};

class CGameMoves {
public:
    // Every legal lead of the hand (any order of cards; values 3..17). `laiziValue` is the
    // wildcard rank (0 none, else 3..15). The number of plays, or -1 for a hand that is not
    // 1..20 known cards or a bad rank (`out` is then empty).
    static int ListLeads(int handCount, const CCard* hand, int laiziValue,
                         std::vector<LegalPlay>& out);

    // Every legal answer to the table's play (type, count, value as the match keeps them):
    // the pass first, then every play the beat test accepts. A rocket on the table leaves
    // only the pass. -1 for a bad hand, rank or table type (1..14); `out` is then empty.
    static int ListAnswers(int handCount, const CCard* hand, int laiziValue, int tableType,
                           int tableCount, int tableValue, std::vector<LegalPlay>& out);

    // The cards of `play` taken from `hand`: natural cards in value order (the first of each
    // value in hand order), then the wildcards. The count written, 0 for the pass, -1 when
    // the hand does not hold the play. `out` needs room for 20 cards.
    static int PlayCards(const LegalPlay& play, int handCount, const CCard* hand, int laiziValue,
                         CCard* out);

    // The key of a set of cards (as in LegalPlay::key); false for an unknown card.
    static bool KeyOf(int count, const CCard* cards, int laiziValue, uint64_t* key);
};
