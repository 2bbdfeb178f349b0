#pragma once
// One card and the play-type codes shared by every part of the match core.

#include <cstdint>

// A card: suit (0 spades, 1 hearts, 2 clubs, 3 diamonds, 4 joker, 5 a wildcard that was
// assigned the rank it plays as), then value (3..14 for 3..A, 15 the 2, 16 small joker,
// 17 big joker). Two records are the same physical card when both fields are equal.
struct CCard {
    int32_t m_nSuit;
    int32_t m_nValue;
};
static_assert(sizeof(CCard) == 8, "CCard crosses the facade as two 32-bit integers");

// Card values the rules treat apart: the Ace tops every sequence, the 2 and the jokers
// never join one.
constexpr int kValueAce = 14;
constexpr int kValueTwo = 15;
constexpr int kValueSmallJoker = 16;
constexpr int kValueBigJoker = 17;

// Seats: 0 left (computer), 1 centre (the human), 2 right (computer); the next seat is
// (s + 1) mod 3. kSeatHosted stands for the human's turn played by the computer.
constexpr int kSeatLeft = 0;
constexpr int kSeatHuman = 1;
constexpr int kSeatRight = 2;
constexpr int kSeatHosted = 1002;

// Rules variants of a room.
constexpr int kVariantClassic = 1001;
constexpr int kVariantWildcard = 1002;

// A hand never holds more than 20 cards, so no play is longer.
constexpr int kMaxHandCards = 20;
constexpr int kDeckCards = 54;

// Bit i set for each of the first n (at most 32) records that is the same card as c.
// Without branches: the searches for a card in a hand are the match core's commonest
// question, and where the card lies is never predictable.
inline uint32_t CardPositions(const CCard* cards, int n, const CCard& c) {
    uint32_t m = 0;
    for (int i = 0; i < n && i < 32; ++i)
        m |= uint32_t((cards[i].m_nSuit == c.m_nSuit) & (cards[i].m_nValue == c.m_nValue)) << i;
    return m;
}

// The value of a card-name letter of the game's texts (J, Q, K, A, 2, N small joker, M big
// joker), or -1; the other ranks are written as their numbers.
constexpr int CardLetterValue(char letter) {
    switch (letter) {
        case 'J':
            return 11;
        case 'Q':
            return 12;
        case 'K':
            return 13;
        case 'A':
            return 14;
        case '2':
            return 15;
        case 'N':
            return 16;
        case 'M':
            return 17;
        default:
            return -1;
    }
}

// Play-type codes; -1 stands for no play or a pass.
namespace CardsType {
enum : int {
    None = -1,
    Single = 1,
    Double = 2,
    Three = 3,
    Three1 = 4,
    SingeS = 5,
    DoubleS = 6,
    ThreeS = 7,
    ThreeD = 8,
    FourD = 9,
    Bomb = 10,
    KingBomb = 11,
    Three2 = 12,
    ThreeTD = 13,
    FourTD = 14,
};
}  // namespace CardsType
