// Endgame levels: the scripted answers of the computer seats, level by level. Each level's
// rules are tried in order; the first that yields a play or a pass ends the turn, and the
// normal computer player decides whenever none applies.
#include <cstring>

#include "Game.h"
#include "PlayingCards.h"
#include "WriteLog.h"

namespace {

// A pass is a decision and ends the turn, so its value must differ from kNext, which only moves on
// to the next rule.
constexpr int kPass = -1;
// A rule that does not apply: the next rule is tried.
constexpr int kNext = -2;

// Output of one rule: type code, kPass, or kNext.
int took(int type) { return type > 0 ? type : kNext; }

int count2s(const PlayingCards& h) { return h.m_ValueCount[kValueTwo]; }

bool holdsFour(const PlayingCards& h) {
    // Looks at ranks 3 up to kValueTwo only, so a pair of jokers is not counted as a bomb here.
    for (int v = 3; v <= kValueTwo; ++v)
        if (h.m_ValueCount[v] >= 4) return true;
    return false;
}

int highestValue(const PlayingCards& h) {
    // Relies on the hand being sorted in ascending order; an empty hand gives -1, which is below
    // any rank.
    return h.m_nCardsCount > 0 ? h.m_Cards[h.m_nCardsCount - 1].m_nValue : -1;
}

// The human's latest play: its card count (0 after a pass) and its lowest card's rank.
int lastCount(const PlayingCards& h) { return h.m_nLastPlayCount; }
// Does not look at the play count. After a pass it still gives the rank of an older play, so rules
// that need a fresh single test lastCount as well.
int lastRank(const PlayingCards& h) { return h.m_LastPlayCards[0].m_nValue; }

}  // namespace

// ---- Shared rule pieces ----

int CGame::crarckNormal(int seat, int typeToBeat, int& count, CCard* cards) {
    // A lead and an answer go to different normal players: -1 means there is nothing to beat, and
    // any other type calls the Gen variant.
    if (typeToBeat == -1) return AutoGetNormalCards(seat, typeToBeat, count, cards);
    return AutoGetNormalCards_Gen(seat, typeToBeat, count, cards);
}

// The search of the rules on a copy of the hand: `wanted` cards of `type` above `beat`.
int CGame::crarckSearch(PlayingCards* h, int type, int wanted, int beat, int& count, CCard* cards) {
    // The bounds on wanted protect the fixed buffers below; a size that fails here counts as a
    // rule that does not apply.
    if (!h || h->m_nCardsCount <= 0 || wanted <= 0 || wanted > kMaxHandCards) return kNext;
    CCard hand[kMaxHandCards];
    std::memcpy(hand, h->m_Cards, sizeof(CCard) * static_cast<size_t>(h->m_nCardsCount));
    CCard out[kMaxHandCards] = {};
    // The result must be exactly the requested type. The caller's cards and count are written only
    // after this test, so a failed search leaves them as they were for the next rule.
    if (Search_Cards_byType(type, h->m_nCardsCount, hand, wanted, out, beat, 0) != type)
        return kNext;
    std::memcpy(cards, out, sizeof(CCard) * static_cast<size_t>(wanted));
    count = wanted;
    return type;
}

int CGame::crarckSingle(PlayingCards* h, int value, int& count, CCard* cards) {
    // Takes no value to beat: the rule that names the rank has to make sure it fits the play on
    // the table. A missing card gives kNext.
    return h ? took(h->Get_One_Cards(count, cards, value)) : kNext;
}

int CGame::crarckPair(PlayingCards* h, int value, int& count, CCard* cards) {
    // As with crarckSingle, the rank is fixed by the rule and is not compared with the table here.
    return h ? took(h->Get_Double_Cards_for_value(count, cards, value)) : kNext;
}

int CGame::crarckWholeHand(PlayingCards* h, int& count, CCard* cards) {
    if (!h || h->m_nCardsCount <= 0) return kNext;
    CCard hand[kMaxHandCards];
    const int n = h->m_nCardsCount;
    std::memcpy(hand, h->m_Cards, sizeof(CCard) * static_cast<size_t>(n));
    // The check works on a copy, so the hand itself stays unchanged. Codes outside 1 to 14 mean
    // that the hand is not a single play.
    const int type = CheckCardsType(n, hand, 0, 0);
    if (type < 1 || type > 14) return kNext;
    std::memcpy(cards, hand, sizeof(CCard) * static_cast<size_t>(n));
    count = n;
    return type;
}

int CGame::crarckHighest(PlayingCards* h, int beat, int& count, CCard* cards) {
    if (!h || h->m_nCardsCount <= 0) return kNext;
    const CCard top = h->m_Cards[h->m_nCardsCount - 1];
    // Only the top card is tested, for if it does not beat the table no lower one will. An equal
    // value is not enough.
    if (CarculateCardsValue2(CardsType::Single, 1, top.m_nValue) <= beat) return kNext;
    cards[0] = top;
    count = 1;
    return CardsType::Single;
}

// ---- Dispatch ----

int CGame::AutoGetCarckCards(int seat, int typeToBeat, int& count, CCard* cards) {
    WriteLog("Call Function1 : %s\n", "AutoGetCarckCards");
    // The patch has the first word, and any result other than -1 is final. A patch result of -1
    // cannot stand as a pass, because the level rules are asked next.
    const int r = AI_Patch(seat, typeToBeat, count, cards);
    if (r != -1) return r;
    switch (m_nPlayMode) {
        case 4010:
            return AutoGetCarckCards1(seat, typeToBeat, count, cards);
        case 4020:
            return AutoGetCarckCards2(seat, typeToBeat, count, cards);
        case 4030:
            return AutoGetCarckCards3(seat, typeToBeat, count, cards);
        case 4040:
            return AutoGetCarckCards4(seat, typeToBeat, count, cards);
        case 4050:
            return AutoGetCarckCards5(seat, typeToBeat, count, cards);
        case 4060:
            return AutoGetCarckCards6(seat, typeToBeat, count, cards);
        case 4070:
            return AutoGetCarckCards7(seat, typeToBeat, count, cards);
        case 4080:
            return AutoGetCarckCards8(seat, typeToBeat, count, cards);
        case 4090:
            return AutoGetCarckCards9(seat, typeToBeat, count, cards);
        case 4100:
            return AutoGetCarckCards10(seat, typeToBeat, count, cards);
        case 4110:
            return AutoGetCarckCards11(seat, typeToBeat, count, cards);
        default:
            return -1;  // the unlisted endgame ids: the computers pass
    }
}

// Runs the rules of one seat: a rule's kNext goes on, anything else ends the turn.
#define CRARCK_RULE(expr)                 \
    do {                                  \
        const int rule_ = (expr);         \
        if (rule_ != kNext) return rule_; \
    } while (0)

int CGame::AutoGetCarckCards1(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4010) return -1;
    const int N = m_currentPlayCardsCount, V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        WriteLog("%s  Line:%d\n", "Game3_Crarck", __LINE__);
        // Singles are answered with the highest card at once, not with the cheapest one that would
        // win.
        if (T == CardsType::Single) CRARCK_RULE(crarckHighest(me, V, count, cards));
        // The straight must have the same length as the one on the table, which is why N is passed
        // as the wanted count.
        if (T == CardsType::SingeS)
            CRARCK_RULE(crarckSearch(me, CardsType::SingeS, N, V, count, cards));
        WriteLog("%s  Line:%d\n", "Game3_Crarck", __LINE__);
    } else if (seat == 2) {
        if (T == -1) {
            // On lead, going out with the whole hand comes before the scripted openings.
            CRARCK_RULE(crarckWholeHand(me, count, cards));
            // Normally a pair is led before a single. The single moves ahead only if the human
            // holds no four of a kind, this seat lacks the joker pair and pLeftCards has exactly
            // one 2.
            if (!holdsFour(*human) && me->tts_KingBomb_num == 0 && count2s(*pLeftCards) == 1)
                CRARCK_RULE(crarckSearch(me, CardsType::Single, 1, 0, count, cards));
            CRARCK_RULE(crarckSearch(me, CardsType::Double, 2, 0, count, cards));
            CRARCK_RULE(crarckSearch(me, CardsType::Single, 1, 0, count, cards));
        }
        // With three or fewer 4s the human has no bomb of that rank, and the joker pair is then
        // played both on lead and as an answer.
        if (human->m_ValueCount[4] <= 3 && me->tts_KingBomb_num == 1)
            CRARCK_RULE(took(me->Get_KingBomb_Cards(count, cards)));
        if (lastCount(*human) == 1) {
            const int r = crarckSingle(me, 10, count, cards);
            // Without a 10 the seat passes, so the normal player is not asked to find another
            // answer.
            return r == kNext ? kPass : r;
        }
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards2(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4020) return -1;
    const int N = m_currentPlayCardsCount;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        // The pair of rank 14 opens only while more than two plays are left and the human has at
        // most one 2.
        if (T == -1 && me->m_nPlayNum > 2 && count2s(*human) <= 1)
            CRARCK_RULE(crarckPair(me, 14, count, cards));
        // Any play of three cards is let through, whatever its type, and this comes before the
        // rules on the human's singles.
        if (N == 3) return kPass;
        if (lastCount(*human) == 1) {
            const int c = lastRank(*human);
            int r = kPass;
            // Low singles up to 7 cost an 8, and a 2 or higher costs the big joker. Ranks 8 to 14
            // leave r at kPass, so a 10 is let through.
            if (c <= 7)
                r = crarckSingle(me, 8, count, cards);
            else if (c >= kValueTwo)
                r = crarckSingle(me, 17, count, cards);
            return r == kNext ? kPass : r;
        }
    } else if (seat == 2) {
        if (T == CardsType::Single) {
            if (lastCount(*human) != 1) return kPass;
            int r;
            // While the human holds the small joker, singles up to 7 are let through and higher
            // ones meet a 14. Without that joker the seat plays a 15 at once.
            if (human->tts_SmallKing_num == 1)
                r = lastRank(*human) <= 7 ? kPass : crarckSingle(me, 14, count, cards);
            else
                r = crarckSingle(me, 15, count, cards);
            return r == kNext ? kPass : r;
        }
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards3(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4030) return -1;
    const int V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    if (!me) return -1;
    // Comes before the rules because they read the hand's tables, such as tts_BigKing_num,
    // straight afterwards.
    me->FlushCardsTable();
    if (T == -1 || T == CardsType::Single) {
        PlayingCards* partner = GetOtherUserClassForFlags(seat);
        // The branches exclude each other: a seat with the big joker tries only that card here. It
        // goes out on lead or on values up to 16, since 17 does not beat itself.
        if (me->tts_BigKing_num == 1) {
            // The 15 is spent only if the partner does not hold the big joker. partner is null
            // when this seat is the landlord, so that test guards the read behind it.
            if (T == -1 || V <= 16) CRARCK_RULE(crarckSingle(me, 17, count, cards));
        } else if (partner && V <= 14 && count2s(*me) >= 1 && partner->tts_BigKing_num != 1) {
            CRARCK_RULE(crarckSingle(me, 15, count, cards));
        } else if (T == CardsType::Single) {
            CRARCK_RULE(crarckHighest(me, V, count, cards));
        }
    }
    // Two 2s answer a pair without looking at V.
    if (T == CardsType::Double && count2s(*me) >= 2) CRARCK_RULE(crarckPair(me, 15, count, cards));
    if (T == -1) {
        // The opening goes from large plays to small: nine-card and six-card trio sequences, trios
        // with a pair and then with a single, and at last straights of six and five. The bound 0
        // sets no minimum strength.
        CRARCK_RULE(crarckSearch(me, CardsType::ThreeS, 9, 0, count, cards));
        CRARCK_RULE(crarckSearch(me, CardsType::ThreeS, 6, 0, count, cards));
        WriteLog("----------------------Search_Three------------------\n");
        CRARCK_RULE(crarckSearch(me, CardsType::Three2, 5, 0, count, cards));
        CRARCK_RULE(crarckSearch(me, CardsType::Three1, 4, 0, count, cards));
        WriteLog("Search_Three == -1\n");
        CRARCK_RULE(crarckSearch(me, CardsType::SingeS, 6, 0, count, cards));
        CRARCK_RULE(crarckSearch(me, CardsType::SingeS, 5, 0, count, cards));
    }
    // This level calls AutoGetNormalCards for answers too, unlike the levels that end in
    // crarckNormal.
    return AutoGetNormalCards(seat, T, count, cards);
}

int CGame::AutoGetCarckCards4(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4040) return -1;
    const int V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        // This rule does not look at T. As soon as the human is down to two or fewer cards of rank
        // 14, the joker pair goes out on lead or as an answer.
        if (me->tts_KingBomb_num == 1 && human->m_ValueCount[14] <= 2)
            CRARCK_RULE(took(me->Get_KingBomb_Cards(count, cards)));
        // Above 9 the small joker is tried first and the big one only if it is missing. Singles up
        // to 9 are left to the normal player.
        if (T == CardsType::Single && V > 9) {
            CRARCK_RULE(crarckSingle(me, 16, count, cards));
            CRARCK_RULE(crarckSingle(me, 17, count, cards));
        }
        if (T == CardsType::Three1) CRARCK_RULE(took(me->Get_Three1_Cards(count, cards, 0)));
        // These three shapes are let through on purpose, so the normal player does not break the
        // hand to answer them.
        if (T == CardsType::Double || T == CardsType::Three || T == CardsType::SingeS) return kPass;
    } else if (seat == 2) {
        if (T == -1 && me->m_nPlayNum > 1) CRARCK_RULE(crarckSingle(me, 7, count, cards));
        if (T == CardsType::Three) CRARCK_RULE(took(me->Get_Three_Cards(count, cards, 0)));
        if (T == CardsType::Three2) CRARCK_RULE(took(me->Get_Three2_Cards(count, cards, 0)));
        if (T == CardsType::Single || T == CardsType::Double) return kPass;
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards5(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4050) return -1;
    const int N = m_currentPlayCardsCount, V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        if (T == CardsType::Three2) return kPass;
        // With two plays left the straight goes first, and the other play remains for the next
        // lead.
        if (T == -1 && me->m_nPlayNum == 2)
            CRARCK_RULE(took(me->Get_SingleS_Cards(count, cards, 0)));
    } else if (seat == 2) {
        if (T == CardsType::SingeS) {
            // A short straight is let through while the human still holds all four 2s; straights
            // longer than five cards are answered all the same.
            if (N <= 5 && count2s(*human) > 3) return kPass;
            const int r = crarckSearch(me, CardsType::SingeS, N, V, count, cards);
            // A failed search becomes a pass, so this seat's answers to straights are settled here
            // and do not reach the normal player.
            return r == kNext ? kPass : r;
        }
        if (T == CardsType::Double)
            CRARCK_RULE(crarckSearch(me, CardsType::Double, 2, V, count, cards));
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards6(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4060) return -1;
    const int N = m_currentPlayCardsCount, V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        if (T == CardsType::Single) {
            // The one single this seat answers is the last card of a human left with a 7, and it
            // does so with a 14. All other singles are passed.
            if (human->m_nCardsCount == 1 && human->m_Cards[0].m_nValue == 7) {
                const int r = crarckSingle(me, 14, count, cards);
                return r == kNext ? kPass : r;
            }
            return kPass;
        }
        if (T == CardsType::Double && count2s(*human) > 1)
            CRARCK_RULE(crarckPair(me, 14, count, cards));
        if (T == CardsType::Three) CRARCK_RULE(took(me->Get_Three_Cards(count, cards, 0)));
        if (T == CardsType::Three1)
            CRARCK_RULE(crarckSearch(me, CardsType::Three1, 4, V, count, cards));
        if (T == CardsType::Three2) CRARCK_RULE(took(me->Get_Three2_Cards(count, cards, 0)));
        if (T == -1 && count2s(*human) > 1 && me->m_nPlayNum > 1)
            CRARCK_RULE(crarckSingle(me, 5, count, cards));
    } else if (seat == 2) {
        if (T == CardsType::SingeS)
            CRARCK_RULE(crarckSearch(me, CardsType::SingeS, N, V, count, cards));
        if (T == CardsType::Double) {
            // Pairs are decided completely here: two or more 2s in the human's hand call for this
            // seat's own pair of rank 15, otherwise it passes.
            if (count2s(*human) > 1) {
                const int r = crarckPair(me, 15, count, cards);
                return r == kNext ? kPass : r;
            }
            return kPass;
        }
        if (T == CardsType::Single) {
            // The rank of the human's last real play, still recorded after a pass.
            const int c = lastRank(*human);
            const bool twoNines = me->m_ValueCount[9] == 2;
            // With a pair of 9s in hand, ranks up to 8 are met by breaking that pair and ranks 9
            // to 13 by a 14. A human single of 8 therefore draws a 9, and a 9 draws the 14.
            if (c <= 8 && twoNines) CRARCK_RULE(crarckSingle(me, 9, count, cards));
            if (c >= 9 && c <= 13 && twoNines) CRARCK_RULE(crarckSingle(me, 14, count, cards));
            if (c >= 14 && human->m_nCardsCount <= 3 && count2s(*human) == 1) return kPass;
        }
        if (T == -1) {
            // If this seat's last play was a straight and the human has none, it leads another
            // one. The count is tested first because the recorded cards are about to be copied and
            // checked.
            if (human->tts_SingleS_num == 0 && me->m_nLastPlayCount > 0) {
                CCard last[kMaxHandCards];
                const int n = me->m_nLastPlayCount;
                std::memcpy(last, me->m_LastPlayCards, sizeof(CCard) * static_cast<size_t>(n));
                if (CheckCardsType(n, last, 0, 0) == CardsType::SingeS)
                    CRARCK_RULE(took(me->Get_SingleS_Cards(count, cards, 0)));
            }
            // The tests fix the whole hand: 4, 6, two 2s and the big joker. The 6 is led and the 4
            // is kept.
            if (me->m_nCardsCount == 5 && me->tts_BigKing_num == 1 && count2s(*me) == 2 &&
                me->m_Cards[0].m_nValue == 4 && me->m_Cards[1].m_nValue == 6)
                CRARCK_RULE(crarckSingle(me, 6, count, cards));
        }
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards7(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4070) return -1;
    const int V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 2) {
        // With three cards left the seat saves them when the table value and the human's best card
        // are both above 13.
        if (T == CardsType::Single && me->m_nCardsCount == 3 && V > 13 && highestValue(*human) > 13)
            return kPass;
        if (T == CardsType::Double)
            CRARCK_RULE(crarckSearch(me, CardsType::Double, 2, V, count, cards));
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards8(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4080) return -1;
    const int N = m_currentPlayCardsCount, V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        if (T == CardsType::SingeS)
            CRARCK_RULE(crarckSearch(me, CardsType::SingeS, N, V, count, cards));
        // The conditions describe one exact hand, a pair of 13 with the small joker. The seat then
        // leads its first single, which that pair cannot answer as a pair.
        if (T == -1 && human->m_nCardsCount == 3 && human->tts_SmallKing_num == 1 &&
            human->tts_Two_num == 1 && human->tts_Two[0][0] == 13)
            CRARCK_RULE(took(me->Get_Single_Cards(count, cards, 0)));
    } else if (seat == 2) {
        // The human has just played a 2 and still holds the small joker and two 13s; the 2 is
        // allowed to stand.
        if (T == CardsType::Single && lastRank(*human) == 15 && human->tts_SmallKing_num == 1 &&
            human->m_ValueCount[13] == 2)
            return kPass;
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards9(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4090) return -1;
    const int V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        if (T == CardsType::Double && me->tts_Two_num == 1) {
            // Brings the seat's only pair to the scale of V, twice the rank plus 1000: a pair of
            // 9s becomes 1018. The seat passes if this does not exceed V, or if it also holds one
            // trio.
            const int pairValue = 2 * me->tts_Two[0][0] + 1000;
            if (pairValue <= V || me->tts_Three_num == 1) return kPass;
        }
    } else if (seat == 2) {
        const int hn = lastCount(*human);
        const CCard* hl = human->m_LastPlayCards;
        auto humanPlayHas = [&](int value) {
            for (int i = 0; i < hn; ++i)
                if (hl[i].m_nValue == value) return true;
            return false;
        };
        if (T == CardsType::Single) return kPass;
        // A low pair, up to rank 5, is let through while the human still holds a straight.
        if (T == CardsType::Double && hn == 2 && hl[0].m_nValue <= 5 && human->tts_SingleS_num > 0)
            return kPass;
        if (T == CardsType::Three && hn == 3 && (hl[0].m_nValue == 12 || human->tts_Two_num == 0))
            CRARCK_RULE(took(me->Get_Three_Cards_for_value(count, cards, 13)));
        if (T == CardsType::Three1 && hn == 4)
            CRARCK_RULE(took(me->Get_Three1_Cards_for_value(count, cards, 13)));
        // A five-card straight is contested only if it contains a 12; any other one is passed.
        if (T == CardsType::SingeS && hn == 5 && !humanPlayHas(12)) return kPass;
        // Slot 2 belongs to the trio whether the pair lies before or after it, as in 5 5 12 12 12
        // or 12 12 12 14 14, so this one read gives the trio's rank.
        if (T == CardsType::Three2 && hn == 5 && hl[2].m_nValue == 12)
            CRARCK_RULE(took(me->Get_Three2_Cards_for_value(count, cards, 13)));
        if (T == -1) {
            if (me->tts_Two_num == 2 && me->tts_Three_num == 1)
                CRARCK_RULE(crarckPair(me, 4, count, cards));
            if (me->m_nPlayNum == 1 && count2s(*me) == 1)
                CRARCK_RULE(crarckSingle(me, 15, count, cards));
            // With a pair of 13 and a 2 left, the pair goes first. The 2 is then the only play,
            // and the rule above leads it next time.
            if (me->m_nPlayNum == 2 && count2s(*me) == 1 && me->tts_Two_num == 1 &&
                me->tts_Two[0][0] == 13)
                CRARCK_RULE(crarckPair(me, 13, count, cards));
        }
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards10(int seat, int T, int& count, CCard* cards) {
    if (m_nPlayMode != 4100) return -1;
    const int V = m_currentPlayCardsMaxValue;
    PlayingCards* me = GetUserClassForFlags(seat);
    PlayingCards* human = pCenterCards.get();
    if (!me) return -1;
    if (seat == 0) {
        // A human left with just two 13s cannot go out on a single, so the 8 forces the pair
        // apart.
        if (T == -1 && human->m_nCardsCount == 2 && human->m_ValueCount[13] == 2)
            CRARCK_RULE(crarckSingle(me, 8, count, cards));
        // The seat does not overtake a single while the latest play in pRightCards has one card;
        // the pair rule below does the same for two cards.
        if (T == CardsType::Single && pRightCards->m_nLastPlayCount == 1) return kPass;
        if (T == CardsType::Double) {
            if (pRightCards->m_nLastPlayCount == 2) return kPass;
            CRARCK_RULE(crarckSearch(me, CardsType::Double, 2, V, count, cards));
        }
    } else if (seat == 2) {
        if (T == CardsType::Single) {
            if (lastCount(*human) == 0) return kPass;
            if (me->tts_Two_num == 2) {
                // With two pairs in hand the answer grows with the table: values up to 6 draw a 7,
                // those up to 10 an 11, and 16 the big joker. With only one loose single left the
                // big joker is used at once. A table value of 9 thus costs the 11.
                if (V == 16 || me->tts_One_num == 1)
                    CRARCK_RULE(crarckSingle(me, 17, count, cards));
                else if (V <= 6)
                    CRARCK_RULE(crarckSingle(me, 7, count, cards));
                else if (V <= 10)
                    CRARCK_RULE(crarckSingle(me, 11, count, cards));
                else if (!(lastCount(*human) == 1 && human->m_nPlayNum == 1))
                    return kPass;
            }
        }
        if (T == CardsType::Double && me->tts_Two_num <= 1) return kPass;
        if (T == -1 && me->tts_Two_num == 2) {
            if (me->m_SameCount[3] == 3) {
                if (me->tts_One_num == 1) {
                    // Ten cards are two trios with two pairs, twelve are three trios with three
                    // singles. The seat uses the pairs as wings when it holds the big joker, and
                    // spends single wings otherwise.
                    if (me->tts_BigKing_num == 1)
                        CRARCK_RULE(crarckSearch(me, CardsType::ThreeTD, 10, 0, count, cards));
                    else
                        CRARCK_RULE(crarckSearch(me, CardsType::ThreeD, 12, 0, count, cards));
                } else if (me->tts_One_num == 2) {
                    CRARCK_RULE(took(me->Get_Three1_Cards_for_value(count, cards, 3)));
                }
            } else if (me->m_SameCount[3] == 2) {
                CRARCK_RULE(crarckSearch(me, CardsType::ThreeTD, 10, 0, count, cards));
            }
        }
    }
    return crarckNormal(seat, T, count, cards);
}

int CGame::AutoGetCarckCards11(int seat, int T, int& count, CCard* cards) {
    // This level adds no rules of its own; leads and answers alike go to AutoGetNormalCards.
    if (m_nPlayMode != 4110) return -1;
    return AutoGetNormalCards(seat, T, count, cards);
}

#undef CRARCK_RULE

// The level rules name the seats as the turn flow does.
PlayingCards* CGame::GetUserClassForFlags(int seat) { return GetSeatCards(seat); }

PlayingCards* CGame::GetOtherUserClassForFlags(int seat) {
    // The landlord has no partner and gets null, as do seat or landlord numbers outside 0 to 2, so
    // callers have to test the result.
    if (m_nCurrentLord < 0 || m_nCurrentLord > 2 || seat == m_nCurrentLord) return nullptr;
    if (seat < 0 || seat > 2) return nullptr;
    // The three seat numbers add up to 3, so taking away the two known seats leaves the third:
    // seat 0 with landlord 1 gives 2.
    return GetUserClassForFlags(3 - seat - m_nCurrentLord);
}
