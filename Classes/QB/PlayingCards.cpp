#include "PlayingCards.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "CountLanes.h"
#include "Game_Base.h"
#include "LogLine.h"
#include "WriteLog.h"

namespace {

// The rules core has no state; one instance serves every hand.
CGame_Base& rules() {
    static CGame_Base r;
    return r;
}

int sortCards(int n, CCard* c, int laizi) { return rules().SortCards(n, c, laizi); }
int classify(int n, CCard* c, int laizi) {
    return rules().CheckCardsType(n, c, static_cast<signed char>(laizi), 0);
}
int valueOf(int type, int n, CCard* c, int laizi) {
    return rules().CarculateCardsValue(type, n, c, laizi);
}
int bombValue(int v, int mixed, int laizi) {
    return rules().CarculateBombCardsValue(v, mixed, laizi);
}
// Whether the exchange sort would leave the cards as they are (it never swaps cards
// that are already in order), so that it can be skipped.
bool inOrder(int n, const CCard* c, int laizi) {
    for (int i = 1; i < n; ++i) {
        const bool wa = laizi > 0 && c[i - 1].m_nValue == laizi;
        const bool wb = laizi > 0 && c[i].m_nValue == laizi;
        if (wa && !wb) return false;
        if (!wa && !wb && c[i - 1].m_nValue > c[i].m_nValue) return false;
    }
    return true;
}

// This file's name without the build machine's folders, for the log.
const char* baseName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}
// Found once: every play logs it.
const char* sourceName() {
    static const char* const name = baseName(__FILE__);
    return name;
}

// A working list of the split as counts per value. Every list of the split keeps the
// hand's sorted order (naturals ascending, then the wildcards), which the counts describe
// exactly, and the split looks at values only; the wildcards count under their own rank.
struct CountList {
    int n = 0;
    signed char cnt[18] = {};
    void add(int v, int k) {
        cnt[v] = static_cast<signed char>(cnt[v] + k);
        n += k;
    }
    // Removes one card of value v.
    bool removeValue(int v) {
        if (v < 0 || v >= 18 || cnt[v] == 0) return false;
        --cnt[v];
        --n;
        return true;
    }
    int countValue(int v) const { return v >= 0 && v < 18 ? cnt[v] : 0; }
    // Bit v for each value 0..15 held at least `times` (1..4) times.
    uint32_t atLeast(int times) const { return CountsAtLeast(cnt, times); }
    // Bit v for each value 3..14 other than `skip` held at least `times` times.
    uint32_t heldMask(int times, int skip) const {
        constexpr uint32_t kRanks = ((uint32_t{2} << 14) - 1) & ~uint32_t{7};  // 3..14
        const uint32_t skipBit = skip >= 0 && skip < 18 ? uint32_t{1} << skip : 0;
        if (times >= 1 && times <= 4) return atLeast(times) & kRanks & ~skipBit;
        uint32_t m = 0;
        for (int v = 3; v <= 14; ++v) m |= uint32_t(v != skip && cnt[v] >= times) << v;
        return m;
    }
    // The cards of the wildcard rank (wild: that rank, or -1 without one).
    int wildcards(int wild) const { return wild >= 0 ? cnt[wild] : 0; }
    // Longest run of consecutive values 3..14 that `times` cards of each could cover, the
    // wildcards filling what is missing: a cheap bound that spares the searches on hands
    // without any sequence.
    int longestRun(int times, int wild) const {
        const int spare = wildcards(wild);
        if (spare == 0) {
            // Without wildcards: the longest run of values held `times` times.
            uint32_t m = heldMask(times, wild);
            int best = 0;
            for (; m != 0; m &= m >> 1) ++best;
            return best;
        }
        int best = 0, need = 0, lo = 3;
        auto natural = [&](int v) { return v == wild ? 0 : cnt[v]; };
        for (int v = 3; v <= 14; ++v) {
            const int c = natural(v);
            need += c >= times ? 0 : times - c;
            while (need > spare) {
                const int d = natural(lo);
                need -= d >= times ? 0 : times - d;
                ++lo;
            }
            if (v - lo + 1 > best) best = v - lo + 1;
        }
        return best;
    }
    // The first sequence of `len` groups of `group` cards the rules' sequence search finds
    // at the lowest table value: the first window of values held `group` times (a wildcard
    // there counting at its own rank), else the first one the wildcards complete, filling
    // gaps upward and, short of the Ace, below. Writes its values as the search sorts them
    // (naturals ascending, then the wildcards) and returns how many, 0 when there is none.
    int firstSequence(int group, int len, int wild, signed char* out) const {
        const int wanted = group * len;
        if (len < 1 || wanted > n || wanted > kMaxHandCards || (group == 1 && wanted > 12))
            return 0;
        // Bit s of `starts`: the values s .. s + len - 1 are all held `group` times (a
        // wildcard at its own rank included); none runs past the Ace.
        const uint32_t full = heldMask(group, -1);
        uint32_t starts = full;
        for (int k = 1; k < len; ++k) starts &= full >> k;
        if (starts != 0) {
            const int s = __builtin_ctz(starts);
            int k = 0;
            for (int v = s; v < s + len; ++v)
                if (v != wild)
                    for (int j = 0; j < group; ++j) out[k++] = static_cast<signed char>(v);
            while (k < wanted) out[k++] = static_cast<signed char>(wild);
            return k;
        }
        const int spare = wildcards(wild);
        if (spare == 0) return 0;
        for (int s = 3; s <= 13; ++s) {
            if (s == wild || cnt[s] == 0) continue;
            int wilds = 0, groups = 0, k = 0;
            bool fail = false;
            for (int v = s; v <= 14 && groups < len; ++v) {
                const int held = v == wild ? 0 : (cnt[v] < group ? cnt[v] : group);
                if (wilds + group - held > spare) {
                    fail = true;
                    break;
                }
                for (int j = 0; j < held; ++j) out[k++] = static_cast<signed char>(v);
                wilds += group - held;
                ++groups;
            }
            if (fail) continue;
            if (groups < len) {
                const int more = (len - groups) * group;
                if (wilds + more > spare) continue;
                wilds += more;
            }
            for (int j = 0; j < wilds; ++j) out[k++] = static_cast<signed char>(wild);
            return k;
        }
        return 0;
    }
};

bool contains(const CCard* out, int count, const CCard& x) {
    return CardPositions(out, count, x) != 0;
}

int rowLength(const signed char* row, int cap) {
    int k = 0;
    while (k < cap && row[k] != 0) ++k;
    return k;
}

// The highest value a straight's row plays up to: the wildcards (cards of rank `laizi`)
// fill the gaps between its natural cards first and then extend it upward, never past
// the Ace (then they extend it downward). A straight always covers top - length + 1 .. top.
int rowTop(const signed char* row, int cap, int laizi) {
    int hi = -1, lo = 100, nat = 0, wild = 0;
    for (int k = 0; k < cap && row[k]; ++k) {
        if (laizi > 0 && row[k] == laizi) {
            ++wild;
            continue;
        }
        ++nat;
        if (row[k] > hi) hi = row[k];
        if (row[k] < lo) lo = row[k];
    }
    if (wild == 0 || nat == 0) return wild == 0 ? hi : kValueAce;
    const int spare = wild - ((hi - lo + 1) - nat);
    const int top = hi + (spare > 0 ? spare : 0);
    return top > kValueAce ? kValueAce : top;
}

// Removes one entry of value v from a zero-terminated row, keeping the order.
bool rowRemove(signed char* row, int cap, int v) {
    const int n = rowLength(row, cap);
    for (int k = 0; k < n; ++k) {
        if (row[k] != v) continue;
        for (int j = k + 1; j < n; ++j) row[j - 1] = row[j];
        row[n - 1] = 0;
        return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Life cycle

void PlayingCards::NewGame() {
    m_nCardsCount = 0;
    std::memset(m_Cards, 0, sizeof(m_Cards));
    m_nLastPlayCount = 0;
    m_nGrabLordScore = 0;
    tts_KingBomb_num = 0;
    m_nBombPlayed = 0;
    m_nPlayCount = 0;
    tts_Card2_num = 0;
    tts_Three_num = 0;
    tts_ThreeS_num = 0;
    tts_SingleS_num = 0;
    tts_DoubleS_num = 0;
    tts_Two_num = 0;
    tts_One_num = 0;
    m_ExchangeNum = 0;
    m_nBareThreeNum = 0;
    m_nBareThreeSNum = 0;
    m_bPlayedThree = 0;
    m_bPlayedSingleS = 0;
    m_nWillPlayCount = 0;
    m_nTrialSavedCount = -1;
    m_trialSavedKey = 0;
    m_analysisKey = 0;
    m_nPlayNum = 0;
    std::memset(m_PlanTypes, 0, sizeof(m_PlanTypes));
    m_nLastPlayValue = 1;
    m_bYieldToPartner = 0;
    m_nMemoType = -1;
    m_nMemoCount = 0;
    m_nMemoValue = 0;
    m_nLaiziValue = 0;
}

void PlayingCards::SortCards2() {
    if (m_nCardsCount > 0 && !inOrder(m_nCardsCount, m_Cards, m_nLaiziValue))
        sortCards(m_nCardsCount, m_Cards, m_nLaiziValue);
}

// ---------------------------------------------------------------------------------------
// Analysis memo
//
// The analysis depends only on how many cards of each value are held and on the wildcard
// rank, and the computer player analyses the same few hands again and again while it tries
// plays out (each trial removal and its undo). A small direct-mapped table per thread keeps
// the last analyses by that key; a hit copies the tables back instead of splitting again.

namespace {

// Everything FlushCardsTable writes apart from the card order.
struct AnalysisMemoEntry {
    uint64_t key = 0;  // 0: empty
    signed char valueCount[18];
    signed char sameCount[5];
    signed char kingBomb, bigKing, smallKing, card2, laiziCount;
    signed char bombNum, bomb[PlayingCards::kMaxBombs][2];
    signed char threeNum, three[PlayingCards::kMaxThrees][2];
    signed char threeSNum, threeS[PlayingCards::kMaxThreeS][2];
    signed char singleSNum, singleS[PlayingCards::kMaxSingleS][PlayingCards::kSingleSRow];
    signed char doubleSNum, doubleS[PlayingCards::kMaxDoubleS][PlayingCards::kDoubleSRow];
    signed char twoNum, two[PlayingCards::kMaxTwos][2];
    signed char oneNum, one[PlayingCards::kMaxOnes];
    signed char bareThree, bareThreeS;
    signed char planTypes[kMaxHandCards];
    int handScore, playNum;
};

constexpr int kMemoBits = 10;
bool g_memoEnabled = true;

AnalysisMemoEntry* memoTable() {
    // Allocated on first use so that threads that never analyse a hand pay nothing.
    thread_local std::unique_ptr<AnalysisMemoEntry[]> table;
    if (!table) table.reset(new AnalysisMemoEntry[size_t{1} << kMemoBits]);
    return table.get();
}

// The whole hand's play type by the same key.
struct WholeTypeMemoEntry {
    uint64_t key = 0;  // 0: empty
    int type = -1;
};
constexpr int kWholeTypeMemoBits = 10;

WholeTypeMemoEntry& wholeTypeSlot(uint64_t key) {
    thread_local std::unique_ptr<WholeTypeMemoEntry[]> table;
    if (!table) table.reset(new WholeTypeMemoEntry[size_t{1} << kWholeTypeMemoBits]);
    return table[(key * 0x9E3779B97F4A7C15ull) >> (64 - kWholeTypeMemoBits)];
}

template <typename T>
void copyField(T& to, const T& from) {
    std::memcpy(&to, &from, sizeof(T));
}

}  // namespace

void PlayingCards::UseAnalysisMemo(bool on) { g_memoEnabled = on; }

uint64_t PlayingCards::analysisKey() const {
    // Three bits per value 3..17 and the wildcard rank; 0 when the hand holds anything the
    // key cannot describe (such hands are analysed afresh every time). Without branches:
    // a bad card or an eighth card of a value (its count wraps to 0) only spoils the key.
    if (!g_memoEnabled || m_nLaiziValue < 0 || m_nLaiziValue > kValueBigJoker) return 0;
    uint64_t key = 0;
    unsigned bad = 0;
    for (int i = 0; i < m_nCardsCount; ++i) {
        const CCard& c = m_Cards[i];
        const unsigned v = static_cast<unsigned>(c.m_nValue - 3);
        bad |= static_cast<unsigned>(static_cast<unsigned>(c.m_nSuit) > 4u) |
               static_cast<unsigned>(v > unsigned(kValueBigJoker - 3));
        const unsigned shift = (3 * v) & 63;
        key += uint64_t{1} << shift;
        bad |= static_cast<unsigned>(((key >> shift) & 7) == 0);
    }
    if (bad) return 0;
    key |= uint64_t(m_nLaiziValue) << 45;
    return key | (uint64_t{1} << 63);
}

bool PlayingCards::loadAnalysis(uint64_t key) {
    const AnalysisMemoEntry& e = memoTable()[(key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
    if (e.key != key) return false;
    copyField(m_ValueCount, e.valueCount);
    copyField(m_SameCount, e.sameCount);
    tts_KingBomb_num = e.kingBomb;
    tts_BigKing_num = e.bigKing;
    tts_SmallKing_num = e.smallKing;
    tts_Card2_num = e.card2;
    m_nLaiziCount = e.laiziCount;
    tts_Bomb_num = e.bombNum;
    copyField(tts_Bomb, e.bomb);
    tts_Three_num = e.threeNum;
    copyField(tts_Three, e.three);
    tts_ThreeS_num = e.threeSNum;
    copyField(tts_ThreeS, e.threeS);
    tts_SingleS_num = e.singleSNum;
    copyField(tts_SingleS, e.singleS);
    tts_DoubleS_num = e.doubleSNum;
    copyField(tts_DoubleS, e.doubleS);
    tts_Two_num = e.twoNum;
    copyField(tts_Two, e.two);
    tts_One_num = e.oneNum;
    copyField(tts_One, e.one);
    m_nBareThreeNum = e.bareThree;
    m_nBareThreeSNum = e.bareThreeS;
    copyField(m_PlanTypes, e.planTypes);
    m_nHandScore = e.handScore;
    m_nPlayNum = e.playNum;
    return true;
}

void PlayingCards::storeAnalysis(uint64_t key) const {
    AnalysisMemoEntry& e = memoTable()[(key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
    e.key = key;
    copyField(e.valueCount, m_ValueCount);
    copyField(e.sameCount, m_SameCount);
    e.kingBomb = tts_KingBomb_num;
    e.bigKing = tts_BigKing_num;
    e.smallKing = tts_SmallKing_num;
    e.card2 = tts_Card2_num;
    e.laiziCount = m_nLaiziCount;
    e.bombNum = tts_Bomb_num;
    copyField(e.bomb, tts_Bomb);
    e.threeNum = tts_Three_num;
    copyField(e.three, tts_Three);
    e.threeSNum = tts_ThreeS_num;
    copyField(e.threeS, tts_ThreeS);
    e.singleSNum = tts_SingleS_num;
    copyField(e.singleS, tts_SingleS);
    e.doubleSNum = tts_DoubleS_num;
    copyField(e.doubleS, tts_DoubleS);
    e.twoNum = tts_Two_num;
    copyField(e.two, tts_Two);
    e.oneNum = tts_One_num;
    copyField(e.one, tts_One);
    e.bareThree = m_nBareThreeNum;
    e.bareThreeS = m_nBareThreeSNum;
    copyField(e.planTypes, m_PlanTypes);
    e.handScore = m_nHandScore;
    e.playNum = m_nPlayNum;
}

void PlayingCards::FlushCardsTable() {
    // Positions the match never produces are clamped so that no table is overrun.
    if (m_nCardsCount < 0) m_nCardsCount = 0;
    if (m_nCardsCount > kMaxHandCards) m_nCardsCount = kMaxHandCards;
    SortCards2();
    refreshAnalysis(analysisKey());
}

void PlayingCards::refreshAfterRemoval(uint64_t before, int removed, const CCard* cards) {
    if (before == 0 || !g_memoEnabled) {
        FlushCardsTable();
        return;
    }
    uint64_t key = before;
    for (int i = 0; i < removed; ++i) key -= uint64_t{1} << (3 * (cards[i].m_nValue - 3));
    refreshAnalysis(key);
}

void PlayingCards::refreshAnalysis(uint64_t key) {
    m_analysisKey = key;
    if (key != 0 && loadAnalysis(key)) return;
    // Entries past each table's count are cleared, so that a hand's tables are the same
    // whether they were split now or copied from the memo.
    std::memset(tts_Bomb, 0, sizeof(tts_Bomb));
    std::memset(tts_Three, 0, sizeof(tts_Three));
    std::memset(tts_ThreeS, 0, sizeof(tts_ThreeS));
    std::memset(tts_Two, 0, sizeof(tts_Two));
    std::memset(tts_One, 0, sizeof(tts_One));
    std::memset(m_ValueCount, 0, sizeof(m_ValueCount));
    std::memset(m_SameCount, 0, sizeof(m_SameCount));
    tts_KingBomb_num = 0;
    if (key != 0) {
        // The key holds the counts of values 3..17, and every card is one of them.
        // Tallied by count without a branch: the counts of a hand are not predictable.
        int same[8] = {};
        for (int v = 3; v <= kValueBigJoker; ++v) {
            const int k = static_cast<int>(key >> (3 * (v - 3)) & 7);
            m_ValueCount[v] = static_cast<signed char>(k);
            ++same[k];
        }
        for (int k = 1; k <= 4; ++k) m_SameCount[k] = static_cast<signed char>(same[k]);
        tts_Card2_num = m_ValueCount[kValueTwo];
        m_nLaiziCount = m_nLaiziValue > 0 ? m_ValueCount[m_nLaiziValue] : 0;
    } else {
        tts_Card2_num = 0;
        m_nLaiziCount = 0;
        for (int i = 0; i < m_nCardsCount; ++i) {
            const int v = m_Cards[i].m_nValue;
            if (v < 0 || v > kValueBigJoker) continue;
            ++m_ValueCount[v];
            if (v == kValueTwo) ++tts_Card2_num;
            if (m_nLaiziValue > 0 && v == m_nLaiziValue) ++m_nLaiziCount;
        }
        for (int i = 0; i < m_nCardsCount; ++i) {
            const int v = m_Cards[i].m_nValue;
            if (v < 0 || v > kValueBigJoker) continue;
            const int k = m_ValueCount[v];
            if (k >= 1 && k <= 4) ++m_SameCount[k];
        }
        for (int k = 2; k <= 4; ++k) m_SameCount[k] = static_cast<signed char>(m_SameCount[k] / k);
    }
    if (m_ValueCount[kValueSmallJoker] == 1 && m_ValueCount[kValueBigJoker] == 1)
        tts_KingBomb_num = 1;
    CarculatemyCards();
    CarculateCardNum();
    if (key != 0) storeAnalysis(key);
}

// ---------------------------------------------------------------------------------------
// Split

namespace {

struct Splitter {
    Splitter(PlayingCards& hand, int laizi)
        : p(hand), L(laizi > 0 ? laizi : 0), W(L >= 1 && L < 18 ? L : -1) {}

    PlayingCards& p;
    int L;
    int W;  // the wildcard rank as an index of the counts, -1 without one

    bool isWild(const CCard& c) const { return L > 0 && c.m_nValue == L; }

    void addBomb(int v, int w) {
        if (p.tts_Bomb_num >= PlayingCards::kMaxBombs) return;
        if (v >= 0 && v < 32) bombValues |= bit(v);
        p.tts_Bomb[p.tts_Bomb_num][0] = static_cast<signed char>(v);
        p.tts_Bomb[p.tts_Bomb_num][1] = static_cast<signed char>(w);
        ++p.tts_Bomb_num;
    }
    bool hasBombValue(int v) const {
        for (int i = 0; i < p.tts_Bomb_num; ++i)
            if (p.tts_Bomb[i][0] == v) return true;
        return false;
    }

    // Records a straight found in `list` and takes its cards out of it.
    bool recordStraight(const signed char* res, int n, CountList& list) {
        if (p.tts_SingleS_num >= PlayingCards::kMaxSingleS) return false;
        signed char* row = p.tts_SingleS[p.tts_SingleS_num];
        std::memset(row, 0, PlayingCards::kSingleSRow);
        for (int i = 0; i < n && i < PlayingCards::kSingleSRow - 1; ++i) {
            row[i] = res[i];
            list.removeValue(res[i]);
        }
        ++p.tts_SingleS_num;
        return true;
    }

    int top(const signed char* row) const { return rowTop(row, PlayingCards::kSingleSRow, L); }

    // Appends cards of `list` that continue a recorded straight upward: a card whose own
    // value is one above the straight's top (after its wildcards are placed), a card of
    // the wildcard rank included.
    // The cards are visited in the list's order: the naturals ascending, then the wildcards.
    void extendStraights(CountList& list, int firstStraight) {
        constexpr int kRow = PlayingCards::kSingleSRow;
        const int total = p.tts_SingleS_num;
        if (total <= firstStraight) return;
        // Each straight's length and top, found again only when a card joins it.
        int len[PlayingCards::kMaxSingleS] = {}, tops[PlayingCards::kMaxSingleS] = {};
        for (int s = firstStraight; s < total; ++s) {
            len[s] = rowLength(p.tts_SingleS[s], kRow);
            tops[s] = top(p.tts_SingleS[s]);
        }
        auto visit = [&](int v) {
            for (int k = list.cnt[v]; k > 0; --k) {
                bool used = false;
                for (int s = firstStraight; s < total && !used; ++s) {
                    if (len[s] >= kRow - 1 || tops[s] + 1 != v) continue;
                    p.tts_SingleS[s][len[s]++] = static_cast<signed char>(v);
                    tops[s] = top(p.tts_SingleS[s]);
                    used = true;
                }
                if (used) list.removeValue(v);
            }
        };
        // Visiting a value takes out only cards of that value, so the values held can be
        // read once.
        for (uint32_t m = list.atLeast(1) & span(0, kValueAce) & ~bit(W); m != 0; m &= m - 1)
            visit(__builtin_ctz(m));
        if (W >= 0 && W <= kValueAce) visit(W);
    }

    // One pass of straight finding over `list` (cards found are removed from it).
    void findStraights(CountList& list, int firstStraight) {
        signed char res[kMaxHandCards];
        while (p.tts_SingleS_num < PlayingCards::kMaxSingleS && list.n >= 5 &&
               list.longestRun(1, W) >= 5) {
            const int n = list.firstSequence(1, 5, W, res);
            if (n == 0 || !recordStraight(res, n, list)) break;
        }
        extendStraights(list, firstStraight);
    }

    void removeStraight(int b) {
        for (int s = b + 1; s < p.tts_SingleS_num; ++s)
            std::memcpy(p.tts_SingleS[s - 1], p.tts_SingleS[s], PlayingCards::kSingleSRow);
        --p.tts_SingleS_num;
        std::memset(p.tts_SingleS[p.tts_SingleS_num], 0, PlayingCards::kSingleSRow);
    }

    // Joins straight b onto straight a when b begins right above a's top, moving b's
    // cards over from its low end (the card playing as b's lowest value: a natural one
    // when b holds it, else one of b's wildcards). Returns true when b was absorbed
    // completely.
    bool join(int a, int b, CountList& left) {
        constexpr int kRow = PlayingCards::kSingleSRow;
        if (b >= p.tts_SingleS_num) return false;
        signed char* ra = p.tts_SingleS[a];
        signed char* rb = p.tts_SingleS[b];
        int la = rowLength(ra, kRow);
        int lb = rowLength(rb, kRow);
        if (la == 0 || lb == 0 || top(rb) - lb + 1 != top(ra) + 1) return false;
        while (lb > 0 && la < kRow - 1) {
            const int low = top(rb) - lb + 1;
            if (lb - 1 >= 5 && left.countValue(low) > 0) {
                left.removeValue(low);
                ra[la++] = static_cast<signed char>(low);
                return false;
            }
            const int card = (low != L && rowRemove(rb, kRow, low)) ? low : L;
            if (card == L && !rowRemove(rb, kRow, L)) return false;
            ra[la++] = static_cast<signed char>(card);
            --lb;
        }
        if (lb == 0) {
            removeStraight(b);
            return true;
        }
        return false;
    }

    // The split's state between its steps; a mask holds bit v for each value v.
    int freeWild = 0;         // W: wildcards not in a bomb yet
    uint32_t held[5] = {};    // the values held exactly k times (k = 1..4), from the counts
    uint32_t trio = 0;        // T: values held three times and not made a bomb
    uint32_t inTrioRun = 0;   // values inside a trio sequence
    uint32_t bombValues = 0;  // the values of the bombs so far
    CountList work;           // the working list of step 6

    // Bit v; none for a value outside the masks (a wildcard rank a hand cannot hold).
    static uint32_t bit(int v) { return v >= 0 && v < 32 ? uint32_t{1} << v : 0; }
    // Bits lo..hi.
    static uint32_t span(int lo, int hi) { return (uint32_t{2} << hi) - (uint32_t{1} << lo); }

    void run() {
        freeWild = L > 0 ? p.m_nLaiziCount : 0;
        p.tts_Three_num = p.tts_ThreeS_num = p.tts_SingleS_num = p.tts_DoubleS_num = 0;
        p.tts_Two_num = p.tts_One_num = p.tts_Bomb_num = 0;
        p.tts_BigKing_num = p.tts_SmallKing_num = 0;
        std::memset(p.tts_SingleS, 0, sizeof(p.tts_SingleS));
        std::memset(p.tts_DoubleS, 0, sizeof(p.tts_DoubleS));

        // held[k]: bit v for each value v (0..17) held exactly k times.
        for (int k = 1; k <= 4; ++k) held[k] = CountsEqual(p.m_ValueCount, kValueBigJoker + 1, k);
        naturalBombs();        // 1
        triosToBombs();        // 2
        trioSequences();       // 3
        pairAndSingleBombs();  // 4
        sortBombsByValue();    // 5
        buildWorkingList();    // 6
        straights();           // 7 to 10
        // What the straights left, rebuilt from the working list: the joins take cards
        // out of the second pass's list, and the first pass's extensions are out too.
        CountList left = work;
        for (int s = 0; s < p.tts_SingleS_num; ++s) removeRowCards(left, p.tts_SingleS[s]);
        findPairSequences(left);                   // 11
        const int wildLeft = countLeftover(left);  // 12
        placeLeftoverWildcards(wildLeft);          // 13
        sortThrees();
        sortOnes();
    }

    // 1. Every value held four times is a bomb; four of the wildcard rank take them all.
    // The same walk marks the trios (T) for step 2.
    void naturalBombs() {
        trio = held[3] & ~bit(L);
        for (uint32_t m = held[4]; m != 0; m &= m - 1) {
            const int v = __builtin_ctz(m);
            addBomb(v, 0);
            if (L > 0 && v == L) freeWild = 0;
        }
    }

    // 2. The trios, the highest completed to bombs while wildcards are free.
    void triosToBombs() {
        while (freeWild > 0 && trio != 0) {
            const int v = 31 - __builtin_clz(trio);
            trio &= ~bit(v);
            addBomb(v, 1);
            --freeWild;
        }
    }

    // 3. Runs of two or more consecutive trios up to the Ace.
    void trioSequences() {
        for (uint32_t m = trio & span(3, kValueAce); m != 0;) {
            const int v = __builtin_ctz(m);
            const int len = __builtin_ctz(~(m >> v));
            const int last = v + len - 1;
            const uint32_t run = span(v, last);
            if (last > v && p.tts_ThreeS_num < PlayingCards::kMaxThreeS) {
                p.tts_ThreeS[p.tts_ThreeS_num][0] = static_cast<signed char>(v);
                p.tts_ThreeS[p.tts_ThreeS_num][1] = static_cast<signed char>(last);
                ++p.tts_ThreeS_num;
                inTrioRun |= run;
            }
            m &= ~run;
        }
    }

    // 4. The highest pair with two wildcards, then the highest single with three.
    void pairAndSingleBombs() {
        for (int k = 2; k >= 1; --k) {
            const int need = 4 - k;
            const uint32_t m = held[k] & span(3, kValueTwo) & ~bit(L);
            if (freeWild < need || m == 0) continue;
            addBomb(31 - __builtin_clz(m), need);
            freeWild -= need;
        }
    }

    // 5. With wildcards in the hand, the bombs by strength.
    void sortBombsByValue() {
        if (L <= 0 || p.m_nLaiziCount <= 0) return;
        for (int i = 1; i < p.tts_Bomb_num; ++i) {
            for (int j = i; j > 0; --j) {
                const int a = bombValue(p.tts_Bomb[j - 1][0], p.tts_Bomb[j - 1][1], L);
                const int b = bombValue(p.tts_Bomb[j][0], p.tts_Bomb[j][1], L);
                if (a <= b) break;
                std::swap(p.tts_Bomb[j - 1][0], p.tts_Bomb[j][0]);
                std::swap(p.tts_Bomb[j - 1][1], p.tts_Bomb[j][1]);
            }
        }
    }

    // 6. Every card but the 2s and jokers, less the bombs' cards and the trio runs.
    void buildWorkingList() {
        const signed char* vc = p.m_ValueCount;
        if (p.tts_KingBomb_num == 0) {
            p.tts_BigKing_num = vc[kValueBigJoker] >= 1 ? 1 : 0;
            p.tts_SmallKing_num = vc[kValueSmallJoker] >= 1 ? 1 : 0;
        }
        int wildInBombs = 0;
        for (int i = 0; i < p.tts_Bomb_num; ++i)
            if (p.tts_Bomb[i][0] != L) wildInBombs += p.tts_Bomb[i][1];
        uint32_t present = 0;
        for (int v = 3; v < kValueTwo; ++v) present |= uint32_t(vc[v] > 0) << v;
        for (uint32_t m = present & ~bombValues & ~inTrioRun; m != 0; m &= m - 1) {
            const int v = __builtin_ctz(m);
            int k = vc[v];
            if (v == L) k = k > wildInBombs ? k - wildInBombs : 0;
            if (k > 0) work.add(v, k);
        }
    }

    // 7 to 10. Straights without the trios, then over what is left with them, joined
    // and ordered by their first value.
    void straights() {
        // No run of five in the whole list: none in any part of it either.
        if (work.n < 5 || work.longestRun(1, W) < 5) return;
        CountList firstPass;
        for (int v = 3; v < kValueTwo; ++v)
            if (work.cnt[v] > 0 && !(trio & bit(v))) firstPass.add(v, work.cnt[v]);
        findStraights(firstPass, 0);
        CountList rest = work;
        for (int s = 0; s < p.tts_SingleS_num; ++s) removeRowCards(rest, p.tts_SingleS[s]);
        findStraights(rest, p.tts_SingleS_num);
        while (p.tts_SingleS_num >= 2 && join(0, 1, rest)) {
        }
        join(0, 2, rest);
        join(1, 2, rest);
        for (int i = 1; i < p.tts_SingleS_num; ++i) {
            for (int j = i; j > 0 && p.tts_SingleS[j - 1][0] > p.tts_SingleS[j][0]; --j) {
                signed char t[PlayingCards::kSingleSRow];
                std::memcpy(t, p.tts_SingleS[j - 1], sizeof(t));
                std::memcpy(p.tts_SingleS[j - 1], p.tts_SingleS[j], sizeof(t));
                std::memcpy(p.tts_SingleS[j], t, sizeof(t));
            }
        }
    }

    // 12. Trios, pairs and singles from what is left; returns the wildcards left over.
    int countLeftover(const CountList& left) {
        p.tts_Three_num = 0;
        const int wildLeft = L > 0 ? left.wildcards(W) : 0;
        uint32_t present = left.atLeast(1) & span(3, kValueTwo);
        present |= uint32_t(left.cnt[kValueSmallJoker] != 0) << kValueSmallJoker;
        for (uint32_t m = present & ~bit(L); m != 0; m &= m - 1) {
            const int v = __builtin_ctz(m);
            int c = left.cnt[v];
            if (c >= 3) {
                addThree(v, 0);
                c -= 3;
            }
            if (c == 2) {
                addTwo(v, v);
            } else if (c == 1) {
                addOne(v);
            }
        }
        return wildLeft;
    }

    // 13. Leftover wildcards complete the highest pair or single; each wildcard is placed
    // so that the tables still hold every card.
    void placeLeftoverWildcards(int wildLeft) {
        while (wildLeft > 0) {
            int pair = -1;
            for (int i = p.tts_Two_num - 1; i >= 0; --i) {
                if (p.tts_Two[i][0] == p.tts_Two[i][1] && p.tts_Two[i][0] != L) {
                    pair = i;
                    break;
                }
            }
            if (pair >= 0 && p.tts_Three_num < PlayingCards::kMaxThrees) {
                const int v = p.tts_Two[pair][0];
                for (int k = pair + 1; k < p.tts_Two_num; ++k) {
                    p.tts_Two[k - 1][0] = p.tts_Two[k][0];
                    p.tts_Two[k - 1][1] = p.tts_Two[k][1];
                }
                --p.tts_Two_num;
                addThree(v, 1);
                --wildLeft;
                continue;
            }
            if (p.tts_One_num > 0 && p.tts_One[p.tts_One_num - 1] != L) {
                const int v = p.tts_One[p.tts_One_num - 1];
                if (wildLeft == 1 && p.tts_Two_num < PlayingCards::kMaxTwos) {
                    --p.tts_One_num;
                    addTwo(v, L);
                    wildLeft = 0;
                    continue;
                }
                if (wildLeft >= 2 && p.tts_Three_num < PlayingCards::kMaxThrees) {
                    --p.tts_One_num;
                    addThree(v, 2);
                    wildLeft -= 2;
                    continue;
                }
            }
            if (wildLeft >= 3 && p.tts_Three_num < PlayingCards::kMaxThrees) {
                addThree(L, 0);
                wildLeft -= 3;
            } else if (wildLeft >= 2 && p.tts_Two_num < PlayingCards::kMaxTwos) {
                addTwo(L, L);
                wildLeft -= 2;
            } else {
                addOne(L);
                --wildLeft;
            }
        }
    }

    void removeRowCards(CountList& list, const signed char* row) {
        for (int k = 0; k < PlayingCards::kSingleSRow && row[k]; ++k) list.removeValue(row[k]);
    }

    void findPairSequences(CountList& left) {
        signed char res[kMaxHandCards];
        while (p.tts_DoubleS_num < PlayingCards::kMaxDoubleS) {
            const int usable = 2 * left.longestRun(2, W);
            int len = usable < left.n ? usable : left.n;
            if (len > kMaxHandCards) len = kMaxHandCards;
            len &= ~1;
            bool found = false;
            for (; len >= 6; len -= 2) {
                if (left.firstSequence(2, len / 2, W, res) == len) {
                    signed char* row = p.tts_DoubleS[p.tts_DoubleS_num];
                    std::memset(row, 0, PlayingCards::kDoubleSRow);
                    for (int i = 0; i < len; ++i) {
                        row[i] = res[i];
                        left.removeValue(res[i]);
                    }
                    ++p.tts_DoubleS_num;
                    found = true;
                    break;
                }
            }
            if (!found) break;
        }
    }

    void addThree(int v, int w) {
        if (p.tts_Three_num >= PlayingCards::kMaxThrees) return;
        p.tts_Three[p.tts_Three_num][0] = static_cast<signed char>(v);
        p.tts_Three[p.tts_Three_num][1] = static_cast<signed char>(w);
        ++p.tts_Three_num;
    }
    void addTwo(int a, int b) {
        if (p.tts_Two_num >= PlayingCards::kMaxTwos) return;
        p.tts_Two[p.tts_Two_num][0] = static_cast<signed char>(a);
        p.tts_Two[p.tts_Two_num][1] = static_cast<signed char>(b);
        ++p.tts_Two_num;
    }
    void addOne(int v) {
        if (p.tts_One_num >= PlayingCards::kMaxOnes) return;
        p.tts_One[p.tts_One_num++] = static_cast<signed char>(v);
    }
    void sortThrees() {
        for (int i = 1; i < p.tts_Three_num; ++i) {
            for (int j = i; j > 0 && p.tts_Three[j - 1][0] > p.tts_Three[j][0]; --j) {
                std::swap(p.tts_Three[j - 1][0], p.tts_Three[j][0]);
                std::swap(p.tts_Three[j - 1][1], p.tts_Three[j][1]);
            }
        }
    }
    void sortOnes() {
        for (int i = 1; i < p.tts_One_num; ++i)
            for (int j = i; j > 0 && p.tts_One[j - 1] > p.tts_One[j]; --j)
                std::swap(p.tts_One[j - 1], p.tts_One[j]);
    }
};

}  // namespace

void PlayingCards::CarculatemyCards() {
    Splitter s(*this, m_nLaiziValue);
    s.run();
}

// ---------------------------------------------------------------------------------------
// Play count and score

bool PlayingCards::hasBombOfValue(int v) const {
    for (int i = 0; i < tts_Bomb_num; ++i)
        if (tts_Bomb[i][0] == v) return true;
    return false;
}

void PlayingCards::CarculateCardNum() {
    m_nBareThreeNum = 0;
    m_nBareThreeSNum = 0;
    std::memset(m_PlanTypes, 0, sizeof(m_PlanTypes));
    m_nHandScore = 0;
    if (m_nCardsCount <= 0) {
        m_nPlayNum = 0;
        return;
    }
    if (WholeHandType() > 0) {
        m_nPlayNum = 1;
        m_nHandScore = 200;
        return;
    }
    int plays = 0;
    int planned = 0;
    auto note = [&](int type) {
        if (planned < kMaxHandCards) m_PlanTypes[planned++] = static_cast<signed char>(type);
        ++plays;
    };
    int freeOnes = tts_One_num;
    int freeTwos = tts_Two_num;
    if (tts_KingBomb_num) {
        note(CardsType::KingBomb);
        m_nHandScore += 8;
    }
    for (int i = 0; i < tts_ThreeS_num; ++i) {
        const int k = tts_ThreeS[i][1] - tts_ThreeS[i][0] + 1;
        if (freeOnes >= k) {
            freeOnes -= k;
            note(CardsType::ThreeD);
        } else if (freeTwos >= k) {
            freeTwos -= k;
            note(CardsType::ThreeTD);
        } else {
            m_nBareThreeSNum = static_cast<signed char>(m_nBareThreeSNum + k);
            note(CardsType::ThreeS);
        }
    }
    for (int i = 0; i < tts_SingleS_num; ++i) note(CardsType::SingeS);
    for (int i = 0; i < tts_DoubleS_num; ++i) note(CardsType::DoubleS);
    for (int i = 0; i < tts_Bomb_num; ++i) {
        note(CardsType::Bomb);
        m_nHandScore += 6;
    }
    for (int i = 0; i < tts_Three_num; ++i) {
        if (freeOnes > 0) {
            --freeOnes;
            note(CardsType::Three1);
        } else if (freeTwos > 0) {
            --freeTwos;
            note(CardsType::Three2);
        } else {
            ++m_nBareThreeNum;
            note(CardsType::Three);
        }
    }
    // 2s serve as wings of bare trios first; a is how many of them do (as a negative).
    // 2s inside a bomb are that bomb's play already: they are neither wings nor a play.
    const int c = hasBombOfValue(kValueTwo) ? 0 : tts_Card2_num;
    int a = 0;
    if (c >= 1 && c <= 3) {
        if (m_nBareThreeSNum > 0 && c != 1) {
            --m_nBareThreeSNum;
            a = -2;
        }
        if (m_nBareThreeNum > 0) {
            --m_nBareThreeNum;
            a -= 1;
        }
    }
    if (tts_BigKing_num) {
        note(CardsType::Single);
        m_nHandScore += 4;
    }
    if (tts_SmallKing_num) {
        note(CardsType::Single);
        m_nHandScore += 3;
    }
    m_nHandScore += 2 * tts_Card2_num;
    for (int i = 0; i < freeTwos; ++i) note(CardsType::Double);
    for (int i = 0; i < freeOnes; ++i) note(CardsType::Single);
    // One or two 2s not given away as wings make one more play (a single or a pair);
    // three spare 2s are a trio that takes a single or pair already counted.
    const int twosLeft = c + a;
    if (twosLeft == 1 || twosLeft == 2) note(twosLeft == 1 ? CardsType::Single : CardsType::Double);
    m_nPlayNum = plays;
}

// ---------------------------------------------------------------------------------------
// Changes of the cards

bool PlayingCards::removeCard(const CCard& c) {
    const uint32_t at = CardPositions(m_Cards, m_nCardsCount, c);
    if (at == 0) return false;
    const int i = __builtin_ctz(at);
    for (int j = i + 1; j < m_nCardsCount; ++j) m_Cards[j - 1] = m_Cards[j];
    --m_nCardsCount;
    m_Cards[m_nCardsCount] = CCard{0, 0};
    return true;
}

int PlayingCards::takeOut(int count, const CCard* cards, int cap, CCard* removed) {
    int n = 0;
    if (cards >= m_Cards && cards < m_Cards + kMaxHandCards) {
        // The hand's own array shifts as each card leaves, and each card is read after the
        // removals before it.
        for (int i = 0; i < count && n < cap; ++i) {
            const CCard c = cards[i];
            if (removeCard(c)) removed[n++] = c;
        }
        return n;
    }
    // Each card takes the first equal card not taken yet; the hand closes up once.
    uint32_t gone = 0;
    for (int i = 0; i < count && n < cap; ++i) {
        const CCard c = cards[i];
        const uint32_t run = placesOfValue(c.m_nValue);
        uint32_t at = 0;
        for (uint32_t m = run; m != 0; m &= m - 1) {
            const int j = __builtin_ctz(m);
            at |= uint32_t(m_Cards[j].m_nSuit == c.m_nSuit && m_Cards[j].m_nValue == c.m_nValue)
                  << j;
        }
        at &= ~gone;
        if (at == 0) continue;
        gone |= at & (0u - at);
        removed[n++] = c;
    }
    if (gone == 0) return 0;
    int kept = __builtin_ctz(gone);  // the cards before the first one taken stay in place
    for (int i = kept + 1; i < m_nCardsCount; ++i)
        if (!(gone >> i & 1)) m_Cards[kept++] = m_Cards[i];
    for (int i = kept; i < m_nCardsCount; ++i) m_Cards[i] = CCard{0, 0};
    m_nCardsCount = static_cast<signed char>(kept);
    return n;
}

void PlayingCards::play(int count, const CCard* cards, int knownType) {
    if (count <= 0 || cards == nullptr) return;
    if (count > kMaxHandCards) count = kMaxHandCards;
    m_nLastPlayCount = static_cast<signed char>(count);
    std::memcpy(m_LastPlayCards, cards, sizeof(CCard) * count);
    sortCards(count, m_LastPlayCards, m_nLaiziValue);
    // Only "a trio" and "a straight" are asked of the type below, and cards without a
    // wildcard are either whatever the table took them as: its type serves then.
    bool wild = false;
    for (int i = 0; i < count && !wild; ++i)
        wild = m_nLaiziValue > 0 && m_LastPlayCards[i].m_nValue == m_nLaiziValue;
    int type = knownType;
    if (type <= 0 || wild) {
        CCard tmp[kMaxHandCards];
        std::memcpy(tmp, m_LastPlayCards, sizeof(CCard) * count);
        type = classify(count, tmp, m_nLaiziValue);
    }
    if (m_bPlayedThree == 0 && type == CardsType::Three) m_bPlayedThree = 1;
    if (m_bPlayedSingleS == 0 && type == CardsType::SingeS) m_bPlayedSingleS = 1;
    ++m_nPlayCount;
    const bool rocket = count == 2 && m_LastPlayCards[0].m_nValue == kValueSmallJoker &&
                        m_LastPlayCards[1].m_nValue == kValueBigJoker;
    const bool four = count == 4 && m_LastPlayCards[0].m_nValue == m_LastPlayCards[3].m_nValue &&
                      m_LastPlayCards[1].m_nValue == m_LastPlayCards[0].m_nValue &&
                      m_LastPlayCards[2].m_nValue == m_LastPlayCards[0].m_nValue;
    if (rocket || four) ++m_nBombPlayed;
    const uint64_t before = m_analysisKey;
    CCard removed[kMaxHandCards];
    const int n = takeOut(count, cards, kMaxHandCards, removed);
    WriteLog("%s  Line:%d\n", sourceName(), __LINE__);
    refreshAfterRemoval(before, n, removed);
    WriteLog("%s  Line:%d\n", sourceName(), __LINE__);
}

void PlayingCards::Will_play(int count, const CCard* cards) {
    if (count <= 0 || cards == nullptr) return;
    if (count > kMaxHandCards) count = kMaxHandCards;
    if (m_nWillPlayCount == 0) {
        m_nTrialSavedCount = m_nCardsCount;
        std::memcpy(m_TrialSaved, m_Cards, sizeof(m_Cards));
        m_trialSavedKey = m_analysisKey;
    }
    const uint64_t before = m_analysisKey;
    const int first = m_nWillPlayCount;
    m_nWillPlayCount = static_cast<signed char>(
        first + takeOut(count, cards, kMaxHandCards - first, m_WillPlayCards + first));
    refreshAfterRemoval(before, m_nWillPlayCount - first, m_WillPlayCards + first);
}

int PlayingCards::Will_Un_play() {
    if (m_nWillPlayCount <= 0) return -1;
    // The very cards of the first trial come back with their key; cards put back in any
    // other way are sorted and keyed afresh.
    const bool exact = m_nTrialSavedCount == m_nCardsCount + m_nWillPlayCount;
    if (exact) {
        m_nCardsCount = m_nTrialSavedCount;
        std::memcpy(m_Cards, m_TrialSaved, sizeof(m_Cards));
    } else {
        for (int i = 0; i < m_nWillPlayCount && m_nCardsCount < kMaxHandCards; ++i)
            m_Cards[m_nCardsCount++] = m_WillPlayCards[i];
    }
    m_nWillPlayCount = 0;
    m_nTrialSavedCount = -1;
    if (exact && m_trialSavedKey != 0 && g_memoEnabled)
        refreshAnalysis(m_trialSavedKey);
    else
        FlushCardsTable();
    return 0;
}

int PlayingCards::GetWillPlayingCards(int start, int count, CCard* out) const {
    if (m_nWillPlayCount <= 0 || start < 0 || count < 0 || start + count > m_nWillPlayCount ||
        out == nullptr)
        return -1;
    std::memcpy(out, m_WillPlayCards + start, sizeof(CCard) * count);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Extractors

inline uint32_t PlayingCards::placesOfValue(int v) const {
    const int k = v >= 3 && v <= kValueBigJoker ? m_ValueCount[v] : 0;
    if (m_analysisKey != 0 && k > 0) {
        // Where each value's run begins follows from the key alone: found once per key.
        if (m_startsKey != m_analysisKey) {
            const int L = m_nLaiziValue;
            int at = 0;
            for (int u = 3; u <= kValueBigJoker; ++u) {
                m_ValueStart[u] = static_cast<signed char>(at);
                if (u != L) at += static_cast<int>(m_analysisKey >> (3 * (u - 3)) & 7);
            }
            if (L >= 3 && L <= kValueBigJoker) m_ValueStart[L] = static_cast<signed char>(at);
            m_startsKey = m_analysisKey;
        }
        // The hand is sorted whenever the key describes it: a run that begins and ends
        // with the value holds only it.
        const int first = m_ValueStart[v], last = first + k - 1;
        if (last < m_nCardsCount && m_Cards[first].m_nValue == v && m_Cards[last].m_nValue == v)
            return ((uint32_t{1} << k) - 1) << first;
    }
    uint32_t at = 0;
    for (int i = 0; i < m_nCardsCount && i < 32; ++i) at |= uint32_t(m_Cards[i].m_nValue == v) << i;
    return at;
}

inline bool PlayingCards::takeValue(int v, int need, int& count, CCard* out) const {
    // The counts of the analysis answer the common miss without a walk over the hand.
    if (need > 0 && v >= 0 && v <= kValueBigJoker && m_ValueCount[v] < need) return false;
    // Only a card of value v already taken can be skipped: without one, no look into out.
    bool taken = false;
    for (int i = 0; i < count; ++i) taken |= out[i].m_nValue == v;
    for (uint32_t at = placesOfValue(v); at != 0 && need > 0; at &= at - 1) {
        const int i = __builtin_ctz(at);
        if (taken && contains(out, count, m_Cards[i])) continue;
        if (count >= kMaxHandCards) return false;
        out[count++] = m_Cards[i];
        --need;
    }
    return need == 0;
}

bool PlayingCards::takeWildcards(int need, int& count, CCard* out) const {
    if (need <= 0) return true;
    if (m_nLaiziValue <= 0) return false;
    return takeValue(m_nLaiziValue, need, count, out);
}

int PlayingCards::Get_One_Cards(int& count, CCard* out, int value) const {
    if (value < 3 || value > kValueBigJoker) return -1;
    int n = 0;
    if (!takeValue(value, 1, n, out)) return -1;
    count = n;
    return CardsType::Single;
}

int PlayingCards::Get_Single_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_One_num) return -1;
    int n = 0;
    if (!takeValue(tts_One[index], 1, n, out)) return -1;
    count = n;
    return CardsType::Single;
}

int PlayingCards::Get_Double_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_Two_num) return -1;
    int n = 0;
    const int a = tts_Two[index][0], b = tts_Two[index][1];
    if (!takeValue(a, 1, n, out) || !takeValue(b, 1, n, out)) return -1;
    count = n;
    return CardsType::Double;
}

int PlayingCards::Get_Double_Cards_for_value(int& count, CCard* out, int value) const {
    if (value < 3 || value > kValueTwo) return -1;
    int n = 0;
    if (!takeValue(value, 2, n, out)) return -1;
    count = n;
    return CardsType::Double;
}

int PlayingCards::Get_Double_Cards_Bylaizi(int& count, CCard* out, int value) const {
    if (value < 3 || value > kValueTwo || m_nLaiziValue <= 0 || value == m_nLaiziValue) return -1;
    int n = 0;
    if (!takeValue(value, 1, n, out) || !takeWildcards(1, n, out)) return -1;
    count = n;
    return CardsType::Double;
}

int PlayingCards::Get_Three_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_Three_num) return -1;
    const int v = tts_Three[index][0], w = tts_Three[index][1];
    int n = 0;
    if (!takeValue(v, 3 - w, n, out) || !takeWildcards(v == m_nLaiziValue ? 0 : w, n, out))
        return -1;
    if (n != 3) return -1;
    count = n;
    return CardsType::Three;
}

int PlayingCards::Get_Three1_Cards(int& count, CCard* out, int index) const {
    if (tts_One_num < 1) return -1;
    int n = 0;
    if (Get_Three_Cards(n, out, index) < 0) return -1;
    if (tts_One[0] == tts_Three[index][0] || !takeValue(tts_One[0], 1, n, out)) return -1;
    count = n;
    return CardsType::Three1;
}

int PlayingCards::Get_Three2_Cards(int& count, CCard* out, int index) const {
    if (tts_Two_num < 1) return -1;
    int n = 0;
    if (Get_Three_Cards(n, out, index) < 0) return -1;
    const int a = tts_Two[0][0], b = tts_Two[0][1];
    if (a == tts_Three[index][0] || !takeValue(a, 1, n, out) || !takeValue(b, 1, n, out)) return -1;
    count = n;
    return CardsType::Three2;
}

int PlayingCards::Get_Three_Cards_for_value(int& count, CCard* out, int value) const {
    if (value < 3 || value > kValueTwo) return -1;
    int n = 0;
    if (!takeValue(value, 3, n, out)) return -1;
    count = n;
    return CardsType::Three;
}

int PlayingCards::Get_Three1_Cards_for_value(int& count, CCard* out, int value) const {
    if (tts_One_num < 1 || tts_One[0] == value) return -1;
    int n = 0;
    if (Get_Three_Cards_for_value(n, out, value) < 0 || !takeValue(tts_One[0], 1, n, out))
        return -1;
    count = n;
    return CardsType::Three1;
}

int PlayingCards::Get_Three2_Cards_for_value(int& count, CCard* out, int value) const {
    if (tts_Two_num < 1) return -1;
    const int a = tts_Two[0][0], b = tts_Two[0][1];
    if (a == value || b == value) return -1;
    int n = 0;
    if (Get_Three_Cards_for_value(n, out, value) < 0 || !takeValue(a, 1, n, out) ||
        !takeValue(b, 1, n, out))
        return -1;
    count = n;
    return CardsType::Three2;
}

int PlayingCards::Get_SingleS_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_SingleS_num) return -1;
    int n = 0;
    for (int k = 0; k < kSingleSRow && tts_SingleS[index][k]; ++k)
        if (!takeValue(tts_SingleS[index][k], 1, n, out)) return -1;
    if (n < 5) return -1;
    count = n;
    return CardsType::SingeS;
}

int PlayingCards::Get_DoubleS_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_DoubleS_num) return -1;
    int n = 0;
    for (int k = 0; k < kDoubleSRow && tts_DoubleS[index][k]; ++k)
        if (!takeValue(tts_DoubleS[index][k], 1, n, out)) return -1;
    if (n < 6) return -1;
    count = n;
    return CardsType::DoubleS;
}

int PlayingCards::Get_ThreeS_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_ThreeS_num) return -1;
    int n = 0;
    for (int v = tts_ThreeS[index][0]; v <= tts_ThreeS[index][1]; ++v)
        if (!takeValue(v, 3, n, out)) return -1;
    count = n;
    return CardsType::ThreeS;
}

int PlayingCards::Get_ThreeD1_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_ThreeS_num) return -1;
    const int k = tts_ThreeS[index][1] - tts_ThreeS[index][0] + 1;
    if (tts_One_num < k) return -1;
    int n = 0;
    if (Get_ThreeS_Cards(n, out, index) < 0) return -1;
    for (int i = 0; i < k; ++i)
        if (!takeValue(tts_One[i], 1, n, out)) return -1;
    count = n;
    return CardsType::ThreeD;
}

int PlayingCards::Get_ThreeD2_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_ThreeS_num) return -1;
    const int k = tts_ThreeS[index][1] - tts_ThreeS[index][0] + 1;
    if (tts_Two_num < k) return -1;
    int n = 0;
    if (Get_ThreeS_Cards(n, out, index) < 0) return -1;
    for (int i = 0; i < k; ++i)
        if (!takeValue(tts_Two[i][0], 1, n, out) || !takeValue(tts_Two[i][1], 1, n, out)) return -1;
    count = n;
    return CardsType::ThreeTD;
}

int PlayingCards::Get_Bomb_Cards(int& count, CCard* out, int index) const {
    if (index < 0 || index >= tts_Bomb_num) return -1;
    const int v = tts_Bomb[index][0], w = tts_Bomb[index][1];
    int n = 0;
    if (v == m_nLaiziValue) {
        if (!takeValue(v, 4, n, out)) return -1;
    } else if (!takeValue(v, 4 - w, n, out) || !takeWildcards(w, n, out)) {
        return -1;
    }
    count = n;
    return CardsType::Bomb;
}

int PlayingCards::Get_KingBomb_Cards(int& count, CCard* out) const {
    if (tts_KingBomb_num != 1) return -1;
    int n = 0;
    if (!takeValue(16, 1, n, out) || !takeValue(17, 1, n, out)) return -1;
    count = n;
    return CardsType::KingBomb;
}

int PlayingCards::Get_FourD_Cards(int& count, CCard* out, int index) const {
    int n = 0;
    if (Get_Bomb_Cards(n, out, index) < 0) return -1;
    const int bombRank = tts_Bomb[index][0];
    int wings = 0;
    for (int i = 0; i < tts_One_num && wings < 2; ++i)
        if (takeValue(tts_One[i], 1, n, out)) ++wings;
    if (bombRank != 15)
        while (wings < 2 && takeValue(15, 1, n, out)) ++wings;
    bool smallJoker = false;
    if (wings < 2 && takeValue(16, 1, n, out)) {
        ++wings;
        smallJoker = true;
    }
    // Both jokers as wings are a rocket, which a four with wings may not carry.
    if (wings < 2 && !smallJoker && takeValue(17, 1, n, out)) ++wings;
    if (wings < 2) return -1;
    count = n;
    return CardsType::FourD;
}

int PlayingCards::Get_FourTD_Cards(int& count, CCard* out, int index) const {
    if (tts_Two_num < 2) return -1;
    int n = 0;
    if (Get_Bomb_Cards(n, out, index) < 0) return -1;
    for (int i = 0; i < 2; ++i)
        if (!takeValue(tts_Two[i][0], 1, n, out) || !takeValue(tts_Two[i][1], 1, n, out)) return -1;
    count = n;
    return CardsType::FourTD;
}

int PlayingCards::Get_Current_All_Cards(int& count, CCard* out) const {
    const int type = WholeHandType();
    if (type < 0) return -1;
    std::memcpy(out, m_Cards, sizeof(CCard) * m_nCardsCount);
    count = m_nCardsCount;
    return type;
}

int PlayingCards::Get_TSArray_Cards(int& count, CCard* out, const int* values,
                                    int valuesCount) const {
    if (values == nullptr || valuesCount <= 0 || valuesCount > kMaxHandCards) return -1;
    int n = 0;
    for (int i = 0; i < valuesCount; ++i)
        if (values[i] < 3 || values[i] > 17 || !takeValue(values[i], 1, n, out)) return -1;
    count = n;
    CCard tmp[kMaxHandCards];
    std::memcpy(tmp, out, sizeof(CCard) * n);
    return classify(n, tmp, m_nLaiziValue);
}

// ---------------------------------------------------------------------------------------
// Queries

int PlayingCards::WholeHandType() const {
    if (m_nCardsCount <= 0 || m_nCardsCount > kMaxHandCards) return -1;
    // Without wildcards, a long hand is one play only in a few shapes the counts already
    // rule out; this spares the classification in most rebuilds.
    const int n = m_nCardsCount;
    if (n >= 6 && m_nLaiziCount == 0) {
        const int trios = m_SameCount[3] + m_SameCount[4];
        const bool straight = m_SameCount[1] == n && n <= 12;
        const bool pairs = m_SameCount[2] * 2 == n;
        const bool trioSeq = m_SameCount[3] * 3 == n;
        const bool wings4 = n % 4 == 0 && trios >= n / 4;
        const bool wings5 = n % 5 == 0 && m_SameCount[3] >= n / 5;
        const bool four = (n == 6 || n == 8) && m_SameCount[4] >= 1;
        if (!straight && !pairs && !trioSeq && !wings4 && !wings5 && !four) return -1;
    }
    // The classification depends only on what the key describes, and the computer player
    // asks it of the same hands again and again. The key is the analysis's, which
    // describes the cards held as the counts above do.
    const uint64_t key = m_analysisKey;
    WholeTypeMemoEntry* slot = key != 0 ? &wholeTypeSlot(key) : nullptr;
    if (slot != nullptr && slot->key == key) return slot->type;
    CCard tmp[kMaxHandCards];
    std::memcpy(tmp, m_Cards, sizeof(CCard) * m_nCardsCount);
    const int type = classify(m_nCardsCount, tmp, m_nLaiziValue);
    if (slot != nullptr) *slot = WholeTypeMemoEntry{key, type};
    return type;
}

int PlayingCards::WholeHandValue() const {
    if (m_nCardsCount <= 0 || m_nCardsCount > kMaxHandCards) return -1;
    CCard tmp[kMaxHandCards];
    std::memcpy(tmp, m_Cards, sizeof(CCard) * m_nCardsCount);
    const int type = classify(m_nCardsCount, tmp, m_nLaiziValue);
    if (type < 0) return -1;
    return valueOf(type, m_nCardsCount, tmp, m_nLaiziValue);
}

int PlayingCards::MaxValue() const {
    int m = -1;
    for (int i = 0; i < m_nCardsCount; ++i)
        if (m_Cards[i].m_nValue > m) m = m_Cards[i].m_nValue;
    return m;
}

int PlayingCards::MinValue() const {
    if (m_nCardsCount <= 0) return -1;
    int m = 100;
    for (int i = 0; i < m_nCardsCount; ++i)
        if (m_Cards[i].m_nValue < m) m = m_Cards[i].m_nValue;
    return m;
}

int PlayingCards::GetCountsingles_Count(int i) const {
    if (i < 0 || i >= tts_SingleS_num) return -1;
    return rowLength(tts_SingleS[i], kSingleSRow);
}

int PlayingCards::GetCountsingles_Value(int i) const {
    CCard c[kMaxHandCards];
    int n = 0;
    if (Get_SingleS_Cards(n, c, i) < 0) return -1;
    return valueOf(CardsType::SingeS, n, c, m_nLaiziValue);
}

int PlayingCards::GetCountsDoubleS_Count(int i) const {
    if (i < 0 || i >= tts_DoubleS_num) return -1;
    return rowLength(tts_DoubleS[i], kDoubleSRow);
}

int PlayingCards::GetCountsDoubleS_Value(int i) const {
    CCard c[kMaxHandCards];
    int n = 0;
    if (Get_DoubleS_Cards(n, c, i) < 0) return -1;
    return valueOf(CardsType::DoubleS, n, c, m_nLaiziValue);
}

int PlayingCards::GetCountsThreeS_num_Count(int i) const {
    if (i < 0 || i >= tts_ThreeS_num) return -1;
    return 3 * (tts_ThreeS[i][1] - tts_ThreeS[i][0] + 1);
}

int PlayingCards::GetCountsThreeS_num_Value(int i, int type) const {
    if (i < 0 || i >= tts_ThreeS_num) return -1;
    int sum = 0;
    for (int v = tts_ThreeS[i][0]; v <= tts_ThreeS[i][1]; ++v) sum += v;
    // Sequences with wings are valued by their first trio, as the rules value them.
    switch (type) {
        case CardsType::ThreeS:
            return 3 * sum + 6000;
        case CardsType::ThreeD:
            return 3 * tts_ThreeS[i][0] + 7000;
        case CardsType::ThreeTD:
            return 3 * tts_ThreeS[i][0] + 7500;
        default:
            return 0;
    }
}

int PlayingCards::Get_one_card_shenyu() const {
    int s = tts_One_num, d = tts_Two_num;
    for (int i = 0; i < tts_ThreeS_num; ++i) {
        const int k = tts_ThreeS[i][1] - tts_ThreeS[i][0] + 1;
        if (s >= k) {
            s -= k;
        } else if (d >= k) {
            d -= k;
        } else if (k <= 2 * d) {
            d -= k / 2;
            s += k % 2;
        }
    }
    for (int i = 0; i < tts_Three_num && s > 0; ++i) --s;
    return s;
}

int PlayingCards::Get_two_card_shenyu() const {
    int s = tts_One_num, d = tts_Two_num;
    for (int i = 0; i < tts_ThreeS_num; ++i) {
        const int k = tts_ThreeS[i][1] - tts_ThreeS[i][0] + 1;
        if (s >= k) {
            s -= k;
        } else if (d >= k) {
            d -= k;
        } else if (k <= 2 * d) {
            d -= k / 2;
            s += k % 2;
        }
    }
    for (int i = 0; i < tts_Three_num; ++i) {
        if (s > 0)
            --s;
        else if (d > 0)
            --d;
    }
    return d;
}

int PlayingCards::Get_small_one_card_shenyu() const {
    int below10 = 0;
    for (int i = 0; i < tts_One_num; ++i) below10 += tts_One[i] < 10;
    return below10 - Get_one_card_shenyu();
}

int PlayingCards::GetSingles_cards_max(int i) const {
    if (i < 0 || i >= 3 || i >= tts_SingleS_num) return -1;
    return rowTop(tts_SingleS[i], kSingleSRow, m_nLaiziValue);
}

int PlayingCards::GetSingles_cards_install(int i, int v) {
    if (i < 0 || i >= 3) return -1;
    const int len = rowLength(tts_SingleS[i], kSingleSRow);
    if (len < 5 || len > 14 || len >= kSingleSRow - 1) return -1;
    tts_SingleS[i][len] = static_cast<signed char>(v);
    return 0;
}

int PlayingCards::getCardValueIndex(int v) const {
    for (int i = 0; i < m_nCardsCount; ++i)
        if (m_Cards[i].m_nValue == v) return i;
    return -1;
}

void PlayingCards::CanExchangeCardsIndex(int wide) {
    m_ExchangeNum = 0;
    auto count = [&](int v) { return (v >= 0 && v <= kValueBigJoker) ? m_ValueCount[v] : 0; };
    auto add = [&](int v) {
        for (int i = 0; i < m_ExchangeNum; ++i)
            if (m_Exchange[i] == v) return;
        if (m_ExchangeNum < kMaxExchange) m_Exchange[m_ExchangeNum++] = static_cast<signed char>(v);
    };
    auto singleRule = [&](int v) {
        return count(v + 1) < 2 || (count(v + 2) < 2 && (v < 4 || count(v - 1) < 2));
    };
    for (int i = 0; i < tts_One_num; ++i)
        if (tts_One[i] < 13 && singleRule(tts_One[i])) add(tts_One[i]);
    for (int v = 3; v <= 11; ++v) {
        if (count(v) != 0) continue;
        int run = 0;
        bool excluded = false;
        for (int w = (v - 4 > 3 ? v - 4 : 3); w <= v + 3; ++w) {
            if (w == v) continue;
            if (count(w) > 0) {
                if (++run == 4) {
                    excluded = true;
                    break;
                }
            } else if (w < v) {
                run = 0;
            } else {
                break;
            }
        }
        if (!excluded) add(v);
    }
    for (int s = 0; s < tts_SingleS_num; ++s) {
        for (int k = 0; k < kSingleSRow && tts_SingleS[s][k]; ++k) {
            const int c = tts_SingleS[s][k];
            if (c > 10) break;
            bool ok;
            if (c == 3)
                ok = count(4) < 2 || count(5) < 2;
            else if (count(c + 1) < 2)
                ok = c == 4 || count(c - 1) < 2 || count(c - 2) < 2;
            else
                ok = count(c - 1) < 2 && count(c + 2) < 2;
            if (ok) add(c);
        }
    }
    if (m_ExchangeNum == 0)
        for (int i = 0; i < tts_One_num; ++i)
            if (tts_One[i] < 14 && singleRule(tts_One[i])) add(tts_One[i]);
    if (wide != 0 && m_ExchangeNum == 0)
        for (int v = 3; v <= 14; ++v)
            if (count(v) < 3) add(v);
}

void PlayingCards::PrintDebugCountdata() const {
    WriteLog("---------------------Account-----------------------------\n");
    WriteLog("King Bomb %d\n", tts_KingBomb_num);
    WriteLog("dai wang  %d\n", tts_BigKing_num);
    WriteLog("xiao wang %d\n", tts_SmallKing_num);
    WriteLog("2 number %d \n", tts_Card2_num);
    // Each group: its title with the count, then its entries, on one line.
    LogLine line(1000);
    auto groupOfPairs = [&line](const char* title, int count, const signed char(*rows)[2],
                                const char* open, const char* middle, const char* close) {
        line.clear();
        line.text(title).num(count).text(": ");
        for (int i = 0; i < count; ++i) {
            line.text(open).num(rows[i][0]).text(middle).num(rows[i][1]).text(close);
        }
        line.text("\n");
        WriteLog("%s", line.str());
    };
    auto groupOfRuns = [&line](const char* title, int count, const signed char* rows, int width) {
        line.clear();
        line.text(title).num(count).text(": ");
        for (int i = 0; i < count; ++i) {
            const signed char* row = rows + i * width;
            for (int k = 0; k < width && row[k]; ++k) line.text(" ").num(row[k]).text(" ");
            line.text("; ");
        }
        line.text("\n");
        WriteLog("%s", line.str());
    };
    groupOfPairs("Bomb ", tts_Bomb_num, tts_Bomb, " ", ", laizhi ", " ");
    groupOfPairs("Three shun ", tts_ThreeS_num, tts_ThreeS, " (", " - ", ") ");
    groupOfRuns("Single shun ", tts_SingleS_num, &tts_SingleS[0][0], kSingleSRow);
    groupOfRuns("Double shun ", tts_DoubleS_num, &tts_DoubleS[0][0], kDoubleSRow);
    groupOfPairs("Three ", tts_Three_num, tts_Three, " ", " , laizhi ", " ");
    groupOfPairs("Two ", tts_Two_num, tts_Two, " ", " , laizhi ", " ");
    line.clear();
    line.text("One ").num(tts_One_num).text(": ");
    for (int i = 0; i < tts_One_num; ++i) line.text(" ").num(tts_One[i]).text(" ");
    line.text("\n");
    WriteLog("%s", line.str());
    WriteLog("\n--------------------------------------------------\n\n");
}
