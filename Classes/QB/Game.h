#pragma once
// CGame: the match object's rules-facing half: deck, hands, table state, arranged deals,
// computer play and hints. SingleGame (the single-player match) derives from it.

#include <cstdint>
#include <memory>

#include "Card.h"
#include "Game_Base.h"
#include "Manage_PlayUserInfo.h"
#include "TSMustWinCard.h"
#include "ddzProject.h"

class PlayingCards;

class CGame : public CGame_Base, public Manage_PlayUserInfo {
public:
    CGame();
    virtual ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // The landlord decision; the single-player match implements it.
    virtual int CheckisDecideLord() = 0;

    // ---- Core match state (read and written by every match area) ----
    CCard m_AllCards[kDeckCards];                // the deck in dealing order
    CCard m_LordCards[3];                        // the bottom cards
    std::unique_ptr<PlayingCards> pLeftCards;    // seat 0
    std::unique_ptr<PlayingCards> pCenterCards;  // seat 1
    std::unique_ptr<PlayingCards> pRightCards;   // seat 2
    int m_nCurrentLord;                          // landlord seat; -1 while undecided
    int m_nCurrentPlayer;                        // seat to act; -1 before the landlord is decided
    int m_currentPlayCardsType;      // type of the play to beat; -1 when the next seat leads
    int m_currentPlayCardsCount;     // cards in the play to beat
    int m_currentPlayCardsMaxValue;  // its comparison value; -1 at the deal, 0 after a trick
    int m_nPlayMode;                 // play-mode id; 5000 after Init
    int m_ddz_version_for_ddz;       // 1001 classic, 1002 wildcard
    int m_current_laiziValue;        // wildcard rank 3..14, 0 when none
    TSMustWinCard m_TSCard;          // the arranged deal in force
    signed char m_nTSLordSeat;       // seat an arranged deal wants as landlord; -1 none
    char* m_pLordOutCard;            // scripted out-card list inside m_TSCard; null when none
    ddzManagerShuffleCards m_ShuffleProb[8];

    // Each area of the core declares its members in its own fragment, so that the
    // declarations stay grouped by the work that owns them.
#include "Game_Ai.inc"        // computer play, lead choice, hints, script helpers
#include "Game_Arranged.inc"  // arranged deals, patterns and endgame play
#include "Game_Match.inc"     // shuffling, dealing and the match flow
#include "Game_Rules.inc"     // rules against the table
};
