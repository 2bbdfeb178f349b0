#pragma once
// The arena's table: one deal played by three players on the match core, the landlord fixed
// at seat 0 (its hand takes the bottom cards), no bidding. The turn flow is the match's own:
// a play must pass the beat test, two passes end a trick, the first empty hand ends the game,
// each bomb and the rocket doubles the stake, a spring doubles it again.
//
// The game's computer player chooses on this table exactly as at the match's table (the
// same hands, roles and table state, and the random source set per game), so `ai` seats play
// as the game's computer seats do.

#include <cstdint>
#include <string>
#include <vector>

#include "Game.h"
#include "Game_Moves.h"

// A deal: three hands (seat 0 with the bottom) and the wildcard rank, made from the seed
// and the deal's number alone so that any process can make any deal.
struct ArenaDeal {
    std::vector<CCard> hands[3];
    CCard bottom[3];
    int wild = 0;
};
ArenaDeal makeArenaDeal(uint64_t seed, int deal, bool wildcards);

class ArenaTable : public CGame {
public:
    int CheckisDecideLord() override { return m_nCurrentLord; }

    // Seats the deal; `rngCounter` is the random source's counter for this game.
    void start(const ArenaDeal& deal, uint64_t rngCounter);

    int toAct() const { return m_nCurrentPlayer; }
    bool leading() const { return m_currentPlayCardsType == -1; }
    int winner() const { return m_winner; }
    int stake() const { return m_stake; }
    int actions() const { return m_actions; }

    // Every legal play of the seat to act (the pass first when following).
    void legalMoves(std::vector<LegalPlay>& out) const;
    // The cards of a listed play, from the acting seat's hand.
    int cardsOf(const LegalPlay& play, CCard* out) const;

    // The game's computer player's choice, with the match's fall-backs (a refused choice is
    // a pass; a seat that leads plays its first card). 0 for a pass, else the type; the
    // cards are held and of that type (CheckPlayHeld, CheckCards), ready for commit.
    int aiChoice(int& count, CCard* cards);
    // The hint button's first proposal when following (the table's type class by class,
    // then bombs, then the rocket), the lowest single when leading. 0 for a pass.
    int hintChoice(int& count, CCard* cards);

    // Plays `cards` (count 0: a pass) for the seat to act. The type, 0 for a pass, -1 when
    // the play is not legal now (nothing changes).
    int apply(int count, const CCard* cards, int wantedType = -1);
    // The same for a play already known to be held and of `type` (the computer player's
    // choice is checked so by aiChoice): only the table is tested.
    int commit(int count, const CCard* cards, int type);

private:
    int m_winner = -1;
    int m_stake = 1;
    int m_actions = 0;
    int m_plays[3] = {0, 0, 0};
};

// The random source's seconds during arena games (fixed, so games repeat).
constexpr int64_t kArenaSeconds = 1700000000;
