// The arena's table on the match core.
#include "arena_table.h"

#include <algorithm>

#include "MyRand.h"
#include "PlayingCards.h"

namespace {

// splitmix64: a small, fast generator; one stream per deal, from the seed and its number.
struct DealRandom {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n) by the multiply-shift method (the bias is below 2^-50 here).
    int below(int n) {
        // next() is below 2^64, so the upper half of the 128-bit product is below n: with n = 54,
        // a draw of 2^63 gives 27.
        return static_cast<int>((static_cast<unsigned __int128>(next()) * static_cast<unsigned>(n)) >> 64);
    }
};

}  // namespace

ArenaDeal makeArenaDeal(uint64_t seed, int deal, bool wildcards) {
    // The deal number is raised by one before the multiplication, so deal 0 still changes the
    // state instead of leaving the seed's product alone.
    DealRandom gen{seed * 0xD1B54A32D192ED03ull ^ (static_cast<uint64_t>(deal) + 1) * 0x8CB92BA72F3D8DD7ull};
    CCard deck[kDeckCards];
    int k = 0;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) deck[k++] = CCard{s, v};
    deck[k++] = CCard{4, 16};
    deck[k] = CCard{4, 17};
    // Shuffles from the top down. i + 1 lets a card stay where it is, which an even shuffle needs.
    for (int i = kDeckCards - 1; i > 0; --i) std::swap(deck[i], deck[gen.below(i + 1)]);
    ArenaDeal d;
    // Seats take cards 0-16, 17-33 and 34-50; 51-53 are the bottom, which seat 0 also gets, for 20
    // cards.
    for (int s = 0; s < 3; ++s) d.hands[s].assign(deck + 17 * s, deck + 17 * s + 17);
    for (int i = 0; i < 3; ++i) d.bottom[i] = deck[51 + i];
    d.hands[0].insert(d.hands[0].end(), d.bottom, d.bottom + 3);
    // Drawn after the shuffle, so a seed and deal number give the same hands with and without
    // wildcards. The rank lies in 3 to 14; 0 stands for no wildcard.
    d.wild = wildcards ? 3 + gen.below(12) : 0;
    return d;
}

void ArenaTable::start(const ArenaDeal& deal, uint64_t rngCounter) {
    m_current_laiziValue = deal.wild;
    m_ddz_version_for_ddz = deal.wild ? 1002 : 1001;
    m_nPlayMode = deal.wild ? 8001 : 1010;
    m_nTSLordSeat = -1;
    m_pLordOutCard = nullptr;
    std::copy(deal.bottom, deal.bottom + 3, m_LordCards);
    for (int s = 0; s < 3; ++s) {
        PlayingCards* h = GetSeatCards(s);
        h->NewGame();
        h->m_nCardsCount = static_cast<signed char>(deal.hands[s].size());
        std::copy(deal.hands[s].begin(), deal.hands[s].end(), h->m_Cards);
        h->m_nLaiziValue = deal.wild;
        SortCards(h->m_nCardsCount, h->m_Cards, deal.wild);
        h->FlushCardsTable();
    }
    m_nCurrentLord = 0;
    m_nCurrentPlayer = 0;
    // -1 is what leading() tests, so seat 0 opens with a free lead. The same table object serves
    // game after game, hence the full reset here.
    m_currentPlayCardsType = -1;
    m_currentPlayCardsCount = 0;
    m_currentPlayCardsMaxValue = -1;
    m_nPromptType = 1;
    m_nPromptValue = 0;
    m_nPromptClass = 0;
    m_winner = -1;
    m_stake = 1;
    m_actions = 0;
    for (int& p : m_plays) p = 0;
    setMyRandCounter(rngCounter);
}

void ArenaTable::legalMoves(std::vector<LegalPlay>& out) const {
    const PlayingCards* h = GetSeatCards(m_nCurrentPlayer);
    if (leading()) {
        CGameMoves::ListLeads(h->m_nCardsCount, h->m_Cards, m_current_laiziValue, out);
    } else {
        CGameMoves::ListAnswers(h->m_nCardsCount, h->m_Cards, m_current_laiziValue,
                                m_currentPlayCardsType, m_currentPlayCardsCount,
                                m_currentPlayCardsMaxValue, out);
    }
}

int ArenaTable::cardsOf(const LegalPlay& play, CCard* out) const {
    // Reads the hand of the seat to act now, so a listed play must be turned into cards before
    // apply or commit removes them and moves the turn on.
    const PlayingCards* h = GetSeatCards(m_nCurrentPlayer);
    return CGameMoves::PlayCards(play, h->m_nCardsCount, h->m_Cards, m_current_laiziValue, out);
}

int ArenaTable::aiChoice(int& count, CCard* cards) {
    const int seat = m_nCurrentPlayer;
    // count carries the table's card count into the call and comes back as the size of the choice.
    count = m_currentPlayCardsCount;
    int t = AutoGetCards(seat, m_currentPlayCardsType, count, cards);
    if (t > 0 && (CheckPlayHeld(seat, count, cards) != 0 || CheckCards(count, cards, -1) != t))
        t = -1;
    const PlayingCards* h = GetSeatCards(seat);
    if (t <= 0 && leading() && h->m_nCardsCount > 0) {
        cards[0] = h->m_Cards[0];
        count = 1;
        t = CardsType::Single;
    }
    if (t <= 0) count = 0;
    return t > 0 ? t : 0;
}

int ArenaTable::hintChoice(int& count, CCard* cards) {
    const PlayingCards* h = GetSeatCards(m_nCurrentPlayer);
    if (leading()) {
        cards[0] = h->m_Cards[0];
        count = 1;
        return CardsType::Single;
    }
    CCard hand[kMaxHandCards];
    const int n = h->m_nCardsCount;
    std::copy(h->m_Cards, h->m_Cards + n, hand);
    // Against a single of value 10 this looks for singles above 10, then bombs from value 0, then
    // the rocket. With the rocket on the table the first step already breaks off, which gives a
    // pass.
    const int steps[3][2] = {{m_currentPlayCardsType, m_currentPlayCardsCount},
                             {CardsType::Bomb, 4},
                             {CardsType::KingBomb, 2}};
    for (const auto& step : steps) {
        const int type = step[0], want = step[1];
        if (type == CardsType::KingBomb && m_currentPlayCardsType == CardsType::KingBomb) break;
        const int beat = type == m_currentPlayCardsType ? m_currentPlayCardsMaxValue : 0;
        for (int cls = 1; cls <= GetCardTypePromptCount(type); ++cls) {
            if (SearchCardByTypeforPrompt2(type, n, hand, want, cards, beat, cls) != type) continue;
            // CheckCards may reorder what it is given, so it gets a copy and the caller receives
            // the cards as the search left them.
            CCard copy[kMaxHandCards];
            std::copy(cards, cards + want, copy);
            if (CheckCards(want, copy, -1) > 0) {
                count = want;
                return type;
            }
        }
    }
    count = 0;
    return 0;
}

int ArenaTable::apply(int count, const CCard* cards, int wantedType) {
    if (m_winner != -1 || m_nCurrentPlayer < 0) return -1;
    const int seat = m_nCurrentPlayer;
    const PlayingCards* h = GetSeatCards(seat);
    if (count == 0) return commit(0, cards, 0);
    if (count < 0 || count > h->m_nCardsCount || CheckPlayHeld(seat, count, cards) != 0)
        return -1;
    // Classified on a copy, which the classification leaves sorted as the value wants it.
    CCard copy[kMaxHandCards];
    std::copy(cards, cards + count, copy);
    // The wanted type counts when leading, where it settles how the cards are read. When
    // following, -1 is passed and commit compares the type found with the table's.
    const int type = CheckCards(count, copy, leading() ? wantedType : -1);
    if (type < 1) return -1;
    return commit(count, copy, type);
}

// In both branches the refusals come before the first change to the table or the hand, so after -1
// the same seat can try another play.
int ArenaTable::commit(int count, const CCard* cards, int type) {
    if (m_winner != -1 || m_nCurrentPlayer < 0) return -1;
    const int seat = m_nCurrentPlayer;
    PlayingCards* h = GetSeatCards(seat);
    if (count == 0) {
        if (leading()) return -1;
        // 0 marks a pass; the trick-end test below reads it from the two other seats.
        h->m_nLastPlayValue = 0;
        h->m_nLastPlayCount = 0;
    } else {
        if (count < 0 || type < 1) return -1;
        const int value = CarculateCardsValue(type, count, cards, m_current_laiziValue);
        if (!leading()) {
            const bool bomb = type == CardsType::Bomb || type == CardsType::KingBomb;
            if (!bomb && (type != m_currentPlayCardsType || count != m_currentPlayCardsCount))
                return -1;
            if (type != CardsType::KingBomb && !(type == CardsType::Bomb &&
                                                 m_currentPlayCardsType != CardsType::Bomb) &&
                value <= m_currentPlayCardsMaxValue)
                return -1;
        }
        m_currentPlayCardsType = type;
        m_currentPlayCardsCount = count;
        m_currentPlayCardsMaxValue = value;
        h->play(count, cards);
        h->m_nLastPlayValue = value;
        ++m_plays[seat];
        if (type == CardsType::Bomb || type == CardsType::KingBomb) m_stake *= 2;
    }
    ++m_actions;
    m_nCurrentPlayer = (seat + 1) % 3;
    // If seat 0 plays and seats 1 and 2 pass, the third action makes seat 0 next and finds 0 at
    // both others, so the type goes back to -1. Count and value stay behind, and leading() does
    // not look at them.
    if (m_actions > 2 && GetSeatCards((m_nCurrentPlayer + 1) % 3)->m_nLastPlayValue == 0 &&
        GetSeatCards((m_nCurrentPlayer + 2) % 3)->m_nLastPlayValue == 0)
        m_currentPlayCardsType = -1;
    if (h->m_nCardsCount == 0) {
        m_winner = seat;
        // The landlord's spring means that neither farmer made a play; the farmers' spring means
        // that the landlord made just the opening one. With one bomb in the game the stake goes 1,
        // 2, 4.
        const bool spring = seat == 0 ? (m_plays[1] == 0 && m_plays[2] == 0) : m_plays[0] == 1;
        if (spring) m_stake *= 2;
    }
    return type;
}
