#pragma once
// The single-player match: the human at seat 1 with two computer seats. Holds the deck,
// the hands and the table state (CGame), the per-hand settlement block and the player's
// record, and runs bidding, doubling, turns, settlement, modes and tasks. One object lives
// behind the ddzProject facade; single-threaded.

#include "Game.h"
#include "Player_Manarger_Normal_Base.h"
#include "ddzProject.h"

class SingleGame : public CGame, public Player_Manarger_Normal_Base {
public:
    SingleGame();
    ~SingleGame() override;

    // Start-up after the record has been created or loaded: mode 5000, daily rules, the
    // computer seats' gold. 0.
    int Init();
    // Resets the hand and deals it. 0.
    int NewGame();

    // ---- Bidding and doubling ----
    int GetGrabLordFrist();
    int GetAICallLord(int seat);
    // 0 pass, 1 call or grab, 2 double. 1 for an accepted double, -1 for a refused one,
    // otherwise m_nCurrentLord after the choice.
    int SetmyGrabLord(int choice);
    // 1 decided (deciding it when the bidding is complete), 0 bidding goes on, -1 nobody
    // called.
    int CheckisDecideLord() override;
    // 1 the computer seat doubles, 0 not (also when it already doubled or no landlord).
    int DecisionCallDouble(int seat);

    // ---- Turns and settlement ----
    // The type now on the table (1..14), 0 when the trick has just ended, -1 refused.
    int CardsPlaying(int* count, CCard* cards, int seat, int wantedType);
    int CheckisCurrentPlayEnd();
    int AccountManagerData();
    int CurrentPlayAbort();
    int GetCurrentMultiples() const;
    int SetAccountManagerNormalData();
    int InitNormalManagerData();
    int AccountManagerData_normal();

    // ---- Modes, tasks and progress ----
    int SetGamePlayMode(int id);
    int ddzModeGetCheckInfo(int id, ddzModeToDoCheckInfo* info) const;
    int GetRenWuTry(int id);
    int GetRenWuUsed(int id);
    int GetRenWuPlayCount(int id) const;
    int GetRenWuGold(int id) const;
    int GetddzLianXuUsed(int claim);
    int CrarckPlayEnd();
    int GetGamePlayModeTry(int id);
    int GetGamePlayModeTry_ForCrack(int id);

    // One bidding decision (call or pass) of a seat, as the computer's and the human's
    // choices are recorded; false (nothing recorded) when the bidding is over.
    bool recordBid(int seat, bool calls);

private:
    // The steps of one turn. The human's own play: its type (and `value`) when it may be
    // played, 0 for a pass, -1 refused.
    int humanTurn(int* count, CCard* cards, int wantedType, int& value);
    // The computer's choice for a computer seat or the hosted human, checked against the
    // table: the type (and `value`) of the play to make, 0 for a pass.
    int automaticTurn(int actor, bool hosted, int* count, CCard* cards, int& value);
    // The play or pass put on the table, the turn moved on, the trick closed, bombs
    // counted, the end checked; the result of CardsPlaying.
    int finishTurn(int actor, int type, int* count, const CCard* cards, int value);
    // Whether a classified play of this type, count and value may follow the table.
    bool followsTable(int type, int count, int value) const;
    // Gold of a seat (the human's from the record).
    int64_t seatGold(int seat) const;
    void setSeatGold(int seat, int64_t gold);
    int* seatScore(int seat);
};
