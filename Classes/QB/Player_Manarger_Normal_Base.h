#pragma once
// The per-hand settlement and bidding block of the match: the multipliers gathered on the
// way, the stake's fee, every seat's win or loss and gold, and the bidding counters.
// A plain record; the single-player match (SingleGame) derives from it and resets it at
// every new hand.

class Player_Manarger_Normal_Base {
public:
    int m_BottomBaseScore = 0;   // room base score, set when the landlord is decided
    int m_MultipleCount = 1;     // call multiple frozen at the landlord decision
    int m_BombMultiCount = 1;    // doubled by every bomb and rocket played
    int m_springCount = 1;       // 2 after a spring or anti-spring
    int m_UnspringCount = 1;     // further multiplier (the abort penalty sets it)
    int m_GrabMultiCount = 1;    // doubled by every call and grab
    int m_DoubleMultiCount = 1;  // doubled by every double
    int m_VerbScore = 0;         // fee of the hand: 10 percent of the stake
    int m_LeftScoreCount = 0;    // gold won (+) or lost (-) in this hand
    int m_CenterScoreCount = 0;
    int m_RightScoreCount = 0;
    int m_LeftRemanderScore = 0;  // gold each seat holds
    int m_CenterRemanderScore = 0;
    int m_RightRemanderScore = 0;
    int m_nGrabLordFirst = -1;   // seat that bids first
    int m_nGrabLordCount = 0;    // bidding decisions taken
    int m_nGrabLordTurns = 0;    // decisions the bidding needs (0: none taken yet)
    int m_nLastCallLord = -1;    // last seat that called or grabbed
    int m_nCallMultiple = 1;     // doubled by every call, grab and double
    int m_nPlayActionCount = 0;  // plays and passes since the deal
    int m_nWinner = -1;          // seat that emptied its hand first
    // Seats that have doubled this hand: a seat doubles at most once.
    bool m_bDoubled[3] = {false, false, false};
};
