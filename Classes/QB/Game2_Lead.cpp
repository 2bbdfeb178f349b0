// Computer lead choice: the preferred type, the three role choosers with their end-game
// steps and type chains.
#include <cstring>

#include "Game.h"
#include "PlayingCards.h"
#include "WriteLog.h"

namespace {

// A candidate play and the walk helpers of one seat's lead.
struct Lead {
    CGame& g;
    int seat;
    PlayingCards* h;
    // c, n and t describe one candidate together. A failed attempt leaves t at zero or below, and
    // c and n then hold nothing that may be used.
    CCard c[kMaxHandCards];
    int n = 0;
    int t = -1;

    // Stores the builder's result even when it failed, so chained takes joined by || stop at the
    // first success with t, n and c belonging to that same attempt.
    bool take(int type) {
        t = type;
        return type > 0;
    }
    // First of the wing forms of trio sequence i (pairs, singles, bare).
    bool threeS(int i) {
        // The order is a preference: wings carry loose pairs or singles away with the trios, so
        // the bare sequence is built only when neither wing form can be.
        return take(h->Get_ThreeD2_Cards(n, c, i)) || take(h->Get_ThreeD1_Cards(n, c, i)) ||
               take(h->Get_ThreeS_Cards(n, c, i));
    }
    bool three(int i) {
        return take(h->Get_Three2_Cards(n, c, i)) || take(h->Get_Three1_Cards(n, c, i)) ||
               take(h->Get_Three_Cards(n, c, i));
    }
    // Tries rank 15 from the largest shape down to the smallest. The lone card comes last and only
    // if withSingle is set, so a caller that must avoid singles can pass false.
    bool twos(bool withSingle) {
        return take(h->Get_Three2_Cards_for_value(n, c, 15)) ||
               take(h->Get_Three1_Cards_for_value(n, c, 15)) ||
               take(h->Get_Three_Cards_for_value(n, c, 15)) ||
               take(h->Get_Double_Cards_for_value(n, c, 15)) ||
               (withSingle && take(h->Get_One_Cards(n, c, 15)));
    }
    // Anything but a single, for a short-handed opponent.
    bool notSingle() {
        // Sequences come first, then trios with wings. The first entry that can be built wins, and
        // no strength is compared here.
        for (int i = 0; i < h->tts_ThreeS_num; ++i)
            if (threeS(i)) return true;
        for (int i = 0; i < h->tts_DoubleS_num; ++i)
            if (take(h->Get_DoubleS_Cards(n, c, i))) return true;
        for (int i = 0; i < h->tts_SingleS_num; ++i)
            if (take(h->Get_SingleS_Cards(n, c, i))) return true;
        for (int i = 0; i < h->tts_Three_num; ++i)
            if (take(h->Get_Three2_Cards(n, c, i)) || take(h->Get_Three1_Cards(n, c, i)))
                return true;
        if (take(h->Get_Three2_Cards_for_value(n, c, 15)) ||
            take(h->Get_Three1_Cards_for_value(n, c, 15)))
            return true;
        // Bare trios wait until the winged forms of all trios, those of rank 15 included, have
        // failed.
        for (int i = 0; i < h->tts_Three_num; ++i)
            if (take(h->Get_Three_Cards(n, c, i))) return true;
        if (take(h->Get_Three_Cards_for_value(n, c, 15)) ||
            take(h->Get_Double_Cards_for_value(n, c, 15)))
            return true;
        if (h->tts_Two_num > 0 && take(h->Get_Double_Cards(n, c, 0))) return true;
        // Four of a kind is reached last and through Get_FourD_Cards, not Get_Bomb_Cards. When
        // this fails too, the caller has to choose a single itself.
        for (int i = 0; i < h->tts_Bomb_num; ++i)
            if (take(h->Get_FourD_Cards(n, c, i))) return true;
        return false;
    }
    // Fills the candidate directly, with no builder and no check that the card is in the hand, so
    // callers pass a card taken from h->m_Cards. It returns true without condition.
    bool single(const CCard& card) {
        c[0] = card;
        n = 1;
        t = CardsType::Single;
        return true;
    }
    // The return value is that of aiEmit, and the choosers hand it straight to their callers,
    // which treat zero or less as no play.
    int emit(int& count, CCard* cards) { return g.aiEmit(t, n, c, count, cards); }
};

// An opponent that is one play from going out with a higher play of the same shape.
bool stops(CGame& g, int opp, int type, int n, int value) {
    // Type and card count must both match, because the opponent can finish on this play only by
    // laying the whole hand over it. An equal value does not stop the lead, since an answer has to
    // be strictly higher.
    PlayingCards* o = g.GetSeatCards(opp);
    return o != nullptr && g.aiOnePlay(opp) && o->WholeHandType() == type &&
           o->m_nCardsCount == n && o->WholeHandValue() > value;
}

// Every card its own play: one card, or two of different ranks.
bool allSeparate(const PlayingCards* p) {
    // An empty hand and hands of three or more cards give false. Two jokers also give false,
    // although their ranks differ, because together they form one play. That test expects the
    // small joker in slot 0, which is the ascending order of m_Cards.
    if (p->m_nCardsCount == 1) return true;
    return p->m_nCardsCount == 2 && p->m_Cards[0].m_nValue != p->m_Cards[1].m_nValue &&
           !(p->m_Cards[0].m_nValue == kValueSmallJoker &&
             p->m_Cards[1].m_nValue == kValueBigJoker);
}

bool onlySingles(const PlayingCards* p) {
    // The play count equals the card count only when no two cards combine. Hands of one or two
    // cards are left out because callers treat them separately.
    return p->m_nCardsCount > 2 && p->m_nPlayNum == p->m_nCardsCount;
}

}  // namespace

int CGame::CardsPrompt(int& count, CCard* cards, int seat) {
    PlayingCards* h = GetSeatCards(seat);
    // A null or empty hand is the one case that gives -1 here; past this check there is a card for
    // the fallback below.
    if (h == nullptr || cards == nullptr || h->m_nCardsCount <= 0) return -1;
    // The order of the three calls does not decide the result. The choosers accept roles 1, 2 and
    // 0 in turn and return -1 for any other, so at most one of them really searches.
    int r = CardsPrompt_normal_next(count, cards, seat);
    if (r <= 0) r = CardsPrompt_normal_pre(count, cards, seat);
    if (r <= 0) r = CardsPrompt_loard(count, cards, seat);
    // Last resort when the chooser for the role declined: the lowest card goes out as a single, so
    // a player on lead is not left without a play.
    if (r <= 0) {
        cards[0] = h->m_Cards[0];
        count = 1;
        r = CardsType::Single;
    }
    return r;
}

int CGame::CardsPrompt_type(int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || h->m_nCardsCount <= 0) return -1;
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    // Only farmers enter here, as role 0 is the landlord. If the landlord's whole hand is one
    // play, the farmer prefers a shape that the landlord cannot finish on.
    if (aiRole(seat) > 0 && lord != nullptr) {
        const int lt = lord->WholeHandType();
        if (lt > 0) {
            Lead w{*this, seat, h, {}, 0, -1};
            bool found = false;
            for (int i = 0; i < h->tts_ThreeS_num && !found; ++i) found = w.threeS(i);
            if (!found && h->tts_DoubleS_num > 0) found = w.take(h->Get_DoubleS_Cards(w.n, w.c, 0));
            if (!found && h->tts_SingleS_num > 0) found = w.take(h->Get_SingleS_Cards(w.n, w.c, 0));
            for (int i = 0; i < h->tts_Three_num && !found; ++i) found = w.three(i);
            if (!found && h->tts_Two_num > 0) found = w.take(h->Get_Double_Cards(w.n, w.c, 0));
            // Only the first shape found is compared. If the landlord holds a pair and this hand
            // has a straight and a pair, the straight is found first and returned. With pairs
            // alone the found type equals lt, and the walk below decides.
            if (found && w.t != lt) return w.t;
        }
    }
    // Counts the cards tied up in bombs, four for a bomb and two for the joker pair. Two bombs and
    // the joker pair cover 4*2 + 2 = 10 cards, so a hand of ten consists of bombs only and Bomb is
    // returned.
    int bombsCards = 4 * h->tts_Bomb_num + 2 * h->tts_KingBomb_num;
    if (bombsCards >= h->m_nCardsCount) return CardsType::Bomb;
    // The lowest card outside the bombs decides alone: its rank is looked up in the tables and the
    // loop ends with that card. In 3 3 3 3 5 6 6 the four 3s are skipped and the 5 gives Single if
    // it is listed in tts_One.
    for (int i = 0; i < h->m_nCardsCount; ++i) {
        const int v = h->m_Cards[i].m_nValue;
        bool inBomb = false;
        for (int b = 0; b < h->tts_Bomb_num; ++b) inBomb = inBomb || h->tts_Bomb[b][0] == v;
        if (inBomb) continue;
        for (int k = 0; k < h->tts_One_num; ++k)
            if (h->tts_One[k] == v) return CardsType::Single;
        for (int k = 0; k < h->tts_Two_num; ++k)
            if (h->tts_Two[k][0] == v) return CardsType::Double;
        for (int s = 0; s < h->tts_DoubleS_num; ++s)
            for (int k = 0; k < PlayingCards::kDoubleSRow && h->tts_DoubleS[s][k]; ++k)
                if (h->tts_DoubleS[s][k] == v) return CardsType::DoubleS;
        for (int s = 0; s < h->tts_SingleS_num; ++s)
            for (int k = 0; k < PlayingCards::kSingleSRow && h->tts_SingleS[s][k]; ++k)
                if (h->tts_SingleS[s][k] == v) return CardsType::SingeS;
        // A trio sequence is stored as its first and last rank, so membership is a range test and
        // not a walk along the row. ThreeTD stands here for trio sequences with any kind of wing.
        for (int s = 0; s < h->tts_ThreeS_num; ++s)
            if (v >= h->tts_ThreeS[s][0] && v <= h->tts_ThreeS[s][1]) return CardsType::ThreeTD;
        for (int k = 0; k < h->tts_Three_num; ++k)
            if (h->tts_Three[k][0] == v) return CardsType::Three;
        // The first card outside the bombs is in none of the tables. The choosers read -1 as no
        // preference and go on to their later steps.
        return -1;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Landlord

int CGame::CardsPrompt_loard_onecard(int& count, CCard* cards, int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 0) return -1;
    // If the whole hand is one play, it goes out at once and no later rule is asked.
    if (h->WholeHandType() > 0) return h->Get_Current_All_Cards(count, cards);
    const int nx = (seat + 1) % 3, pr = (seat + 2) % 3;
    PlayingCards* fn = GetSeatCards(nx);
    PlayingCards* fp = GetSeatCards(pr);
    Lead w{*this, seat, h, {}, 0, -1};
    const int mine = h->tts_Bomb_num + h->tts_KingBomb_num;
    const int theirs =
        fn->tts_Bomb_num + fn->tts_KingBomb_num + fp->tts_Bomb_num + fp->tts_KingBomb_num;
    // No fewer bombs than the farmers together (none against none included): a safe walk out.
    if (mine >= theirs) {
        // The type -1 with zero count and value asks for a way out from an open lead, with no play
        // to beat.
        w.t = aiPlayOut(seat, -1, 0, 0, w.n, w.c);
        if (w.t > 0) return w.emit(count, cards);
    }
    // Such a farmer has one card, or two that do not combine, and can therefore answer nothing but
    // a single. A farmer holding a pair or both jokers does not count as short.
    const bool shortF =
        (fn->m_nCardsCount <= 2 && allSeparate(fn)) || (fp->m_nCardsCount <= 2 && allSeparate(fp));
    // Without a short farmer this step has no opinion, and -1 sends CardsPrompt_loard on to its
    // type chain.
    if (!shortF) return -1;
    if (w.notSingle()) return w.emit(count, cards);
    // With singles alone, look for the lowest card that no farmer down to two cards can beat.
    // Reaching top exactly is enough, because an equal card does not beat it.
    if (onlySingles(h)) {
        int top = 0;
        for (PlayingCards* f : {fn, fp})
            if (f->m_nCardsCount <= 2 && f->MaxValue() > top) top = f->MaxValue();
        for (int i = 0; i < h->m_nCardsCount; ++i) {
            if (h->m_Cards[i].m_nValue >= top) {
                // When only the highest card reaches top, it is held back and the lowest is led.
                // With top 12, the hand 5 9 13 leads 5, while 5 13 14 leads 13 and still keeps 14.
                if (i == h->m_nCardsCount - 1)
                    w.single(h->m_Cards[0]);
                else
                    w.single(h->m_Cards[i]);
                return w.emit(count, cards);
            }
        }
    }
    // If the previous seat holds two cards and its best outranks this whole hand, the highest card
    // would lose anyway, so the lowest is given up. Otherwise the highest is led to make going out
    // hardest.
    if (fp->m_nCardsCount == 2 && h->MaxValue() < fp->MaxValue())
        w.single(h->m_Cards[0]);
    else
        w.single(h->m_Cards[h->m_nCardsCount - 1]);
    return w.emit(count, cards);
}

int CGame::CardsPrompt_loard(int& count, CCard* cards, int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 0 || h->m_nCardsCount <= 0) return -1;
    int r = CardsPrompt_loard_onecard(count, cards, seat);
    if (r > 0) return r;
    Lead w{*this, seat, h, {}, 0, -1};
    // With loose cards only and no bomb, the shape cannot matter. One or two cards lead the
    // highest, since winning that trick lets the last card go out; longer hands lead the lowest
    // first.
    if (h->m_nPlayNum == h->m_nCardsCount && !h->HasBombOrRocket()) {
        w.single(h->m_nPlayNum < 3 ? h->m_Cards[h->m_nCardsCount - 1] : h->m_Cards[0]);
        return w.emit(count, cards);
    }
    const int nx = (seat + 1) % 3, pr = (seat + 2) % 3;
    // Rejects a candidate on which either farmer could go out at once. It must be called again
    // after each take, because type, size and value all change with the candidate.
    auto safe = [&]() {
        if (w.t <= 0) return false;
        const int v = aiValue(w.t, w.n, w.c);
        return !stops(*this, pr, w.t, w.n, v) && !stops(*this, nx, w.t, w.n, v);
    };
    const int pref = CardsPrompt_type(seat);
    // The preferred type only picks the entry point. The loop runs forward and does not wrap
    // round: a preference for straights starts at step 3, goes on to trio sequences and trios, and
    // leaves singles and pairs untried. Bomb and -1 map to 6 and skip the loop.
    int step = pref == CardsType::Single    ? 0
               : pref == CardsType::Double  ? 1
               : pref == CardsType::DoubleS ? 2
               : pref == CardsType::SingeS  ? 3
               : pref == CardsType::ThreeTD ? 4
               : pref == CardsType::Three   ? 5
                                            : 6;
    for (; step < 6; ++step) {
        switch (step) {
            case 0: {
                // The index counts back from the end of the singles table: with five entries and
                // left equal to 3, entry 2 is tried. Only that one entry is tested, and if it is
                // unsafe the chain moves on to pairs.
                const int left = h->Get_one_card_shenyu();
                if (left > 0 && w.take(h->Get_Single_Cards(w.n, w.c, h->tts_One_num - left)) &&
                    safe())
                    return w.emit(count, cards);
                break;
            }
            case 1:
                // The count only opens or closes this step; the walk itself starts from the first
                // pair and stops at the first safe one.
                if (h->Get_two_card_shenyu() > 0)
                    for (int i = 0; i < h->tts_Two_num; ++i)
                        if (w.take(h->Get_Double_Cards(w.n, w.c, i)) && safe())
                            return w.emit(count, cards);
                break;
            case 2:
                for (int i = 0; i < h->tts_DoubleS_num; ++i)
                    if (w.take(h->Get_DoubleS_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                break;
            case 3:
                for (int i = 0; i < h->tts_SingleS_num; ++i)
                    if (w.take(h->Get_SingleS_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                break;
            case 4:
                for (int i = 0; i < h->tts_ThreeS_num; ++i) {
                    // The wing forms are tested one by one, because safe compares type and card
                    // count: a farmer may be able to finish on one form of a sequence and not on
                    // another.
                    if (w.take(h->Get_ThreeD2_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                    if (w.take(h->Get_ThreeD1_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                    if (w.take(h->Get_ThreeS_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                }
                break;
            case 5:
                for (int i = 0; i < h->tts_Three_num; ++i) {
                    if (w.take(h->Get_Three2_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                    if (w.take(h->Get_Three1_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                    if (w.take(h->Get_Three_Cards(w.n, w.c, i)) && safe())
                        return w.emit(count, cards);
                }
                break;
        }
    }
    const int bombs = h->tts_Bomb_num + h->tts_KingBomb_num;
    // Bombs are led once they make up at least half of the plays left. Two bombs among four plays
    // qualify, as 4 >= 4; among five plays they do not. The safe test is not applied here.
    if (bombs > 0 && 2 * bombs >= h->m_nPlayNum) {
        if (w.take(h->Get_Bomb_Cards(w.n, w.c, 0)) || w.take(h->Get_KingBomb_Cards(w.n, w.c)))
            return w.emit(count, cards);
    }
    // A preference existed but gave no safe lead, so the choice goes back to CardsPrompt, which
    // leads the lowest card. The steps below serve hands without a preference and do not ask safe.
    if (pref > 0) return -1;
    if (w.take(h->Get_Current_All_Cards(w.n, w.c))) return w.emit(count, cards);
    for (int i = 0; i < h->tts_ThreeS_num; ++i)
        if (w.threeS(i)) return w.emit(count, cards);
    if (w.take(h->Get_DoubleS_Cards(w.n, w.c, 0)) || w.take(h->Get_SingleS_Cards(w.n, w.c, 0)) ||
        w.take(h->Get_Three2_Cards(w.n, w.c, 0)) || w.take(h->Get_Three1_Cards(w.n, w.c, 0)) ||
        w.twos(true) || w.take(h->Get_Double_Cards(w.n, w.c, 0)))
        return w.emit(count, cards);
    return -1;
}

// ---------------------------------------------------------------------------------------
// Farmers

namespace {

// The farmers' end-game steps after the first ones that differ by role.
int farmerCommonEnd(CGame& g, int seat, bool next, int& count, CCard* cards) {
    PlayingCards* h = g.GetSeatCards(seat);
    const int partner = g.aiPartner(seat);
    PlayingCards* pp = g.GetSeatCards(partner);
    PlayingCards* lord = g.GetSeatCards(g.m_nCurrentLord);
    Lead w{g, seat, h, {}, 0, -1};
    // Feed a partner that is one play from going out.
    if (g.aiOnePlay(partner) && !lord->HasBombOrRocket()) {
        const int pt = pp->WholeHandType();
        const int pv = pp->WholeHandValue();
        if (pt > 0 && !g.aiCanBeat(g.m_nCurrentLord, pt, pp->m_nCardsCount, pv)) {
            // If the landlord's whole hand has the partner's shape, the bound is one below its
            // value, so that a lead equal to the landlord's hand still qualifies. With a landlord
            // value of 20 the bound is 19. Other shapes leave it at 0.
            int low = 0;
            if (lord->WholeHandType() == pt) low = lord->WholeHandValue() - 1;
            if (low < 0) low = 0;
            // The lead must have the partner's type and card count and a lower value, or the
            // partner could not lay the whole hand over it.
            if (g.aiSearch(seat, pt, pp->m_nCardsCount, low, w.n, w.c) > 0 &&
                g.aiValue(pt, w.n, w.c) < pv) {
                w.t = pt;
                // If a chosen card belongs to a bomb, the whole bomb is led instead of being
                // broken. The take overwrites w.n and w.c, the bounds of these loops, so the code
                // has to return directly afterwards.
                for (int i = 0; i < w.n; ++i)
                    for (int b = 0; b < h->tts_Bomb_num; ++b)
                        if (h->tts_Bomb[b][0] == w.c[i].m_nValue) {
                            w.take(h->Get_Bomb_Cards(w.n, w.c, b));
                            return w.emit(count, cards);
                        }
                if (h->tts_KingBomb_num)
                    for (int i = 0; i < w.n; ++i)
                        if (w.c[i].m_nValue >= kValueSmallJoker) {
                            w.take(h->Get_KingBomb_Cards(w.n, w.c));
                            return w.emit(count, cards);
                        }
                return w.emit(count, cards);
            }
        }
    }
    if (!lord->HasBombOrRocket()) {
        w.t = g.aiPlayOut(seat, -1, 0, 0, w.n, w.c);
        if (w.t > 0) return w.emit(count, cards);
    }
    // A remembered play is good for one attempt. It is copied and cleared before the search, so a
    // failed search does not leave it for the next turn. The next farmer drops the remembered
    // value and accepts any strength.
    if (h->m_nMemoType > 0) {
        const int mt = h->m_nMemoType, mc = h->m_nMemoCount;
        const int mv = next ? 0 : h->m_nMemoValue;
        h->m_nMemoType = -1;
        h->m_nMemoCount = 0;
        h->m_nMemoValue = 0;
        if (g.aiSearch(seat, mt, mc, mv, w.n, w.c) > 0) {
            w.t = mt;
            return w.emit(count, cards);
        }
    }
    // Each path in this block ends in an emit, so the type chain follows only if the condition is
    // false or the emit gives no play.
    if ((lord->m_nCardsCount <= 2 && allSeparate(lord)) || h->m_bYieldToPartner) {
        if (w.notSingle()) return w.emit(count, cards);
        // Against two cards, the lowest single that at least equals the landlord's lower card is
        // led. If the landlord holds 6 and 13, the hand 4 8 11 leads 8.
        if (onlySingles(h) && lord->m_nCardsCount == 2) {
            for (int i = 0; i < h->m_nCardsCount; ++i)
                if (h->m_Cards[i].m_nValue >= lord->m_Cards[0].m_nValue) {
                    w.single(h->m_Cards[i]);
                    return w.emit(count, cards);
                }
        }
        if (h->m_nCardsCount == 2) {
            // The higher card is spent only if it reaches the landlord's best. Holding 5 and 12,
            // the lead is 5 against a best card of 14 and 12 against a best card of 12.
            const bool lower = h->m_Cards[1].m_nValue < lord->MaxValue();
            w.single(lower ? h->m_Cards[0] : h->m_Cards[1]);
            return w.emit(count, cards);
        }
        w.single(h->m_Cards[h->m_nCardsCount - 1]);
        return w.emit(count, cards);
    }
    return -1;
}

// The farmers' type chain; `next` asks the partner before each guarded step.
int farmerChain(CGame& g, int seat, bool next, int& count, CCard* cards) {
    PlayingCards* h = g.GetSeatCards(seat);
    const int lordSeat = g.m_nCurrentLord;
    PlayingCards* lord = g.GetSeatCards(lordSeat);
    const int partner = g.aiPartner(seat);
    Lead w{g, seat, h, {}, 0, -1};
    const bool lordOne = g.aiOnePlay(lordSeat);
    // Type and value stay -1 while the landlord needs more than one play. No shape then matches
    // lt, so the comparisons against it leave those steps unguarded.
    const int lt = lordOne ? lord->WholeHandType() : -1;
    const int lw = lordOne ? lord->WholeHandValue() : -1;
    const int lk = lord->m_nCardsCount;
    // What the partner would lead, for the next farmer's guarded steps.
    auto partnerLeads = [&](int type, int cardsOfEntry0) {
        if (!next) return false;
        PlayingCards* pp = g.GetSeatCards(partner);
        const signed char mt = pp->m_nMemoType, mc = pp->m_nMemoCount;
        const int mv = pp->m_nMemoValue;
        CCard pc[kMaxHandCards];
        int pn = 0;
        const int r = g.CardsPrompt_normal_pre(pn, pc, partner);
        // The trial may use up the partner's remembered play in farmerCommonEnd, so the three memo
        // fields are put back before the result is judged.
        pp->m_nMemoType = mt;
        pp->m_nMemoCount = mc;
        pp->m_nMemoValue = mv;
        if (r != type || g.aiValue(r, pn, pc) < lw) return false;
        return cardsOfEntry0 <= 0 || pn == cardsOfEntry0;
    };
    const int pref = g.CardsPrompt_type(seat);
    int step = pref == CardsType::Single    ? 0
               : pref == CardsType::Double  ? 1
               : pref == CardsType::DoubleS ? 2
               : pref == CardsType::SingeS  ? 3
               : pref == CardsType::ThreeTD ? 4
               : pref == CardsType::Three   ? 5
                                            : 6;
    // Opens the rank 15 step at the end. It is true without a preference or once the trio step has
    // been passed. A positive preference that has no step of its own, such as Bomb, starts at 6
    // and leaves it false.
    bool viaTrios = pref <= 0;
    for (; step <= 7; ++step) {
        switch (step) {
            case 0: {  // singles
                const bool guarded = next ? lk == 1 : lt == CardsType::Single;
                if (!guarded) {
                    if (h->Get_one_card_shenyu() > 0 && w.take(h->Get_Single_Cards(w.n, w.c, 0)))
                        return w.emit(count, cards);
                    break;
                }
                if (partnerLeads(CardsType::Single, 0) && h->tts_One_num > 0 &&
                    w.take(h->Get_Single_Cards(w.n, w.c, 0)))
                    return w.emit(count, cards);
                // From here a single must at least equal the landlord's card. Loose cards are
                // tried first, then 15, 16 and 17, so the strongest cards are spent last.
                const int r = lord->m_Cards[0].m_nValue;
                for (int i = 0; i < h->tts_One_num && i < h->m_nCardsCount; ++i)
                    if (h->m_Cards[i].m_nValue >= r) {
                        w.single(h->m_Cards[i]);
                        return w.emit(count, cards);
                    }
                if (h->tts_Card2_num == 1 && 15 >= r && w.take(h->Get_One_Cards(w.n, w.c, 15)))
                    return w.emit(count, cards);
                if (h->tts_SmallKing_num && 16 >= r && w.take(h->Get_One_Cards(w.n, w.c, 16)))
                    return w.emit(count, cards);
                if (h->tts_BigKing_num && w.take(h->Get_One_Cards(w.n, w.c, 17)))
                    return w.emit(count, cards);
                // Only the next farmer takes a 15 out of a larger group; the earlier test wanted
                // exactly one such card.
                if (next && 15 >= r && w.take(h->Get_One_Cards(w.n, w.c, 15)))
                    return w.emit(count, cards);
                break;
            }
            case 1: {  // pairs
                WriteLog("ptmpCards->tts_Two_num = %d", h->tts_Two_num);
                const bool guarded = lt == CardsType::Double && lk == 2;
                if (!guarded) {
                    if (h->Get_two_card_shenyu() > 0 && w.take(h->Get_Double_Cards(w.n, w.c, 0)))
                        return w.emit(count, cards);
                    break;
                }
                if (partnerLeads(CardsType::Double, 0) && w.take(h->Get_Double_Cards(w.n, w.c, 0)))
                    return w.emit(count, cards);
                // A pair equal to the landlord's is good enough, since only a higher one would
                // beat it.
                for (int i = 0; i < h->tts_Two_num; ++i)
                    if (w.take(h->Get_Double_Cards(w.n, w.c, i)) && g.aiValue(2, w.n, w.c) >= lw)
                        return w.emit(count, cards);
                break;
            }
            case 2:    // pair sequences
            case 3:    // straights
            case 4:    // trio sequences
            case 5: {  // trios
                const int num = step == 2   ? h->tts_DoubleS_num
                                : step == 3 ? h->tts_SingleS_num
                                : step == 4 ? h->tts_ThreeS_num
                                            : h->tts_Three_num;
                auto entry = [&](int i) {
                    if (step == 2) return w.take(h->Get_DoubleS_Cards(w.n, w.c, i));
                    if (step == 3) return w.take(h->Get_SingleS_Cards(w.n, w.c, i));
                    if (step == 4) return w.threeS(i);
                    return w.three(i);
                };
                if (step == 5) viaTrios = true;
                if (num <= 0) break;
                // 6 and 5 are compared directly with the landlord's type. The negative values are
                // local markers, each standing for three types: the bare form and its two wing
                // forms.
                const int stype = step == 2 ? 6 : step == 3 ? 5 : step == 4 ? -2 : -3;
                bool guarded;
                if (stype == -2)
                    guarded = lt == CardsType::ThreeS || lt == CardsType::ThreeD ||
                              lt == CardsType::ThreeTD;
                else if (stype == -3)
                    guarded = lt == CardsType::Three || lt == CardsType::Three1 ||
                              lt == CardsType::Three2;
                else
                    guarded = lt == stype;
                if (!guarded) {
                    if (entry(0)) return w.emit(count, cards);
                    break;
                }
                if (entry(0)) {
                    // The size is kept because the partner's lead has to match in card count as
                    // well as in type.
                    const int n0 = w.n;
                    if (partnerLeads(w.t, n0) && entry(0)) return w.emit(count, cards);
                }
                const int start = step == 2 ? 0 : 1;
                // A play larger than the landlord's hand cannot be matched in size, and one of
                // equal type must hold by value. Against a five-card straight, six cards pass by
                // size while five need at least lw.
                for (int i = start; i < num; ++i)
                    if (entry(i) && (w.n > lk || (w.t == lt && g.aiValue(w.t, w.n, w.c) >= lw)))
                        return w.emit(count, cards);
                // The second pass gives up on strength: any size other than the landlord's card
                // count keeps the landlord from finishing on it.
                for (int i = start; i < num; ++i)
                    if (entry(i) && w.n != lk) return w.emit(count, cards);
                if (step >= 4 && entry(0)) return w.emit(count, cards);
                break;
            }
            case 6: {  // bombs
                const int bombs = h->tts_Bomb_num + h->tts_KingBomb_num;
                if (bombs <= 0 || 2 * bombs < h->m_nPlayNum) break;
                // Against a landlord whose last play is a bomb, a bomb from entry 1 on that at
                // least equals it is tried first. If there is none, entry 0 goes out whatever its
                // value.
                if (lt == CardsType::Bomb)
                    for (int i = 1; i < h->tts_Bomb_num; ++i)
                        if (g.aiBombValue(seat, i) >= lw && w.take(h->Get_Bomb_Cards(w.n, w.c, i)))
                            return w.emit(count, cards);
                if (w.take(h->Get_Bomb_Cards(w.n, w.c, 0)) ||
                    w.take(h->Get_KingBomb_Cards(w.n, w.c)))
                    return w.emit(count, cards);
                break;
            }
            case 7:
                if (viaTrios && w.twos(true)) return w.emit(count, cards);
                break;
        }
    }
    return -1;
}

}  // namespace

int CGame::CardsPrompt_normal_pre_onecard(int& count, CCard* cards, int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 2) return -1;
    if (h->WholeHandType() > 0) return h->Get_Current_All_Cards(count, cards);
    return farmerCommonEnd(*this, seat, false, count, cards);
}

int CGame::CardsPrompt_normal_pre(int& count, CCard* cards, int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 2 || h->m_nCardsCount <= 0) return -1;
    const int r = CardsPrompt_normal_pre_onecard(count, cards, seat);
    if (r > 0) return r;
    // A farmer told to yield does not enter the type chain; after -1, CardsPrompt falls back to
    // the lowest single.
    if (h->m_bYieldToPartner) return -1;
    return farmerChain(*this, seat, false, count, cards);
}

int CGame::CardsPrompt_normal_next_onecard(int& count, CCard* cards, int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 1) return -1;
    if (h->WholeHandType() > 0) return h->Get_Current_All_Cards(count, cards);
    const int partner = aiPartner(seat);
    PlayingCards* pp = GetSeatCards(partner);
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    // The partner can go out on a single if this hand owns a lower card. The landlord must not
    // hold both jokers, which would take the lead away from the bomb.
    if (pp->m_nCardsCount == 1 && h->MinValue() < pp->m_Cards[0].m_nValue &&
        !lord->tts_KingBomb_num) {
        // Keep the lead with a safe bomb, then feed the partner a low single.
        const int strongest = aiStrongestBomb(m_nCurrentLord, false);
        for (int i = 0; i < h->tts_Bomb_num; ++i) {
            // A bomb made of the lowest rank would spend the very card meant for the partner. With
            // 4 7 7 7 7 and a partner on 9, the 7s go first and the 4 follows.
            if (h->tts_Bomb[i][0] == h->MinValue()) continue;
            // Equal strength is accepted, since a bomb has to be higher to take the lead back.
            // Without landlord bombs any remaining one will do.
            if (lord->tts_Bomb_num > 0 && aiBombValue(seat, i) < strongest) continue;
            return h->Get_Bomb_Cards(count, cards, i);
        }
        if (h->tts_KingBomb_num) return h->Get_KingBomb_Cards(count, cards);
    }
    return farmerCommonEnd(*this, seat, true, count, cards);
}

int CGame::CardsPrompt_normal_next(int& count, CCard* cards, int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 1 || h->m_nCardsCount <= 0) return -1;
    const int r = CardsPrompt_normal_next_onecard(count, cards, seat);
    if (r > 0) return r;
    if (h->m_bYieldToPartner) return -1;
    return farmerChain(*this, seat, true, count, cards);
}
