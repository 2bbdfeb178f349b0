// Wildcard plays: their recognition and the substitution that gives every wildcard the rank
// it plays as. Wildcards never stand for a joker: no rule lets them complete a rank above 15.
#include <cstdint>

#include "Game_Base.h"

namespace ddz_rules_internal {
namespace {

// A run of trios (values high - len + 1 .. high) plus, optionally, one trio made only of
// wildcards at `extra`.
struct TrioRun {
    int high = 0;
    int len = 0;
    int extra = 0;     // value of the all-wildcard trio, 0 for none
    int wildUsed = 0;  // wildcards the run (and the extra trio) take
};

int need3(const PlayInfo& p, int v) {
    if (v == p.laizi) return 3;
    return p.n[v] >= 3 ? 0 : 3 - p.n[v];
}

// Five-bit lanes, lane i for the value i + 3 (3..14): a run of up to five values needs at
// most 15 wildcards, so sums over a run stay inside their lane.
constexpr int kLaneBits = 5;
constexpr uint64_t kLaneOnes = 0x084210842108421ull;  // bit 0 of lanes 0..11
static_assert(kLaneOnes == ((uint64_t{1} << 60) - 1) / 31, "one bit per lane, twelve lanes");

// Lane i: the sum (or, for flags, the union) over lanes i .. i + len - 1.
uint64_t runSums(uint64_t lanes, int len) {
    uint64_t sum = 0;
    for (int j = 0; j < len; ++j) sum += lanes >> (kLaneBits * j);
    return sum;
}
uint64_t runAny(uint64_t flags, int len) {
    uint64_t any = 0;
    for (int j = 0; j < len; ++j) any |= flags >> (kLaneBits * j);
    return any;
}
// Flag (bit 0) of each lane holding at most `most` (every lane <= 15).
uint64_t lanesAtMost(uint64_t lanes, int most) {
    if (most < 0) return 0;
    if (most > 15) most = 15;
    return ~((lanes + kLaneOnes * static_cast<uint64_t>(15 - most)) >> 4) & kLaneOnes;
}

// Seeks the run of `trios` trios the recogniser accepts: starts from 14 down to 3 (held
// naturally, not the wildcard rank), the run walking downward. With pairWings the cards
// outside must pair up and a four can neither start nor join the run.
// From a start the walk only ever stops at length trios - 1 (with room for an all-wildcard
// trio) or trios, so lane sums price every start at once, without branches (which starts fit
// is as good as random); the highest fitting start wins, its shorter run first. Only the
// pairing of the wings is left to check, on the few starts that fit otherwise.
// trios is 2..5 (plays of 8 to 20 cards), which keeps every run inside the lanes.
template <bool pairWings>
bool findTrioRun(const PlayInfo& p, int trios, TrioRun& out) {
    if (trios < 2 || trios > 5) return false;  // the lane shifts below need it
    const int wilds = p.wildCount;
    uint64_t need = 0, natural = 0, fours = 0, none = 0;
    for (int v = 3; v <= 14; ++v) {
        const int lane = kLaneBits * (v - 3), held = p.n[v];
        need |= static_cast<uint64_t>(need3(p, v)) << lane;
        natural |= static_cast<uint64_t>((held != 0) & (v != p.laizi)) << lane;
        if (pairWings) {
            fours |= static_cast<uint64_t>(held >= 4) << lane;
            none |= static_cast<uint64_t>(held == 0) << lane;
        }
    }
    // Keyed by the run's lowest lane first, then moved to its start's lane.
    const uint64_t fullSums = runSums(need, trios), shortSums = runSums(need, trios - 1);
    uint64_t full = lanesAtMost(fullSums, wilds) & natural >> (kLaneBits * (trios - 1));
    uint64_t part = lanesAtMost(shortSums, wilds - 3) & natural >> (kLaneBits * (trios - 2));
    if (pairWings) {
        full &= ~runAny(fours, trios);
        part &= ~runAny(fours, trios - 1);
    }
    full <<= kLaneBits * (trios - 1);
    part <<= kLaneBits * (trios - 2);
    if (pairWings) {
        // An extra trio on a value held naturally would mix with its wings: it goes above
        // the start, or below the run for a start at 14.
        const uint64_t top = uint64_t{1} << (kLaneBits * 11);
        part &= (none >> kLaneBits & (top - 1)) | (p.n[15 - trios] == 0 ? top : 0);
    }
    const bool jokers = p.n[16] || p.n[17];
    int oddAll = 0;
    if (pairWings)
        for (int v = 3; v <= 15; ++v) oddAll += p.n[v] % 2;
    // Whether the cards outside the run low..start pair up with the wildcards left: each odd
    // natural count takes one.
    auto wingsFit = [&](int low, int start, int used) {
        if (jokers) return false;
        int oddIn = 0;
        for (int v = low; v <= start; ++v) oddIn += p.n[v] % 2;
        const int left = wilds - used - (oddAll - oddIn);
        return left >= 0 && left % 2 == 0;
    };
    for (uint64_t fits = full | part; fits;) {
        const int lane = (63 - __builtin_clzll(fits)) / kLaneBits, start = lane + 3;
        fits &= ~(uint64_t{31} << (kLaneBits * lane));
        if (part >> (kLaneBits * lane) & 1) {
            const int low = start - trios + 2;
            const int used = static_cast<int>(shortSums >> (kLaneBits * (low - 3)) & 31) + 3;
            if (!pairWings || wingsFit(low, start, used)) {
                out.high = start;
                out.len = trios - 1;
                out.extra = start == 14 ? start - out.len : start + 1;
                out.wildUsed = used;
                return true;
            }
        }
        if (full >> (kLaneBits * lane) & 1) {
            const int low = start - trios + 1;
            const int used = static_cast<int>(fullSums >> (kLaneBits * (low - 3)) & 31);
            if (!pairWings || wingsFit(low, start, used)) {
                out.high = start;
                out.len = trios;
                out.extra = 0;
                out.wildUsed = used;
                return true;
            }
        }
    }
    return false;
}

// Copies the play to `out`, the first `nvals` wildcards (in array order) becoming suit-5
// cards of the given values and the others keeping their own rank, then sorts by value.
int finish(const PlayInfo& p, const int* vals, int nvals, CCard* out) {
    int wi = 0;
    for (int i = 0; i < p.count; ++i) {
        const CCard& c = p.cards[i];
        if (c.m_nValue == p.laizi && wi < nvals) {
            out[i] = CCard{5, vals[wi++]};
        } else {
            out[i] = c;
        }
    }
    // Insertion sort by value: the copy is evaluated without a wildcard rank.
    for (int i = 1; i < p.count; ++i) {
        const CCard t = out[i];
        int j = i - 1;
        while (j >= 0 && out[j].m_nValue > t.m_nValue) {
            out[j + 1] = out[j];
            --j;
        }
        out[j + 1] = t;
    }
    return 0;
}

struct WildValues {
    int v[kMaxHandCards];
    int n = 0;
    void add(int value, int times) {
        for (int i = 0; i < times && n < kMaxHandCards; ++i) v[n++] = value;
    }
};

int subDouble(const PlayInfo& p, CCard* out) {
    WildValues wv;
    if (p.natCount == 1) wv.add(p.cards[0].m_nValue, 1);
    return finish(p, wv.v, wv.n, out);
}

int subThreeOrBomb(const PlayInfo& p, CCard* out) {
    WildValues wv;
    if (p.natCount >= 1) wv.add(p.cards[0].m_nValue, p.wildCount);
    return finish(p, wv.v, wv.n, out);
}

int subThree1(const PlayInfo& p, CCard* out) {
    WildValues wv;
    if (p.wildCount != 3) {
        for (int v = 15; v >= 3; --v) {
            if (v != p.laizi && p.n[v] > 0 && p.n[v] + p.wildCount == 3) {
                wv.add(v, p.wildCount);
                break;
            }
        }
    }
    return finish(p, wv.v, wv.n, out);
}

int subThree2(const PlayInfo& p, CCard* out) {
    WildValues wv;
    int vals[2], nv = 0;
    for (int v = 15; v >= 3 && nv < 2; --v)
        if (p.n[v] > 0 && v != p.laizi) vals[nv++] = v;
    const int w = p.wildCount;
    if (nv == 2) {
        const int hi = vals[0], lo = vals[1];
        if (p.n[hi] <= 3 && p.n[lo] <= 2) {
            wv.add(hi, 3 - p.n[hi]);
            wv.add(lo, 2 - p.n[lo]);
        } else if (p.n[lo] <= 3 && p.n[hi] <= 2) {
            wv.add(lo, 3 - p.n[lo]);
            wv.add(hi, 2 - p.n[hi]);
        } else {
            return -1;
        }
    } else if (nv == 1) {
        // One value with every wildcard makes five cards: the wildcards not needed for the
        // trio keep their own rank as the pair (or the trio, for a low natural pair).
        const int a = vals[0];
        if (p.n[a] == 1 && w == 4) {
            wv.add(a, 2);
        } else if (p.n[a] == 2 && w == 3) {
            if (a > p.laizi) wv.add(a, 1);
        } else if (p.n[a] == 3 && w == 2) {
            // the two wildcards stay a pair of their own rank
        } else {
            return -1;
        }
    } else {
        return -1;
    }
    return finish(p, wv.v, wv.n, out);
}

int subSingles(const PlayInfo& p, CCard* out) {
    if (p.natCount == 0 || p.hi > 14) return -1;
    WildValues wv;
    int left = p.wildCount;
    for (int v = p.lo + 1; v < p.hi; ++v)
        if (p.n[v] == 0) wv.add(v, 1), --left;
    for (int v = p.hi + 1; v <= 14 && left > 0; ++v) wv.add(v, 1), --left;
    for (int v = p.lo - 1; v >= 3 && left > 0; --v) wv.add(v, 1), --left;
    if (left != 0) return -1;
    return finish(p, wv.v, wv.n, out);
}

int subDoubleS(const PlayInfo& p, CCard* out) {
    if (p.natCount == 0 || p.hi > 14) return -1;
    WildValues wv;
    int left = p.wildCount;
    for (int v = p.lo; v <= p.hi; ++v) {
        const int need = 2 - p.n[v];
        if (need < 0) return -1;
        wv.add(v, need);
        left -= need;
    }
    for (int v = p.hi + 1; v <= 14 && left >= 2; ++v) wv.add(v, 2), left -= 2;
    for (int v = p.lo - 1; v >= 3 && left >= 2; --v) wv.add(v, 2), left -= 2;
    if (left != 0) return -1;
    return finish(p, wv.v, wv.n, out);
}

int subThreeS(const PlayInfo& p, CCard* out) {
    if (p.natCount == 0 || p.hi > 14) return -1;
    WildValues wv;
    int left = p.wildCount;
    for (int v = p.lo; v <= p.hi; ++v) {
        const int need = 3 - p.n[v];
        if (need < 0) return -1;
        wv.add(v, need);
        left -= need;
    }
    if (left == 3) {
        wv.add(p.hi < 14 ? p.hi + 1 : p.lo - 1, 3);
        left = 0;
    }
    if (left != 0) return -1;
    return finish(p, wv.v, wv.n, out);
}

int subTrioRun(const PlayInfo& p, bool pairWings, CCard* out, int* groupValue) {
    const int k = p.count / (pairWings ? 5 : 4);
    TrioRun r;
    if (!(pairWings ? findTrioRun<true>(p, k, r) : findTrioRun<false>(p, k, r))) return -1;
    WildValues wv;
    const int low = r.high - r.len + 1;
    for (int v = low; v <= r.high; ++v) wv.add(v, need3(p, v));
    if (r.extra) wv.add(r.extra, 3);
    if (pairWings) {
        for (int v = 3; v <= 15; ++v)
            if ((v < low || v > r.high) && p.n[v] % 2) wv.add(v, 1);
        // Wildcards still left pair up as their own rank, unless that rank sits in the run.
        const int left = p.wildCount - wv.n;
        const bool laiziInRun = (p.laizi >= low && p.laizi <= r.high) || p.laizi == r.extra;
        if (left > 0 && laiziInRun) {
            int v = 3;
            for (int done = 0; done < left; done += 2) {
                while (v <= 15 && (p.n[v] || (v >= low && v <= r.high) || v == r.extra)) ++v;
                if (v > 15) return -1;
                wv.add(v, 2);
                ++v;
            }
        }
    }
    *groupValue = r.extra && r.extra < low ? r.extra : low;
    return finish(p, wv.v, wv.n, out);
}

int subFourD(const PlayInfo& p, CCard* out, int* groupValue) {
    for (int v = 15; v >= 3; --v) {
        if (v == p.laizi || p.n[v] + p.wildCount < 4) continue;
        WildValues wv;
        wv.add(v, p.n[v] >= 4 ? 0 : 4 - p.n[v]);
        *groupValue = v;
        return finish(p, wv.v, wv.n, out);
    }
    return -1;
}

// Whether the naturals other than `four` can be two pairs of distinct values with the
// wildcards left: at most two values, each held at most twice.
bool restPairs(const PlayInfo& p, int four) {
    int values = 0;
    for (int v = 3; v <= 15; ++v) {
        if (v == four || p.n[v] == 0) continue;
        if (p.n[v] > 2 || ++values > 2) return false;
    }
    return true;
}

int subFourTD(const PlayInfo& p, CCard* out, int* groupValue) {
    if (p.hi > 15) return -1;
    int pairs = 0, others = 0;
    for (int v = 3; v <= 15; ++v) {
        if (p.n[v] == 2)
            ++pairs;
        else if (p.n[v] != 0)
            ++others;
    }
    if (p.wildCount == 4 && pairs == 2 && others == 0) {
        *groupValue = p.laizi;
        return finish(p, nullptr, 0, out);
    }
    for (int v = 15; v >= 3; --v) {
        if (v == p.laizi || p.n[v] + p.wildCount < 4 || p.n[v] > 4) continue;
        if (!restPairs(p, v)) continue;
        WildValues wv;
        wv.add(v, 4 - p.n[v]);
        int pairValues[2], np = 0;
        for (int u = 3; u <= 15; ++u) {
            if (u == v || p.n[u] == 0) continue;
            wv.add(u, 2 - p.n[u]);
            pairValues[np++] = u;
        }
        // Pairs made only of wildcards take ranks unused so far: their own rank first.
        while (np < 2) {
            int u = p.laizi;
            auto used = [&](int x) {
                if (x == v) return true;
                for (int i = 0; i < np; ++i)
                    if (pairValues[i] == x) return true;
                return false;
            };
            if (u < 3 || u > 15 || used(u)) {
                u = 3;
                while (used(u)) ++u;
            }
            wv.add(u, 2);
            pairValues[np++] = u;
        }
        if (wv.n != p.wildCount) return -1;
        *groupValue = v;
        return finish(p, wv.v, wv.n, out);
    }
    return -1;
}

}  // namespace

int wildDouble(const PlayInfo& p) {
    return p.count == 2 && p.cards[0].m_nValue <= 15 && p.natCount <= 1 ? 0 : -1;
}

int wildThree(const PlayInfo& p) {
    if (p.count != 3 || p.hi > 15) return -1;
    if (p.natCount == 2 && p.cards[0].m_nValue != p.cards[1].m_nValue) return -1;
    return p.natCount <= 2 ? 0 : -1;
}

int wildThree1(const PlayInfo& p) {
    if (p.count != 4) return -1;
    switch (p.wildCount) {
        case 3:
            return 0;
        case 1: {
            // three equal naturals, or a pair and a single of another value
            const int a = p.cards[0].m_nValue, b = p.cards[1].m_nValue, c = p.cards[2].m_nValue;
            return a == b || b == c ? 0 : -1;
        }
        case 2:
            // two different naturals; the trio needs one that is not a joker
            return p.cards[0].m_nValue != p.cards[1].m_nValue && p.cards[0].m_nValue <= 15 ? 0 : -1;
        default:
            return -1;
    }
}

int wildThree2(const PlayInfo& p) {
    if (p.count != 5 || p.hi > 15 || p.natCount == 0) return -1;
    // Counted over every value rather than left early: the early exits mispredict.
    int values = 0, four = 0;
    for (int v = 3; v <= 15; ++v) {
        values += p.n[v] != 0;
        four |= p.n[v] >= 4;
    }
    return four || values > 2 ? -1 : 0;
}

int wildSingeS(const PlayInfo& p) {
    if (p.count < 5 || p.count > 12 || p.natCount == 0 || p.hi > 14) return -1;
    // Each value once and the gaps filled: the span can hold neither more naturals nor
    // more than all the cards.
    const int span = p.hi - p.lo + 1;
    if (p.natCount > span || p.count < span) return -1;
    int twice = 0;
    for (int v = p.lo; v <= p.hi; ++v) twice |= p.n[v] > 1;
    if (twice) return -1;
    const int gaps = (p.hi - p.lo + 1) - p.natCount;
    return p.wildCount >= gaps ? 0 : -1;
}

int wildDoubleS(const PlayInfo& p) {
    if (p.count < 6 || p.count % 2 || p.natCount == 0) return -1;
    // A natural 2 or joker can never be part of a pair sequence.
    if (p.hi > 14) return -1;
    // Every natural lies in lo..hi, so two of each value there take at least this many.
    if (p.count < 2 * (p.hi - p.lo + 1)) return -1;
    int need = 0, over = 0;
    for (int v = p.lo; v <= p.hi; ++v) {
        const int c = v == p.laizi ? 0 : p.n[v];
        over |= c >= 3;
        need += 2 - c;
    }
    if (over) return -1;
    return p.wildCount >= need && (p.wildCount - need) % 2 == 0 ? 0 : -1;
}

int wildThreeS(const PlayInfo& p) {
    if (p.count < 6 || p.count % 3 || p.natCount == 0) return -1;
    if (p.hi > 14 || p.laizi > 14) return -1;
    if (p.count < 3 * (p.hi - p.lo + 1)) return -1;  // three of each value in lo..hi
    int need = 0, four = 0;
    for (int v = p.lo; v <= p.hi; ++v) {
        four |= p.n[v] >= 4;
        need += v == p.laizi ? 3 : 3 - p.n[v];
    }
    if (four) return -1;
    const int run = p.hi - p.lo + 1;
    if (p.count == 3 * run && p.wildCount == need) return 0;
    if (p.count == 3 * run + 3 && p.wildCount == need + 3) return 0;
    return -1;
}

int wildThreeD(const PlayInfo& p) {
    if (p.count != 8 && p.count != 12 && p.count != 16 && p.count != 20) return -1;
    TrioRun r;
    return findTrioRun<false>(p, p.count / 4, r) ? 0 : -1;
}

int wildThreeTD(const PlayInfo& p) {
    if (p.count != 10 && p.count != 15 && p.count != 20) return -1;
    if (p.n[16] || p.n[17]) return -1;
    TrioRun r;
    return findTrioRun<true>(p, p.count / 5, r) ? 0 : -1;
}

int wildFourD(const PlayInfo& p) {
    if (p.count != 6 || (p.n[16] && p.n[17])) return -1;
    if (p.wildCount >= 4) return 0;
    // Some value held naturally completes a four: the most held one does if any.
    int most = 0;
    for (int v = 3; v <= 15; ++v) {
        const int c = v == p.laizi ? 0 : p.n[v];
        most = c > most ? c : most;
    }
    return most > 0 && most + p.wildCount >= 4 ? 0 : -1;
}

int wildFourTD(const PlayInfo& p) {
    // Accepted only when the cards can really become one four and two pairs of distinct
    // ranks: at most three natural ranks, at most one of them held three or four times.
    if (p.count != 8 || p.hi > 15) return -1;
    int values = 0, big = 0, over = 0;
    for (int v = 3; v <= 15; ++v) {
        values += p.n[v] != 0;
        over |= p.n[v] > 4;
        big += p.n[v] >= 3;
    }
    return !over && values <= 3 && big <= 1 ? 0 : -1;
}

int wildBomb(const PlayInfo& p) {
    if (p.count != 4) return -1;
    if (p.natCount == 0) return 0;
    if (p.hi > 15) return -1;
    return p.lo == p.hi ? 0 : -1;
}

int substitute(int type, const PlayInfo& p, CCard* out, int* groupValue) {
    *groupValue = 0;
    if (!p.wild) return -1;
    switch (type) {
        case CardsType::Double:
            return wildDouble(p) == 0 ? subDouble(p, out) : -1;
        case CardsType::Three:
            return wildThree(p) == 0 ? subThreeOrBomb(p, out) : -1;
        case CardsType::Bomb:
            return wildBomb(p) == 0 ? subThreeOrBomb(p, out) : -1;
        case CardsType::Three1:
            return wildThree1(p) == 0 ? subThree1(p, out) : -1;
        case CardsType::Three2:
            return wildThree2(p) == 0 ? subThree2(p, out) : -1;
        case CardsType::SingeS:
            return wildSingeS(p) == 0 ? subSingles(p, out) : -1;
        case CardsType::DoubleS:
            return wildDoubleS(p) == 0 ? subDoubleS(p, out) : -1;
        case CardsType::ThreeS:
            return wildThreeS(p) == 0 ? subThreeS(p, out) : -1;
        case CardsType::ThreeD:
            return p.count % 4 == 0 && p.count >= 8 ? subTrioRun(p, false, out, groupValue) : -1;
        case CardsType::ThreeTD:
            return wildThreeTD(p) == 0 ? subTrioRun(p, true, out, groupValue) : -1;
        case CardsType::FourD:
            return wildFourD(p) == 0 ? subFourD(p, out, groupValue) : -1;
        case CardsType::FourTD:
            return wildFourTD(p) == 0 ? subFourTD(p, out, groupValue) : -1;
        default:
            return -1;
    }
}

}  // namespace ddz_rules_internal

#define DDZ_CHANGE(Name, type)                                                                 \
    int CGame_Base::ChangeLaizhiCards_##Name(int count, const CCard* cards, CCard* out,        \
                                             int laiziValue) const {                           \
        ddz_rules_internal::PlayInfo p;                                                        \
        if (out == nullptr || !ddz_rules_internal::buildPlayInfo(count, cards, laiziValue, p)) \
            return -1;                                                                         \
        int group = 0;                                                                         \
        return ddz_rules_internal::substitute(type, p, out, &group);                           \
    }
DDZ_CHANGE(Double, CardsType::Double)
DDZ_CHANGE(Three, CardsType::Three)
DDZ_CHANGE(Three1, CardsType::Three1)
DDZ_CHANGE(Three2, CardsType::Three2)
DDZ_CHANGE(Singles, CardsType::SingeS)
DDZ_CHANGE(DoubleS, CardsType::DoubleS)
DDZ_CHANGE(ThreeS, CardsType::ThreeS)
DDZ_CHANGE(ThreeD, CardsType::ThreeD)
DDZ_CHANGE(ThreeTD, CardsType::ThreeTD)
DDZ_CHANGE(FourD, CardsType::FourD)
DDZ_CHANGE(FourTD, CardsType::FourTD)
DDZ_CHANGE(Bomb, CardsType::Bomb)
#undef DDZ_CHANGE
