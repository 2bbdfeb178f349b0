/*
 * Sets up a match before any deal, with the seat table pointing at hands that the member order
 * constructs first.
 */
#include "Game.h"

#include "PlayingCards.h"

CGame::CGame()
    : m_AllCards{},
      m_LordCards{},
      pLeftCards(std::make_unique<PlayingCards>()),
      pCenterCards(std::make_unique<PlayingCards>()),
      pRightCards(std::make_unique<PlayingCards>()),
      m_nCurrentLord(-1),
      m_nCurrentPlayer(-1),
      m_currentPlayCardsType(-1),
      m_currentPlayCardsCount(0),
      m_currentPlayCardsMaxValue(-1),
      m_nPlayMode(5000),
      m_ddz_version_for_ddz(1001),
      m_current_laiziValue(0),
      m_TSCard{},
      m_nTSLordSeat(-1),
      m_pLordOutCard(nullptr),
      m_ShuffleProb{},
      m_seatHands{pLeftCards.get(), pCenterCards.get(), pRightCards.get()} {}

// Defined here because deleting the hands needs the complete PlayingCards type, which the header
// only forward-declares.
CGame::~CGame() = default;
