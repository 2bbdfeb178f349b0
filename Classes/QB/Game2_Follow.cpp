// Computer play choice while following: the landlord's and both farmers' choosers, the
// bomb permission, the farmers' bomb step and the show-hand test.
#include <cstring>

#include "Game.h"
#include "PlayingCards.h"
#include "WriteLog.h"

namespace {

// Internal result of a candidate walk that decided to pass (not a play, not "nothing").
constexpr int kPass = -2;

// Settings of one farmer walk. T, N and V are the type, card count and value on the table. th
// starts at V and is lifted to the value of the landlord's last play when that play would answer
// with the same type and count.
struct Ctx {
    int T, N, V, th;
    // Set when th was lifted above V. Candidates must then reach th as well as beat V.
    bool raised;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Landlord

int CGame::AutoGetNormalCards_Gen_lord(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 0 || T == -1) return -1;
    // count is both input and output: on entry it holds the size of the play to answer, and the
    // helpers below may write to it. N keeps the entry value for the later steps.
    const int N = count;
    const int V = m_currentPlayCardsMaxValue;
    // Turn order runs landlord, nx, pr. So nx answers right after the landlord, and pr plays just
    // before it.
    const int lord = seat, nx = (lord + 1) % 3, pr = (lord + 2) % 3;
    PlayingCards* fn = GetSeatCards(nx);
    PlayingCards* fp = GetSeatCards(pr);
    CCard c[kMaxHandCards];
    int n = 0;

    // 1. play out
    if (h->WholeHandType() == T && h->m_nCardsCount == N && h->WholeHandValue() > V)
        return h->Get_Current_All_Cards(count, cards);
    // 2. bomb then play out
    int r = AutoGetNormalCards_Gen_lord_onecard(seat, T, count, cards, 1);
    if (r > 0) return r;
    // 3. let the previous farmer's play stand
    if (AutoGetNormalCards_Gen_lord_follow_Pre(seat, T) == 0) return -1;

    // Threshold: also stop a farmer that would go out.
    int th = V;
    // A farmer whose whole hand is one play of the same type and size would go out over anything
    // lower. With a 5 on the table and a farmer holding a last 9, th becomes 9 and ok with th then
    // wants 10 or more.
    for (int f : {nx, pr}) {
        PlayingCards* o = GetSeatCards(f);
        if (aiOnePlay(f) && o->WholeHandType() == T && o->m_nCardsCount == N) {
            const int w = o->WholeHandValue();
            if (w > th) th = w;
        }
    }
    // Reads n and c after the extractor filled them (never pass them alongside the call:
    // argument order is unspecified).
    auto ok = [&](int t, int limit) { return t > 0 && n == N && aiValue(t, n, c) > limit; };
    auto emit = [&](int t) { return aiEmit(t, n, c, count, cards); };
    const int L = m_current_laiziValue;

    switch (T) {
        case CardsType::Single: {
            // The last left entries of tts_One are tried first: with five singles and left at 2,
            // indexes 3 and 4 are visited. The i >= 0 test covers a left greater than the table
            // size.
            const int left = h->Get_one_card_shenyu();
            if (left > 0)
                for (int i = h->tts_One_num - left; i < h->tts_One_num; ++i)
                    if (i >= 0 && ok(h->Get_Single_Cards(n, c, i), th)) return emit(1);
            // An odd number of 2s means one can go without breaking a pair of them. ok is not used
            // here, so the bound is written out: a single is worth its card value, hence th < 15.
            if ((h->tts_Card2_num & 1) && th < 15 && h->Get_One_Cards(n, c, 15) > 0) return emit(1);
            // With the rocket in hand a 2 is spent first. Playing 17 splits the rocket and leaves
            // the small joker behind.
            if (h->tts_KingBomb_num) {
                if (th < 15 && h->Get_One_Cards(n, c, 15) > 0) return emit(1);
                if (th < 17 && h->Get_One_Cards(n, c, 17) > 0) return emit(1);
            }
            if (h->tts_SmallKing_num && th < 16 && h->Get_One_Cards(n, c, 16) > 0) return emit(1);
            if (h->tts_BigKing_num && th < 17 && h->Get_One_Cards(n, c, 17) > 0) return emit(1);
            // Reached with an even number of 2s as well, so this step may break a pair of them.
            if (th < 15 && h->Get_One_Cards(n, c, 15) > 0) return emit(1);
            // From here on singles are cut out of pairs, straights and trios, and they are
            // compared with V instead of th. They have to beat the table but may stay below a
            // farmer's last card.
            for (int i = 0; i < h->tts_Two_num; ++i)
                if (h->tts_Two[i][0] > V && h->Get_One_Cards(n, c, h->tts_Two[i][0]) > 0)
                    return emit(1);
            for (int i = 0; i < h->tts_SingleS_num; ++i) {
                // Five cards is the shortest legal straight, so one of six or more can give up its
                // end card: 4 to 9 gives the 9 and keeps 4 to 8.
                if (h->GetCountsingles_Count(i) < 6) continue;
                for (int k = h->GetCountsingles_Count(i) - 1; k >= 0; --k) {
                    const int v = h->tts_SingleS[i][k];
                    if (L > 0 && v == L) continue;
                    if (v > V && h->Get_One_Cards(n, c, v) > 0) return emit(1);
                    // The walk stops after the first card from the top that is not the laizi
                    // value. Taking a lower one would cut the straight in the middle.
                    break;
                }
            }
            for (int i = 0; i < h->tts_Three_num; ++i)
                if (h->tts_Three[i][0] > V && h->Get_One_Cards(n, c, h->tts_Three[i][0]) > 0)
                    return emit(1);
            break;
        }
        case CardsType::Double: {
            const int left = h->Get_two_card_shenyu();
            if (left > 0)
                for (int i = h->tts_Two_num - left; i < h->tts_Two_num; ++i)
                    if (i >= 0 && ok(h->Get_Double_Cards(n, c, i), th)) return emit(2);
            // A pair of 2s is asked for by value. ok still compares it on the pair scale, where a
            // pair is worth 2 * value + 1000, so this one is worth 1030.
            if (ok(h->Get_Double_Cards_for_value(n, c, 15), th)) return emit(2);
            for (int i = 0; i < h->tts_DoubleS_num; ++i) {
                const int len = h->GetCountsDoubleS_Count(i);
                // tts_DoubleS holds one entry per card, two for each value. Eight entries are four
                // pairs, so giving up the top pair leaves three, the shortest legal pair sequence.
                if (len < 8) continue;
                // top is the highest value in the sequence that is not the laizi value. It stays 0
                // when there is none.
                int top = 0;
                for (int k = 0; k < len; ++k)
                    if (!(L > 0 && h->tts_DoubleS[i][k] == L) && h->tts_DoubleS[i][k] > top)
                        top = h->tts_DoubleS[i][k];
                if (ok(h->Get_Double_Cards_for_value(n, c, top), th)) return emit(2);
                // Tried when the plain pair of that value does not pass ok; this variant may build
                // the pair with laizi cards.
                if (ok(h->Get_Double_Cards_Bylaizi(n, c, top), th)) return emit(2);
            }
            for (int i = 0; i < h->tts_SingleS_num; ++i) {
                if (h->GetCountsingles_Count(i) < 6) continue;
                const int top = h->GetSingles_cards_max(i);
                // The top of a long straight can join a loose single of the same value. Straight 5
                // to 10 plus a loose 10 gives a pair of 10s, keeps 5 to 9 and uses up the loose
                // card.
                bool loose = false;
                for (int k = 0; k < h->tts_One_num; ++k) loose = loose || h->tts_One[k] == top;
                if (!loose) continue;
                // A failed candidate ends the walk over the straights, so later ones are not
                // tried. Straights without a matching loose card are merely skipped.
                if (!ok(h->Get_Double_Cards_for_value(n, c, top), th)) break;
                return emit(2);
            }
            for (int i = 0; i < h->tts_Three_num; ++i) {
                const int v = h->tts_Three[i][0];
                // A trio whose second field is 2 goes through the laizi extractor; the others are
                // looked up by plain value.
                const int t = h->tts_Three[i][1] == 2 ? h->Get_Double_Cards_Bylaizi(n, c, v)
                                                      : h->Get_Double_Cards_for_value(n, c, v);
                if (ok(t, th)) return emit(2);
            }
            // Last choices for a pair: every pair in a pair sequence, then every value of a trio
            // sequence. These can break a sequence in the middle, which is why they come after all
            // other sources.
            for (int i = 0; i < h->tts_DoubleS_num; ++i)
                for (int k = 0; k < h->GetCountsDoubleS_Count(i); k += 2)
                    if (ok(h->Get_Double_Cards_for_value(n, c, h->tts_DoubleS[i][k]), th))
                        return emit(2);
            for (int i = 0; i < h->tts_ThreeS_num; ++i)
                for (int v = h->tts_ThreeS[i][0]; v <= h->tts_ThreeS[i][1]; ++v)
                    if (ok(h->Get_Double_Cards_for_value(n, c, v), th)) return emit(2);
            break;
        }
        case CardsType::Three:
        case CardsType::Three1:
        case CardsType::Three2: {
            for (int i = 0; i < h->tts_Three_num; ++i) {
                const int t = T == CardsType::Three    ? h->Get_Three_Cards(n, c, i)
                              : T == CardsType::Three1 ? h->Get_Three1_Cards(n, c, i)
                                                       : h->Get_Three2_Cards(n, c, i);
                if (ok(t, th)) return emit(T);
            }
            for (int i = 0; i < h->tts_ThreeS_num; ++i) {
                // Just the two end values of a trio sequence are tried, so a longer sequence stays
                // in one piece when a trio is taken from it.
                for (int v : {(int)h->tts_ThreeS[i][0], (int)h->tts_ThreeS[i][1]}) {
                    const int t = T == CardsType::Three    ? h->Get_Three_Cards_for_value(n, c, v)
                                  : T == CardsType::Three1 ? h->Get_Three1_Cards_for_value(n, c, v)
                                                           : h->Get_Three2_Cards_for_value(n, c, v);
                    if (ok(t, th)) return emit(T);
                }
            }
            break;
        }
        case CardsType::SingeS:
            // ok requires n == N, so a straight of a different length than the one on the table is
            // rejected even when its value is higher. The two sequence cases below rely on the
            // same check.
            for (int i = 0; i < h->tts_SingleS_num; ++i)
                if (ok(h->Get_SingleS_Cards(n, c, i), th)) return emit(T);
            break;
        case CardsType::DoubleS:
            for (int i = 0; i < h->tts_DoubleS_num; ++i)
                if (ok(h->Get_DoubleS_Cards(n, c, i), th)) return emit(T);
            break;
        case CardsType::ThreeS:
            for (int i = 0; i < h->tts_ThreeS_num; ++i)
                if (ok(h->Get_ThreeS_Cards(n, c, i), th)) return emit(T);
            break;
        case CardsType::FourD:
        case CardsType::FourTD:
            for (int i = 0; i < h->tts_Bomb_num; ++i) {
                const int t = T == CardsType::FourD ? h->Get_FourD_Cards(n, c, i)
                                                    : h->Get_FourTD_Cards(n, c, i);
                if (ok(t, th)) return emit(T);
            }
            break;
        default:
            break;  // trio sequences with wings are never answered from the tables
    }

    // 5. nothing from the tables
    const bool farmersBare = !fn->HasBombOrRocket() && !fp->HasBombOrRocket();
    // With no bomb or rocket on the farmers' side they can stop the landlord only with a higher
    // play of the same type, so a full play-out can be tested.
    if (farmersBare) {
        int th2 = th;
        if (T == CardsType::Single) {
            // For singles the first card must top everything the farmers hold. With a 7 on the
            // table and farmers' highest cards 13 and 14, th2 becomes 14 and the play-out has to
            // start with a 2 or a joker.
            if (fn->MaxValue() > th2) th2 = fn->MaxValue();
            if (fp->MaxValue() > th2) th2 = fp->MaxValue();
        }
        // The last argument 0 switches off the early exit, so a hand that already forms one play
        // is also tested for bomb first, rest after.
        r = AutoGetNormalCards_Gen_lord_onecard(seat, T, count, cards, 0);
        if (r > 0) return r;
        if (T != CardsType::Bomb && aiPlayOut(seat, T, N, th2, n, c) > 0) return emit(T);
    }
    const bool permitted = AutoGetNormalCards_Gen_lord_Patch(seat, T) == 1;
    if (!permitted) {
        // Without leave to bomb, a farmer about to go out still has to be stopped. The general
        // search may find a play of type T that the table steps did not offer.
        if ((aiOnePlay(nx) || aiOnePlay(pr)) && T != CardsType::Bomb &&
            aiSearch(seat, T, N, th, n, c) > 0)
            return emit(T);
        return -1;
    }
    const int bombs = h->tts_Bomb_num + h->tts_KingBomb_num;
    // With no farmer at its last play, a bomb is spent only when the hand is short enough. One
    // bomb with m_nPlayNum 2 passes the test (2 < 2 is false), while with m_nPlayNum 3 the
    // landlord holds it.
    if (!aiOnePlay(nx) && !aiOnePlay(pr) && 2 * bombs < h->m_nPlayNum) return -1;
    const int b = aiFirstBeatingBomb(seat, T, V);
    if (b >= 0) return h->Get_Bomb_Cards(count, cards, b);
    if (h->tts_KingBomb_num) return h->Get_KingBomb_Cards(count, cards);
    return -1;
}

// With no bomb on the farmers' side: a bomb, then the rest plays out.
int CGame::AutoGetNormalCards_Gen_lord_onecard(int seat, int T, int& count, CCard* cards,
                                               int early) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 0 || T == -1) return -1;
    const int whole = h->WholeHandType();
    // On the early call a hand that already forms one play is left whole for the later steps. Four
    // with wings is the exception, because its bomb can be played alone first.
    if (early && whole > 0 && whole != CardsType::FourD && whole != CardsType::FourTD) return -1;
    const int lord = seat;
    if (GetSeatCards((lord + 1) % 3)->HasBombOrRocket() ||
        GetSeatCards((lord + 2) % 3)->HasBombOrRocket() || !h->HasBombOrRocket())
        return -1;
    const int V = m_currentPlayCardsMaxValue;
    CCard b[4];
    int bn = 0;
    int bt = -1;
    // Against a bomb, the landlord's bomb must beat V. Against any other type the first bomb in
    // the table will do, and the rocket is the fallback in both cases.
    if (T == CardsType::Bomb) {
        const int i = aiFirstBeatingBomb(seat, T, V);
        if (i >= 0) bt = h->Get_Bomb_Cards(bn, b, i);
    } else if (h->tts_Bomb_num > 0) {
        bt = h->Get_Bomb_Cards(bn, b, 0);
    }
    if (bt < 0 && h->tts_KingBomb_num) bt = h->Get_KingBomb_Cards(bn, b);
    if (bt < 0) return -1;
    // The bomb is taken out of the hand for a trial, so the card count and aiPlayOut see what
    // would be left. Will_Un_play has to run before the function returns, or the hand would stay
    // short.
    h->Will_play(bn, b);
    CCard c[kMaxHandCards];
    int n = 0;
    // Type -1 asks for a play-out from the lead, which the landlord has once the bomb stands. An
    // empty rest counts as success too.
    const bool out = h->m_nCardsCount == 0 || aiPlayOut(seat, -1, 0, 0, n, c) > 0;
    h->Will_Un_play();
    return out ? aiEmit(bt, bn, b, count, cards) : -1;
}

// -1: answer the previous farmer's play; 0: let it stand.
int CGame::AutoGetNormalCards_Gen_lord_follow_Pre(int seat, int T) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 0) return -1;
    const int V = m_currentPlayCardsMaxValue;
    const int P = (seat + 2) % 3;
    PlayingCards* p = GetSeatCards(P);
    // The previous farmer counts as owner of the play on the table when its last value equals V.
    // If it is nearly out (three cards or fewer, or m_nPlayNum of 2 or less), its play is not left
    // standing.
    if (p->m_nLastPlayValue != V || p->m_nCardsCount <= 3 || p->m_nPlayNum <= 2 || T < 1 || T > 12)
        return -1;
    // An answer of value 13 or lower from the matching table settles the matter: the landlord
    // answers. The caps follow from the value scales: a pair of 13s is worth 2 * 13 + 1000 = 1026,
    // a trio of 13s 3 * 13 + 2000 = 2039.
    switch (T) {
        case 1:
            if (V <= 12)
                for (int i = 0; i < h->tts_One_num; ++i)
                    if (h->tts_One[i] > V && h->tts_One[i] <= 13) return -1;
            break;
        case 2:
            if (V < 1026)
                for (int i = 0; i < h->tts_Two_num; ++i)
                    if (2 * h->tts_Two[i][0] + 1000 > V && h->tts_Two[i][0] <= 13) return -1;
            break;
        case 3:
        case 4:
        case 12: {
            // Trio values are 3 * card plus a base per type. A trio of 7s with a single is worth
            // 3021, so an own trio of 9s, worth 3027, counts as an answer.
            const int base = T == CardsType::Three ? 2000 : T == CardsType::Three1 ? 3000 : 3500;
            const int cap = T == CardsType::Three ? 2039 : T == CardsType::Three1 ? 3039 : 1 << 30;
            if (V < cap)
                for (int i = 0; i < h->tts_Three_num; ++i)
                    if (h->tts_Three[i][0] <= 13 && 3 * h->tts_Three[i][0] + base > V) return -1;
            break;
        }
        default:
            // Sequences and the remaining types get no further test; the landlord goes on to look
            // for an answer.
            return -1;
    }
    // dom counts the landlord's cards that lie above at least two of the farmer's, cov those above
    // exactly one. Loose 6 and 8 against the farmer's loose 3 and 5 give dom 2, so the play may
    // stand.
    int dom = 0, cov = 0;
    auto stands = [&]() { return dom >= 2 || (dom >= 1 && cov >= 1); };
    const int c = h->Get_one_card_shenyu(), d = p->Get_one_card_shenyu();
    // pos steps back from the end of the farmer's singles by the landlord's count c, not by the
    // farmer's own d. With two farmer singles and c at 3 it is -1 and the block below is skipped.
    const int pos = p->tts_One_num - c;
    // Read before P's first single, the gate is closed.
    if (p->tts_One_num > 1 && d > 1 && h->tts_One_num > 1 && c > 1 && pos >= 0 &&
        c <= h->tts_One_num && p->tts_One[pos] < h->tts_One[h->tts_One_num - c]) {
        for (int i = h->tts_One_num - 1; i >= h->tts_One_num - c; --i) {
            const int g = h->tts_One[i];
            // Cards above 12 do not count towards dom or cov.
            if (g > 12) continue;
            int below = 0;
            for (int j = p->tts_One_num - d; j < p->tts_One_num; ++j)
                if (j >= 0 && p->tts_One[j] < g) ++below;
            if (below >= 2)
                ++dom;
            else if (below == 1)
                ++cov;
            if (stands()) return 0;
        }
    }
    const int c2 = h->Get_two_card_shenyu(), d2 = p->Get_two_card_shenyu();
    // dom and cov carry over from the singles, so one dominating single and one covering pair are
    // enough together.
    if (p->tts_Two_num > 1 && h->tts_Two_num > 1 && c2 > 1 && d2 > 1) {
        for (int i = h->tts_Two_num - 1; i >= h->tts_Two_num - c2 && i >= 0; --i) {
            int below = 0;
            for (int j = p->tts_Two_num - d2; j < p->tts_Two_num; ++j)
                if (j >= 0 && p->tts_Two[j][0] < h->tts_Two[i][0]) ++below;
            if (below >= 2)
                ++dom;
            else if (below == 1)
                ++cov;
            if (stands()) return 0;
        }
    }
    if (p->tts_Three_num > 1 && h->tts_Three_num > 1) {
        // Trios are counted from zero and judged after the whole loop, so earlier singles and
        // pairs do not help here.
        dom = cov = 0;
        for (int i = 0; i < h->tts_Three_num; ++i) {
            int below = 0;
            for (int j = 0; j < p->tts_Three_num; ++j)
                if (p->tts_Three[j][0] < h->tts_Three[i][0]) ++below;
            if (below >= 2)
                ++dom;
            else if (below == 1)
                ++cov;
        }
        if (stands()) return 0;
    }
    return -1;
}

// 1 when the landlord may bomb, 0 when it should not.
int CGame::AutoGetNormalCards_Gen_lord_Patch(int seat, int T) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 0) return 0;
    const int V = m_currentPlayCardsMaxValue;
    const int nx = (seat + 1) % 3, pr = (seat + 2) % 3;
    PlayingCards* fn = GetSeatCards(nx);
    PlayingCards* fp = GetSeatCards(pr);
    // Counts cards above 14, that is 2s and jokers.
    auto bigCards = [](const PlayingCards* o) {
        int k = 0;
        for (int i = 0; i < o->m_nCardsCount; ++i) k += o->m_Cards[i].m_nValue > 14;
        return k;
    };
    // A bomb answers any type other than a bomb; against a bomb it needs a value above V.
    auto beatsV = [&](int s, int i) { return T != CardsType::Bomb || aiBombValue(s, i) > V; };
    auto lordTops = [&](int bv) {
        for (int i = 0; i < h->tts_Bomb_num; ++i)
            if (aiBombValue(seat, i) > bv) return true;
        return h->tts_KingBomb_num != 0;
    };
    // Any one of these holds the bomb back: a farmer with a rocket and m_nPlayNum of 2 or less, a
    // farmer with exactly one card above 14, or a farmer whose last four cards are a bomb. Two or
    // more such high cards do not trigger the second test.
    for (const PlayingCards* f : {fn, fp}) {
        if (f->m_nPlayNum <= 2 && f->tts_KingBomb_num) return 0;
        if (bigCards(f) == 1) return 0;
        if (f->tts_Bomb_num == 1 && f->m_nCardsCount == 4) return 0;
    }
    const int mine = h->tts_Bomb_num + h->tts_KingBomb_num;
    // Spending the only bomb while a farmer is at its last play leaves nothing to stop it later,
    // and with m_nPlayNum above 2 the landlord still needs several plays.
    if ((aiOnePlay(pr) || aiOnePlay(nx)) && mine == 1 && h->m_nPlayNum > 2) return 0;
    // A hand of six or more cards that goes out in one play and holds one bomb would be broken up
    // by playing that bomb alone.
    if (aiOnePlay(seat) && h->m_nCardsCount >= 6 && h->tts_Bomb_num == 1) return 0;
    if (fp->m_nPlayNum == 2 && fp->tts_Bomb_num == 1 && beatsV(pr, 0) &&
        !lordTops(aiBombValue(pr, 0)))
        return 0;
    // Unlike the test for the previous farmer, this one settles the answer both ways. Index 0 is
    // the farmer's only bomb. A landlord with just a rocket skips this test and gets 1.
    if (fn->m_nPlayNum == 2 && fn->tts_Bomb_num == 1 && h->tts_Bomb_num > 0)
        return (!beatsV(nx, 0) || lordTops(aiBombValue(nx, 0))) ? 1 : 0;
    return 1;
}

// ---------------------------------------------------------------------------------------
// Farmers

namespace {

// Ownership of the table is judged by value alone: the partner's last play value equals V. No seat
// is compared.
bool partnerOnTable(const PlayingCards* partner, int V) {
    return partner != nullptr && partner->m_nLastPlayValue == V;
}

}  // namespace

// Picks the bomb without asking whether bombing is wise. Against a bomb it takes the first one
// that beats V, otherwise the first in the table. The rocket extractor's result is passed on
// unchanged, so callers must check for a result above 0.
int CGame::CheckCardsInBomb(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr) return -1;
    const int V = m_currentPlayCardsMaxValue;
    if (T == CardsType::Bomb) {
        const int i = aiFirstBeatingBomb(seat, T, V);
        if (i >= 0) return h->Get_Bomb_Cards(count, cards, i);
    } else if (h->tts_Bomb_num > 0) {
        return h->Get_Bomb_Cards(count, cards, 0);
    }
    return h->Get_KingBomb_Cards(count, cards);
}

// Shared by both farmers; aiRole tells them apart. It tries to go out at once, then to bomb so
// that the partner can go out, then to start its own play-out, and last to stop a landlord who is
// at its last play.
int CGame::AutoGetNormalCards_Gen_pre_onecard(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    const int partner = aiPartner(seat);
    if (h == nullptr || partner < 0 || T == -1) return -1;
    const int N = count;
    const int V = m_currentPlayCardsMaxValue;
    const int role = aiRole(seat);
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    PlayingCards* pp = GetSeatCards(partner);
    CCard c[kMaxHandCards];
    int n = 0;
    if (h->WholeHandType() == T && h->m_nCardsCount == N && h->WholeHandValue() > V)
        return h->Get_Current_All_Cards(count, cards);
    if (h->HasBombOrRocket()) {
        int pn = N;
        CCard pc[kMaxHandCards];
        // The partner's play-out is tested from its own seat with strict set. pn and pc take the
        // output, so count and cards stay untouched when this route fails.
        if (AutoGetNormalCards_Gen_preand_next_showhandle(partner, T, pn, pc, 1) > 0) {
            // The previous farmer's kept play must also stop the landlord's last play; the
            // next farmer's partner answers before the landlord does.
            int low = 0;
            // One below the landlord's value is enough because an equal play already stops it:
            // against a last 9, low is 8 and a 9 is accepted.
            if (role == 2 && lord->WholeHandType() == T && lord->m_nCardsCount == N)
                low = lord->WholeHandValue() - 1;
            if (low < 0) low = 0;
            const int t = T == CardsType::Bomb ? -1 : aiSearch(seat, T, N, low, n, c);
            const int v = t > 0 ? aiValue(t, n, c) : 0;
            // The bomb is needed only when the kept play cannot beat the table by itself. The bomb
            // wins the lead, and the kept play of type T is what the partner then plays over.
            if (t > 0 && v <= V) {
                const int r = CheckCardsInBomb(seat, T, count, cards);
                if (r > 0) {
                    // The hand remembers type, size and, for role 2, the value of the kept play.
                    // Role 1 stores 0, as its partner answers before the landlord.
                    h->m_nMemoType = static_cast<signed char>(T);
                    h->m_nMemoCount = static_cast<signed char>(N);
                    h->m_nMemoValue = role == 2 ? v : 0;
                    return r;
                }
            }
        }
    }
    // The partner sets this flag on our hand when it starts its own play-out. The steps above
    // still run, so going out or bombing for the partner is not held back by it.
    if (h->m_bYieldToPartner) return -1;
    n = N;
    if (AutoGetNormalCards_Gen_preand_next_showhandle(seat, T, n, c, 0) > 0) {
        // The play-out test may return a bomb or rocket as well as a play of type T, so the cards
        // are checked against the table before the partner is told to yield.
        const int beats = aiBeats(T, N, V, n, c);
        if (beats > 0) {
            pp->m_bYieldToPartner = 1;
            return aiEmit(beats, n, c, count, cards);
        }
    }
    // Without a play-out of our own the partner's flag is cleared; a value left from an earlier
    // turn would keep it passing.
    pp->m_bYieldToPartner = 0;
    // Role 2 holds back when its partner already owns the table. Role 1 holds back when its
    // partner, who acts next, can beat the table itself.
    const bool searchNow = role == 2 ? !partnerOnTable(pp, V) : !aiCanBeat(partner, T, N, V);
    if (lord->WholeHandType() > 0 && searchNow && T != CardsType::Bomb &&
        aiSearch(seat, T, N, V, n, c) > 0)
        return aiEmit(T, n, c, count, cards);
    return -1;
}

// Same steps as for the previous farmer; the callee reads the role from the seat.
int CGame::AutoGetNormalCards_Gen_next_onecard(int seat, int T, int& count, CCard* cards) {
    return AutoGetNormalCards_Gen_pre_onecard(seat, T, count, cards);
}

int CGame::AutoGetNormalCards_Gen_pre(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 2 || T == -1) return -1;
    const int N = count;
    const int V = m_currentPlayCardsMaxValue;
    const int partner = aiPartner(seat);
    PlayingCards* pp = GetSeatCards(partner);
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    int r = AutoGetNormalCards_Gen_pre_onecard(seat, T, count, cards);
    if (r > 0) return r;
    // The call above may have changed count, so the size to answer is put back.
    count = N;
    if (h->m_bYieldToPartner) return -1;
    const bool onTable = partnerOnTable(pp, V);
    // The partner can go out with its next play and the landlord cannot beat the table, so passing
    // keeps the partner's way open.
    if (aiOnePlay(partner) && pp->m_nLastPlayValue > 1 && !aiCanBeat(m_nCurrentLord, T, N, V))
        return -1;
    if (onTable) {
        // A partner's play with an ace or anything higher is left alone. The next farmer's version
        // of this test starts at 2s.
        for (int i = 0; i < pp->m_nLastPlayCount; ++i)
            if (pp->m_LastPlayCards[i].m_nValue > 13) return -1;
        if (T == CardsType::Bomb || T == CardsType::KingBomb) return -1;
    }
    (void)lord;
    CCard c[kMaxHandCards];
    int n = N;
    r = AutoGetNormalCards_Gen_pre_Patch(seat, T, n, c);
    // kPass ends the turn here. A plain -1, or a candidate refused by the partner check, goes on
    // to the bomb step instead.
    if (r == kPass) return -1;
    if (r > 0 && AutoGetNormalCards_Gen_pre_follow_partner(seat, r, n, c) == 0)
        return aiEmit(r, n, c, count, cards);
    // For singles this passes when no landlord card is higher than the partner's. Pair and trio
    // values start above 1000, so for those the test holds whenever the partner owns the table.
    if (onTable && V >= lord->MaxValue()) return -1;
    n = N;
    r = AutoGetNormalCards_Gen_preand_next_patch(seat, T, n, c);
    return r > 0 ? aiEmit(r, n, c, count, cards) : -1;
}

int CGame::AutoGetNormalCards_Gen_next(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 1 || T == -1) return -1;
    const int N = count;
    const int V = m_currentPlayCardsMaxValue;
    const int partner = aiPartner(seat);
    PlayingCards* pp = GetSeatCards(partner);
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    int r = AutoGetNormalCards_Gen_next_onecard(seat, T, count, cards);
    if (r > 0) return r;
    count = N;
    if (h->m_bYieldToPartner) return -1;
    CCard c[kMaxHandCards];
    int n = 0;
    // Partner at one card above our lowest: take the lead to feed it.
    if (pp->m_nCardsCount == 1 && h->MinValue() < pp->m_Cards[0].m_nValue) {
        if (!lord->tts_KingBomb_num) {
            // A bomb qualifies here only if it is stronger than any the landlord holds. Otherwise
            // the landlord could take the lead back before the partner gets its low card.
            const int strongest = aiStrongestBomb(m_nCurrentLord, false);
            for (int i = 0; i < h->tts_Bomb_num; ++i)
                if ((T != CardsType::Bomb || aiBombValue(seat, i) > V) &&
                    aiBombValue(seat, i) > strongest)
                    return h->Get_Bomb_Cards(count, cards, i);
        }
        if (h->tts_KingBomb_num) return h->Get_KingBomb_Cards(count, cards);
        // The partner acts next, so our lowest card can go straight on the table. With a 5 to
        // beat, our lowest at 7 and the partner's last card 10, the 7 is played and the 10 goes
        // out over it.
        if (T == CardsType::Single && h->MinValue() > V)
            return aiEmit(1, 1, &h->m_Cards[0], count, cards);
    }
    const bool onTable = partnerOnTable(pp, V);
    if (aiOnePlay(partner) && pp->m_nLastPlayValue > 1 && lord->m_nLastPlayValue == 0) return -1;
    if (onTable) {
        for (int i = 0; i < pp->m_nLastPlayCount; ++i)
            if (pp->m_LastPlayCards[i].m_nValue > 14) return -1;
        if (T == CardsType::Bomb || T == CardsType::KingBomb) return -1;
    }
    n = N;
    r = AutoGetNormalCards_Gen_next_Patch(seat, T, n, c);
    if (r == kPass) return -1;
    if (r > 0) {
        if (AutoGetNormalCards_Gen_next_follow_partner(seat, r, n, c) == 0)
            return aiEmit(r, n, c, count, cards);
        // A refused candidate is a pass here, while the previous farmer goes on to the bomb step
        // in the same situation.
        return -1;
    }
    n = N;
    r = AutoGetNormalCards_Gen_preand_next_patch(seat, T, n, c);
    return r > 0 ? aiEmit(r, n, c, count, cards) : -1;
}

namespace {

// The candidate lists both farmers share; `next` picks the next farmer's variants.
struct FarmerWalk {
    // The struct is filled by a brace list in AutoGetNormalCards_Gen_pre_Patch, so the order of
    // these fields must match that list.
    CGame& g;
    PlayingCards* h;
    PlayingCards* lord;
    PlayingCards* pp;
    int seat;
    Ctx x;
    bool next;
    // Working buffer shared by all steps: the extractors fill c and n, and qualifies reads them.
    // After run returns a type, the chosen cards are still here for the caller.
    CCard c[kMaxHandCards];
    int n = 0;

    // With a lifted threshold, reaching th is enough, since the landlord needs more than an equal
    // value. For V 5 and th 9, an 8 is refused and a 9 accepted.
    bool qualifies(int t) {
        if (t <= 0 || n != x.N) return false;
        const int v = g.aiValue(t, n, c);
        return v > x.V && (!x.raised || v >= x.th);
    }
    int onTable() const { return pp->m_nLastPlayValue == x.V; }

    int bigSingles() {
        // 2s and jokers in the landlord's order.
        if ((h->tts_Card2_num & 1) && qualifies(h->Get_One_Cards(n, c, 15))) return 1;
        if (h->tts_KingBomb_num) {
            if (qualifies(h->Get_One_Cards(n, c, 15))) return 1;
            if (qualifies(h->Get_One_Cards(n, c, 17))) return 1;
        }
        if (h->tts_SmallKing_num && qualifies(h->Get_One_Cards(n, c, 16))) return 1;
        if (h->tts_BigKing_num && qualifies(h->Get_One_Cards(n, c, 17))) return 1;
        if (qualifies(h->Get_One_Cards(n, c, 15))) return 1;
        return -1;
    }
    int straightTops() {
        const int L = g.m_current_laiziValue;
        for (int i = 0; i < h->tts_SingleS_num; ++i) {
            const int len = h->GetCountsingles_Count(i);
            if (len < 6) continue;
            for (int k = len - 1; k >= 0; --k) {
                const int v = h->tts_SingleS[i][k];
                if (L > 0 && v == L) continue;
                if (qualifies(h->Get_One_Cards(n, c, v))) return 1;
                break;
            }
        }
        return -1;
    }
    int outOfPairs() {
        for (int i = 0; i < h->tts_Two_num; ++i)
            if (qualifies(h->Get_One_Cards(n, c, h->tts_Two[i][0]))) return 1;
        return -1;
    }
    int outOfTrios() {
        for (int i = 0; i < h->tts_Three_num; ++i)
            if (qualifies(h->Get_One_Cards(n, c, h->tts_Three[i][0]))) return 1;
        return -1;
    }
    int leftoverPairs() {
        const int left = h->Get_two_card_shenyu();
        if (left < 1) return -1;
        for (int i = h->tts_Two_num - left; i < h->tts_Two_num; ++i)
            if (i >= 0 && qualifies(h->Get_Double_Cards(n, c, i))) return 2;
        return -1;
    }
    int pairTops() {
        if (x.th < 1030 && qualifies(h->Get_Double_Cards_for_value(n, c, 15))) return 2;
        for (int i = 0; i < h->tts_DoubleS_num; ++i) {
            const int len = h->GetCountsDoubleS_Count(i);
            if (len < 8) continue;
            // Takes the last entry as the top pair, without the laizi check that the landlord's
            // version makes.
            const int top = h->tts_DoubleS[i][len - 1];
            if (qualifies(h->Get_Double_Cards_for_value(n, c, top))) return 2;
        }
        for (int i = 0; i < h->tts_SingleS_num; ++i) {
            if (h->GetCountsingles_Count(i) < 6) continue;
            const int top = h->GetSingles_cards_max(i);
            bool loose = false;
            for (int k = 0; k < h->tts_One_num; ++k) loose = loose || h->tts_One[k] == top;
            if (!loose) continue;
            if (!qualifies(h->Get_Double_Cards_for_value(n, c, top))) break;
            return 2;
        }
        return -1;
    }
    // More sparing than the landlord's version: each pair sequence gives up its last pair at most,
    // and each trio sequence its upper end, so what is left stays connected.
    int pairsFromTriosAndSequences() {
        for (int i = 0; i < h->tts_Three_num; ++i) {
            const int v = h->tts_Three[i][0];
            const int t = h->tts_Three[i][1] == 2 ? h->Get_Double_Cards_Bylaizi(n, c, v)
                                                  : h->Get_Double_Cards_for_value(n, c, v);
            if (qualifies(t)) return 2;
        }
        for (int i = 0; i < h->tts_DoubleS_num; ++i) {
            const int len = h->GetCountsDoubleS_Count(i);
            if (len > 0 &&
                qualifies(h->Get_Double_Cards_for_value(n, c, h->tts_DoubleS[i][len - 1])))
                return 2;
        }
        for (int i = 0; i < h->tts_ThreeS_num; ++i)
            if (qualifies(h->Get_Double_Cards_for_value(n, c, h->tts_ThreeS[i][1]))) return 2;
        return -1;
    }
    int trios(bool sequencesToo) {
        const int T = x.T;
        for (int i = 0; i < h->tts_Three_num; ++i) {
            const int t = T == CardsType::Three    ? h->Get_Three_Cards(n, c, i)
                          : T == CardsType::Three1 ? h->Get_Three1_Cards(n, c, i)
                                                   : h->Get_Three2_Cards(n, c, i);
            if (qualifies(t)) return T;
        }
        // The caller decides whether a trio sequence may be broken up. The previous farmer allows
        // it only while the partner's last play is below th.
        if (!sequencesToo) return -1;
        for (int i = 0; i < h->tts_ThreeS_num; ++i) {
            for (int v : {(int)h->tts_ThreeS[i][0], (int)h->tts_ThreeS[i][1]}) {
                const int t = T == CardsType::Three    ? h->Get_Three_Cards_for_value(n, c, v)
                              : T == CardsType::Three1 ? h->Get_Three1_Cards_for_value(n, c, v)
                                                       : h->Get_Three2_Cards_for_value(n, c, v);
                if (qualifies(t)) return T;
            }
        }
        return -1;
    }
    int sequences() {
        const int T = x.T;
        if (T == CardsType::SingeS) {
            for (int i = 0; i < h->tts_SingleS_num; ++i)
                if (qualifies(h->Get_SingleS_Cards(n, c, i))) return T;
        } else if (T == CardsType::DoubleS) {
            for (int i = 0; i < h->tts_DoubleS_num; ++i)
                if (qualifies(h->Get_DoubleS_Cards(n, c, i))) return T;
        } else if (T == CardsType::ThreeS) {
            for (int i = 0; i < h->tts_ThreeS_num; ++i)
                if (qualifies(h->Get_ThreeS_Cards(n, c, i))) return T;
        }
        return -1;
    }
    int fours() {
        const int T = x.T;
        // With the landlord at its last play, four with wings is given up unless the play-out test
        // finds a start. k and tmp take that test's output, which is not used.
        if (T == CardsType::FourD && g.aiOnePlay(g.m_nCurrentLord)) {
            int k = x.N;
            CCard tmp[kMaxHandCards];
            if (g.AutoGetNormalCards_Gen_preand_next_showhandle(seat, 9, k, tmp, 0) < 0)
                return kPass;
        }
        for (int i = 0; i < h->tts_Bomb_num; ++i) {
            const int t =
                T == CardsType::FourD ? h->Get_FourD_Cards(n, c, i) : h->Get_FourTD_Cards(n, c, i);
            if (qualifies(t)) return T;
        }
        return -1;
    }

    // Three kinds of result: a type above 0 with the cards in c and n, kPass to pass without
    // trying the bomb step, or -1 for nothing found, after which the caller may still bomb.
    int run() {
        const int T = x.T;
        int r;
        switch (T) {
            case CardsType::Single: {
                if (h->Get_one_card_shenyu() > 0)
                    for (int i = 0; i < h->tts_One_num; ++i)
                        if (qualifies(h->Get_Single_Cards(n, c, i))) return 1;
                // Two cards left and no bomb against us: if the higher one beats the table and
                // every landlord card, it is played first. With 6 and 15 in hand, V 10 and the
                // landlord's best 14, the 15 cannot be beaten by the landlord and the 6 follows.
                if (h->m_nCardsCount == 2 && !lord->HasBombOrRocket()) {
                    const CCard hi = h->m_Cards[1];
                    if (hi.m_nValue > lord->MaxValue() && hi.m_nValue > x.V) {
                        c[0] = hi;
                        n = 1;
                        return 1;
                    }
                }
                if (!next) {
                    // The previous farmer passes if its partner's last play was above 14, or if it
                    // reached th and the landlord has no card above th.
                    if (x.raised && (pp->m_nLastPlayValue > 14 ||
                                     (pp->m_nLastPlayValue >= x.th && lord->MaxValue() <= x.th)))
                        return kPass;
                } else {
                    // The partner acts next. If its last table single is above th and it has
                    // leftovers, stopping the landlord is left to it.
                    const int pl = pp->Get_one_card_shenyu();
                    if (pl > 0 && pp->tts_One_num > 0 && pp->tts_One[pp->tts_One_num - 1] > x.th)
                        return kPass;
                }
                // Leftover singles above may still be offered over the partner's play. The steps
                // below spend high cards or break combinations, which is not done against the
                // partner.
                if (onTable()) return kPass;
                if ((r = bigSingles()) > 0) return r;
                // This matters when Get_one_card_shenyu gave 0 and the first loop was skipped:
                // singles that are not leftovers may then be used to reach th.
                if (!next && x.raised)
                    for (int i = 0; i < h->tts_One_num; ++i)
                        if (h->tts_One[i] >= x.th && qualifies(h->Get_Single_Cards(n, c, i)))
                            return 1;
                // With bombs on both sides no pair, straight or trio is broken for a single.
                if (h->HasBombOrRocket() && lord->HasBombOrRocket()) return kPass;
                if (next) {
                    if ((r = outOfPairs()) > 0) return r;
                    if ((r = straightTops()) > 0) return r;
                    return outOfTrios();
                }
                if ((r = straightTops()) > 0) return r;
                // Pairs and trios are broken by the previous farmer only when the landlord's
                // m_nPlayNum is 3 or less.
                if (lord->m_nPlayNum > 3) return kPass;
                if ((r = outOfPairs()) > 0) return r;
                if ((r = outOfTrios()) > 0) return r;
                if (!h->HasBombOrRocket() && lord->m_nCardsCount == 1 &&
                    pp->m_nLastPlayValue < lord->m_Cards[0].m_nValue) {
                    const int hi = h->MaxValue();
                    if (hi >= lord->m_Cards[0].m_nValue && qualifies(h->Get_One_Cards(n, c, hi)))
                        return 1;
                }
                return -1;
            }
            case CardsType::Double: {
                if ((r = leftoverPairs()) > 0) return r;
                if (!next) {
                    if (pp->m_nLastPlayValue >= x.th || onTable()) return kPass;
                    if ((r = pairTops()) > 0) return r;
                    if (lord->m_nPlayNum <= 3) return pairsFromTriosAndSequences();
                    return -1;
                }
                // The partner acts next, so a pair of its own that beats the table makes us pass.
                // Against 7s, worth 1014, a partner's pair of 9s is worth 1018.
                if (pp->Get_two_card_shenyu() > 0)
                    for (int i = 0; i < pp->tts_Two_num; ++i)
                        if (2 * pp->tts_Two[i][0] + 1000 > x.V) return kPass;
                if (onTable()) return kPass;
                if ((r = pairTops()) > 0) return r;
                return pairsFromTriosAndSequences();
            }
            case CardsType::Three:
            case CardsType::Three1:
            case CardsType::Three2:
                return trios(next || pp->m_nLastPlayValue < x.th);
            case CardsType::SingeS:
            case CardsType::DoubleS:
            case CardsType::ThreeS:
                return sequences();
            case CardsType::FourD:
            case CardsType::FourTD:
                return fours();
            default:
                return -1;
        }
    }
};

}  // namespace

// Despite its name this serves both farmers: the role selects the variant of the walk. A negative
// result is handed back unchanged, because callers treat kPass and -1 differently.
int CGame::AutoGetNormalCards_Gen_pre_Patch(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    const int partner = aiPartner(seat);
    if (h == nullptr || partner < 0) return -1;
    Ctx x{T, count, m_currentPlayCardsMaxValue, m_currentPlayCardsMaxValue, false};
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    // The threshold is lifted only if the landlord's whole hand answers this very type and size
    // and beats V; otherwise it cannot go out on this turn's play.
    if (aiOnePlay(m_nCurrentLord) && lord->WholeHandType() == T && lord->m_nCardsCount == count) {
        const int w = lord->WholeHandValue();
        if (w > x.th) {
            x.th = w;
            x.raised = true;
        }
    }
    FarmerWalk w{*this, h, lord, GetSeatCards(partner), seat, x, aiRole(seat) == 1, {}, 0};
    const int r = w.run();
    if (r > 0) return aiEmit(r, w.n, w.c, count, cards);
    return r;
}

int CGame::AutoGetNormalCards_Gen_next_Patch(int seat, int T, int& count, CCard* cards) {
    return AutoGetNormalCards_Gen_pre_Patch(seat, T, count, cards);
}

// 0 when the candidate may be played over the partner's play, -1 when not.
int CGame::AutoGetNormalCards_Gen_pre_follow_partner(int seat, int type, int count,
                                                     const CCard* cards) {
    const int partner = aiPartner(seat);
    if (partner < 0 || count <= 0) return -1;
    PlayingCards* pp = GetSeatCards(partner);
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    const int V = m_currentPlayCardsMaxValue;
    const bool onTable = pp->m_nLastPlayValue == V;
    // Trio sequences are refused even when the partner does not own the table. Pair sequences are
    // refused only over the partner's play.
    if (type == CardsType::ThreeS) return -1;
    if (!onTable) return 0;
    if (type == CardsType::DoubleS) return -1;
    // A candidate whose first card is 10 or lower may go over the partner without looking at the
    // landlord's hand.
    if (cards[0].m_nValue <= 10) return 0;
    const int pv = pp->m_nLastPlayValue;
    switch (type) {
        // A high card goes over the partner only if the landlord has one in its table that would
        // beat the partner's play. Over a partner's 12, a landlord single of 14 allows it; with 11
        // as the highest it is refused.
        case CardsType::Single: {
            for (int i = 0; i < lord->tts_One_num; ++i)
                if (lord->tts_One[i] > pv) return 0;
            return -1;
        }
        case CardsType::Double: {
            for (int i = 0; i < lord->tts_Two_num; ++i)
                if (2 * lord->tts_Two[i][0] + 1000 > pv) return 0;
            return -1;
        }
        case CardsType::Three:
        case CardsType::Three1:
        case CardsType::Three2: {
            const int base = type == CardsType::Three    ? 2000
                             : type == CardsType::Three1 ? 3000
                                                         : 3500;
            for (int i = 0; i < lord->tts_Three_num; ++i)
                if (3 * lord->tts_Three[i][0] + base > pv) return 0;
            return -1;
        }
        default:
            return 0;
    }
}

// Stricter than the previous farmer's check and made without the landlord's cards: over the
// partner, plain trios are refused, as are singles, pairs and trios with wings whose first card is
// above 10.
int CGame::AutoGetNormalCards_Gen_next_follow_partner(int seat, int type, int count,
                                                      const CCard* cards) {
    const int partner = aiPartner(seat);
    if (partner < 0 || count <= 0) return -1;
    if (type == CardsType::DoubleS || type == CardsType::ThreeS) return -1;
    const bool onTable = GetSeatCards(partner)->m_nLastPlayValue == m_currentPlayCardsMaxValue;
    if (!onTable) return 0;
    if (type == CardsType::Three) return -1;
    if ((type == CardsType::Single || type == CardsType::Double || type == CardsType::Three1 ||
         type == CardsType::Three2) &&
        cards[0].m_nValue > 10)
        return -1;
    return 0;
}

// The farmers' bomb against a landlord that would go out.
int CGame::AutoGetNormalCards_Gen_preand_next_patch(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    const int partner = aiPartner(seat);
    if (h == nullptr || partner < 0 || T == -1 || !aiOnePlay(m_nCurrentLord)) return -1;
    const int V = m_currentPlayCardsMaxValue;
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    PlayingCards* pp = GetSeatCards(partner);
    const int c = lord->WholeHandType();
    const int w = lord->WholeHandValue();
    const int card = lord->MinValue();
    // No bomb if the landlord holds a rocket or exactly one bomb, or if even its lowest card is
    // above 13.
    if (lord->tts_KingBomb_num || card > 13 || lord->tts_Bomb_num == 1) return -1;
    if (aiOnePlay(seat) && h->m_nCardsCount >= 6 && h->tts_Bomb_num == 1) return -1;
    // The partner's play already stops the landlord when the last hand is of another type or is
    // worth less than V.
    if (pp->m_nLastPlayValue == V && (c != T || w < V)) return -1;
    auto below = [](const PlayingCards* p, int r) {
        int k = 0;
        for (int i = 0; i < p->tts_One_num; ++i) k += p->tts_One[i] < r;
        return k;
    };
    if (c == 1) {
        // A bomb is four cards in one play and a rocket two, so they add 3 and 1 to the play
        // count. One bomb and three singles are 7 cards in 4 plays: 4 + 3 = 7, so apart from bombs
        // the hand is all singles.
        const bool onlySingles =
            h->m_nCardsCount == h->m_nPlayNum + 3 * h->tts_Bomb_num + h->tts_KingBomb_num;
        bool allLow = true;
        for (int i = 0; i < h->tts_One_num; ++i) allLow = allLow && h->tts_One[i] < card;
        // After the bomb such a hand could lead only singles below the landlord's last card, and
        // the landlord would go out over the first one.
        if (onlySingles && allLow) return -1;
        if (below(pp, card) >= 2 && pp->Get_one_card_shenyu() > 1 && below(h, card) >= 2 &&
            h->Get_one_card_shenyu() > 1)
            return -1;
    } else if (c == 2 || c == 3 || c == 4 || c == 12) {
        // For trios with wings the lowest card may be a wing, so the trio's own value is used: for
        // 4 with three 9s, card is 4 but r is 9.
        const int r =
            (c == 2 || c == 3) ? card : (lord->tts_Three_num > 0 ? lord->tts_Three[0][0] : card);
        if (below(pp, r) >= 2 && pp->tts_One_num - pp->Get_one_card_shenyu() > 1 &&
            below(h, r) >= 2 && h->tts_One_num - h->Get_one_card_shenyu() > 1)
            return -1;
    }
    const int b = aiFirstBeatingBomb(seat, T, V);
    if (b >= 0) return h->Get_Bomb_Cards(count, cards, b);
    if (h->tts_KingBomb_num) return h->Get_KingBomb_Cards(count, cards);
    return -1;
}

// A play that starts a successful play-out for a farmer while following; -1 when none.
int CGame::AutoGetNormalCards_Gen_preand_next_showhandle(int seat, int type, int& count,
                                                         CCard* cards, int strict) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || type == -1 || aiRole(seat) <= 0) return -1;
    const int N = count;
    const int V = m_currentPlayCardsMaxValue;
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    CCard c[kMaxHandCards];
    int n = 0;
    // If the landlord has no bomb and the hand plays out from the lead, the bomb goes first to win
    // that lead. If neither a bomb nor the rocket can be played, the steps below are still tried.
    if (!lord->HasBombOrRocket() && h->HasBombOrRocket() && aiPlayOut(seat, -1, 0, 1, n, c) > 0) {
        const int b = aiFirstBeatingBomb(seat, type, V);
        if (b >= 0) return h->Get_Bomb_Cards(count, cards, b);
        if (h->tts_KingBomb_num) return h->Get_KingBomb_Cards(count, cards);
    }
    // From here on the landlord has no bomb, so it can break a play-out only with a higher play of
    // the same type.
    if (lord->HasBombOrRocket()) return -1;
    int t = V;
    int d = -1;
    int w = -1;
    if (lord->m_nCardsCount > 0) {
        int value = 0;
        d = aiWholeHand(m_nCurrentLord, type > 0 ? type : 0, value);
        if (d > 0) w = value;
    }
    // Finds an own play of the type, then a landlord play that beats it, and makes the play-out
    // start above the higher value. n and c are reused for the landlord's cards, so each value is
    // read before the next search.
    auto step5 = [&]() {
        if (aiSearch(seat, type, N, 0, n, c) < 0) return -1;
        int tt = aiValue(type, n, c);
        if (aiSearch(m_nCurrentLord, type, N, tt, n, c) > 0) tt = aiValue(type, n, c);
        return aiPlayOut(seat, type, N, tt, count, cards);
    };
    auto step6 = [&]() {
        int f = -1;
        for (int i = lord->m_nCardsCount - 1; i >= 0; --i) {
            const int v = lord->m_Cards[i].m_nValue;
            if (m_current_laiziValue > 0 && v == m_current_laiziValue) continue;
            if (v > f) f = v;
        }
        // f is the landlord's highest card apart from the laizi value. With f at 14, strict wants
        // more than 14; otherwise t is 13 and an equal 14 is enough. t is not lowered here.
        if (f >= 0 && t < f) t = strict ? f : f - 1;
        return aiPlayOut(seat, type, N, t, count, cards);
    };
    if (d == type) {
        // An equal play stops the landlord's last hand, so the threshold is one below it. Because
        // w is above V, w - 1 is still at least V and the play beats the table.
        if (w > V) t = w - 1;
        if (type == CardsType::Single) return step6();
        if (strict) {
            // Looks for an own play worth at least t, with the limit kept from going below 0. Its
            // value becomes the new threshold, so the strict play-out must start with something
            // higher still.
            const int ft = aiSearch(seat, d, N, t - 1 < 0 ? 0 : t - 1, n, c);
            if (ft < 0) return -1;
            t = aiValue(ft, n, c);
            if (ft == d) return aiPlayOut(seat, type, N, t, count, cards);
            return step5();
        }
        return aiPlayOut(seat, type, N, t, count, cards);
    }
    if (type != CardsType::Single) {
        if (!strict) return aiPlayOut(seat, type, N, V, count, cards);
        return step5();
    }
    return step6();
}

// ---------------------------------------------------------------------------------------
// Play-out tests by role

int CGame::CardsPrompt_preand_next_Patch1(int seat, int type, int threshold, int& count,
                                          CCard* cards) {
    if (aiRole(seat) <= 0) return -1;
    return aiPlayOut(seat, type, count, threshold, count, cards);
}

int CGame::CardsPrompt_loard_Patch1(int seat, int type, int threshold, int& count, CCard* cards) {
    // The same test for the landlord's seat; a farmer's seat gets -1.
    if (aiRole(seat) != 0) return -1;
    return aiPlayOut(seat, type, count, threshold, count, cards);
}
