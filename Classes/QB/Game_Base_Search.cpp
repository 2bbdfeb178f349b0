// Beating-play searches. Each walks fixed classes of candidates in a fixed order, inside a
// class from low values to high, so the result is the cheapest candidate of the earliest
// class that beats. Everything lives in fixed arrays on the stack.
#include "Game_Base.h"

namespace {

// The hand grouped by value: order[start[v] .. start[v] + cnt[v]) are the indices of the
// cards of value v in hand order (so "the first cards of a value" are at hand order).
struct HandInfo {
    // Points into the caller's array and is not a copy, so a HandInfo holds good only while that
    // array lives and keeps its order; order[] stores positions in it.
    const CCard* c = nullptr;
    int count = 0;
    // Wildcard value, or 0 for none. With 0, isWildValue is false for every value and wild stays
    // 0, so the same searches treat all cards as natural.
    int laizi = 0;
    int wild = 0;           // cards of the wildcard rank
    // The wildcard branches of sequence and fourOf, and class 2 of trioWings, require this flag.
    // They find nothing in a hand that holds wildcards but does not end in one, so the hand has to
    // be sorted with the wildcards last.
    bool wildLast = false;  // the hand's last card has the wildcard rank
    signed char cnt[18] = {};
    // One entry longer than cnt, so the slice of value 17 has an end in start[18] like the others.
    signed char start[19] = {};
    signed char order[kMaxHandCards] = {};

    bool isWildValue(int v) const { return laizi >= 1 && v == laizi; }
    // No bounds check: k must be below cnt[v], otherwise the result is a card of another value or
    // an unused slot. Callers test cnt or wild first.
    int at(int v, int k) const { return order[start[v] + k]; }
    int wildAt(int k) const { return at(laizi, k); }
    // A natural value (not the wildcard rank) held exactly n times.
    bool natHeld(int v, int n) const { return !isWildValue(v) && cnt[v] == n; }
};

// Groups the hand with a stable counting sort. It adds to h.cnt, so h must come in freshly
// initialised, and after a false return it may be half filled and must not be used.
bool buildHand(int count, const CCard* cards, int laizi, HandInfo& h) {
    if (cards == nullptr || count < 0 || count > kMaxHandCards) return false;
    h.c = cards;
    h.count = count;
    h.laizi = laizi;
    for (int i = 0; i < count; ++i) {
        const int v = cards[i].m_nValue;
        // Has to run before the count below, because v indexes an array of 18 entries.
        if (v < 3 || v > kValueBigJoker || cards[i].m_nSuit < 0 || cards[i].m_nSuit > 5)
            return false;
        ++h.cnt[v];
    }
    // Running sum of the counts. For the hand 3, 3, 5 it gives start[3] = 0, start[4] = 2,
    // start[5] = 2 and start[6] = 3, so value 4 has an empty slice and value 5 has slot 2.
    int pos = 0;
    for (int v = 0; v < 18; ++v) {
        h.start[v] = static_cast<signed char>(pos);
        pos += h.cnt[v];
    }
    h.start[18] = static_cast<signed char>(pos);
    // The write positions move while cards are placed, so they work on a copy and start keeps its
    // meaning. Walking the hand front to back keeps equal values in hand order.
    signed char fill[18];
    for (int v = 0; v < 18; ++v) fill[v] = h.start[v];
    for (int i = 0; i < count; ++i)
        h.order[fill[cards[i].m_nValue]++] = static_cast<signed char>(i);
    // laizi comes straight from the caller, so the range is tested before it is used as an index;
    // 0 or a value outside 3 to 17 means no wildcards.
    h.wild = laizi >= 3 && laizi <= 17 ? h.cnt[laizi] : 0;
    h.wildLast = h.wild > 0 && count > 0 && cards[count - 1].m_nValue == laizi;
    return true;
}

// Indices of chosen cards, in the order chosen.
struct Pick {
    // Entries from n on are uninitialised; read only the first n.
    int idx[kMaxHandCards];
    int n = 0;
    void add(int i) {
        // Keeps the write inside idx. A card too many is dropped without any signal, so callers
        // bound their requests beforehand.
        if (n < kMaxHandCards) idx[n++] = i;
    }
    // Takes the first k cards of the value; k must not exceed cnt[v].
    void addValue(const HandInfo& h, int v, int k) {
        for (int j = 0; j < k; ++j) add(h.at(v, j));
    }
    // `from` steps over wildcards already spent, so a search that builds several groups does not
    // pick the same card twice.
    void addWilds(const HandInfo& h, int from, int k) {
        for (int j = 0; j < k; ++j) add(h.wildAt(from + j));
    }
    // Compares positions, not values, so one card of a rank can be picked while its twin counts as
    // left over.
    bool has(int i) const {
        for (int j = 0; j < n; ++j)
            if (idx[j] == i) return true;
        return false;
    }
};

// Writes the picked cards to `result`, sorted as the rules sort (naturals by value, then the
// wildcards), so callers find a sorted play.
void emit(const CGame_Base& base, const HandInfo& h, const Pick& p, CCard* result) {
    // `result` needs room for p.n cards. Searches with wings write them behind these cards and
    // then sort again, since the sort here covers the picked part alone.
    for (int i = 0; i < p.n; ++i) result[i] = h.c[p.idx[i]];
    if (p.n > 0) base.SortCards(p.n, result, h.laizi);
}

// The cards not picked, in hand order, leaving out cards of `skipValue` and, with
// `skipWild`, the wildcards; the wing searches look only at these.
int remaining(const HandInfo& h, const Pick& p, int skipValue, bool skipWild, CCard* out) {
    int n = 0;
    for (int i = 0; i < h.count; ++i) {
        const int v = h.c[i].m_nValue;
        // Passing -1 as skipValue skips nothing, because card values start at 3.
        if (p.has(i) || v == skipValue || (skipWild && h.isWildValue(v))) continue;
        out[n++] = h.c[i];
    }
    return n;
}

bool validRequest(int handCount, const CCard* hand, int wanted, const CCard* result) {
    // Since wanted is at least 1, the handCount test also rules out an empty hand. Wing searches
    // pass through here as well, so too few leftover cards end as -1 without a test of their own.
    return hand != nullptr && result != nullptr && wanted >= 1 && wanted <= kMaxHandCards &&
           handCount >= wanted && handCount <= kMaxHandCards;
}

// ---------------------------------------------------------------- singles

// Class 1..4: cards whose value is held exactly that many times (0 = held once, then held
// more than once, as Search_Single walks); class 5: cards of the wildcard rank.
int singles(const HandInfo& h, int wanted, int beat, int cls, CCard* result) {
    // Shared by the passes below: a second pass goes on filling where the first stopped.
    int n = 0;
    auto take = [&](auto pred) {
        for (int i = 0; i < h.count && n < wanted; ++i) {
            const int v = h.c[i].m_nValue;
            // Strictly higher, so an equal card does not beat. Cards are written as they are
            // found, so after a failure `result` may be partly filled and the return value alone
            // decides.
            if (v > beat && pred(v)) result[n++] = h.c[i];
        }
    };
    if (cls == 0) {
        // Lone cards go first so that pairs and trios stay whole while possible. From 3, 3, 4, 6
        // with beat 0, two wanted cards are 4 and 6; a third one breaks the pair and adds a 3.
        take([&](int v) { return h.cnt[v] == 1; });
        take([&](int v) { return h.cnt[v] > 1; });
    } else if (cls >= 1 && cls <= 4) {
        // The wildcard rank is not excluded here: three wildcards also answer to class 3.
        take([&](int v) { return h.cnt[v] == cls; });
    } else if (cls == 5) {
        take([&](int v) { return h.isWildValue(v); });
    }
    return n == wanted ? 0 : -1;
}

// ---------------------------------------------------------------- pairs

// Runs the pair classes (`only` = 0 for all in order, else the one class of the one-class
// search: 1 natural, 2 single+wildcard, 3 from a trio, 4 two of two or three wildcards,
// 5 from a four, 6 the 2s, 7 two of exactly four wildcards).
int pairs(const CGame_Base& base, const HandInfo& h, int wanted, int beat, int only,
          CCard* result) {
    if (wanted % 2) return -1;
    // Counted in pairs, so one call can collect several, as the wing searches do when they ask for
    // four or more cards.
    const int need = wanted / 2;
    Pick p;
    int found = 0, wildUsed = 0;
    // A pair is worth twice its value plus 1000. A pair of 7s is 1014, so the 8s with 1016 are the
    // first to beat it.
    auto beats = [&](int v) { return 2 * v + 1000 > beat; };
    auto run = [&](int cls) { return only == 0 || only == cls; };
    // Classes 1, 3 and 5: natural values held 2, 3 or 4 times give their first two cards.
    auto natural = [&](int held) {
        // Stopping at the 2s keeps the jokers out, also in class 2, where a lone joker must not be
        // paired with a wildcard.
        for (int v = 3; v <= kValueTwo && found < need; ++v) {
            if (h.natHeld(v, held) && beats(v)) {
                p.addValue(h, v, 2);
                ++found;
            }
        }
    };
    if (run(1)) natural(2);
    // With four wildcards neither this class nor class 4 runs, so wildUsed is still 0 when the
    // four-wildcard branch further down takes its cards from position 0.
    if (run(2) && h.wild >= 1 && h.wild <= 3) {
        for (int v = 3; v <= kValueTwo && found < need && wildUsed < h.wild; ++v) {
            if (h.natHeld(v, 1) && beats(v)) {
                p.addValue(h, v, 1);
                // Each pair uses up the next wildcard; the loop ends when they run out, even if
                // more lone cards could be paired.
                p.addWilds(h, wildUsed++, 1);
                ++found;
            }
        }
    }
    if (run(3)) natural(3);
    // Only wildcards that class 2 left over count. With three wildcards, one lone card and four
    // wanted cards, class 2 spends wildcard 0 and this pair takes wildcards 1 and 2.
    if (run(4) && found < need && h.wild - wildUsed >= 2 && h.wild - wildUsed <= 3 &&
        beats(h.laizi)) {
        p.addWilds(h, wildUsed, 2);
        wildUsed += 2;
        ++found;
    }
    if (run(5)) natural(4);
    // Set while p holds a single 2 without a partner. Such a pick is not a play, so either a
    // wildcard completes it below or the final check rejects it.
    bool lone2 = false;
    // Natural 2s held two to four times were already taken by the classes above, so what arrives
    // here is a lone 2 or 2s that are themselves the wildcard rank.
    if (only == 0 && found < need && wanted == 2 && h.cnt[kValueTwo] > 0 && beats(15)) {
        if (h.cnt[kValueTwo] >= 2) {
            p.addValue(h, 15, 2);
            ++found;
        } else {
            p.addValue(h, 15, 1);
            lone2 = true;
        }
    }
    // In the one-class search, number 6 selects this branch; the 2s branch above runs only in the
    // full search.
    if ((only == 0 || only == 6) && found < need && h.wild == 4 && beats(h.laizi)) {
        if (lone2) {
            p.addWilds(h, 0, 1);
            lone2 = false;
        } else {
            p.addWilds(h, 0, 2);
        }
        ++found;
    }
    // Fewer pairs than asked for is a failure as a whole; `result` has not been touched at this
    // point.
    if (found < need || lone2) return -1;
    emit(base, h, p, result);
    return 0;
}

// ---------------------------------------------------------------- trios

// The trio of class `cls` (1..6) valued 3v + tbase that beats, lowest first. With
// `forWings`, class 1 also takes a trio of the wildcard rank (held three times) and trios
// made only of wildcards are skipped when `noWildTrio` (they would make a bomb with any
// single). Returns the trio's value or 0.
int trioOfClass(const HandInfo& h, int cls, int tbase, int beat, bool forWings, bool noWildTrio,
                Pick& p) {
    // With tbase 2000 a trio of 5s is 2015. The comparison is strict, so against 2015 the 6s with
    // 2018 are the first to win.
    auto beats = [&](int v) { return 3 * v + tbase > beat; };
    const int L = h.laizi;
    switch (cls) {
        case 1:
            for (int v = 3; v <= kValueBigJoker; ++v) {
                const bool wildRank = h.isWildValue(v);
                // Without wings a trio of the wildcard rank is left to class 4, which comes after
                // the mixed trios of classes 2 and 3.
                if (wildRank && (!forWings || noWildTrio)) continue;
                if (h.cnt[v] == 3 && beats(v)) {
                    p.addValue(h, v, 3);
                    // Card values start at 3, so the returned value cannot be mistaken for the 0
                    // that means nothing was found.
                    return v;
                }
            }
            return 0;
        case 2:
        case 3: {
            // Class 2 completes a natural pair with one wildcard, class 3 a lone card with two.
            // The value counts as if all three were natural.
            const int held = cls == 2 ? 2 : 1;
            if (h.wild < 3 - held) return 0;
            // The bound at the 2s keeps wildcards from completing jokers.
            for (int v = 3; v <= kValueTwo; ++v) {
                if (h.natHeld(v, held) && beats(v)) {
                    p.addValue(h, v, held);
                    p.addWilds(h, 0, 3 - held);
                    return v;
                }
            }
            return 0;
        }
        case 4:
        case 6:
            // The counts are exact: three wildcards belong to class 4, four to class 6. Splitting
            // a natural four in class 5 is therefore tried before four wildcards are broken up.
            if (noWildTrio || h.wild != (cls == 4 ? 3 : 4) || !beats(L)) return 0;
            p.addWilds(h, 0, 3);
            return L;
        case 5:
            for (int v = 3; v <= kValueBigJoker; ++v) {
                if (h.natHeld(v, 4) && beats(v)) {
                    p.addValue(h, v, 3);
                    return v;
                }
            }
            return 0;
        default:
            return 0;
    }
}

// Trio plus wing (wingSize 0 none, 1 a single, 2 a pair), over trio classes [from, to].
int trioWithWing(const CGame_Base& base, const HandInfo& h, int wingSize, int tbase, int beat,
                 int from, int to, CCard* result) {
    for (int cls = from; cls <= to; ++cls) {
        Pick p;
        const int v = trioOfClass(h, cls, tbase, beat, wingSize > 0, wingSize == 1, p);
        // Only a class without a beating trio passes the search on to the next one. Once a trio is
        // found it is final: if no wing fits, the result is -1 and later classes are not tried.
        if (v == 0) continue;
        if (wingSize == 0) {
            emit(base, h, p, result);
            return 0;
        }
        // The wing never shares the trio's rank (it would make a four), and a single wing
        // is never a wildcard (trio plus wildcard would be a bomb).
        CCard rest[kMaxHandCards];
        // After a trio of wildcards skipValue is -1, so a fourth wildcard may still serve in a
        // pair wing. For a single wing skipWild drops the wildcards in any case.
        const int rn = remaining(h, p, v == h.laizi ? -1 : v, wingSize == 1, rest);
        CCard wing[2];
        // Beat value 0 accepts any wing, since only the trio decides the comparison. With 5, 5, 5,
        // 8, 9 against 3012, the 5s count 3015 and the wing is the 8.
        const int ok = wingSize == 1 ? base.Search_Single(rn, rest, 1, wing, 0)
                                     : base.Search_Double(rn, rest, 2, wing, 0, h.laizi);
        if (ok != 0) return -1;
        emit(base, h, p, result);
        for (int i = 0; i < wingSize; ++i) result[3 + i] = wing[i];
        // Sorted a second time because the wing was appended behind the trio and may be lower than
        // it.
        base.SortCards(3 + wingSize, result, h.laizi);
        return 0;
    }
    return -1;
}

// ---------------------------------------------------------------- sequences

// Sequence of `len` groups of `group` cards (1 straight, 2 pairs, 3 trios), class 1 plain
// or class 2 with wildcards; the first candidate whose value beats is taken. Writes the
// group part to p.
bool sequence(const CGame_Base& base, const HandInfo& h, int group, int len, int type, int beat,
              int cls, Pick& out) {
    // More groups than the hand can fill are refused at once, which also keeps the picks and cand
    // within their arrays.
    if (len < 1 || group * len > h.count) return false;
    CCard cand[kMaxHandCards];
    // Sequences are not valued by a formula here: the candidate is sorted as a play and given to
    // the same valuation the rules use, so wildcards are placed by that function.
    auto value = [&](const Pick& p) {
        for (int i = 0; i < p.n; ++i) cand[i] = h.c[p.idx[i]];
        base.SortCards(p.n, cand, h.laizi);
        return base.CarculateCardsValue(type, p.n, cand, h.laizi);
    };
    if (cls == 1) {
        // A sequence ends at 14 at the latest, so 2s and jokers stay out. Five single cards can
        // start at 3 up to 10.
        for (int s = 3; s + len - 1 <= 14; ++s) {
            bool ok = true;
            // Cards of the wildcard rank count at their own value here, so a run through that rank
            // is found without treating them as wildcards.
            for (int v = s; v < s + len && ok; ++v) ok = h.cnt[v] >= group;
            if (!ok) continue;
            Pick p;
            for (int v = s; v < s + len; ++v) p.addValue(h, v, group);
            if (value(p) > beat) {
                out = p;
                return true;
            }
        }
        return false;
    }
    if (cls != 2 || !h.wildLast) return false;
    // s is the lowest natural rank of the candidate, so it must be present and must not be the
    // wildcard rank.
    for (int s = 3; s <= 13; ++s) {
        if (h.isWildValue(s) || h.cnt[s] == 0) continue;
        Pick p;
        int wilds = 0, groups = 0;
        bool fail = false;
        for (int v = s; v <= 14 && groups < len; ++v) {
            // The wildcard rank counts as absent, because its cards are already in the wildcard
            // supply and would otherwise be spent twice.
            const int held = h.isWildValue(v) ? 0 : (h.cnt[v] < group ? h.cnt[v] : group);
            // Checked before the group is added, so a window that needs too many wildcards is
            // dropped whole. With pairs, 5, 5, 6, 7, 7 and one wildcard, the window from 5 lacks
            // one 6 and passes with exactly one spent.
            if (wilds + group - held > h.wild) {
                fail = true;
                break;
            }
            p.addValue(h, v, held);
            wilds += group - held;
            ++groups;
        }
        if (fail) continue;
        if (groups < len) {
            // Short at the top: the rest are wildcards extending the sequence below s.
            const int more = (len - groups) * group;
            if (wilds + more > h.wild) continue;
            wilds += more;
        }
        // A window that needs no wildcard is a candidate too: the one-class search of
        // class 2 must offer it.
        p.addWilds(h, 0, wilds);
        if (value(p) > beat) {
            out = p;
            return true;
        }
    }
    return false;
}

int sequenceSearch(const CGame_Base& base, const HandInfo& h, int group, int wanted, int type,
                   int beat, int only, CCard* result) {
    // At least five cards for a straight, and six otherwise, which means three pairs or two trios.
    const int minCount = group == 1 ? 5 : 6;
    if (wanted < minCount || wanted % group) return -1;
    // The values 3 to 14 give twelve ranks, the longest straight there is.
    if (group == 1 && wanted > 12) return -1;
    for (int cls = 1; cls <= 2; ++cls) {
        // `only` 0 runs both classes, plain first, so wildcards are tried only when no plain
        // sequence beats.
        if (only && only != cls) continue;
        Pick p;
        if (sequence(base, h, group, wanted / group, type, beat, cls, p)) {
            emit(base, h, p, result);
            return 0;
        }
    }
    return -1;
}

// Trio sequences with wings: the shape follows the wanted count.
int trioWings(const CGame_Base& base, const HandInfo& h, bool pairWings, int wanted, int beat,
              int only, CCard* result) {
    // Stays 0 for counts that fit no shape. Each trio brings one single or one pair, so the count
    // is 4 or 5 times the trios: 12 cards are three trios with singles, 15 are three with pairs.
    int trios = 0;
    switch (wanted) {
        case 8:
            trios = pairWings ? 0 : 2;
            break;
        case 10:
            trios = pairWings ? 2 : 0;
            break;
        case 12:
            trios = pairWings ? 0 : 3;
            break;
        case 15:
            trios = pairWings ? 3 : 0;
            break;
        case 16:
            trios = pairWings ? 0 : 4;
            break;
        case 20:
            trios = pairWings ? 4 : 0;
            break;
        default:
            break;
    }
    if (trios == 0) return -1;
    const int tbase = pairWings ? 7500 : 7000;
    for (int cls = 1; cls <= 2; ++cls) {
        if (only && only != cls) continue;
        Pick p;
        // The trio part is valued on its own: 3 x its lowest value plus the type's base.
        bool found = false;
        if (cls == 1) {
            for (int s = 3; s + trios - 1 <= 14 && !found; ++s) {
                bool ok = true;
                for (int v = s; v < s + trios && ok; ++v) ok = h.cnt[v] >= 3;
                // Against 7012, a run of trios from 4 is worth exactly 7012 and is passed over;
                // one from 5 is worth 7015 and is taken.
                if (!ok || 3 * s + tbase <= beat) continue;
                for (int v = s; v < s + trios; ++v) p.addValue(h, v, 3);
                found = true;
            }
        } else {
            // As the trio sequence search with wildcards, valued by its run.
            for (int s = 3; s <= 13 && !found; ++s) {
                if (!h.wildLast || h.isWildValue(s) || h.cnt[s] == 0) continue;
                if (3 * s + tbase <= beat) continue;
                // Collected apart from p, so a start that fails halfway leaves no cards behind in
                // the pick for the next one.
                Pick r;
                int wilds = 0, groups = 0;
                bool fail = false;
                for (int v = s; v <= 14 && groups < trios; ++v) {
                    // A four gives one trio; its last card stays out of the pair wings below.
                    const int held = h.isWildValue(v) ? 0 : (h.cnt[v] < 3 ? h.cnt[v] : 3);
                    if (wilds + 3 - held > h.wild) {
                        fail = true;
                        break;
                    }
                    r.addValue(h, v, held);
                    wilds += 3 - held;
                    ++groups;
                }
                // Unlike in sequence, a run that reaches 14 too early is not extended downwards
                // with wildcards: it must fit upwards from s, which keeps 3 * s as its true value.
                if (fail || groups < trios) continue;
                r.addWilds(h, 0, wilds);
                p = r;
                found = true;
            }
        }
        if (!found) continue;
        // Wings among the other cards; pair wings never take a run rank (it would make a
        // four there), and never one of a four.
        int low = 17, high = 0;
        for (int i = 0; i < p.n; ++i) {
            const int v = h.c[p.idx[i]].m_nValue;
            if (h.isWildValue(v)) continue;
            if (v < low) low = v;
            if (v > high) high = v;
        }
        CCard rest[kMaxHandCards];
        int rn = 0;
        for (int i = 0; i < h.count; ++i) {
            const int v = h.c[i].m_nValue;
            if (p.has(i)) continue;
            // Applies to pair wings only. With single wings, a spare fourth card of a run rank
            // stays available as a wing.
            if (pairWings && v >= low && v <= high) continue;
            rest[rn++] = h.c[i];
        }
        const int wingCards = wanted - 3 * trios;
        CCard wings[kMaxHandCards];
        // Search_Single takes no wildcard value, so wildcards left over from the run can serve as
        // ordinary single wings.
        const int ok = pairWings ? base.Search_Double(rn, rest, wingCards, wings, 0, h.laizi)
                                 : base.Search_Single(rn, rest, wingCards, wings, 0);
        // As with a single trio, the first run found is final; no other run or class is tried when
        // the wings are missing.
        if (ok != 0) return -1;
        emit(base, h, p, result);
        // The run fills the first p.n places, three per trio, so the wings complete the play to
        // exactly `wanted` cards.
        for (int i = 0; i < wingCards; ++i) result[p.n + i] = wings[i];
        base.SortCards(wanted, result, h.laizi);
        return 0;
    }
    return -1;
}

// ---------------------------------------------------------------- fours and bombs

// The four of class 1 (natural, the wildcard rank included when `withWildRank`) or of
// class 2 with `natural` natural cards completed by wildcards. Returns its value or 0.
int fourOf(const HandInfo& h, int natural, int beat, int fbase, bool mixedBomb, bool withWildRank,
           Pick& p) {
    if (natural == 4) {
        // fbase 0 means the four is valued as a bomb; otherwise fbase is the base of a four with
        // wings.
        for (int v = 3; v <= (fbase ? 17 : 15); ++v) {
            if (h.cnt[v] != 4) continue;
            if (h.isWildValue(v) && !withWildRank) continue;
            // Four 9s are worth 4 * 2309 = 9236 as a bomb, and 8036 with two single wings, where
            // fbase is 8000.
            const int value = fbase ? 4 * v + fbase : 4 * (v + 2300);
            if (value > beat) {
                p.addValue(h, v, 4);
                return v;
            }
        }
        return 0;
    }
    // Too few wildcards for this split, or a hand not ending in one, rules out the whole class
    // before any rank is looked at.
    if (!h.wildLast || natural + h.wild < 4) return 0;
    for (int v = 3; v <= kValueTwo; ++v) {
        if (!h.natHeld(v, natural)) continue;
        // The lower base puts mixed bombs under natural ones: even mixed 2s, 4 * 2265 = 9060, lose
        // to four natural 3s, 4 * 2303 = 9212. With wings there is no such gap.
        const int value = fbase ? 4 * v + fbase : (mixedBomb ? 4 * (v + 2250) : 4 * (v + 2300));
        if (value > beat) {
            p.addValue(h, v, natural);
            p.addWilds(h, 0, 4 - natural);
            return v;
        }
    }
    return 0;
}

int fourWithWings(const CGame_Base& base, const HandInfo& h, bool pairWings, int wanted, int beat,
                  CCard* result) {
    if (wanted != (pairWings ? 8 : 6)) return -1;
    const int fbase = pairWings ? 8500 : 8000;
    // Starts with four natural cards and replaces one more by a wildcard each round, so wildcards
    // are spent only when fours with more natural cards give none that beats.
    for (int natural = 4; natural >= 1; --natural) {
        Pick p;
        const int v = fourOf(h, natural, beat, fbase, false, true, p);
        if (v == 0) continue;
        CCard rest[kMaxHandCards];
        // Spare cards of the four's rank are kept out of the wings. Wildcards may stay in, also
        // when the four itself was built with some.
        const int rn = remaining(h, p, h.isWildValue(v) ? -1 : v, false, rest);
        CCard wings[4];
        int ok;
        if (pairWings) {
            ok = base.Search_Double(rn, rest, 4, wings, 0, h.laizi);
        } else {
            ok = base.Search_Single(rn, rest, 2, wings, 0);
            // Both jokers beside a four are no play: take another second card.
            if (ok == 0 && wings[0].m_nValue + wings[1].m_nValue == 33) {
                int m = 0;
                for (int i = 0; i < rn; ++i)
                    if (rest[i].m_nValue != kValueBigJoker) rest[m++] = rest[i];
                ok = base.Search_Single(m, rest, 2, wings, 0);
            }
        }
        if (ok != 0) return -1;
        emit(base, h, p, result);
        for (int i = 0; i < wanted - 4; ++i) result[4 + i] = wings[i];
        base.SortCards(wanted, result, h.laizi);
        return 0;
    }
    return -1;
}

// Bomb classes: 1 natural, 2..4 mixed with 3..1 natural cards, 5 four wildcards.
int bombOfClass(const CGame_Base& base, const HandInfo& h, int cls, int beat, CCard* result) {
    Pick p;
    if (cls == 1) {
        // Four of the wildcard rank are refused here, because they carry a higher value and belong
        // to class 5.
        if (fourOf(h, 4, beat, 0, false, false, p) == 0) return -1;
    } else if (cls >= 2 && cls <= 4) {
        // Classes 2, 3 and 4 ask for 3, 2 and 1 natural cards, so the bombs that need the fewest
        // wildcards come first.
        if (fourOf(h, 5 - cls, beat, 0, true, false, p) == 0) return -1;
    } else if (cls == 5) {
        // Four wildcards outrank every other bomb; still never report a bomb that does not
        // beat (the rocket).
        if (h.wild != 4 || 4 * (h.laizi + 2375) <= beat) return -1;
        p.addWilds(h, 0, 4);
    } else {
        return -1;
    }
    emit(base, h, p, result);
    return 0;
}

}  // namespace

// Not wrapped in a block, because h must stay in scope for the rest of the method. It can return
// -1 from the method that uses it, and it belongs at the top, before the hand is read.
#define DDZ_HAND(handCount, hand, wanted, result, laizi)                                         \
    HandInfo h;                                                                                  \
    if (!validRequest(handCount, hand, wanted, result) || !buildHand(handCount, hand, laizi, h)) \
        return -1;

int CGame_Base::Search_Single(int handCount, const CCard* hand, int wantedCount, CCard* result,
                              int valueToBeat) const {
    // Wildcard value 0: a wildcard is an ordinary single of its own rank here.
    DDZ_HAND(handCount, hand, wantedCount, result, 0)
    return singles(h, wantedCount, valueToBeat, 0, result);
}

int CGame_Base::Search_Single2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                               int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (classNo < 1 || classNo > 5) return -1;
    return singles(h, wantedCount, valueToBeat, classNo, result);
}

int CGame_Base::Search_Double(int handCount, const CCard* hand, int wantedCount, CCard* result,
                              int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return pairs(*this, h, wantedCount, valueToBeat, 0, result);
}

int CGame_Base::Search_Double2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                               int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (classNo < 1 || classNo > 6) return -1;
    // classNo 6 gives two of exactly four wildcards, not the 2s, which are tried by Search_Double
    // alone.
    return pairs(*this, h, wantedCount, valueToBeat, classNo, result);
}

int CGame_Base::Search_Three(int handCount, const CCard* hand, int wantedCount, CCard* result,
                             int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 3) return -1;
    // The third argument on is wing size, type base and class range. A trio of 9s is 2027 here,
    // 3027 with a single and 3527 with a pair, so a beat value is meaningful only for its own
    // type.
    return trioWithWing(*this, h, 0, 2000, valueToBeat, 1, 6, result);
}

int CGame_Base::Search_Three_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                               int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 3 || classNo < 1 || classNo > 4) return -1;
    // The same class as both ends of the range runs just that one. Classes 5 and 6, which break up
    // a four, are reached only through the full search.
    return trioWithWing(*this, h, 0, 2000, valueToBeat, classNo, classNo, result);
}

int CGame_Base::Search_Three1(int handCount, const CCard* hand, int wantedCount, CCard* result,
                              int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 4) return -1;
    return trioWithWing(*this, h, 1, 3000, valueToBeat, 1, 6, result);
}

int CGame_Base::Search_Three1_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                                int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 4 || classNo < 1 || classNo > 4) return -1;
    return trioWithWing(*this, h, 1, 3000, valueToBeat, classNo, classNo, result);
}

int CGame_Base::Search_Three2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                              int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 5) return -1;
    return trioWithWing(*this, h, 2, 3500, valueToBeat, 1, 6, result);
}

int CGame_Base::Search_Three2_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                                int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 5 || classNo < 1 || classNo > 4) return -1;
    return trioWithWing(*this, h, 2, 3500, valueToBeat, classNo, classNo, result);
}

int CGame_Base::Search_SingleS(int handCount, const CCard* hand, int wantedCount, CCard* result,
                               int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return sequenceSearch(*this, h, 1, wantedCount, CardsType::SingeS, valueToBeat, 0, result);
}

int CGame_Base::Search_SingleS_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                                 int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (classNo < 1 || classNo > 2) return -1;
    // classNo 0 has to be refused above, because sequenceSearch takes 0 as the order to run both
    // classes.
    return sequenceSearch(*this, h, 1, wantedCount, CardsType::SingeS, valueToBeat, classNo,
                          result);
}

int CGame_Base::Search_DoubleS(int handCount, const CCard* hand, int wantedCount, CCard* result,
                               int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return sequenceSearch(*this, h, 2, wantedCount, CardsType::DoubleS, valueToBeat, 0, result);
}

int CGame_Base::Search_DoubleS_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                                 int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (classNo < 1 || classNo > 2) return -1;
    return sequenceSearch(*this, h, 2, wantedCount, CardsType::DoubleS, valueToBeat, classNo,
                          result);
}

int CGame_Base::Search_ThreeS(int handCount, const CCard* hand, int wantedCount, CCard* result,
                              int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return sequenceSearch(*this, h, 3, wantedCount, CardsType::ThreeS, valueToBeat, 0, result);
}

int CGame_Base::Search_ThreeS_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                                int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (classNo < 1 || classNo > 2) return -1;
    return sequenceSearch(*this, h, 3, wantedCount, CardsType::ThreeS, valueToBeat, classNo,
                          result);
}

int CGame_Base::Search_ThreeD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                              int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return trioWings(*this, h, false, wantedCount, valueToBeat, 0, result);
}

int CGame_Base::Search_ThreeD_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                                int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (classNo < 1 || classNo > 2) return -1;
    // Same limit as for the plain sequences: a 0 passed on to trioWings would run both classes
    // instead of one.
    return trioWings(*this, h, false, wantedCount, valueToBeat, classNo, result);
}

int CGame_Base::Search_ThreeTD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                               int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return trioWings(*this, h, true, wantedCount, valueToBeat, 0, result);
}

int CGame_Base::Search_ThreeTD_2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                                 int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (classNo < 1 || classNo > 2) return -1;
    return trioWings(*this, h, true, wantedCount, valueToBeat, classNo, result);
}

int CGame_Base::Search_FourD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                             int valueToBeat, int laiziValue) const {
    // The count is checked inside fourWithWings: six cards here, eight for pair wings.
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return fourWithWings(*this, h, false, wantedCount, valueToBeat, result);
}

int CGame_Base::Search_FourTD(int handCount, const CCard* hand, int wantedCount, CCard* result,
                              int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    return fourWithWings(*this, h, true, wantedCount, valueToBeat, result);
}

int CGame_Base::Search_Bomb(int handCount, const CCard* hand, int wantedCount, CCard* result,
                            int valueToBeat, int laiziValue) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 4) return -1;
    // Goes by class and not by value: a natural bomb that beats is returned even if the hand also
    // holds a mixed one of lower value.
    for (int cls = 1; cls <= 5; ++cls)
        if (bombOfClass(*this, h, cls, valueToBeat, result) == 0) return 0;
    return -1;
}

int CGame_Base::Search_Bomb2(int handCount, const CCard* hand, int wantedCount, CCard* result,
                             int valueToBeat, int laiziValue, int classNo) const {
    DDZ_HAND(handCount, hand, wantedCount, result, laiziValue)
    if (wantedCount != 4 || classNo < 1 || classNo > 4) return -1;
    // Class 5, four wildcards, cannot be chosen here and is found by Search_Bomb only.
    return bombOfClass(*this, h, classNo, valueToBeat, result);
}

int CGame_Base::Search_KingBomb(int handCount, const CCard* hand, int wantedCount,
                                CCard* result) const {
    // No beat value is taken: holding both jokers is enough, and wildcards cannot stand in for
    // either of them.
    DDZ_HAND(handCount, hand, wantedCount, result, 0)
    if (wantedCount != 2 || h.cnt[kValueSmallJoker] == 0 || h.cnt[kValueBigJoker] == 0) return -1;
    result[0] = hand[h.at(16, 0)];
    result[1] = hand[h.at(17, 0)];
    return 0;
}

#undef DDZ_HAND

int CGame_Base::Search_Cards_byType(int type, int handCount, CCard* hand, int wantedCount,
                                    CCard* result, int valueToBeat, int laiziValue) const {
    if (hand == nullptr || handCount < 1 || handCount > kMaxHandCards) return -1;
    // Both of these searches run without a wildcard value, so they do not depend on wildcards
    // standing last; singles then come in the order the caller's hand already has.
    const bool atOnce =
        laiziValue >= 1 && (type == CardsType::Single || type == CardsType::KingBomb);
    // Reorders the caller's own array. The searches rely on it: cards are taken in hand order
    // within a value, and the wildcard classes need the wildcards at the end.
    if (!atOnce) SortCards(handCount, hand, laiziValue);
    return SearchOneType(type, handCount, hand, wantedCount, result, valueToBeat, laiziValue);
}

// Picks the search for one type and passes the hand on as it is, so it must already be in the
// order Search_Cards_byType sets up.
int CGame_Base::SearchOneType(int type, int handCount, const CCard* hand, int wantedCount,
                              CCard* result, int valueToBeat, int laiziValue) const {
    const int n = handCount, w = wantedCount, b = valueToBeat, L = laiziValue;
    int ok = -1;
    switch (type) {
        case CardsType::Single:
            ok = Search_Single(n, hand, w, result, b);
            break;
        case CardsType::Double:
            ok = Search_Double(n, hand, w, result, b, L);
            break;
        case CardsType::Three:
            ok = Search_Three(n, hand, w, result, b, L);
            break;
        case CardsType::Three1:
            ok = Search_Three1(n, hand, w, result, b, L);
            break;
        case CardsType::SingeS:
            ok = Search_SingleS(n, hand, w, result, b, L);
            break;
        case CardsType::DoubleS:
            ok = Search_DoubleS(n, hand, w, result, b, L);
            break;
        case CardsType::ThreeS:
            ok = Search_ThreeS(n, hand, w, result, b, L);
            break;
        case CardsType::ThreeD:
            ok = Search_ThreeD(n, hand, w, result, b, L);
            break;
        case CardsType::FourD:
            ok = Search_FourD(n, hand, w, result, b, L);
            break;
        case CardsType::Bomb:
            ok = Search_Bomb(n, hand, w, result, b, L);
            break;
        case CardsType::KingBomb:
            ok = Search_KingBomb(n, hand, w, result);
            break;
        case CardsType::Three2:
            ok = Search_Three2(n, hand, w, result, b, L);
            break;
        case CardsType::ThreeTD:
            ok = Search_ThreeTD(n, hand, w, result, b, L);
            break;
        case CardsType::FourTD:
            ok = Search_FourTD(n, hand, w, result, b, L);
            break;
        default:
            return -1;
    }
    // The searches report success as 0, while this method answers with the type that was found; -1
    // means no play in both cases.
    return ok == 0 ? type : -1;
}
