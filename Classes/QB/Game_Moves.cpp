// Every legal play of a hand, by type. Plays without wildcards are built from the counts per
// value with the values of the rules' table; the shapes whose recognition has corners (trio
// sequences with wings) and every play holding a wildcard are built as candidates and
// confirmed by the recognisers, so the list cannot disagree with the beat test.
#include "Game_Moves.h"

#include <algorithm>

#include "Game_Base.h"

namespace {

constexpr int kWildShift = 45;
constexpr uint64_t kOneWild = uint64_t(1) << kWildShift;
constexpr int kWildIndex = 18;  // the wildcards' slot in a per-value count array

constexpr uint64_t bitOf(int v) { return uint64_t(1) << (3 * (v - 3)); }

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
        for (int i = 0; i < handCount; ++i) {
            const int v = hand[i].m_nValue;
            if (v < 3 || v > 17) return false;
            if (m_L >= 1 && v == m_L) {
                ++m_W;
            } else if (++m_n[v] > 4) {
                return false;
            }
        }
        return m_W <= 4;
    }

    void answerTo(int type, int count, int value) {
        m_answering = true;
        m_tType = type;
        m_tCount = count;
        m_tValue = value;
    }

    void run() {
        if (m_answering && m_tType == CardsType::KingBomb) return;
        m_seen.reset();
        const size_t first = m_out.size();
        natural();
        if (m_W > 0) wild();
        // Only when the seen-set overflowed can a play have been confirmed twice.
        if (m_seen.full()) dedupe(first);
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
        m_out.push_back(LegalPlay{key, value, static_cast<int8_t>(type),
                                  static_cast<int8_t>(count)});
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
        if (!m_seen.first(key, type)) return;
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
        if (want(CardsType::Single, 1)) {
            for (int v = 3; v <= 17; ++v)
                if (n[v]) emit(bitOf(v), CardsType::Single, 1, v);
            if (m_W) emit(kOneWild, CardsType::Single, 1, m_L);
        }
        if (n[16] && n[17] && want(CardsType::KingBomb, 2)) {
            emit(bitOf(16) | bitOf(17), CardsType::KingBomb, 2, 10001);
        }
        if (want(CardsType::Double, 2)) {
            for (int v = 3; v <= 15; ++v)
                if (n[v] >= 2) emit(2 * bitOf(v), CardsType::Double, 2, 2 * v + 1000);
        }
        if (want(CardsType::Three, 3)) {
            for (int v = 3; v <= 15; ++v)
                if (n[v] >= 3) emit(3 * bitOf(v), CardsType::Three, 3, 3 * v + 2000);
        }
        if (want(CardsType::Bomb, 4)) {
            for (int v = 3; v <= 15; ++v)
                if (n[v] == 4) {
                    emit(4 * bitOf(v), CardsType::Bomb, 4,
                         m_rules.CarculateBombCardsValue(v, 0, m_L));
                }
        }
        if (want(CardsType::Three1, 4) || want(CardsType::Three2, 5)) {
            for (int t = 3; t <= 15; ++t) {
                if (n[t] < 3) continue;
                const uint64_t trio = 3 * bitOf(t);
                if (want(CardsType::Three1, 4) && beats(CardsType::Three1, 3 * t + 3000)) {
                    for (int w = 3; w <= 17; ++w)
                        if (w != t && n[w]) emit(trio + bitOf(w), CardsType::Three1, 4, 3 * t + 3000);
                }
                if (want(CardsType::Three2, 5) && beats(CardsType::Three2, 3 * t + 3500)) {
                    for (int p = 3; p <= 15; ++p)
                        if (p != t && n[p] >= 2) {
                            emit(trio + 2 * bitOf(p), CardsType::Three2, 5, 3 * t + 3500);
                        }
                }
            }
        }
        sequences(CardsType::SingeS, 1, 5, 4000);
        sequences(CardsType::DoubleS, 2, 3, 5000);
        sequences(CardsType::ThreeS, 3, 2, 6000);
        if (want(CardsType::FourD, 6) || want(CardsType::FourTD, 8)) {
            for (int q = 3; q <= 15; ++q) {
                if (n[q] != 4) continue;
                const uint64_t four = 4 * bitOf(q);
                if (want(CardsType::FourD, 6) && beats(CardsType::FourD, 4 * q + 8000)) {
                    // Two cards of other values, a pair among them, but not the two jokers.
                    for (int a = 3; a <= 17; ++a) {
                        if (a == q || !n[a]) continue;
                        for (int b = a; b <= 17; ++b) {
                            if (b == q || !n[b] || (b == a && n[a] < 2) || (a == 16 && b == 17))
                                continue;
                            emit(four + bitOf(a) + bitOf(b), CardsType::FourD, 6, 4 * q + 8000);
                        }
                    }
                }
                if (want(CardsType::FourTD, 8) && beats(CardsType::FourTD, 4 * q + 8500)) {
                    for (int a = 3; a <= 15; ++a) {
                        if (a == q || n[a] < 2) continue;
                        for (int b = a + 1; b <= 15; ++b)
                            if (b != q && n[b] >= 2) {
                                emit(four + 2 * bitOf(a) + 2 * bitOf(b), CardsType::FourTD, 8,
                                     4 * q + 8500);
                            }
                    }
                }
            }
        }
        planes(false);
    }

    // Runs of `width` equal cards, at least `minLen` long, within 3..A.
    void sequences(int type, int width, int minLen, int base) {
        if (!wantType(type)) return;
        for (int s = 3; s + minLen - 1 <= 14; ++s) {
            uint64_t key = 0;
            int sum = 0;
            for (int e = s; e <= 14 && m_n[e] >= width; ++e) {
                key += width * bitOf(e);
                sum += e;
                const int len = e - s + 1;
                if (len >= minLen && want(type, width * len)) {
                    emit(key, type, width * len, width * sum + base);
                }
            }
        }
    }

    // Trio runs of k with k wings (singles, or pairs), confirmed by the recognisers.
    // `withWild`: the run and the wings may use wildcards (at least one overall).
    void planes(bool withWild) {
        for (int k = 2; k <= 5; ++k) {
            for (int pairs = 0; pairs <= 1; ++pairs) {
                const int type = pairs ? CardsType::ThreeTD : CardsType::ThreeD;
                const int count = k * (pairs ? 5 : 4);
                if (count > kMaxHandCards || !want(type, count)) continue;
                for (int s = 3; s + k - 1 <= 14; ++s) {
                    int rem[19];
                    std::copy(m_n, m_n + 18, rem);
                    rem[kWildIndex] = withWild ? m_W : 0;
                    runSlots(s, s + k, 3, 0, rem, [&](uint64_t run, int* left) {
                        auto done = [&](uint64_t key) {
                            if (!withWild || (key >> kWildShift)) confirm(key, type);
                        };
                        if (pairs) {
                            pickPairs(left, 3, k, run, done);
                        } else {
                            pickCards(left, 3, k, run, done);
                        }
                    });
                }
            }
        }
    }

    // Fills each value of [v, end) with `width` cards, natural ones and wildcards from
    // rem[kWildIndex]; without wildcards only naturals.
    template <class F>
    void runSlots(int v, int end, int width, uint64_t key, int* rem, F&& f) {
        if (v == end) {
            f(key, rem);
            return;
        }
        const int most = std::min(rem[v], width);
        for (int a = most; a >= 0; --a) {
            const int w = width - a;
            if (w > rem[kWildIndex]) break;
            rem[v] -= a;
            rem[kWildIndex] -= w;
            runSlots(v + 1, end, width, key + a * bitOf(v) + w * kOneWild, rem, f);
            rem[v] += a;
            rem[kWildIndex] += w;
        }
    }

    // Every multiset of k cards among rem (values v..17, then the wildcards).
    template <class F>
    void pickCards(int* rem, int v, int k, uint64_t key, F&& f) {
        if (k == 0) {
            f(key);
            return;
        }
        if (v > 17) {
            if (rem[kWildIndex] >= k) f(key + k * kOneWild);
            return;
        }
        const int most = std::min(rem[v], k);
        for (int c = 0; c <= most; ++c) pickCards(rem, v + 1, k - c, key + c * bitOf(v), f);
    }

    // Every multiset of k pairs among rem (values v..15): a pair is two naturals or a natural
    // and a wildcard; pairs of two wildcards are added last (one form for all of them).
    template <class F>
    void pickPairs(int* rem, int v, int k, uint64_t key, F&& f) {
        if (k == 0) {
            f(key);
            return;
        }
        if (v > 15) {
            if (rem[kWildIndex] >= 2 * k) f(key + 2 * k * kOneWild);
            return;
        }
        pickPairs(rem, v + 1, k, key, f);
        for (int c = 1; c <= k; ++c) {
            // More than one wildcard in the pairs of one value is a pair of wildcards.
            for (int u = 2 * c; u >= 2 * c - 1; --u) {
                const int w = 2 * c - u;
                if (u > rem[v] || w > rem[kWildIndex]) continue;
                rem[v] -= u;
                rem[kWildIndex] -= w;
                pickPairs(rem, v + 1, k - c, key + u * bitOf(v) + w * kOneWild, f);
                rem[v] += u;
                rem[kWildIndex] += w;
            }
        }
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
    // Every candidate holds at least one wildcard; plays without any came from natural().

    void wild() {
        const int W = m_W;
        const int* n = m_n;
        int rem[19];
        auto reset = [&] {
            std::copy(n, n + 18, rem);
            rem[kWildIndex] = W;
        };
        // Pairs, trios and bombs: a natural value completed by wildcards, or wildcards alone.
        static const int kGroup[3][2] = {
            {CardsType::Double, 2}, {CardsType::Three, 3}, {CardsType::Bomb, 4}};
        for (const auto& g : kGroup) {
            const int type = g[0], size = g[1];
            if (!want(type, size)) continue;
            for (int v = 3; v <= 15; ++v)
                for (int a = std::min(n[v], size - 1); a >= 1; --a)
                    if (size - a <= W) confirm(a * bitOf(v) + (size - a) * kOneWild, type);
            if (W >= size) confirm(size * kOneWild, type);
        }
        // Trio with a single or a pair, four with two singles or two pairs.
        static const int kWinged[4][4] = {{CardsType::Three1, 3, 1, 0},
                                          {CardsType::Three2, 3, 1, 1},
                                          {CardsType::FourD, 4, 2, 0},
                                          {CardsType::FourTD, 4, 2, 1}};
        for (const auto& g : kWinged) {
            const int type = g[0], size = g[1], wings = g[2], pairs = g[3];
            if (!want(type, size + wings * (pairs ? 2 : 1))) continue;
            for (int t = 3; t <= 16; ++t) {
                // t == 16 stands for the group made of wildcards alone.
                const bool alone = t == 16;
                if (!alone && (t == m_L || !n[t])) continue;
                for (int a = alone ? 0 : std::min(n[t], size); a >= (alone ? 0 : 1); --a) {
                    const int w = size - a;
                    if (w > W) continue;
                    reset();
                    if (!alone) rem[t] -= a;
                    rem[kWildIndex] -= w;
                    const uint64_t group = (alone ? 0 : a * bitOf(t)) + w * kOneWild;
                    auto done = [&](uint64_t key) {
                        if (key >> kWildShift) confirm(key, type);
                    };
                    if (pairs) {
                        pickPairs(rem, 3, wings, group, done);
                    } else {
                        pickCards(rem, 3, wings, group, done);
                    }
                }
            }
        }
        wildSequences(CardsType::SingeS, 1, 5);
        wildSequences(CardsType::DoubleS, 2, 3);
        wildSequences(CardsType::ThreeS, 3, 2);
        planes(true);
    }

    // Windows within 3..A, each value filled by its naturals and wildcards.
    void wildSequences(int type, int width, int minLen) {
        if (!wantType(type)) return;
        int rem[19];
        for (int s = 3; s + minLen - 1 <= 14; ++s) {
            for (int e = s + minLen - 1; e <= 14; ++e) {
                const int count = width * (e - s + 1);
                if (count > kMaxHandCards) break;
                if (!want(type, count)) continue;
                std::copy(m_n, m_n + 18, rem);
                rem[kWildIndex] = m_W;
                runSlots(s, e + 1, width, 0, rem, [&](uint64_t key, int*) {
                    if (key >> kWildShift) confirm(key, type);
                });
            }
        }
    }

    const int m_L;
    std::vector<LegalPlay>& m_out;
    const CGame_Base m_rules{};
    SeenSet& m_seen = seenSet();
    int m_n[18] = {};
    int m_W = 0;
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
    out.push_back(LegalPlay{0, 0, CardsType::None, 0});
    l.answerTo(tableType, tableCount, tableValue);
    l.run();
    return static_cast<int>(out.size());
}

int CGameMoves::PlayCards(const LegalPlay& play, int handCount, const CCard* hand,
                          int laiziValue, CCard* out) {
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
