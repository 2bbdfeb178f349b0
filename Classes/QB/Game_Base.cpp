// The rules core: sorting, classification, the natural recognisers and the values.
#include "Game_Base.h"

#include <cstdint>
#include <cstring>

#include "CountLanes.h"

using ddz_rules_internal::PlayInfo;

namespace ddz_rules_internal {

bool buildPlayInfo(int count, const CCard* cards, int laiziValue, PlayInfo& p) {
    if (count < 1 || count > kMaxHandCards || cards == nullptr) return false;
    p.count = count;
    p.cards = cards;
    p.laizi = laiziValue;
    // Counted in locals: stores into p.n (chars) would make the compiler reload every
    // other field after each card.
    signed char n[18] = {};
    int wildCount = 0, lo = 0, hi = 0, i = 0;
    bool valid = true;
    for (; i < count; ++i) {
        const int v = cards[i].m_nValue;
        if (v < 3 || v > 17 || cards[i].m_nSuit < 0 || cards[i].m_nSuit > 5) {
            valid = false;
            break;
        }
        if (laiziValue >= 1 && v == laiziValue) {
            ++wildCount;
            continue;
        }
        ++n[v];
        lo = (lo == 0 || v < lo) ? v : lo;
        hi = v > hi ? v : hi;
    }
    p.wildCount = wildCount;
    p.natCount = i - wildCount;
    p.lo = lo;
    p.hi = hi;
    std::memcpy(p.n, n, sizeof n);
    if (!valid) return false;
    p.wild = laiziValue >= 1 && cards[count - 1].m_nValue == laiziValue;
    return true;
}

}  // namespace ddz_rules_internal

namespace {

// Natural recognisers: each works on the sorted array as the rules state them.
int natDouble(const PlayInfo& p) {
    const CCard* c = p.cards;
    if (p.count != 2 || c[0].m_nValue > 15) return -1;
    return c[0].m_nValue == c[1].m_nValue ? 0 : -1;
}

int natThree(const PlayInfo& p) {
    const CCard* c = p.cards;
    if (p.count != 3 || c[0].m_nValue > 15) return -1;
    return c[0].m_nValue == c[1].m_nValue && c[1].m_nValue == c[2].m_nValue ? 0 : -1;
}

int natThree1(const PlayInfo& p) {
    if (p.count != 4) return -1;
    const int a = p.cards[0].m_nValue, b = p.cards[1].m_nValue, c = p.cards[2].m_nValue,
              d = p.cards[3].m_nValue;
    if (a == b && b == c && d != a) return 0;
    if (b == c && c == d && a != b) return 0;
    return -1;
}

int natThree2(const PlayInfo& p) {
    if (p.count != 5) return -1;
    const CCard* c = p.cards;
    const int a = c[0].m_nValue, e = c[4].m_nValue;
    if (a != c[1].m_nValue || c[3].m_nValue != e || a == e) return -1;
    return c[2].m_nValue == a || c[2].m_nValue == e ? 0 : -1;
}

int natSingeS(const PlayInfo& p) {
    if (p.count < 5) return -1;
    for (int i = 1; i < p.count; ++i) {
        const int v = p.cards[i].m_nValue;
        if (v != p.cards[i - 1].m_nValue + 1 || v > 14) return -1;
    }
    return 0;
}

int natDoubleS(const PlayInfo& p) {
    if (p.count < 6 || p.count % 2) return -1;
    for (int i = 0; i < p.count; i += 2) {
        const int v = p.cards[i].m_nValue;
        if (p.cards[i + 1].m_nValue != v || v > 14) return -1;
        if (i > 0 && v != p.cards[i - 2].m_nValue + 1) return -1;
    }
    return 0;
}

int natThreeS(const PlayInfo& p) {
    if (p.count < 6 || p.count % 3) return -1;
    for (int i = 0; i < p.count; i += 3) {
        const int v = p.cards[i].m_nValue;
        if (p.cards[i + 1].m_nValue != v || p.cards[i + 2].m_nValue != v || v > 14) return -1;
        if (i > 0 && v != p.cards[i - 3].m_nValue + 1) return -1;
    }
    return 0;
}

// The trio-run walk of ThreeD; *runLow gets the run's lowest value when accepted.
int natThreeD(const PlayInfo& p, int* runLow) {
    if (p.count != 8 && p.count != 12 && p.count != 16 && p.count != 20) return -1;
    int top = 0, len = 0, wings = 0;
    for (int v = 3; v <= 14; ++v) {
        const int k = p.n[v];
        if (k == 3 || k == 4) {
            if (len == 0) {
                top = v;
                len = 1;
                wings += k - 3;
            } else if (v == top + 1) {
                top = v;
                ++len;
                wings += k - 3;
            } else if (k == 3) {
                // A stray trio ends the run: no later trio can be adjacent to it again.
                wings += 3;
                len = 1;
            } else {
                wings += 4;
            }
        } else {
            wings += k;
        }
    }
    wings += p.n[15] + p.n[16] + p.n[17];
    if (len >= 2 && wings >= 2 && len == wings) {
        if (runLow) *runLow = top - len + 1;
        return 0;
    }
    return -1;
}

int natThreeTD(const PlayInfo& p, int* runLow) {
    if (p.count != 10 && p.count != 15 && p.count != 20) return -1;
    int top = 0, len = 0, pairs = 0;
    for (int v = 3; v <= 14; ++v) {
        const int k = p.n[v];
        if (k == 3) {
            if (len == 0) {
                len = 1;
            } else if (v != top + 1) {
                return -1;
            } else {
                ++len;
            }
            top = v;
        } else if (k == 1 || k > 4) {
            return -1;
        } else {
            pairs += k / 2;
        }
    }
    if (p.n[15] % 2) return -1;
    pairs += p.n[15] / 2;
    if (p.n[16] || p.n[17]) return -1;  // a joker can never be one of a pair
    if (len >= 2 && pairs >= 2 && len == pairs) {
        if (runLow) *runLow = top - len + 1;
        return 0;
    }
    return -1;
}

int natFourD(const PlayInfo& p, int* four) {
    if (p.count != 6 || (p.n[16] && p.n[17])) return -1;
    for (int v = 3; v <= 17; ++v) {
        if (p.n[v] == 4) {
            if (four) *four = v;
            return 0;
        }
    }
    return -1;
}

int natFourTD(const PlayInfo& p, int* four) {
    if (p.count != 8 || p.hi > 15) return -1;
    int fours = 0, pairs = 0, fourValue = 0;
    for (int v = 3; v <= 15; ++v) {
        const int k = p.n[v];
        if (k == 4) {
            ++fours;
            fourValue = v;
        } else if (k == 2) {
            ++pairs;
        } else if (k != 0) {
            return -1;
        }
    }
    if (fours != 1 || pairs != 2) return -1;
    if (four) *four = fourValue;
    return 0;
}

int natBomb(const PlayInfo& p) {
    if (p.count != 4) return -1;
    const int v = p.cards[0].m_nValue;
    for (int i = 1; i < 4; ++i)
        if (p.cards[i].m_nValue != v) return -1;
    return 0;
}

// Every recogniser first checks the lowest card (the first after sorting): 3..15 for the
// groups that cannot hold a joker, 3..17 for the rest (already ensured by validation).
int isDouble(const PlayInfo& p) {
    if (p.count != 2 || p.cards[0].m_nValue > 15) return -1;
    return p.wild ? ddz_rules_internal::wildDouble(p) : natDouble(p);
}
int isThree(const PlayInfo& p) {
    if (p.count != 3 || p.cards[0].m_nValue > 15) return -1;
    return p.wild ? ddz_rules_internal::wildThree(p) : natThree(p);
}
int isThree1(const PlayInfo& p) {
    if (p.count != 4) return -1;
    return p.wild ? ddz_rules_internal::wildThree1(p) : natThree1(p);
}
int isThree2(const PlayInfo& p) {
    if (p.count != 5) return -1;
    return p.wild ? ddz_rules_internal::wildThree2(p) : natThree2(p);
}
int isSingeS(const PlayInfo& p) {
    if (p.count < 5 || p.count > 12) return -1;
    return p.wild ? ddz_rules_internal::wildSingeS(p) : natSingeS(p);
}
int isDoubleS(const PlayInfo& p) {
    if (p.count < 6 || p.count % 2) return -1;
    return p.wild ? ddz_rules_internal::wildDoubleS(p) : natDoubleS(p);
}
int isThreeS(const PlayInfo& p) {
    if (p.count < 6 || p.count % 3) return -1;
    return p.wild ? ddz_rules_internal::wildThreeS(p) : natThreeS(p);
}
int isThreeD(const PlayInfo& p) {
    if (p.count != 8 && p.count != 12 && p.count != 16 && p.count != 20) return -1;
    return p.wild ? ddz_rules_internal::wildThreeD(p) : natThreeD(p, nullptr);
}
int isThreeTD(const PlayInfo& p) {
    if (p.count != 10 && p.count != 15 && p.count != 20) return -1;
    return p.wild ? ddz_rules_internal::wildThreeTD(p) : natThreeTD(p, nullptr);
}
int isFourD(const PlayInfo& p) {
    if (p.count != 6) return -1;
    return p.wild ? ddz_rules_internal::wildFourD(p) : natFourD(p, nullptr);
}
int isFourTD(const PlayInfo& p) {
    if (p.count != 8) return -1;
    return p.wild ? ddz_rules_internal::wildFourTD(p) : natFourTD(p, nullptr);
}
int isBomb(const PlayInfo& p) {
    if (p.count != 4) return -1;
    return p.wild ? ddz_rules_internal::wildBomb(p) : natBomb(p);
}
int isSingle(const PlayInfo& p) { return p.count == 1 ? 0 : -1; }
int isKingBomb(const PlayInfo& p) {
    return p.count == 2 && p.cards[0].m_nValue == 16 && p.cards[1].m_nValue == 17 ? 0 : -1;
}

int recogniseAs(int type, const PlayInfo& p) {
    switch (type) {
        case CardsType::Single:
            return isSingle(p);
        case CardsType::Double:
            return isDouble(p);
        case CardsType::Three:
            return isThree(p);
        case CardsType::Three1:
            return isThree1(p);
        case CardsType::SingeS:
            return isSingeS(p);
        case CardsType::DoubleS:
            return isDoubleS(p);
        case CardsType::ThreeS:
            return isThreeS(p);
        case CardsType::ThreeD:
            return isThreeD(p);
        case CardsType::FourD:
            return isFourD(p);
        case CardsType::Bomb:
            return isBomb(p);
        case CardsType::KingBomb:
            return isKingBomb(p);
        case CardsType::Three2:
            return isThree2(p);
        case CardsType::ThreeTD:
            return isThreeTD(p);
        case CardsType::FourTD:
            return isFourTD(p);
        default:
            return -1;
    }
}

// The order in which an unhinted classification tries the types after Single, KingBomb
// and Bomb: the first type that accepts names the play.
constexpr int kClassifyOrder[] = {
    CardsType::Double,  CardsType::Three,   CardsType::Three1, CardsType::Three2,
    CardsType::SingeS,  CardsType::DoubleS, CardsType::ThreeS, CardsType::ThreeD,
    CardsType::ThreeTD, CardsType::FourD,   CardsType::FourTD,
};

// Bit t set in kCountFits[n] when a play of n cards passes the count check of type t.
constexpr uint32_t countFits(int n) {
    uint32_t m = 0;
    auto set = [&m](int type, bool fits) {
        if (fits) m |= 1u << type;
    };
    set(CardsType::Double, n == 2);
    set(CardsType::Three, n == 3);
    set(CardsType::Three1, n == 4);
    set(CardsType::Three2, n == 5);
    set(CardsType::SingeS, n >= 5 && n <= 12);
    set(CardsType::DoubleS, n >= 6 && n % 2 == 0);
    set(CardsType::ThreeS, n >= 6 && n % 3 == 0);
    set(CardsType::ThreeD, n == 8 || n == 12 || n == 16 || n == 20);
    set(CardsType::ThreeTD, n == 10 || n == 15 || n == 20);
    set(CardsType::FourD, n == 6);
    set(CardsType::FourTD, n == 8);
    return m;
}
constexpr uint32_t kCountFits[kMaxHandCards + 1] = {
    countFits(0),  countFits(1),  countFits(2),  countFits(3),  countFits(4),  countFits(5),
    countFits(6),  countFits(7),  countFits(8),  countFits(9),  countFits(10), countFits(11),
    countFits(12), countFits(13), countFits(14), countFits(15), countFits(16), countFits(17),
    countFits(18), countFits(19), countFits(20),
};
static_assert(kMaxHandCards == 20, "kCountFits lists every play length");

// For each play length the types kCountFits admits, in kClassifyOrder, ended by a 0: the
// walk over a play then meets no type its length rules out.
struct TypesByCount {
    signed char types[kMaxHandCards + 1][6];
};
constexpr TypesByCount typesByCount() {
    TypesByCount t{};
    for (int n = 0; n <= kMaxHandCards; ++n) {
        int k = 0;
        for (int type : kClassifyOrder)
            if (kCountFits[n] >> type & 1) t.types[n][k++] = static_cast<signed char>(type);
    }
    return t;
}
constexpr TypesByCount kTypesByCount = typesByCount();
constexpr bool typesFit() {
    for (int n = 0; n <= kMaxHandCards; ++n) {
        int fits = 0;
        for (int type : kClassifyOrder) fits += kCountFits[n] >> type & 1;
        if (fits > 5) return false;
    }
    return true;
}
static_assert(typesFit(), "room for every type of a length and the closing 0");

int classify(const PlayInfo& p, int typeHint) {
    if (isSingle(p) == 0) return CardsType::Single;
    if (isKingBomb(p) == 0) return CardsType::KingBomb;
    if (isBomb(p) == 0) return CardsType::Bomb;
    if (p.laizi != 0 && typeHint > 0) {
        switch (typeHint) {
            case CardsType::Single:
            case CardsType::Bomb:
            case CardsType::KingBomb:
                return -1;
            default:
                return typeHint <= 14 && recogniseAs(typeHint, p) == 0 ? typeHint : -1;
        }
    }
    // Every recogniser starts by checking the card count, so only the types whose count
    // fits are run, still in the same order.
    for (const signed char* t = kTypesByCount.types[p.count]; *t; ++t)
        if (recogniseAs(*t, p) == 0) return *t;
    return -1;
}

int typeBase(int type) {
    switch (type) {
        case CardsType::Single:
            return 0;
        case CardsType::Double:
            return 1000;
        case CardsType::Three:
            return 2000;
        case CardsType::Three1:
            return 3000;
        case CardsType::SingeS:
            return 4000;
        case CardsType::DoubleS:
            return 5000;
        case CardsType::ThreeS:
            return 6000;
        case CardsType::ThreeD:
            return 7000;
        case CardsType::FourD:
            return 8000;
        case CardsType::Three2:
            return 3500;
        case CardsType::ThreeTD:
            return 7500;
        case CardsType::FourTD:
            return 8500;
        default:
            return 0;
    }
}

}  // namespace

namespace {

// The exchange sort (pass i carries the card at i along the later positions and swaps it
// with every card of a smaller key) leaves the keys ascending; only the order among cards
// of one key depends on the input, and it follows from where the smaller keys sit: take
// the cards of the key in array order; start with an empty list, and for every card of a
// smaller key met rotate the list left by one, for every card of the key append it. The
// list at the end is their sorted order. So a counting sort places every key, and each
// key held more than once has its cards permuted by the numbers of smaller-keyed cards
// between them (kTieOrder). Linear where the swaps are quadratic.
// The keys are the card values 3..17 as 0..14, a wildcard 15.
constexpr int kFastMaxCards = 32;  // positions fit one 32-bit mask
constexpr int kWildKey = 15;
constexpr int kMaxPerKey = 4;  // as many as one deck holds

// kTieOrder[m][code]: the order of m cards of one key (2 bits each, the first in the low
// bits; 0 is the first in array order). The code packs the list walk's rotations, each
// taken modulo the list's length then: before appending the third card (mod 2), before
// the fourth (mod 3), after the last card (mod m); mixed radix, the first one lowest.
struct TieOrder {
    uint8_t order[kMaxPerKey + 1][24];
};
constexpr TieOrder tieOrders() {
    TieOrder t{};
    for (int m = 2; m <= kMaxPerKey; ++m) {
        int codes = m;
        for (int j = 2; j < m; ++j) codes *= j;
        for (int code = 0; code < codes; ++code) {
            int list[kMaxPerKey] = {0};
            int len = 1, rest = code;
            auto rotate = [&list, &len](int r) {
                for (; r > 0; --r) {
                    const int first = list[0];
                    for (int i = 0; i + 1 < len; ++i) list[i] = list[i + 1];
                    list[len - 1] = first;
                }
            };
            for (int j = 1; j < m; ++j) {
                if (j >= 2) {
                    rotate(rest % j);
                    rest /= j;
                }
                list[len++] = j;
            }
            rotate(rest % m);
            int packed = 0;
            for (int i = 0; i < m; ++i) packed |= list[i] << (2 * i);
            t.order[m][code] = static_cast<uint8_t>(packed);
        }
    }
    return t;
}
constexpr TieOrder kTieOrder = tieOrders();

// Counted by hand: the portable build has no popcount instruction and the library call
// costs more. Only keys held three or four times need it.
inline int bitCount(uint32_t m) {
    m = m - ((m >> 1) & 0x55555555u);
    m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
    m = (m + (m >> 4)) & 0x0f0f0f0fu;
    return static_cast<int>((m * 0x01010101u) >> 24);
}
inline int parityOf(uint32_t m) { return __builtin_parity(m); }
inline int lowBit(uint32_t m) { return __builtin_ctz(m); }
inline uint32_t bit(int i) { return uint32_t{1} << i; }

// Card i goes after card j exactly when its key is greater: wildcards share one key above
// every value.
inline int sortKey(const CCard& c, int laiziValue) {
    return laiziValue != 0 && c.m_nValue == laiziValue ? 0x7fffffff : c.m_nValue;
}

inline bool isSorted(int count, const CCard* cards, int laiziValue) {
    for (int i = 1; i < count; ++i)
        if (sortKey(cards[i - 1], laiziValue) > sortKey(cards[i], laiziValue)) return false;
    return true;
}

struct KeyCount {
    uint8_t n[16];  // cards per key
    uint32_t present;
    bool badSuit;
};

// Sorts in place; false (nothing changed) when a value falls outside 3..17, a key comes
// more than four times or there are too many cards: the plain loop then.
inline bool countingSort(int count, CCard* cards, int laiziValue, KeyCount& kc) {
    if (count > kFastMaxCards) return false;
    CCard copy[kFastMaxCards];
    uint8_t keyOf[kFastMaxCards], rank[kFastMaxCards];
    uint32_t at[16] = {};  // the positions holding each key
    uint8_t n[16] = {};
    bool badSuit = false;
    for (int i = 0; i < count; ++i) {
        const CCard c = cards[i];
        copy[i] = c;
        badSuit |= static_cast<uint32_t>(c.m_nSuit) > 5;
        int key = kWildKey;
        if (laiziValue == 0 || c.m_nValue != laiziValue) {
            key = c.m_nValue - 3;
            if (static_cast<unsigned>(key) > 14) return false;
        }
        const int had = n[key];
        if (had == kMaxPerKey) return false;
        n[key] = static_cast<uint8_t>(had + 1);
        keyOf[i] = static_cast<uint8_t>(key);
        rank[i] = static_cast<uint8_t>(had);
        at[key] |= bit(i);
    }
    const uint32_t present = CountsAtLeast(n, 1);
    uint32_t multi = CountsAtLeast(n, 2);
    std::memcpy(kc.n, n, sizeof n);
    kc.present = present;
    kc.badSuit = badSuit;
    // Where each key starts, and the positions of the smaller keys.
    uint8_t start[16];
    uint32_t lower[16];
    int placed = 0;
    uint32_t below = 0;
    for (uint32_t keys = present; keys; keys &= keys - 1) {
        const int key = __builtin_ctz(keys);
        start[key] = static_cast<uint8_t>(placed);
        lower[key] = below;
        placed += n[key];
        below |= at[key];
    }
    for (int i = 0; i < count; ++i) cards[start[keyOf[i]] + rank[i]] = copy[i];
    for (; multi; multi &= multi - 1) {
        const int key = __builtin_ctz(multi);
        const int m = n[key], first = start[key];
        const uint32_t smaller = lower[key];
        uint32_t pos = at[key];
        int p[kMaxPerKey] = {};
        for (int i = 0; i < m; ++i, pos &= pos - 1) p[i] = lowBit(pos);
        const int p2 = p[1], p3 = p[m > 2 ? 2 : 1], p4 = p[m > 3 ? 3 : 1];
        int code;
        if (m == 2) {
            code = parityOf(smaller >> p2);
        } else {
            code = parityOf(smaller & (bit(p3) - bit(p2)));
            if (m == 3) {
                code += 2 * (bitCount(smaller >> p3) % 3);
            } else {
                code += 2 * (bitCount(smaller & (bit(p4) - bit(p3))) % 3) +
                        6 * (bitCount(smaller >> p4) & 3);
            }
        }
        const int order = kTieOrder.order[m][code];
        for (int i = 0; i < m; ++i) cards[first + i] = copy[p[order >> (2 * i) & 3]];
    }
    return true;
}

// The exchange sort on packed cards: key << 5 | index, the key being the value or 31 for a
// wildcard. Pass i carries the card of position i along the later positions and swaps it
// with every card of a smaller key, exactly as the plain loop does. Position j is final for
// pass i as soon as that pass has gone by it, so pass i + 1 may treat it at once: Kp
// consecutive passes run in one sweep, each stage seeing what the one before it left, which
// does the same swaps in an order the processor can overlap.
constexpr int kPackedMaxCards = 32;

// Pass step: the carried card goes on past `x` unless x's key is smaller, then they swap.
// (cur & ~31) > x compares the keys alone because an index is below 32.
// Written with a mask: shuffled plays make a branch here unpredictable.
inline uint32_t passStep(uint32_t& cur, uint32_t x) {
    const uint32_t swapMask = 0u - static_cast<uint32_t>((cur & ~31u) > x);
    const uint32_t change = (cur ^ x) & swapMask;
    cur ^= change;
    return x ^ change;
}

template <int Kp>
void sweep(uint32_t* a, int count, int first) {
    uint32_t cur[Kp];
    cur[0] = a[first];
    for (int j = first + 1; j < first + Kp; ++j) {  // the later passes start one by one
        uint32_t x = a[j];
        for (int p = 0; p < j - first; ++p) x = passStep(cur[p], x);
        cur[j - first] = x;
    }
    for (int j = first + Kp; j < count; ++j) {
        uint32_t x = a[j];
        for (int p = 0; p < Kp; ++p) x = passStep(cur[p], x);
        a[j] = x;
    }
    for (int p = 0; p < Kp; ++p) a[first + p] = cur[p];
}

bool sortPacked(int count, CCard* cards, int laiziValue) {
    uint32_t a[kPackedMaxCards];
    for (int i = 0; i < count; ++i) {
        const int v = cards[i].m_nValue;
        uint32_t key = 31;
        if (laiziValue == 0 || v != laiziValue) {
            if (v < 0 || v > 30) return false;  // outside the packed keys: the plain loop
            key = static_cast<uint32_t>(v);
        }
        a[i] = key << 5 | static_cast<uint32_t>(i);
    }
    // Pass i exists for i <= count - 2: pairs of passes, then the last pass alone when their
    // number is odd (its start written out, so that the compiler sees it in range).
    const int passes = count - 1;
    for (int i = 0; i + 1 < passes; i += 2) sweep<2>(a, count, i);
    if (passes > 0 && passes % 2 == 1) sweep<1>(a, count, count - 2);
    CCard out[kPackedMaxCards];
    for (int k = 0; k < count; ++k) out[k] = cards[a[k] & 31];
    for (int k = 0; k < count; ++k) cards[k] = out[k];
    return true;
}

}  // namespace

int CGame_Base::SortCards(int count, CCard* cards, int laiziValue) const {
    if (count < 1 || cards == nullptr) return -1;
    // Card i goes after card j exactly when its key is greater: wildcards share one key
    // above every value.
    auto key = [laiziValue](const CCard& c) {
        return laiziValue != 0 && c.m_nValue == laiziValue ? 0x7fffffff : c.m_nValue;
    };
    bool sorted = true;
    for (int i = 1; i < count && sorted; ++i) sorted = key(cards[i - 1]) <= key(cards[i]);
    if (sorted) return 0;  // the exchange sort would swap nothing
    // Hand-sized sets of card values: placed by their counts, the ties in the exchange
    // sort's order; anything else by the packed passes or the plain loop.
    KeyCount kc;
    if (countingSort(count, cards, laiziValue, kc)) return 0;
    if (count <= kPackedMaxCards && sortPacked(count, cards, laiziValue)) return 0;
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (key(cards[i]) > key(cards[j])) {
                const CCard t = cards[i];
                cards[i] = cards[j];
                cards[j] = t;
            }
        }
    }
    return 0;
}

int CGame_Base::CheckCardsType(int count, CCard* cards, signed char laiziValue,
                               signed char typeHint) const {
    if (count < 1 || count > kMaxHandCards || cards == nullptr) return -1;
    KeyCount kc;
    const bool sorted = isSorted(count, cards, laiziValue);
    if (sorted || !countingSort(count, cards, laiziValue, kc)) {
        // Sorted already (as plays taken from a sorted hand are: counting is all that is
        // left), a value outside the cards or a card repeated: the general path.
        if (!sorted) SortCards(count, cards, laiziValue);
        PlayInfo p;
        if (!ddz_rules_internal::buildPlayInfo(count, cards, laiziValue, p)) return -1;
        return classify(p, typeHint);
    }
    // The play's counts come from the sort.
    const int wildCount = kc.n[kWildKey];
    if (kc.badSuit || (wildCount && (laiziValue < 3 || laiziValue > 17))) return -1;
    PlayInfo p;
    p.count = count;
    p.cards = cards;
    p.laizi = laiziValue;
    p.wildCount = wildCount;
    p.wild = wildCount > 0;  // the wildcards sort last
    p.natCount = count - wildCount;
    const uint32_t natural = kc.present & ~(1u << kWildKey);
    if (natural) {
        p.lo = __builtin_ctz(natural) + 3;
        p.hi = 31 - __builtin_clz(natural) + 3;
    }
    std::memcpy(p.n + 3, kc.n, 15);
    return classify(p, typeHint);
}

#define DDZ_RECOGNISER(Name, fn)                                                              \
    int CGame_Base::IsCheckType_##Name(int count, const CCard* cards, int laiziValue) const { \
        PlayInfo p;                                                                           \
        if (!ddz_rules_internal::buildPlayInfo(count, cards, laiziValue, p)) return -1;       \
        return fn(p);                                                                         \
    }
DDZ_RECOGNISER(Double, isDouble)
DDZ_RECOGNISER(Three, isThree)
DDZ_RECOGNISER(Three1, isThree1)
DDZ_RECOGNISER(Three2, isThree2)
DDZ_RECOGNISER(SingeS, isSingeS)
DDZ_RECOGNISER(DoubleS, isDoubleS)
DDZ_RECOGNISER(ThreeS, isThreeS)
DDZ_RECOGNISER(ThreeD, isThreeD)
DDZ_RECOGNISER(ThreeTD, isThreeTD)
DDZ_RECOGNISER(FourD, isFourD)
DDZ_RECOGNISER(FourTD, isFourTD)
DDZ_RECOGNISER(Bomb, isBomb)
#undef DDZ_RECOGNISER

int CGame_Base::IsCheckType_Single(int count, const CCard* cards) const {
    PlayInfo p;
    if (!ddz_rules_internal::buildPlayInfo(count, cards, 0, p)) return -1;
    return isSingle(p);
}

int CGame_Base::IsCheckType_KingBomb(int count, const CCard* cards) const {
    PlayInfo p;
    if (!ddz_rules_internal::buildPlayInfo(count, cards, 0, p)) return -1;
    return isKingBomb(p);
}

int CGame_Base::CarculateCardsValue(int type, int count, const CCard* cards, int laiziValue) const {
    PlayInfo p;
    if (!ddz_rules_internal::buildPlayInfo(count, cards, laiziValue, p)) return 0;
    switch (type) {
        case CardsType::Single:
            return cards[0].m_nValue;
        case CardsType::KingBomb:
            return 10001;
        case CardsType::Double:
            return 2 * cards[0].m_nValue + 1000;
        case CardsType::Bomb:
            if (!p.wild) return CarculateBombCardsValue(cards[0].m_nValue, 0, laiziValue);
            if (p.natCount == 0) return CarculateBombCardsValue(laiziValue, 0, laiziValue);
            return CarculateBombCardsValue(cards[0].m_nValue, 1, laiziValue);
        default:
            break;
    }
    if (typeBase(type) == 0) return 0;

    // A wild play is valued on its substituted copy; trio runs and fours by the group the
    // substitution built, so wings below the run never value the play.
    CCard copy[kMaxHandCards];
    const CCard* eval = cards;
    int group = 0;
    bool haveGroup = false;
    if (p.wild && ddz_rules_internal::substitute(type, p, copy, &group) == 0) {
        eval = copy;
        haveGroup = group > 0;
    }
    PlayInfo e;
    ddz_rules_internal::buildPlayInfo(count, eval, 0, e);
    const int base = typeBase(type);
    switch (type) {
        case CardsType::SingeS:
        case CardsType::DoubleS:
        case CardsType::ThreeS: {
            int sum = 0;
            for (int i = 0; i < count; ++i) sum += eval[i].m_nValue;
            return sum + base;
        }
        case CardsType::ThreeD:
        case CardsType::ThreeTD: {
            int low = 0;
            if (!haveGroup) {
                const int ok = type == CardsType::ThreeD ? natThreeD(e, &low) : natThreeTD(e, &low);
                if (ok == 0) haveGroup = true, group = low;
            }
            if (haveGroup) return 3 * group + base;
            return caltulateTheSameValue(count, eval, 3) + base;
        }
        case CardsType::FourD:
        case CardsType::FourTD: {
            int four = 0;
            if (!haveGroup) {
                const int ok = type == CardsType::FourD ? natFourD(e, &four) : natFourTD(e, &four);
                if (ok == 0) haveGroup = true, group = four;
            }
            if (haveGroup) return 4 * group + base;
            return caltulateTheSameValue(count, eval, 4) + base;
        }
        default:  // Three, Three1, Three2
            return caltulateTheSameValue(count, eval, 3) + base;
    }
}

int CGame_Base::CarculateCardsValue2(int type, int multiplicity, int value) const {
    switch (type) {
        case CardsType::Bomb:
            return 4 * (value + 2300);
        case CardsType::KingBomb:
            return 10001;
        case CardsType::SingeS:
        case CardsType::DoubleS:
        case CardsType::ThreeS:
            return 0;
        default:
            if (type != CardsType::Single && typeBase(type) == 0) return 0;
            return multiplicity * value + typeBase(type);
    }
}

bool CGame_Base::FollowsTable(int tableType, int tableCount, int tableValue, int type, int count,
                              int value) {
    if (type < CardsType::Single || type > CardsType::FourTD) return false;
    if (tableType == -1) return true;
    if (tableType == CardsType::KingBomb) return false;
    if (type == CardsType::KingBomb) return true;
    if (type == CardsType::Bomb) return tableType != CardsType::Bomb || value > tableValue;
    return type == tableType && count == tableCount && value > tableValue;
}

int CGame_Base::CarculateBombCardsValue(int value, int mixed, int laiziValue) const {
    if (laiziValue <= 0) return 4 * (value + 2300);
    if (mixed != 0) return 4 * (value + 2250);
    if (value == laiziValue) return 4 * (value + 2375);
    return 4 * (value + 2300);
}

int CGame_Base::caltulateTheSameValue(int count, const CCard* cards, int groupSize) const {
    if (cards == nullptr || count < 1 || count > kMaxHandCards) return 0;
    int counter = 0;
    for (int i = 0; i + 1 < count; ++i) {
        if (i > 0 && cards[i].m_nValue == cards[i - 1].m_nValue) {
            ++counter;
        } else {
            counter = 0;
        }
        if (counter + 1 == groupSize) return groupSize * cards[i].m_nValue;
        if (counter + 2 == groupSize && i == count - 2 &&
            cards[i + 1].m_nValue == cards[i].m_nValue)
            return groupSize * cards[i].m_nValue;
    }
    return 0;
}

int CGame_Base::GetThreeCardsValue(int count, const CCard* cards) const {
    if (cards == nullptr || count < 1 || count > kMaxHandCards) return -1;
    int best = -1;
    for (int i = 0; i < count; ++i) {
        const int v = cards[i].m_nValue;
        int same = 0;
        for (int j = 0; j < count; ++j) same += cards[j].m_nValue == v;
        if (same == 3 && (best == -1 || v < best)) best = v;
    }
    return best;
}

int CGame_Base::QUICK_CMPDATA(const CCard& a, const CCard& b) const {
    return a.m_nSuit == b.m_nSuit && a.m_nValue == b.m_nValue ? 0 : -1;
}

int CGame_Base::isEquer(const CCard& a, const CCard& b) const {
    return a.m_nSuit == b.m_nSuit && a.m_nValue == b.m_nValue ? 1 : 0;
}

int CGame_Base::ZERO_CARDS(CCard* cards, int count) const {
    if (cards == nullptr) return -1;
    for (int i = 0; i < count; ++i) cards[i] = CCard{0, 0};
    return 0;
}

int CGame_Base::Card_nCopy(int count, CCard* dst, const CCard* src) const {
    if (count < 0 || (count > 0 && (dst == nullptr || src == nullptr))) return -1;
    for (int i = 0; i < count; ++i) dst[i] = src[i];
    return 0;
}

int CGame_Base::SortBtoSIntArray(int* values, int count) const {
    if (values == nullptr) return -1;
    for (int i = 1; i < count; ++i) {
        const int v = values[i];
        int j = i - 1;
        while (j >= 0 && values[j] < v) {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
    return 0;
}

int CGame_Base::ChangeLaiCards_byType(int type, int count, CCard* cards, CCard* out,
                                      int laiziValue) const {
    if (count < 1 || count > kMaxHandCards || cards == nullptr || out == nullptr) return -1;
    SortCards(count, cards, laiziValue);
    PlayInfo p;
    if (!ddz_rules_internal::buildPlayInfo(count, cards, laiziValue, p) || !p.wild) return -1;
    if (type < 1 || type > 14 || type == CardsType::Single || type == CardsType::KingBomb)
        return -1;
    int group = 0;
    return ddz_rules_internal::substitute(type, p, out, &group);
}

int CGame_Base::CheckCardsType2(int count, CCard* cards, int laiziValue, int type,
                                CCard* out) const {
    if (count < 1 || count > kMaxHandCards || cards == nullptr || out == nullptr) return -1;
    SortCards(count, cards, laiziValue);
    PlayInfo p;
    if (!ddz_rules_internal::buildPlayInfo(count, cards, laiziValue, p) || !p.wild) return -1;
    if (type < 2 || type > 14 || type == CardsType::KingBomb) return -1;
    if (recogniseAs(type, p) != 0) return -1;
    return ChangeLaiCards_byType(type, count, cards, out, laiziValue);
}
