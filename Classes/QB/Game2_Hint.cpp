// Hints for the human's hand: the hint button (following and leading), the beat check and
// the selection aid.
#include <cstring>

#include "Game.h"
#include "PlayingCards.h"

namespace {

// The count limit matters because the callers copy count cards into local arrays of kMaxHandCards.
// An empty hand is refused as well, so code after this check may read the first card.
bool validHand(int count, const CCard* hand) {
    return hand != nullptr && count > 0 && count <= kMaxHandCards;
}

}  // namespace

// Returns the number of cards written to out, or 0 for no hint. The search position lives in
// m_nPromptType, m_nPromptClass and m_nPromptValue, so a further call goes on from the last play
// offered instead of repeating it. The hand is sorted in place, and count must match pCenterCards.
int CGame::GetMyCurrentCardsPrompt3(int count, CCard* hand, CCard* out) {
    const int T = m_currentPlayCardsType;
    if (T == -1 || !validHand(count, hand) || out == nullptr ||
        count != pCenterCards->m_nCardsCount || T == CardsType::KingBomb || T < 1 || T > 14)
        return 0;
    const int N = m_currentPlayCardsCount;
    const int V = m_currentPlayCardsMaxValue;
    const int L = m_current_laiziValue;
    SortCards(count, hand, L);
    // A walk that has already reached bombs or the rocket keeps its place. Other leftover types,
    // for instance from a leading hint, give way to the type on the table.
    if (m_nPromptType != CardsType::Bomb && m_nPromptType != CardsType::KingBomb) m_nPromptType = T;
    if (m_nPromptClass == 0) m_nPromptClass = 1;
    if (m_nPromptValue < V) m_nPromptValue = V;
    int t = T, tn = N;
    int limit = GetCardTypePromptCount(m_nPromptType);
    if (m_nPromptType == CardsType::Bomb) {
        t = 10;
        tn = 4;
    } else if (m_nPromptType == CardsType::KingBomb) {
        // The rocket is the last stop of the walk, so a call that finds it already offered starts
        // over at the first class of T, just above V.
        m_nPromptValue = V;
        m_nPromptType = T;
        m_nPromptClass = 1;
        limit = GetCardTypePromptCount(T);
    }
    // The whole hand, when it is one play that beats (a four with wings is left out). A
    // whole hand that does not beat may still hold a play that does: the classes go on.
    {
        // The type check gets a copy, and that same copy is then tested against the table and
        // handed out, while hand keeps its sorted cards for the search below.
        CCard tmp[kMaxHandCards];
        std::memcpy(tmp, hand, sizeof(CCard) * count);
        const int wt = CheckCardsType(count, tmp, static_cast<signed char>(L), 0);
        if (wt > 0 && wt != CardsType::FourD && wt != CardsType::FourTD &&
            (wt == t || wt == CardsType::Bomb || wt == CardsType::KingBomb) &&
            aiBeats(T, N, V, count, tmp) >= 0) {
            std::memcpy(out, tmp, sizeof(CCard) * count);
            // Type and class stay as they are, and the test above compares with V, not with the
            // prompt value, so the same hand gets the same answer on the next call.
            m_nPromptValue = aiValue(wt, count, tmp);
            return count;
        }
    }
    bool wrapped = false;
    // Classes, then bombs, then the rocket, then once round again: a bounded walk.
    for (int guard = 0; guard < 64; ++guard) {
        CCard res[kMaxHandCards];
        // A hand shorter than the play skips the search and falls through to the next class or
        // type, in the same way as a search that finds nothing.
        if (tn > 0 && tn <= count &&
            SearchCardByTypeforPrompt2(t, count, hand, tn, res, m_nPromptValue, m_nPromptClass) >=
                0) {
            CCard tmp[kMaxHandCards];
            std::memcpy(tmp, res, sizeof(CCard) * tn);
            const int pt =
                CheckCardsType(tn, tmp, static_cast<signed char>(L), static_cast<signed char>(t));
            const int v = aiValue(pt > 0 ? pt : t, tn, res);
            // The stored value must change, or the next call would search from the same point. If
            // the floor was 7 and the play found is also worth 7, 8 is stored; a play worth 9 is
            // stored as 9.
            m_nPromptValue = v == m_nPromptValue ? v + 1 : v;
            if (pt > 0) m_nPromptType = pt;
            std::memcpy(out, res, sizeof(CCard) * tn);
            return tn;
        }
        if (m_nPromptClass < limit) {
            ++m_nPromptClass;
            // Each class starts again from its own floor. With a single of value 9 on the table,
            // the next class of singles starts at 9, but a further class of bombs starts at 0,
            // since a bomb need not exceed a single's value. Against a bomb the floor stays V.
            m_nPromptValue = t == T ? V : (T == CardsType::Bomb ? V : 0);
            continue;
        }
        if (t != CardsType::Bomb && t != CardsType::KingBomb) {
            t = CardsType::Bomb;
            tn = 4;
            m_nPromptType = 10;
            m_nPromptClass = 1;
            m_nPromptValue = T == CardsType::Bomb ? V : 0;
            limit = GetCardTypePromptCount(10);
        } else if (t == CardsType::Bomb) {
            t = CardsType::KingBomb;
            tn = 2;
            m_nPromptType = 11;
            m_nPromptClass = 1;
            limit = 1;
        } else {
            // Reaching this point a second time means the full round from V found nothing either.
            // The first time, going back to V brings up the lower plays that the saved value had
            // passed over.
            if (wrapped) return 0;
            wrapped = true;
            m_nPromptValue = V;
            t = T;
            tn = N;
            m_nPromptClass = 1;
            // The search goes by t, not by this member. A find normally overwrites the 1 with the
            // checked type, and otherwise the next call puts T back at its start.
            m_nPromptType = 1;
            limit = GetCardTypePromptCount(T);
        }
    }
    return 0;
}

// With mode 0 or less the play is written to out and the position is saved for the next call. With
// mode 1 or more just the size of a beating play is returned, and out is not touched when
// following. With nothing to beat, the call passes to the leading hint whatever the mode.
int CGame::GetMyCurrentCardsPrompt(int count, CCard* hand, CCard* out, int mode) {
    const int T = m_currentPlayCardsType;
    if (T == -1) return GetMyCurrentCardsPrompt2(count, hand, out);
    if (!validHand(count, hand) || T == CardsType::KingBomb || T < 1 || T > 14) return 0;
    if (mode <= 0 && out == nullptr) return 0;
    const int N = m_currentPlayCardsCount;
    const int V = m_currentPlayCardsMaxValue;
    const int L = m_current_laiziValue;
    SortCards(count, hand, L);
    if (m_nPromptType != CardsType::Bomb && m_nPromptType != CardsType::KingBomb) m_nPromptType = T;
    if (m_nPromptValue < V) m_nPromptValue = V;
    CCard res[kMaxHandCards];
    struct Try {
        int type, n;
    };
    // Order of preference: the table's type above the last hint, a bomb, the rocket, then the
    // table's type again from V. If V is 5 and the last single offered was 12, the final entry
    // brings back the lowest single found above 5 once the first three fail.
    const Try tries[] = {{T, N}, {10, 4}, {11, 2}, {T, N}};
    for (int i = 0; i < 4; ++i) {
        if (i == 3) m_nPromptValue = V;
        const Try& tr = tries[i];
        if (tr.n <= 0 || tr.n > count) continue;
        // Against a bomb the first entry was already the bomb search, so a second one would just
        // repeat it.
        if (T == CardsType::Bomb && tr.type == CardsType::Bomb && i == 1) continue;
        int beat = m_nPromptValue;
        // A bomb beats other types whatever its value, so the floor drops to 0 unless the table
        // holds a bomb.
        if (tr.type == CardsType::Bomb && T != CardsType::Bomb) beat = 0;
        if (SearchCardByTypeforPrompt(tr.type, count, hand, tr.n, res, beat) < 0) continue;
        CCard tmp[kMaxHandCards];
        std::memcpy(tmp, res, sizeof(CCard) * tr.n);
        const int pt = CheckCardsType(tr.n, tmp, static_cast<signed char>(L),
                                      static_cast<signed char>(tr.type));
        const int v = aiValue(pt > 0 ? pt : tr.type, tr.n, res);
        m_nPromptValue = v == m_nPromptValue ? v + 1 : v;
        if (mode >= 1) {
            // A check must not use up a hint. Clearing the value makes the next following call
            // lift it to V and start from the lowest beating play.
            m_nPromptValue = 0;
            return tr.n;
        }
        if (pt > 0) m_nPromptType = pt;
        std::memcpy(out, res, sizeof(CCard) * tr.n);
        return tr.n;
    }
    return 0;
}

// Goes through the play types from the saved m_nPromptType, and within a type upwards from
// m_nPromptValue. Once the arguments pass the check it always returns a play, if need be a single
// card.
int CGame::GetMyCurrentCardsPrompt2(int count, CCard* hand, CCard* out) {
    if (!validHand(count, hand) || out == nullptr) return 0;
    const int L = m_current_laiziValue;
    {
        CCard tmp[kMaxHandCards];
        std::memcpy(tmp, hand, sizeof(CCard) * count);
        if (CheckCardsType(count, tmp, static_cast<signed char>(L), 0) > 0) {
            std::memcpy(out, tmp, sizeof(CCard) * count);
            return count;
        }
    }
    SortCards(count, hand, L);
    static const int kSingleS[] = {12, 11, 10, 9, 8, 7, 6, 5};
    static const int kDoubleS[] = {20, 18, 16, 14, 12, 10, 8, 6};
    static const int kThreeS[] = {18, 15, 12, 9, 6};
    // One table serves both types of this kind. The multiples of four (20, 16, 12, 8) and of five
    // (20, 15, 10) each run from long to short, which is why 15 may stand before 16.
    static const int kThreeD[] = {20, 15, 16, 12, 10, 8};
    // The type indexes visited, which has slots up to 14, so a stale value has to be brought into
    // range before the loop.
    if (m_nPromptType < 1 || m_nPromptType > 14) m_nPromptType = 1;
    // The walk (t + 1) mod 14 + 1 never leaves the odd or the even types, so each type is
    // visited at most once per press and the lowest single closes the walk.
    bool visited[15] = {};
    CCard res[kMaxHandCards];
    while (!visited[m_nPromptType]) {
        const int type = m_nPromptType;
        visited[type] = true;
        const int* sizes = nullptr;
        int nSizes = 1;
        int one = 1;
        switch (type) {
            case CardsType::Double:
                one = 2;
                break;
            case CardsType::Three:
                one = 3;
                break;
            case CardsType::Three1:
                one = 4;
                break;
            case CardsType::Three2:
                one = 5;
                break;
            case CardsType::SingeS:
                sizes = kSingleS;
                nSizes = 8;
                break;
            case CardsType::DoubleS:
                sizes = kDoubleS;
                nSizes = 8;
                break;
            case CardsType::ThreeS:
                sizes = kThreeS;
                nSizes = 5;
                break;
            case CardsType::ThreeD:
            case CardsType::ThreeTD:
                sizes = kThreeD;
                nSizes = 6;
                break;
            case CardsType::FourD:
                one = 6;
                break;
            case CardsType::FourTD:
                one = 8;
                break;
            case CardsType::Bomb:
                one = 4;
                break;
            case CardsType::KingBomb:
                one = 2;
                break;
            default:
                one = 1;
                break;
        }
        const int searchType =
            (type >= CardsType::Single && type <= CardsType::FourTD) ? type : CardsType::Single;
        // Sizes are tried from the longest down, so the first find uses up as many cards as that
        // type allows.
        for (int i = 0; i < nSizes; ++i) {
            const int size = sizes ? sizes[i] : one;
            if (size > count) continue;
            if (SearchCardByTypeforPrompt(searchType, count, hand, size, res, m_nPromptValue) < 0)
                continue;
            m_nPromptValue = aiValue(searchType, size, res);
            if (searchType == CardsType::KingBomb) {
                // Type 2 moves the next call over to the even types, which the step below cannot
                // reach from the odd ones: 11 goes to 13 and 13 goes to 1, while 12 goes to 14 and
                // 14 back to 2.
                m_nPromptType = 2;
                m_nPromptValue = 0;
            }
            std::memcpy(out, res, sizeof(CCard) * size);
            return size;
        }
        m_nPromptType = (m_nPromptType + 1) % 14 + 1;
        // The old value belongs to the type just left. Carried over, it would hide the low plays
        // of the next type.
        m_nPromptValue = 0;
    }
    m_nPromptType = 1;
    // If even the search for a single fails, the first card of the sorted hand is played. Type 1
    // with this card's value lets the next call go on from there.
    if (SearchCardByTypeforPrompt(1, count, hand, 1, res, 0) < 0) res[0] = hand[0];
    m_nPromptValue = res[0].m_nValue;
    out[0] = res[0];
    return 1;
}

// Completes or trims marked cards that do not form a play yet. Returns the size of the play
// written to out, or -1 when the selection should stay as it is, which includes a selection that
// is already valid or covers the whole hand.
int CGame::GetUnNormalCurrentCardsPrompt(int count, CCard* marked, CCard* out) {
    if (!validHand(count, marked) || out == nullptr || count <= 1) return -1;
    const int L = m_current_laiziValue;
    const PlayingCards* hand = pCenterCards.get();
    if (count >= hand->m_nCardsCount) return -1;
    CCard m[kMaxHandCards];
    std::memcpy(m, marked, sizeof(CCard) * count);
    if (CheckCardsType(count, m, static_cast<signed char>(L), 0) > 0) return -1;
    SortCards(count, m, L);
    const int low = m[0].m_nValue;
    CCard cand[kMaxHandCards];
    int nc = 0;
    // Two cards, or four whose middle values are neighbours such as 7 7 8 8, are extended with
    // hand cards from the lowest marked value up, plus cards of the laizi value. Six or more are
    // trimmed, so the candidates are the marked cards alone. Other counts get no aid.
    if (count == 2 || (count == 4 && m[2].m_nValue == m[1].m_nValue + 1)) {
        for (int i = 0; i < hand->m_nCardsCount; ++i) {
            const CCard& c = hand->m_Cards[i];
            if (c.m_nValue >= low || (L > 0 && c.m_nValue == L)) cand[nc++] = c;
        }
    } else if (count >= 6) {
        std::memcpy(cand, m, sizeof(CCard) * count);
        nc = count;
    } else {
        return -1;
    }
    SortCards(nc, cand, L);
    CCard res[kMaxHandCards];
    // Ties an extended play to the selection: with 5 and 9 marked, a run from 6 to 10 is refused
    // because its lowest card is not a 5. With sameCard the suit must match too. Trimmed plays
    // pass at once, since their candidates were all marked.
    auto accept = [&](int n, bool sameCard) {
        if (count >= 6) return true;
        CCard tmp[kMaxHandCards];
        std::memcpy(tmp, res, sizeof(CCard) * n);
        SortCards(n, tmp, L);
        if (sameCard) return tmp[0].m_nSuit == m[0].m_nSuit && tmp[0].m_nValue == m[0].m_nValue;
        return tmp[0].m_nValue == low;
    };
    // Several searches may run in turn, so each gets a fresh copy of the candidates. A play longer
    // than the candidate list is refused before searching.
    auto found = [&](int type, int n, int beat) {
        if (n > nc) return false;
        CCard tmp[kMaxHandCards];
        std::memcpy(tmp, cand, sizeof(CCard) * nc);
        return SearchCardByTypeforPrompt(type, nc, tmp, n, res, beat) >= 0;
    };
    const int T = m_currentPlayCardsType;
    const int N = m_currentPlayCardsCount;
    // When a run of singles or pairs has to be followed, just that type and length will do, so a
    // miss ends here without trying the free lengths below.
    if (T == CardsType::SingeS || T == CardsType::DoubleS) {
        if (N <= 0 || N > kMaxHandCards || !found(T, N, m_nPromptValue) || !accept(N, false))
            return -1;
        std::memcpy(out, res, sizeof(CCard) * N);
        return N;
    }
    // Two marked cards skip the pair runs and go straight to single runs. For larger selections,
    // eight cards are tried before six.
    if (count != 2) {
        for (int n : {8, 6}) {
            if (found(CardsType::DoubleS, n, 0) && accept(n, false)) {
                std::memcpy(out, res, sizeof(CCard) * n);
                return n;
            }
        }
    }
    if (found(CardsType::SingeS, 6, m_nPromptValue) && accept(6, false)) {
        std::memcpy(out, res, sizeof(CCard) * 6);
        return 6;
    }
    // The five-card run is the last resort and has the stricter test: it must start with the very
    // card marked lowest, not just one of equal value.
    if (found(CardsType::SingeS, 5, m_nPromptValue) && accept(5, true)) {
        std::memcpy(out, res, sizeof(CCard) * 5);
        return 5;
    }
    return -1;
}
