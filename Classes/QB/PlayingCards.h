#pragma once
// One seat's hand with its analysis tables. (Filled in by the computer opponents.)

#include "Card.h"

class PlayingCards {
public:
    signed char m_nCardsCount = 0;
    CCard m_nCards[kMaxHandCards] = {};
};
