// CGame's rules against the table state: the beat test and the hint searches.
#include "Game.h"
#include "PlayingCards.h"

// Tells whether these cards may be played now: the result is their type, or -1 when they form none
// or do not beat the table. Nothing is changed; TakeTurn applies the play.
int CGame::CheckCards(int count, CCard* cards, int typeHint) const {
    // A king bomb on the table ends the test at once, since no cards beat it.
    if (m_currentPlayCardsType == CardsType::KingBomb) return -1;
    const bool following = m_currentPlayCardsType != -1;
    // When following, the table's type is the hint and typeHint is ignored. A leader without a
    // hint passes on -1, because the table type is -1 then.
    const int hint = following || typeHint == -1 ? m_currentPlayCardsType : typeHint;
    const int type = CheckCardsType(count, cards, static_cast<signed char>(m_current_laiziValue),
                                    static_cast<signed char>(hint));
    if (type == -1) return -1;
    // A leader may play any recognised type, and a king bomb needs no comparison, so the value is
    // worked out only for the remaining cases.
    if (!following || type == CardsType::KingBomb) return type;
    const int value = CarculateCardsValue(type, count, cards, m_current_laiziValue);
    return FollowsTable(m_currentPlayCardsType, m_currentPlayCardsCount, m_currentPlayCardsMaxValue,
                        type, count, value)
               ? type
               : -1;
}

// Applies a play or a pass and returns the seat that moves next. It does not test the cards
// against the rules. A seat without a hand changes nothing.
int CGame::TakeTurn(int seat, int type, int count, const CCard* cards, int value,
                    bool mayEndTrick) {
    PlayingCards* hand = GetSeatCards(seat);
    if (hand == nullptr) return m_nCurrentPlayer;
    // A pass leaves the table fields alone, so the next seat still has to beat the earlier play.
    if (type > 0) {
        m_currentPlayCardsMaxValue = value;
        m_currentPlayCardsType = type;
        m_currentPlayCardsCount = count;
        hand->play(count, cards, type);
        hand->m_nLastPlayValue = value;
    } else {
        // Zero is the mark of a pass that the trick test below looks for.
        hand->m_nLastPlayValue = 0;
        hand->m_nLastPlayCount = 0;
    }
    m_nCurrentPlayer = (seat + 1) % 3;
    // These are the two seats other than the one to move. If seat 1 passes, seat 2 is next and a
    // and b are seats 0 and 1; with both at zero, seat 2 leads freely.
    const PlayingCards* a = GetSeatCards((m_nCurrentPlayer + 1) % 3);
    const PlayingCards* b = GetSeatCards((m_nCurrentPlayer + 2) % 3);
    if (mayEndTrick && a->m_nLastPlayValue == 0 && b->m_nLastPlayValue == 0) {
        // The count stays: the endgame scripts read the last play's count when leading.
        m_currentPlayCardsType = -1;
        m_currentPlayCardsMaxValue = 0;
    }
    return m_nCurrentPlayer;
}

int CGame::SearchCardByTypeforPrompt(int type, int handCount, const CCard* hand, int wantedCount,
                                     CCard* result, int valueToBeat) const {
    return SearchOneType(type, handCount, hand, wantedCount, result, valueToBeat,
                         m_current_laiziValue);
}

int CGame::SearchCardByTypeforPrompt2(int type, int handCount, const CCard* hand, int wantedCount,
                                      CCard* result, int valueToBeat, int classNo) const {
    const int n = handCount, w = wantedCount, b = valueToBeat, L = m_current_laiziValue,
              c = classNo;
    int ok = -1;
    switch (type) {
        case CardsType::Single:
            ok = Search_Single2(n, hand, w, result, b, L, c);
            break;
        case CardsType::Double:
            ok = Search_Double2(n, hand, w, result, b, L, c);
            break;
        case CardsType::Three:
            ok = Search_Three_2(n, hand, w, result, b, L, c);
            break;
        case CardsType::Three1:
            ok = Search_Three1_2(n, hand, w, result, b, L, c);
            break;
        case CardsType::SingeS:
            ok = Search_SingleS_2(n, hand, w, result, b, L, c);
            break;
        case CardsType::DoubleS:
            ok = Search_DoubleS_2(n, hand, w, result, b, L, c);
            break;
        case CardsType::ThreeS:
            ok = Search_ThreeS_2(n, hand, w, result, b, L, c);
            break;
        case CardsType::ThreeD:
            ok = Search_ThreeD_2(n, hand, w, result, b, L, c);
            break;
        case CardsType::Bomb:
            ok = Search_Bomb2(n, hand, w, result, b, L, c);
            break;
        case CardsType::KingBomb:
            ok = Search_KingBomb(n, hand, w, result);
            break;
        case CardsType::Three2:
            ok = Search_Three2_2(n, hand, w, result, b, L, c);
            break;
        case CardsType::ThreeTD:
            ok = Search_ThreeTD_2(n, hand, w, result, b, L, c);
            break;
        default:
            return -1;  // FourD and FourTD have no class search
    }
    // The searches report success as 0, which is turned into the type so that callers get the same
    // kind of answer as from CheckCards.
    return ok == 0 ? type : -1;
}

int CGame::GetCardTypePromptCount(int type) const {
    switch (type) {
        case CardsType::Single:
            return 5;
        case CardsType::Double:
            return 6;
        case CardsType::Three:
        case CardsType::Three1:
        case CardsType::Three2:
            return 4;
        case CardsType::SingeS:
        case CardsType::DoubleS:
        case CardsType::ThreeS:
        case CardsType::ThreeD:
        case CardsType::ThreeTD:
            return 2;
        case CardsType::Bomb:
            // A laizi value of 1 or more raises the bomb count from 1 to 5.
            return m_current_laiziValue >= 1 ? 5 : 1;
        default:
            return 1;
    }
}
