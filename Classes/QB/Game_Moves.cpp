// Every legal play of a hand, by type, built from the counts per value. Plays without
// wildcards take the values of the rules' table; natural trio sequences with wings, whose
// recognition has corners, are built as candidates and confirmed by the recognisers. Plays
// holding a wildcard follow the wildcard rules shape by shape: which sets of cards each
// shape accepts, and which rank each wildcard then plays as, which gives the value.
#include "Game_Moves.h"

#include <algorithm>

#include "Game_Base.h"

namespace {

constexpr int kWildShift = 45;
constexpr uint64_t kOneWild = uint64_t(1) << kWildShift;
constexpr int kWildIndex = 18;  // the wildcards' slot in a per-value count array

constexpr uint64_t bitOf(int v) { return uint64_t(1) << (3 * (v - 3)); }

// The hand's counts also sit in 4-bit lanes (value v at bit 4 * (v - 3)); masks of the
// values held at least k times then list the values a shape can use without testing each.
constexpr uint64_t kLaneOnes = 0x111111111111111ull;  // lanes of values 3..17
constexpr uint64_t kUpToTwo = 0x1111111111111ull;     // lanes of values 3..15
constexpr uint64_t kUpToAce = 0x111111111111ull;      // lanes of values 3..14
inline int valueOf(uint64_t mask) { return __builtin_ctzll(mask) / 4 + 3; }
constexpr uint64_t laneOf(int v) { return uint64_t(1) << (4 * (v - 3)); }

// The candidates already judged in this listing, by cards and type. The wildcard shapes
// reach the same set of cards many ways (a wildcard may stand anywhere); each is classified
// once. Open addressing with a generation stamp per slot, so a listing starts empty without
// clearing; per thread, so listings on several threads do not meet.
class SeenSet {
public:
    static constexpr int kSlots = 1 << 14;
    static constexpr int kMostEntries = kSlots * 3 / 4;

    void reset() {
        if (++m_generation == 0) {  // after 2^32 listings: clear once and start again
            for (uint32_t& g : m_stamp) g = 0;
            m_generation = 1;
        }
        m_entries = 0;
    }
    // True when (key, type) was not seen yet (and records it); also true once full, when
    // the caller removes repeats itself (see full()).
    bool first(uint64_t key, int type) {
        if (m_entries >= kMostEntries) return true;
        const uint64_t k = key | static_cast<uint64_t>(type) << 48;
        uint64_t h = k * 0x9E3779B97F4A7C15ull;
        for (uint32_t i = static_cast<uint32_t>(h >> 50);; i = (i + 1) & (kSlots - 1)) {
            if (m_stamp[i] != m_generation) {
                m_stamp[i] = m_generation;
                m_key[i] = k;
                ++m_entries;
                return true;
            }
            if (m_key[i] == k) return false;
        }
    }
    bool full() const { return m_entries >= kMostEntries; }

private:
    uint64_t m_key[kSlots];
    uint32_t m_stamp[kSlots] = {};
    uint32_t m_generation = 0;
    int m_entries = 0;
};

SeenSet& seenSet() {
    static thread_local SeenSet s;
    return s;
}

class Lister {
public:
    Lister(int laizi, std::vector<LegalPlay>& out) : m_L(laizi), m_out(out) {}

    bool load(int handCount, const CCard* hand) {
        if (handCount < 1 || handCount > kMaxHandCards || !hand) return false;
        // Counted in 4-bit lanes of one register (value v at 4 * (v - 3)): counts in memory
        // would make each card of a sorted hand wait for the one before it.
        uint64_t lanes = 0;
        bool bad = false;
        for (int i = 0; i < handCount; ++i) {
            const unsigned v = static_cast<unsigned>(hand[i].m_nValue) - 3u;
            bad |= v > 14;
            lanes += uint64_t(1) << (4 * (v & 15));
        }
        if (bad) return false;
        m_count = handCount;
        // Sixteen cards of one value would carry into the next lane: the sum shows it.
        if (m_L >= 1) {
            m_W = static_cast<int>(lanes >> (4 * (m_L - 3)) & 15);
            lanes &= ~(uint64_t(15) << (4 * (m_L - 3)));
        }
        m_lanes = lanes;
        int sum = m_W;
        for (int v = 3; v <= 17; ++v) {
            const int c = static_cast<int>(lanes >> (4 * (v - 3)) & 15);
            sum += c;
            bad |= c > 4;
            m_n[v] = c;
        }
        return sum == handCount && !bad && m_W <= 4;
    }

    // Lane bits of the values held at least k (1..4) times.
    uint64_t atLeast(int k) const {
        return (m_lanes + static_cast<uint64_t>(8 - k) * kLaneOnes) >> 3 & kLaneOnes;
    }

    void answerTo(int type, int count, int value) {
        m_answering = true;
        m_tType = type;
        m_tCount = count;
        m_tValue = value;
    }

    void run() {
        if (m_answering && m_tType == CardsType::KingBomb) return;
        const size_t first = m_out.size();
        natural();
        if (m_W > 0) wild();
        // Only when the seen-set overflowed can a play have been confirmed twice.
        if (m_seen && m_seen->full()) dedupe(first);
    }

private:
    // Whether a play of this type and count can answer the table at all.
    bool want(int type, int count) const {
        if (!m_answering) return true;
        return (type == m_tType && count == m_tCount) || type == CardsType::Bomb ||
               type == CardsType::KingBomb;
    }
    bool wantType(int type) const {
        return !m_answering || type == m_tType || type == CardsType::Bomb;
    }
    bool beats(int type, int value) const {
        if (!m_answering || type == CardsType::KingBomb) return true;
        if (type == CardsType::Bomb && m_tType != CardsType::Bomb) return true;
        return value > m_tValue;
    }
    void emit(uint64_t key, int type, int count, int value) {
        if (!beats(type, value)) return;
        // Filled in place: a play built aside and copied whole would be read back before
        // its parts have left the store buffer.
        LegalPlay& p = m_out.emplace_back();
        p.key = key;
        p.value = value;
        p.type = static_cast<int8_t>(type);
        p.count = static_cast<int8_t>(count);
    }

    // The candidate as cards: values in order, wildcards (rank L) last, as SortCards leaves
    // them; suits only need to tell the cards apart.
    int cardsOf(uint64_t key, CCard* cards) const {
        int c = 0;
        for (int v = 3; v <= 17; ++v) {
            const int k = static_cast<int>(key >> (3 * (v - 3)) & 7);
            for (int i = 0; i < k; ++i) cards[c++] = CCard{v >= 16 ? 4 : i, v};
        }
        const int w = static_cast<int>(key >> kWildShift & 7);
        for (int i = 0; i < w; ++i) cards[c++] = CCard{i, m_L};
        return c;
    }

    // The recognisers decide: the candidate counts only when the table's (or the leader's)
    // type hint gives that type. Its value is the rules' value of the play.
    void confirm(uint64_t key, int type) {
        if (!m_seen) {  // taken on first use: most hands confirm nothing
            m_seen = &seenSet();
            m_seen->reset();
        }
        if (!m_seen->first(key, type)) return;
        CCard cards[kMaxHandCards];
        const int c = cardsOf(key, cards);
        if (c < 1 || c > kMaxHandCards || !want(type, c)) return;
        if (m_rules.CheckCardsType(c, cards, static_cast<signed char>(m_L),
                                   static_cast<signed char>(type)) != type) {
            return;
        }
        emit(key, type, c, m_rules.CarculateCardsValue(type, c, cards, m_L));
    }

    // ------------------------------------------------------------------ without wildcards

    void natural() {
        const int* n = m_n;
        const uint64_t held = atLeast(1), pairs = atLeast(2) & kUpToTwo;
        const uint64_t trios = atLeast(3) & kUpToTwo, fours = atLeast(4) & kUpToTwo;
        if (want(CardsType::Single, 1)) {
            for (uint64_t m = held; m; m &= m - 1) {
                const int v = valueOf(m);
                emit(bitOf(v), CardsType::Single, 1, v);
            }
            if (m_W) emit(kOneWild, CardsType::Single, 1, m_L);
        }
        if (n[16] && n[17] && want(CardsType::KingBomb, 2)) {
            emit(bitOf(16) | bitOf(17), CardsType::KingBomb, 2, 10001);
        }
        if (want(CardsType::Double, 2)) {
            for (uint64_t m = pairs; m; m &= m - 1) {
                const int v = valueOf(m);
                emit(2 * bitOf(v), CardsType::Double, 2, 2 * v + 1000);
            }
        }
        if (want(CardsType::Three, 3)) {
            for (uint64_t m = trios; m; m &= m - 1) {
                const int v = valueOf(m);
                emit(3 * bitOf(v), CardsType::Three, 3, 3 * v + 2000);
            }
        }
        if (want(CardsType::Bomb, 4)) {
            for (uint64_t m = fours; m; m &= m - 1) {
                const int v = valueOf(m);
                emit(4 * bitOf(v), CardsType::Bomb, 4, m_rules.CarculateBombCardsValue(v, 0, m_L));
            }
        }
        if (want(CardsType::Three1, 4) || want(CardsType::Three2, 5)) {
            for (uint64_t mt = trios; mt; mt &= mt - 1) {
                const int t = valueOf(mt);
                const uint64_t trio = 3 * bitOf(t);
                if (want(CardsType::Three1, 4) && beats(CardsType::Three1, 3 * t + 3000)) {
                    for (uint64_t m = held & ~laneOf(t); m; m &= m - 1)
                        emit(trio + bitOf(valueOf(m)), CardsType::Three1, 4, 3 * t + 3000);
                }
                if (want(CardsType::Three2, 5) && beats(CardsType::Three2, 3 * t + 3500)) {
                    for (uint64_t m = pairs & ~laneOf(t); m; m &= m - 1)
                        emit(trio + 2 * bitOf(valueOf(m)), CardsType::Three2, 5, 3 * t + 3500);
                }
            }
        }
        sequences(CardsType::SingeS, 1, 5, 4000);
        sequences(CardsType::DoubleS, 2, 3, 5000);
        sequences(CardsType::ThreeS, 3, 2, 6000);
        if (want(CardsType::FourD, 6) || want(CardsType::FourTD, 8)) {
            for (uint64_t mq = fours; mq; mq &= mq - 1) {
                const int q = valueOf(mq);
                const uint64_t four = 4 * bitOf(q), others = held & ~laneOf(q);
                if (want(CardsType::FourD, 6) && beats(CardsType::FourD, 4 * q + 8000)) {
                    // Two cards of other values, a pair among them, but not the two jokers.
                    for (uint64_t ma = others; ma; ma &= ma - 1) {
                        const int a = valueOf(ma);
                        if (n[a] >= 2) emit(four + 2 * bitOf(a), CardsType::FourD, 6, 4 * q + 8000);
                        for (uint64_t mb = ma & (ma - 1); mb; mb &= mb - 1) {
                            const int b = valueOf(mb);
                            if (a == 16) break;  // b is the big joker
                            emit(four + bitOf(a) + bitOf(b), CardsType::FourD, 6, 4 * q + 8000);
                        }
                    }
                }
                if (want(CardsType::FourTD, 8) && beats(CardsType::FourTD, 4 * q + 8500)) {
                    for (uint64_t ma = pairs & ~laneOf(q); ma; ma &= ma - 1) {
                        const int a = valueOf(ma);
                        for (uint64_t mb = ma & (ma - 1); mb; mb &= mb - 1)
                            emit(four + 2 * bitOf(a) + 2 * bitOf(valueOf(mb)), CardsType::FourTD, 8,
                                 4 * q + 8500);
                    }
                }
            }
        }
        planes();
    }

    // Runs of `width` equal cards, at least `minLen` long, within 3..A.
    void sequences(int type, int width, int minLen, int base) {
        if (!wantType(type)) return;
        const uint64_t runs = atLeast(width) & kUpToAce;
        for (uint64_t ms = runs; ms; ms &= ms - 1) {
            const int s = valueOf(ms);
            // The values from s on held width times: the run ends at the first gap.
            const uint64_t ahead = ~(runs >> (4 * (s - 3))) & kLaneOnes;
            const int top = s + __builtin_ctzll(ahead) / 4 - 1;
            if (top - s + 1 < minLen) continue;
            uint64_t key = 0;
            int sum = 0;
            for (int e = s; e <= top; ++e) {
                key += width * bitOf(e);
                sum += e;
                const int len = e - s + 1;
                if (len >= minLen && want(type, width * len)) {
                    emit(key, type, width * len, width * sum + base);
                }
            }
        }
    }

    // Trio runs of k natural trios with k wings (singles, or pairs), confirmed by the
    // recognisers (a four may give a trio and a wing, and some wing sets hold a second run).
    void planes() {
        const uint64_t trios = atLeast(3) & kUpToAce;
        uint64_t starts = trios;  // lowest values of k trios in a row
        for (int k = 2; k <= 5; ++k) {
            starts &= trios >> (4 * (k - 1));
            if (!starts) return;
            for (int pairs = 0; pairs <= 1; ++pairs) {
                const int type = pairs ? CardsType::ThreeTD : CardsType::ThreeD;
                const int count = k * (pairs ? 5 : 4);
                if (count > kMaxHandCards || !want(type, count)) continue;
                for (uint64_t ms = starts; ms; ms &= ms - 1) {
                    const int s = valueOf(ms);
                    int rem[18];
                    std::copy(m_n, m_n + 18, rem);
                    uint64_t run = 0;
                    for (int v = s; v < s + k; ++v) {
                        rem[v] -= 3;
                        run += 3 * bitOf(v);
                    }
                    auto done = [&](uint64_t key) { confirm(key, type); };
                    if (pairs) {
                        pickPairs(rem, 3, k, run, done);
                    } else {
                        pickCards(rem, 3, k, run, done);
                    }
                }
            }
        }
    }

    // Every multiset of k cards among rem (values v..17).
    template <class F>
    void pickCards(const int* rem, int v, int k, uint64_t key, F&& f) {
        if (k == 0) {
            f(key);
            return;
        }
        if (v > 17) return;
        const int most = std::min(rem[v], k);
        for (int c = 0; c <= most; ++c) pickCards(rem, v + 1, k - c, key + c * bitOf(v), f);
    }

    // Every multiset of k pairs among rem (values v..15); a four gives two pairs.
    template <class F>
    void pickPairs(const int* rem, int v, int k, uint64_t key, F&& f) {
        if (k == 0) {
            f(key);
            return;
        }
        if (v > 15) return;
        for (int c = 0; c <= k && 2 * c <= rem[v]; ++c)
            pickPairs(rem, v + 1, k - c, key + 2 * c * bitOf(v), f);
    }

    // Removes repeated (cards, type) entries from m_out[first..]; the value follows from both.
    void dedupe(size_t first) {
        if (m_out.size() - first < 2) return;
        auto less = [](const LegalPlay& a, const LegalPlay& b) {
            return a.type != b.type ? a.type < b.type : a.key < b.key;
        };
        std::sort(m_out.begin() + static_cast<long>(first), m_out.end(), less);
        auto same = [](const LegalPlay& a, const LegalPlay& b) {
            return a.type == b.type && a.key == b.key;
        };
        m_out.erase(std::unique(m_out.begin() + static_cast<long>(first), m_out.end(), same),
                    m_out.end());
    }

    // ------------------------------------------------------------------ with wildcards
    // Every play holding at least one wildcard, built from the counts: for each shape the
    // ways the wildcards complete it, each set of cards once per type, valued as the rules'
    // substitution values it (which rank each wildcard plays as follows that substitution).
    // The recognisers work on sorted cards; mirroring their rules on counts is what keeps
    // this path as fast as the one without wildcards.

    void wild() {
        m_nv = 0;
        for (uint64_t m = atLeast(1); m; m &= m - 1) m_vals[m_nv++] = valueOf(m);
        wildGroups();
        wildTrioWings();
        wildStraights();
        wildPairRuns();
        if (m_L <= 14) wildTrioRuns();  // a wildcard of 2s never joins a trio sequence
        wildFourSingles();
        wildFourPairs();
        wildPlanes();
    }

    int at(uint64_t key, int v) const { return static_cast<int>(key >> (3 * (v - 3)) & 7); }

    // Pairs, trios and bombs: a value up to 2 completed by wildcards, or wildcards alone (which
    // keep their own rank).
    void wildGroups() {
        const int W = m_W, L = m_L;
        static const int kGroup[3][2] = {
            {CardsType::Double, 2}, {CardsType::Three, 3}, {CardsType::Bomb, 4}};
        for (const auto& g : kGroup) {
            const int type = g[0], size = g[1];
            if (!want(type, size)) continue;
            for (uint64_t m = atLeast(std::max(1, size - W)) & kUpToTwo; m; m &= m - 1) {
                const int v = valueOf(m);
                const int value = type == CardsType::Bomb ? m_rules.CarculateBombCardsValue(v, 1, L)
                                                          : (size - 1) * 1000 + size * v;
                for (int a = std::min(m_n[v], size - 1); a >= 1 && size - a <= W; --a)
                    emit(a * bitOf(v) + (size - a) * kOneWild, type, size, value);
            }
            if (W >= size) {
                const int value = type == CardsType::Bomb ? m_rules.CarculateBombCardsValue(L, 0, L)
                                                          : (size - 1) * 1000 + size * L;
                emit(size * kOneWild, type, size, value);
            }
        }
    }

    // Trio with a single and trio with a pair. Four cards that make a bomb are a bomb.
    void wildTrioWings() {
        const int W = m_W, L = m_L;
        const int* n = m_n;
        if (want(CardsType::Three1, 4)) {
            // One wildcard: it completes a pair's trio; the single is any other card.
            for (uint64_t mx = atLeast(2) & kUpToTwo; mx; mx &= mx - 1) {
                const int x = valueOf(mx);
                if (!beats(CardsType::Three1, 3 * x + 3000)) continue;
                for (int i = 0; i < m_nv; ++i)
                    if (m_vals[i] != x)
                        emit(2 * bitOf(x) + bitOf(m_vals[i]) + kOneWild, CardsType::Three1, 4,
                             3 * x + 3000);
            }
            // Two wildcards and two values: the higher one up to 2 becomes the trio.
            if (W >= 2) {
                for (int j = 1; j < m_nv; ++j) {
                    const int b = m_vals[j];
                    if (b <= 15 && !beats(CardsType::Three1, 3 * b + 3000)) continue;
                    for (int i = 0; i < j && m_vals[i] <= 15; ++i) {
                        const int a = m_vals[i];
                        emit(bitOf(a) + bitOf(b) + 2 * kOneWild, CardsType::Three1, 4,
                             3 * (b <= 15 ? b : a) + 3000);
                    }
                }
            }
            // Three wildcards are a bomb with any card but a joker; with one they stay a trio.
            if (W >= 3) {
                for (int j = 16; j <= 17; ++j)
                    if (n[j]) emit(bitOf(j) + 3 * kOneWild, CardsType::Three1, 4, 3 * L + 3000);
            }
        }
        if (want(CardsType::Three2, 5)) {
            for (int i = 0; i < m_nv && m_vals[i] <= 15; ++i) {
                const int a = m_vals[i];
                // One value: its trio (or, two held below the wildcard rank, the wildcards')
                // and the rest of the wildcards as the pair.
                static const int kAlone[3][2] = {{1, 4}, {2, 3}, {3, 2}};
                for (const auto& c : kAlone) {
                    if (c[0] > n[a] || c[1] > W) continue;
                    const int trio = c[0] == 2 ? std::max(a, L) : a;
                    emit(c[0] * bitOf(a) + c[1] * kOneWild, CardsType::Three2, 5, 3 * trio + 3500);
                }
                // Two values: the higher one is the trio unless the lower is held three times.
                for (int j = i + 1; j < m_nv && m_vals[j] <= 15; ++j) {
                    const int b = m_vals[j], mostB = std::min(3, n[b]);
                    if (!beats(CardsType::Three2, 3 * b + 3500)) continue;  // nor does a's trio
                    for (int w = 1; w <= std::min(W, 3); ++w)
                        for (int ca = std::min(3, n[a]); ca >= 1 && 5 - w - ca <= mostB; --ca) {
                            const int cb = 5 - w - ca;
                            if (cb < 1) continue;
                            emit(ca * bitOf(a) + cb * bitOf(b) + w * kOneWild, CardsType::Three2, 5,
                                 3 * (ca == 3 ? a : b) + 3500);
                        }
                }
            }
        }
    }

    // Straights: one natural card of each value from lo to hi, the wildcards filling the
    // values left out (missing or held), then lengthening the run upward to the ace, then
    // downward.
    void wildStraights() {
        if (!wantType(CardsType::SingeS)) return;
        for (int lo = 3; lo <= 14; ++lo)
            if (m_n[lo]) straightFrom(lo, lo, 0, bitOf(lo));
    }
    void straightFrom(int lo, int hi, int gaps, uint64_t key) {
        for (int w = std::max(gaps, 1); w <= m_W; ++w) {
            const int count = hi - lo + 1 + w - gaps;
            if (count > 12) break;
            if (count < 5 || !want(CardsType::SingeS, count)) continue;
            const int e = w - gaps, up = std::min(e, 14 - hi);
            const int low = lo - (e - up), high = hi + up;
            emit(key + w * kOneWild, CardsType::SingeS, count, (low + high) * count / 2 + 4000);
        }
        // The next natural value of the run; the values passed over are wildcards.
        for (int v = hi + 1, g = gaps; v <= 14 && g <= m_W; ++v, ++g)
            if (m_n[v]) straightFrom(lo, v, g, key + bitOf(v));
    }

    // Pair sequences: one or two naturals of each value from lo to hi, the wildcards making
    // up the pairs; wildcards left over go on as whole pairs, upward to the ace, then down.
    void wildPairRuns() {
        if (!wantType(CardsType::DoubleS)) return;
        for (int lo = 3; lo <= 14; ++lo)
            for (int c = std::min(2, m_n[lo]); c >= 1; --c)
                pairRunFrom(lo, lo, 2 - c, c * bitOf(lo));
    }
    void pairRunFrom(int lo, int hi, int need, uint64_t key) {
        for (int w = std::max(need, 1); w <= m_W; ++w) {
            if ((w - need) & 1) continue;
            const int e = (w - need) / 2, span = hi - lo + 1 + e;
            if (2 * span < 6 || !want(CardsType::DoubleS, 2 * span)) continue;
            const int up = std::min(e, 14 - hi), low = lo - (e - up), high = hi + up;
            emit(key + w * kOneWild, CardsType::DoubleS, 2 * span, (low + high) * span + 5000);
        }
        for (int v = hi + 1, nd = need; v <= 14 && nd <= m_W; ++v, nd += 2)
            for (int c = std::min(2, m_n[v]); c >= 1; --c)
                if (nd + 2 - c <= m_W) pairRunFrom(lo, v, nd + 2 - c, key + c * bitOf(v));
    }

    // Trio sequences: up to three naturals of each value from lo to hi, completed by
    // wildcards; three wildcards more make one more trio, above hi (below lo at the ace).
    void wildTrioRuns() {
        if (!wantType(CardsType::ThreeS)) return;
        for (int lo = 3; lo <= 14; ++lo)
            for (int c = std::min(3, m_n[lo]); c >= 1; --c)
                trioRunFrom(lo, lo, 3 - c, c * bitOf(lo));
    }
    void trioRunFrom(int lo, int hi, int need, uint64_t key) {
        for (int extra = 0; extra <= 3; extra += 3) {
            const int w = need + extra, span = hi - lo + 1, count = 3 * span + extra;
            if (w < 1 || w > m_W || count < 6 || !want(CardsType::ThreeS, count)) continue;
            const int value =
                3 * ((lo + hi) * span / 2) + (extra ? 3 * (hi < 14 ? hi + 1 : lo - 1) : 0) + 6000;
            emit(key + w * kOneWild, CardsType::ThreeS, count, value);
        }
        for (int v = hi + 1, nd = need; v <= 14 && nd <= m_W; ++v, nd += 3)
            for (int c = std::min(3, m_n[v]); c >= 1; --c)
                if (nd + 3 - c <= m_W) trioRunFrom(lo, v, nd + 3 - c, key + c * bitOf(v));
    }

    // Up to two more cards (r = 0..2) from the held values `ok` lets in, never the two
    // jokers; a pair of one value only where `pairOk` lets it in.
    template <class Ok, class PairOk, class F>
    void pickRest(int r, uint64_t base, Ok ok, PairOk pairOk, F&& f) const {
        if (r == 0) {
            f(base);
            return;
        }
        for (int i = 0; i < m_nv; ++i) {
            const int x = m_vals[i];
            if (!ok(x)) continue;
            if (r == 1) {
                f(base + bitOf(x));
                continue;
            }
            if (m_n[x] >= 2 && pairOk(x)) f(base + 2 * bitOf(x));
            for (int j = i + 1; j < m_nv; ++j) {
                const int y = m_vals[j];
                if (ok(y) && !(x == 16 && y == 17)) f(base + bitOf(x) + bitOf(y));
            }
        }
    }

    // Four with two cards: the four is the highest value up to 2 (not the wildcard rank) the
    // wildcards complete; with four wildcards that is the 2 (the ace when 2s are wild),
    // whatever the two cards are. Never with both jokers.
    void wildFourSingles() {
        if (!want(CardsType::FourD, 6)) return;
        for (int w = 1; w <= m_W; ++w) {
            const uint64_t wilds = w * kOneWild;
            auto out = [&](int value) {
                return [this, value](uint64_t key) { emit(key, CardsType::FourD, 6, value); };
            };
            if (w == 4) {
                const int value = 4 * (m_L == 15 ? 14 : 15) + 8000;
                if (beats(CardsType::FourD, value)) {
                    pickRest(
                        2, wilds, [](int) { return true; }, [](int) { return true; }, out(value));
                }
                continue;
            }
            for (int i = 0; i < m_nv && m_vals[i] <= 15; ++i) {
                const int q = m_vals[i], value = 4 * q + 8000;
                if (!beats(CardsType::FourD, value)) continue;
                for (int cq = std::max(1, 4 - w); cq <= std::min(4, m_n[q]); ++cq) {
                    const int r = 6 - w - cq;
                    if (r < 0) break;
                    const uint64_t base = wilds + cq * bitOf(q);
                    // The rest must leave q the highest value the wildcards complete.
                    if (w == 1) {
                        pickRest(
                            r, base, [q](int x) { return x != q; }, [](int) { return true; },
                            out(value));
                    } else if (w == 2) {
                        pickRest(
                            r, base, [q](int x) { return x != q; }, [q](int x) { return x < q; },
                            out(value));
                    } else {
                        pickRest(
                            r, base, [q](int x) { return x < q || x > 15; },
                            [q](int x) { return x < q; }, out(value));
                    }
                }
            }
        }
    }

    // Values among the lane mask `allowed` (each above the ones before), each once or twice,
    // at most `slots` of them, `left` cards in all; f(key, highest value, values).
    template <class F>
    void smallGroups(uint64_t allowed, int left, int slots, uint64_t key, int high, int values,
                     F&& f) const {
        if (left == 0) {
            f(key, high, values);
            return;
        }
        if (left > 2 * slots) return;
        // With no card to spare every value left is a pair.
        const bool pairsOnly = left == 2 * slots;
        const uint64_t pick = pairsOnly ? allowed & atLeast(2) : allowed;
        for (uint64_t m = pick; m; m &= m - 1) {
            const int v = valueOf(m);
            const uint64_t above = allowed & ~((laneOf(v) << 1) - 1);
            for (int c = pairsOnly ? 2 : 1; c <= std::min(std::min(2, m_n[v]), left); ++c)
                smallGroups(above, left - c, slots - 1, key + c * bitOf(v), v, values + 1, f);
        }
    }

    // Four with two pairs: at most three values, no joker, at most one of them held three or
    // four times; the four is that value, else the highest one, except that two bare pairs
    // with four wildcards leave the wildcards as the four.
    void wildFourPairs() {
        if (!want(CardsType::FourTD, 8)) return;
        for (int w = 1; w <= m_W; ++w) {
            const int m = 8 - w;
            const uint64_t wilds = w * kOneWild;
            for (int i = 0; i < m_nv && m_vals[i] <= 15; ++i) {
                const int q = m_vals[i], value = 4 * q + 8500;
                if (m_n[q] < 3 || !beats(CardsType::FourTD, value)) continue;
                for (int cq = 3; cq <= std::min(4, m_n[q]); ++cq)
                    smallGroups(
                        atLeast(1) & kUpToTwo & ~laneOf(q), m - cq, 2, wilds + cq * bitOf(q), 0, 1,
                        [&](uint64_t key, int, int) { emit(key, CardsType::FourTD, 8, value); });
            }
            if (m <= 6) {
                smallGroups(atLeast(1) & kUpToTwo, m, 3, wilds, 0, 0,
                            [&](uint64_t key, int high, int values) {
                                const int four = w == 4 && values == 2 ? m_L : high;
                                emit(key, CardsType::FourTD, 8, 4 * four + 8500);
                            });
            }
        }
    }

    // Trio sequences with wings (planes). The rules try the runs a play may hold in a fixed
    // order: by their highest value from the ace down, at each first the run one trio short
    // with a trio of wildcards beside it (above it, below it at the ace), then the whole run;
    // the top value must be held naturally. With pair wings a run holds no four, the trio of
    // wildcards stands on a value the play does not hold, and every value outside the run
    // held an odd number of times takes one of the wildcards left. The first run that fits
    // makes the play and values it, by its lowest trio. So each play is built from the run
    // that comes first for it: built from every run, and dropped when an earlier run fits.
    struct RunWindow {
        int top, low, part, group;
        int extra() const { return top == 14 ? low - 1 : top + 1; }
    };
    struct Plane {
        const RunWindow* wins;
        int at;      // the window the play is built from; earlier ones are tried
        bool pairs;  // wings are pairs (no joker, no four in the run)
        int type, count, value;
        int used;          // wildcards the run takes
        int oddRun;        // run values held an odd number of times
        int w;             // wildcards in the play
        int wing[15];      // values the wings may take
        int wingRoom[16];  // cards held of wing[i..]
        int nWing;
        int live[24];  // earlier windows that some choice of wings could still fit
        int nLive;
    };

    void wildPlanes() {
        if (!wantType(CardsType::ThreeD) && !wantType(CardsType::ThreeTD)) return;
        // Wildcards each value lacks for a trio of the hand's own cards, summed from 3 up.
        int lack[16] = {};
        for (int v = 3; v <= 14; ++v) lack[v] = lack[v - 1] + std::max(0, 3 - m_n[v]);
        const uint64_t tops = atLeast(1) & kUpToAce;
        for (int k = 2; k <= 5; ++k) {
            const bool single = 4 * k <= m_count && want(CardsType::ThreeD, 4 * k);
            const bool pairs = k <= 4 && 5 * k <= m_count && want(CardsType::ThreeTD, 5 * k);
            if (!single && !pairs) continue;
            RunWindow wins[24];
            int nw = 0;
            for (uint64_t m = tops; m;) {  // from the highest top down
                const int bit = 63 - __builtin_clzll(m), s = bit / 4 + 3;
                m &= ~(uint64_t(1) << bit);
                for (int part = m_W >= 3 ? 1 : 0; part >= 0; --part) {
                    const int low = s - (k - part) + 1;
                    if (low < 3 || lack[s] - lack[low - 1] > m_W - 3 * part) continue;
                    wins[nw++] = RunWindow{s, low, part, part && s == 14 ? low - 1 : low};
                }
            }
            for (int i = 0; i < nw; ++i) {
                if (single) planeAt(wins, i, false, k);
                if (pairs) planeAt(wins, i, true, k);
            }
        }
    }

    void planeAt(const RunWindow* wins, int i, bool pairs, int k) {
        const RunWindow& x = wins[i];
        Plane p;
        p.wins = wins;
        p.at = i;
        p.pairs = pairs;
        p.type = pairs ? CardsType::ThreeTD : CardsType::ThreeD;
        p.count = (pairs ? 5 : 4) * k;
        p.value = 3 * x.group + (pairs ? 7500 : 7000);
        if (!beats(p.type, p.value)) return;
        p.nWing = 0;
        for (int j = 0; j < m_nv; ++j) {
            const int v = m_vals[j];
            if (v >= x.low && v <= x.top) continue;
            if (pairs && (v > 15 || (x.part && v == x.extra()))) continue;
            p.wing[p.nWing++] = v;
        }
        p.wingRoom[p.nWing] = 0;
        for (int j = p.nWing - 1; j >= 0; --j) p.wingRoom[j] = p.wingRoom[j + 1] + m_n[p.wing[j]];
        fillRun(p, x.low, 0, 0, 0, 0);
    }

    // The run's naturals, value by value: any number held (at most three with pair wings),
    // at least one at the top; the wildcards complete each trio.
    void fillRun(Plane& p, int v, uint64_t key, int cards, int need, int odd) {
        const RunWindow& x = p.wins[p.at];
        if (v > x.top) {
            p.used = need + 3 * x.part;
            p.oddRun = odd;
            for (p.w = std::max(p.used, 1); p.w <= m_W; ++p.w) {
                const int m = p.count - cards - p.w;
                if (m < 0) break;
                if (m > p.wingRoom[0]) continue;
                findLive(p, key, m);
                pickWings(p, 0, m, key + p.w * kOneWild, 0);
            }
            return;
        }
        const int most = std::min(m_n[v], p.pairs ? 3 : 4);
        for (int c = v == x.top ? 1 : 0; c <= most; ++c) {
            const int nd = need + std::max(0, 3 - c);
            if (nd + 3 * x.part > m_W) continue;
            fillRun(p, v + 1, key + c * bitOf(v), cards + c, nd, odd + (c & 1));
        }
    }

    // The wings' naturals: m cards among p.wing[i..]. With pair wings each value held an odd
    // number of times takes one of the wildcards the run leaves (the rest pair up: the
    // count sees to their parity).
    void pickWings(Plane& p, int i, int m, uint64_t key, int odd) {
        if (m == 0) {
            planeDone(p, key, odd);
            return;
        }
        // The last one or two cards without going deeper.
        const int room = p.pairs ? p.w - p.used - odd : 2;
        if (m == 1) {
            if (room < 1) return;
            for (int j = i; j < p.nWing; ++j) planeDone(p, key + bitOf(p.wing[j]), odd + 1);
            return;
        }
        if (m == 2) {
            for (int j = i; j < p.nWing; ++j) {
                const int v = p.wing[j];
                if (m_n[v] >= 2) planeDone(p, key + 2 * bitOf(v), odd);
                if (room < 2) continue;
                for (int k = j + 1; k < p.nWing; ++k)
                    planeDone(p, key + bitOf(v) + bitOf(p.wing[k]), odd + 2);
            }
            return;
        }
        for (int j = i; j < p.nWing && m <= p.wingRoom[j]; ++j) {
            const int v = p.wing[j];
            for (int c = std::min(m_n[v], m); c >= 1; --c) {
                const int o = odd + (c & 1);
                if (p.pairs && o > p.w - p.used) continue;
                pickWings(p, j + 1, m - c, key + c * bitOf(v), o);
            }
        }
    }

    // The earlier windows whose trios m wing cards could still complete with the play's
    // wildcards: only these are tried against each finished play.
    void findLive(Plane& p, uint64_t run, int m) const {
        const RunWindow& x = p.wins[p.at];
        p.nLive = 0;
        for (int j = 0; j < p.at; ++j) {
            const RunWindow& y = p.wins[j];
            int need = 3 * y.part;
            for (int v = y.low; v <= y.top; ++v) {
                const int c = v >= x.low && v <= x.top ? at(run, v) : std::min(m_n[v], m);
                need += std::max(0, 3 - c);
            }
            const bool topHeld = y.top < x.low || y.top > x.top || at(run, y.top);
            if (topHeld && need <= p.w) p.live[p.nLive++] = j;
        }
    }

    void planeDone(const Plane& p, uint64_t key, int oddWings) {
        const int oddAll = p.oddRun + oddWings;
        for (int j = 0; j < p.nLive; ++j)
            if (fits(p.wins[p.live[j]], key, p.w, p.pairs, oddAll)) return;
        emit(key, p.type, p.count, p.value);
    }

    // Whether the rules would take the play's run from window x.
    bool fits(const RunWindow& x, uint64_t key, int w, bool pairs, int oddAll) const {
        if (!at(key, x.top)) return false;
        int need = 3 * x.part, oddIn = 0;
        for (int v = x.low; v <= x.top; ++v) {
            const int c = at(key, v);
            if (pairs && c >= 4) return false;
            need += c >= 3 ? 0 : 3 - c;
            oddIn += c & 1;
        }
        if (need > w) return false;
        if (!pairs) return true;
        if (x.part && at(key, x.extra())) return false;
        return w - need >= oddAll - oddIn;
    }

    const int m_L;
    std::vector<LegalPlay>& m_out;
    const CGame_Base m_rules{};
    SeenSet* m_seen = nullptr;
    int m_n[18] = {};
    uint64_t m_lanes = 0;  // m_n in 4-bit lanes
    int m_W = 0;
    int m_count = 0;      // cards in the hand
    int m_vals[15] = {};  // the values held naturally, ascending (wild() fills it)
    int m_nv = 0;
    bool m_answering = false;
    int m_tType = -1;
    int m_tCount = 0;
    int m_tValue = 0;
};

bool rankOk(int laizi) { return laizi == 0 || (laizi >= 3 && laizi <= 15); }

}  // namespace

int CGameMoves::ListLeads(int handCount, const CCard* hand, int laiziValue,
                          std::vector<LegalPlay>& out) {
    out.clear();
    Lister l(laiziValue, out);
    if (!rankOk(laiziValue) || !l.load(handCount, hand)) return -1;
    l.run();
    return static_cast<int>(out.size());
}

int CGameMoves::ListAnswers(int handCount, const CCard* hand, int laiziValue, int tableType,
                            int tableCount, int tableValue, std::vector<LegalPlay>& out) {
    out.clear();
    Lister l(laiziValue, out);
    if (!rankOk(laiziValue) || tableType < 1 || tableType > 14 || !l.load(handCount, hand)) {
        return -1;
    }
    out.emplace_back().type = CardsType::None;  // the pass (filled in place, as in emit)
    l.answerTo(tableType, tableCount, tableValue);
    l.run();
    return static_cast<int>(out.size());
}

int CGameMoves::PlayCards(const LegalPlay& play, int handCount, const CCard* hand, int laiziValue,
                          CCard* out) {
    if (play.type == CardsType::None) return 0;
    if (!hand || handCount < 0 || handCount > kMaxHandCards) return -1;
    int c = 0;
    for (int v = 3; v <= 17; ++v) {
        int need = play.countOf(v);
        for (int i = 0; i < handCount && need > 0; ++i) {
            if (hand[i].m_nValue == v && !(laiziValue >= 1 && v == laiziValue)) {
                out[c++] = hand[i];
                --need;
            }
        }
        if (need) return -1;
    }
    int need = play.wildcards();
    for (int i = 0; i < handCount && need > 0; ++i) {
        if (laiziValue >= 1 && hand[i].m_nValue == laiziValue) {
            out[c++] = hand[i];
            --need;
        }
    }
    return need ? -1 : c;
}

bool CGameMoves::KeyOf(int count, const CCard* cards, int laiziValue, uint64_t* key) {
    if (count < 0 || count > kMaxHandCards || (count && !cards)) return false;
    int n[19] = {};
    for (int i = 0; i < count; ++i) {
        const int v = cards[i].m_nValue;
        if (v < 3 || v > 17) return false;
        const int slot = laiziValue >= 1 && v == laiziValue ? kWildIndex : v;
        if (++n[slot] > 4) return false;
    }
    uint64_t k = 0;
    for (int v = 3; v <= 17; ++v) k += n[v] * bitOf(v);
    *key = k + n[kWildIndex] * kOneWild;
    return true;
}
