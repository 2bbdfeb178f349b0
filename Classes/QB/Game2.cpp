// Computer play choice: the entry, the special cases and the helpers the choosers share.
#include <cstring>
#include <memory>

#include "Game.h"
#include "PlayingCards.h"
#include "WriteLog.h"

namespace {

constexpr int kRocketValue = 10001;

bool scriptActive(const char* script) { return script != nullptr && script[0] != 0; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers

int CGame::aiRole(int seat) const {
    if (seat < 0 || seat > 2 || m_nCurrentLord < 0 || m_nCurrentLord > 2) return -1;
    if (seat == m_nCurrentLord) return 0;
    return seat == (m_nCurrentLord + 1) % 3 ? 1 : 2;
}

int CGame::aiPartner(int seat) const {
    if (aiRole(seat) <= 0) return -1;
    return 3 - m_nCurrentLord - seat;
}

bool CGame::aiOnePlay(int seat) const {
    const PlayingCards* h = GetSeatCards(seat);
    return h != nullptr && h->m_nCardsCount > 0 && h->m_nPlayNum == 1;
}

namespace {

// A play's value depends only on its type, the values of its cards and the wildcard rank,
// and the play-out walk values the same plays of the tables again and again; a small
// direct-mapped table per thread keeps the values by that key.
struct ValueMemoEntry {
    uint64_t key = 0;  // 0: empty
    int value = 0;
};
constexpr int kValueMemoBits = 12;

ValueMemoEntry& valueMemoSlot(uint64_t key) {
    thread_local std::unique_ptr<ValueMemoEntry[]> table;
    if (!table) table.reset(new ValueMemoEntry[size_t{1} << kValueMemoBits]);
    return table[(key * 0x9E3779B97F4A7C15ull) >> (64 - kValueMemoBits)];
}

// Three bits per value 3..17, the type and the wildcard rank; 0 for plays the key cannot
// describe (they are valued afresh).
uint64_t playValueKey(int type, int count, const CCard* cards, int laizi) {
    if (type < 0 || type >= 32 || laizi < 0 || laizi > kValueBigJoker) return 0;
    uint64_t key = 0;
    for (int i = 0; i < count; ++i) {
        const CCard& c = cards[i];
        if (static_cast<unsigned>(c.m_nSuit) > 4u ||
            static_cast<unsigned>(c.m_nValue - 3) > unsigned(kValueBigJoker - 3))
            return 0;
        const int shift = 3 * (c.m_nValue - 3);
        if (((key >> shift) & 7) == 7) return 0;
        key += uint64_t{1} << shift;
    }
    return key | uint64_t(laizi) << 45 | uint64_t(type) << 50 | uint64_t{1} << 63;
}

// The value as the rules give it, from a sorted copy.
int valueOf(const CGame_Base& rules, int type, int count, const CCard* cards, int L) {
    CCard tmp[kMaxHandCards];
    std::memcpy(tmp, cards, sizeof(CCard) * count);
    rules.SortCards(count, tmp, L);
    if (type == CardsType::Bomb) {
        // The bomb's kind decides its scale: natural, mixed or four wildcards.
        int wild = 0;
        for (int i = 0; i < count; ++i) wild += L > 0 && tmp[i].m_nValue == L;
        if (wild == 4) return rules.CarculateBombCardsValue(L, 0, L);
        return rules.CarculateBombCardsValue(tmp[0].m_nValue, wild, L);
    }
    return rules.CarculateCardsValue(type, count, tmp, L);
}

}  // namespace

int CGame::aiValue(int type, int count, const CCard* cards) {
    if (count <= 0 || count > kMaxHandCards) return -1;
    if (type == CardsType::Single && count == 1) {
        // A single is worth its value; the rules value a card they do not know at 0.
        const CCard& c = cards[0];
        const bool known = c.m_nValue >= 3 && c.m_nValue <= kValueBigJoker && c.m_nSuit >= 0 &&
                           c.m_nSuit <= 5;
        return known ? c.m_nValue : 0;
    }
    const uint64_t key = playValueKey(type, count, cards, m_current_laiziValue);
    if (key != 0) {
        const ValueMemoEntry& e = valueMemoSlot(key);
        if (e.key == key) return e.value;
    }
    const int value = valueOf(*this, type, count, cards, m_current_laiziValue);
    if (key != 0) valueMemoSlot(key) = ValueMemoEntry{key, value};
    return value;
}

int CGame::aiBeats(int T, int N, int V, int count, const CCard* cards) {
    if (count <= 0 || count > kMaxHandCards || T == CardsType::KingBomb) return -1;
    CCard tmp[kMaxHandCards];
    std::memcpy(tmp, cards, sizeof(CCard) * count);
    const int hint = T > 0 ? T : 0;
    const int type = CheckCardsType(count, tmp, static_cast<signed char>(m_current_laiziValue),
                                    static_cast<signed char>(hint));
    if (type < 0) return -1;
    if (T == -1 || type == CardsType::KingBomb) return type;
    return FollowsTable(T, N, V, type, count, aiValue(type, count, tmp)) ? type : -1;
}

int CGame::aiSearch(int seat, int type, int wanted, int beat, int& count, CCard* out) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || h->m_nCardsCount <= 0 || wanted <= 0 || wanted > h->m_nCardsCount)
        return -1;
    CCard hand[kMaxHandCards];
    std::memcpy(hand, h->m_Cards, sizeof(CCard) * h->m_nCardsCount);
    CCard res[kMaxHandCards];
    if (Search_Cards_byType(type, h->m_nCardsCount, hand, wanted, res, beat, m_current_laiziValue) <
        0)
        return -1;
    const int n = type == CardsType::KingBomb ? 2 : type == CardsType::Bomb ? 4 : wanted;
    std::memcpy(out, res, sizeof(CCard) * n);
    count = n;
    return type;
}

int CGame::aiBombValue(int seat, int index) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || index < 0 || index >= h->tts_Bomb_num) return -1;
    const int v = h->tts_Bomb[index][0], w = h->tts_Bomb[index][1];
    return CarculateBombCardsValue(v, v == m_current_laiziValue ? 0 : w, m_current_laiziValue);
}

int CGame::aiStrongestBomb(int seat, bool withRocket) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr) return -1;
    if (withRocket && h->tts_KingBomb_num) return kRocketValue;
    int best = -1;
    for (int i = 0; i < h->tts_Bomb_num; ++i) {
        const int v = aiBombValue(seat, i);
        if (v > best) best = v;
    }
    return best;
}

int CGame::aiFirstBeatingBomb(int seat, int T, int V) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || T == CardsType::KingBomb) return -1;
    for (int i = 0; i < h->tts_Bomb_num; ++i)
        if (T != CardsType::Bomb || aiBombValue(seat, i) > V) return i;
    return -1;
}

namespace {

// Whether a hand can beat a play depends only on the hand's value counts, the wildcard
// rank and the play, and the play-out walk asks the same few questions of the same
// opponents again and again; a small direct-mapped table per thread keeps the answers.
// Sixteen bytes an entry, so that the table stays small in the cache: the play's key uses
// the low 56 bits, and the answer is the top bit.
struct BeatMemoEntry {
    uint64_t hand = 0;  // the hand's analysis key; 0: empty
    uint64_t playAndAnswer = 0;
};
constexpr uint64_t kBeatAnswerBit = uint64_t{1} << 63;
constexpr int kBeatMemoBits = 12;

BeatMemoEntry& beatMemoSlot(uint64_t hand, uint64_t play) {
    thread_local std::unique_ptr<BeatMemoEntry[]> table;
    if (!table) table.reset(new BeatMemoEntry[size_t{1} << kBeatMemoBits]);
    const uint64_t mix = (hand ^ (play * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    return table[mix >> (64 - kBeatMemoBits)];
}

// Whether some run of `len` consecutive values up to the Ace, each held `group` times,
// beats `value` when valued as its cards' sum plus `base`, as a sequence search finds it.
bool runBeats(const signed char* valueCount, int group, int len, int base, int value) {
    for (int s = 3; s + len - 1 <= kValueAce; ++s) {
        int sum = 0;
        bool held = true;
        for (int v = s; v < s + len && held; ++v) {
            held = valueCount[v] >= group;
            sum += group * v;
        }
        if (held && sum + base > value) return true;
    }
    return false;
}

}  // namespace

bool CGame::aiCanBeat(int opp, int type, int count, int value) {
    PlayingCards* h = GetSeatCards(opp);
    if (h == nullptr || h->m_nCardsCount <= 0 || type == CardsType::KingBomb) return false;
    if (h->tts_KingBomb_num) return true;
    if (type == CardsType::Bomb) return aiStrongestBomb(opp, false) > value;
    if (h->tts_Bomb_num > 0) return true;
    const uint64_t hand = h->AnalysisKey();
    // A hand with a key holds only cards the searches accept, and its value counts answer
    // the two commonest questions as the searches would: a higher card, and (without
    // wildcards) a higher value held two to four times.
    if (hand != 0 && count == 1 && type == CardsType::Single) {
        for (int v = value + 1 > 3 ? value + 1 : 3; v <= kValueBigJoker; ++v)
            if (h->m_ValueCount[v] > 0) return true;
        return false;
    }
    if (hand != 0 && count == 2 && type == CardsType::Double && m_current_laiziValue == 0) {
        for (int v = 3; v <= kValueTwo; ++v)
            if (h->m_ValueCount[v] >= 2 && h->m_ValueCount[v] <= 4 && 2 * v + 1000 > value)
                return true;
        return false;
    }
    // Straights and pair sequences without wildcards: the windows of values held once
    // (twice), each valued by its cards' sum.
    if (hand != 0 && m_current_laiziValue == 0 && type == CardsType::SingeS && count >= 5 &&
        count <= 12)
        return runBeats(h->m_ValueCount, 1, count, 4000, value);
    if (hand != 0 && m_current_laiziValue == 0 && type == CardsType::DoubleS && count >= 6 &&
        count <= kMaxHandCards && count % 2 == 0)
        return runBeats(h->m_ValueCount, 2, count / 2, 5000, value);
    const bool memo = hand != 0 && type >= 0 && type < 256 && count >= 0 && count < 256 &&
                      value >= 0 && m_current_laiziValue >= 0 && m_current_laiziValue < 256;
    uint64_t play = 0;
    if (memo) {
        play = uint64_t(uint32_t(value)) | uint64_t(type) << 32 | uint64_t(count) << 40 |
               uint64_t(m_current_laiziValue) << 48;
        const BeatMemoEntry& e = beatMemoSlot(hand, play);
        if (e.hand == hand && (e.playAndAnswer & ~kBeatAnswerBit) == play)
            return (e.playAndAnswer & kBeatAnswerBit) != 0;
    }
    CCard res[kMaxHandCards];
    int n = 0;
    const bool canBeat = aiSearch(opp, type, count, value, n, res) >= 0;
    if (memo) beatMemoSlot(hand, play) = BeatMemoEntry{hand, play | (canBeat ? kBeatAnswerBit : 0)};
    return canBeat;
}

namespace {

// A whole hand's type and value depend only on its value counts (the analysis key), the
// wildcard rank and the hint, and the followers ask them of the landlord's unchanged hand
// at every turn; a small direct-mapped table per thread keeps the answers.
struct WholeHandMemoEntry {
    uint64_t hand = 0;  // the hand's analysis key; 0: empty
    uint32_t question = 0;
    int type = -1, value = 0;
};
constexpr int kWholeHandMemoBits = 8;

WholeHandMemoEntry& wholeHandSlot(uint64_t hand, uint32_t question) {
    thread_local std::unique_ptr<WholeHandMemoEntry[]> table;
    if (!table) table.reset(new WholeHandMemoEntry[size_t{1} << kWholeHandMemoBits]);
    const uint64_t mix =
        (hand ^ (uint64_t(question) * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    return table[mix >> (64 - kWholeHandMemoBits)];
}

}  // namespace

int CGame::aiWholeHand(int seat, int hint, int& value) {
    const PlayingCards* h = GetSeatCards(seat);
    value = 0;
    if (h == nullptr || h->m_nCardsCount <= 0) return -1;
    const uint64_t hand = h->AnalysisKey();
    const bool memo = hand != 0 && hint >= 0 && hint < 256 && m_current_laiziValue >= 0 &&
                      m_current_laiziValue < 256;
    const uint32_t question = uint32_t(hint) | uint32_t(m_current_laiziValue) << 8 | 1u << 31;
    if (memo) {
        const WholeHandMemoEntry& e = wholeHandSlot(hand, question);
        if (e.hand == hand && e.question == question) {
            value = e.value;
            return e.type;
        }
    }
    CCard tmp[kMaxHandCards];
    std::memcpy(tmp, h->m_Cards, sizeof(CCard) * h->m_nCardsCount);
    const int type =
        CheckCardsType(h->m_nCardsCount, tmp, static_cast<signed char>(m_current_laiziValue),
                       static_cast<signed char>(hint));
    if (type > 0) value = aiValue(type, h->m_nCardsCount, tmp);
    if (memo) wholeHandSlot(hand, question) = WholeHandMemoEntry{hand, question, type, value};
    return type;
}

int CGame::aiEmit(int type, int n, const CCard* src, int& count, CCard* cards) {
    if (type < 0 || n <= 0 || n > kMaxHandCards) return -1;
    if (src != cards) std::memmove(cards, src, sizeof(CCard) * n);
    count = n;
    return type;
}

namespace {

// The rocket's and the bombs' cards of a hand, in that order.
int bombCards(const PlayingCards& h, CCard* set) {
    int n = 0;
    CCard tmp[kMaxHandCards];
    int k = 0;
    if (h.Get_KingBomb_Cards(k, tmp) > 0) {
        std::memcpy(set + n, tmp, sizeof(CCard) * k);
        n += k;
    }
    for (int i = 0; i < h.tts_Bomb_num; ++i) {
        if (h.Get_Bomb_Cards(k, tmp, i) > 0 && n + k <= kMaxHandCards) {
            std::memcpy(set + n, tmp, sizeof(CCard) * k);
            n += k;
        }
    }
    return n;
}

// The cards a trial removal of `set` would leave, in the order the hand would then have,
// without the trial's analysis: each card of the set takes out the first equal card held,
// and the rest is sorted as the hand's tables sort it (naturals ascending, wildcards last).
int cardsWithout(const CGame_Base& rules, const PlayingCards& h, int n, const CCard* set,
                 CCard* rest) {
    const int held = h.m_nCardsCount;
    uint32_t gone = 0;  // the places of the cards taken out
    for (int i = 0; i < n && i < kMaxHandCards; ++i) {
        const uint32_t at = CardPositions(h.m_Cards, held, set[i]) & ~gone;
        gone |= at & (0u - at);
    }
    int left = 0;
    for (int j = 0; j < held; ++j)
        if (!(gone >> j & 1)) rest[left++] = h.m_Cards[j];
    const int L = h.m_nLaiziValue;
    bool ordered = true;
    for (int i = 1; i < left && ordered; ++i) {
        const bool wa = L > 0 && rest[i - 1].m_nValue == L;
        const bool wb = L > 0 && rest[i].m_nValue == L;
        ordered = !(wa && !wb) && (wa || wb || rest[i - 1].m_nValue <= rest[i].m_nValue);
    }
    if (!ordered) rules.SortCards(left, rest, L);
    return left;
}

}  // namespace

int CGame::aiSetAsideBombs(int seat) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr) return 0;
    CCard set[kMaxHandCards];
    const int n = bombCards(*h, set);
    if (n > 0) h->Will_play(n, set);
    return n;
}

// The plays the play-out walk tries, in table order. The cursor is a stage of the tables
// (times 4096), an entry of it (times 4) and one of an entry's plays, so that the walk
// resumes where it stopped instead of extracting every earlier play again.
int CGame::aiNextPlanPlay(int seat, int& cursor, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || h->m_nCardsCount <= 0 || cursor < 0) return -1;
    // The number of plays per entry and the number of entries of each stage (6: the 2s and
    // the jokers, outside the tables: a pair of 2s, a single), looked up rather than
    // switched on: the stage changes from one call to the next.
    static constexpr int kPerEntry[9] = {3, 1, 1, 3, 1, 1, 2, 1, 1};
    const int stageEntries[9] = {h->tts_ThreeS_num, h->tts_DoubleS_num, h->tts_SingleS_num,
                                 h->tts_Three_num,  h->tts_Two_num,     h->tts_One_num,
                                 kValueBigJoker - kValueTwo + 1, h->tts_Bomb_num, 1};
    for (;;) {
        // The cursor is never negative here: unsigned, the parts are shifts and masks.
        const unsigned at = static_cast<unsigned>(cursor);
        const int stage = static_cast<int>(at >> 12), i = static_cast<int>(at >> 2 & 1023),
                  sub = static_cast<int>(at & 3);
        if (stage > 8) return -1;
        const int perEntry = kPerEntry[stage], entries = stageEntries[stage];
        if (i >= entries) {
            cursor = (stage + 1) * 4096;
            continue;
        }
        cursor = sub + 1 < perEntry ? cursor + 1 : stage * 4096 + (i + 1) * 4;
        int r = -1;
        switch (stage) {
            case 0:
                r = sub == 0   ? h->Get_ThreeD2_Cards(count, cards, i)
                    : sub == 1 ? h->Get_ThreeD1_Cards(count, cards, i)
                               : h->Get_ThreeS_Cards(count, cards, i);
                break;
            case 1:
                r = h->Get_DoubleS_Cards(count, cards, i);
                break;
            case 2:
                r = h->Get_SingleS_Cards(count, cards, i);
                break;
            case 3:
                r = sub == 0   ? h->Get_Three2_Cards(count, cards, i)
                    : sub == 1 ? h->Get_Three1_Cards(count, cards, i)
                               : h->Get_Three_Cards(count, cards, i);
                break;
            case 4:
                r = h->Get_Double_Cards(count, cards, i);
                break;
            case 5:
                r = h->Get_Single_Cards(count, cards, i);
                break;
            case 6: {
                const int v = kValueTwo + i;
                if (sub == 1)
                    r = h->Get_One_Cards(count, cards, v);
                else if (v == kValueTwo && h->m_ValueCount[kValueTwo] >= 2)
                    r = h->Get_Double_Cards_for_value(count, cards, kValueTwo);
                break;
            }
            case 7:
                r = h->Get_Bomb_Cards(count, cards, i);
                break;
            case 8:
                r = h->Get_KingBomb_Cards(count, cards);
                break;
        }
        if (r > 0) return r;
    }
}

int CGame::aiPlayOut(int seat, int type, int N, int threshold, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    const int role = aiRole(seat);
    if (h == nullptr || role < 0 || h->m_nCardsCount <= 0) return -1;
    int opps[2];
    int nOpps = 0;
    if (role == 0) {
        opps[nOpps++] = (m_nCurrentLord + 2) % 3;
        opps[nOpps++] = (m_nCurrentLord + 1) % 3;
    } else {
        opps[nOpps++] = m_nCurrentLord;
    }
    auto beaten = [&](int t, int n, const CCard* c) {
        const int v = aiValue(t, n, c);
        for (int i = 0; i < nOpps; ++i)
            if (aiCanBeat(opps[i], t, n, v)) return true;
        return false;
    };
    CCard first[kMaxHandCards];
    int firstCount = 0;
    int firstType = -1;
    bool ok = false;
    if (type > 0) {
        firstType = aiSearch(seat, type, N, threshold, firstCount, first);
        if (firstType < 0) return -1;
    }
    // Walk: each play either ends the hand or must be safe from every opponent.
    int steps = 0;
    const int before = h->m_nWillPlayCount;
    if (firstType > 0) {
        const bool last = firstCount == h->m_nCardsCount;
        if (!last && beaten(firstType, firstCount, first)) return -1;
        h->Will_play(firstCount, first);
        ++steps;
    }
    for (; steps <= kMaxHandCards; ++steps) {
        if (h->m_nCardsCount == 0) {
            ok = true;
            break;
        }
        CCard c[kMaxHandCards];
        int n = 0;
        int t = h->Get_Current_All_Cards(n, c);
        if (t > 0) {
            if (firstType < 0) {
                firstType = t;
                firstCount = n;
                std::memcpy(first, c, sizeof(CCard) * n);
            }
            ok = true;
            break;
        }
        bool found = false;
        int cursor = 0;
        for (int idx = 0; idx < 64; ++idx) {
            t = aiNextPlanPlay(seat, cursor, n, c);
            if (t < 0) break;
            if (!beaten(t, n, c)) {
                found = true;
                break;
            }
        }
        if (!found) break;
        if (firstType < 0) {
            firstType = t;
            firstCount = n;
            std::memcpy(first, c, sizeof(CCard) * n);
        }
        h->Will_play(n, c);
    }
    // Undo only this walk's trial removals; callers may have their own pending.
    if (h->m_nWillPlayCount > before) {
        CCard keep[kMaxHandCards];
        const int k = before;
        if (k > 0) h->GetWillPlayingCards(0, k, keep);
        h->Will_Un_play();
        if (k > 0) h->Will_play(k, keep);
    }
    if (!ok || firstType < 0) return -1;
    return aiEmit(firstType, firstCount, first, count, cards);
}

// ---------------------------------------------------------------------------------------
// Entry

int CGame::AutoGetCards(int seat, int typeToBeat, int& count, CCard* cards) {
    // The hint cycle starts afresh whenever the turn comes back to the human.
    m_nPromptType = 1;
    m_nPromptValue = 0;
    m_nPromptClass = 0;
    WriteLog("Call Function1 : %s\n", "AutoGetCards");
    if (seat == kSeatHosted) seat = kSeatHuman;
    PlayingCards* h = GetSeatCards(seat);
    if (cards == nullptr || h == nullptr || h->m_nCardsCount <= 0 ||
        h->m_nCardsCount > kMaxHandCards)
        return -1;
    if (typeToBeat == CardsType::KingBomb) return -1;
    if (typeToBeat != -1 && (typeToBeat < 1 || typeToBeat > 14)) return -1;
    if (typeToBeat != -1 && (count <= 0 || count > kMaxHandCards)) return -1;
    const int N = count;
    int r;
    if (CheckisCrarck() == 0)
        r = AutoGetCarckCards(seat, typeToBeat, count, cards);
    else
        r = AutoGetNormalCards(seat, typeToBeat, count, cards);
    if (r <= 0) return r;
    // Last line of defence: a play must be held and must beat; else pass.
    bool held = count > 0 && count <= h->m_nCardsCount;
    for (int i = 0; held && i < count; ++i)
        held = CardPositions(h->m_Cards, h->m_nCardsCount, cards[i]) != 0 &&
               CardPositions(cards, i, cards[i]) == 0;
    const int beats = held ? aiBeats(typeToBeat, N, m_currentPlayCardsMaxValue, count, cards) : -1;
    if (beats < 0) {
        ++m_nAiRefusedPlays;
        WriteLog("AutoGetCards refused play type %d count %d\n", r, count);
        if (typeToBeat == -1) {
            // A leader must play: its lowest card is always a valid lead.
            cards[0] = h->m_Cards[0];
            count = 1;
            return CardsType::Single;
        }
        count = 0;
        return -1;
    }
    return beats;
}

int CGame::AutoGetNormalCards(int seat, int typeToBeat, int& count, CCard* cards) {
    WriteLog("Call Function1 : %s\n", "AutoGetNormalCards");
    int r = AI_Patch(seat, typeToBeat, count, cards);
    if (r == -1 && !(seat == m_nTSLordSeat && scriptActive(m_pLordOutCard))) {
        r = AI_Patch10(seat, typeToBeat, count, cards);
        if (r == -1) {
            if (typeToBeat == -1) {
                m_currentPlayCardsMaxValue = 0;
                r = CardsPrompt(count, cards, seat);
            } else {
                r = AutoGetNormalCards_Gen(seat, typeToBeat, count, cards);
            }
        }
    }
    return r;
}

int CGame::AutoGetNormalCards_Gen(int seat, int typeToBeat, int& count, CCard* cards) {
    int r = AutoGetNormalCards_Gen_lord(seat, typeToBeat, count, cards);
    if (r == -1 && aiRole(seat) == 2)
        r = AutoGetNormalCards_Gen_pre(seat, typeToBeat, count, cards);
    if (r == -1 && aiRole(seat) == 1)
        r = AutoGetNormalCards_Gen_next(seat, typeToBeat, count, cards);
    return r < 0 ? -1 : r;
}

// ---------------------------------------------------------------------------------------
// Special cases

int CGame::AI_Patch(int seat, int T, int& count, CCard* cards) {
    int r;
    if ((r = AI_Patch3(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch1(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch2(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch4(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch6(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch7(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch8(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch9(seat, T, count, cards)) != -1) return r;
    if ((r = AI_Patch11(seat, T, count, cards)) != -1) return r;
    return AI_Patch_TSCard(seat, T, count, cards);
}

// Only bombs left: lead the first bomb, or follow with the first that beats.
int CGame::AI_Patch3(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || !h->HasBombOrRocket()) return -1;
    const int V = m_currentPlayCardsMaxValue;
    bool onlyBombs;
    if (h->m_nWillPlayCount == 0) {
        // Without trials pending, setting the bombs aside and back is a look only.
        CCard set[kMaxHandCards], rest[kMaxHandCards];
        onlyBombs = cardsWithout(*this, *h, bombCards(*h, set), set, rest) == 0;
    } else {
        aiSetAsideBombs(seat);
        onlyBombs = h->m_nCardsCount == 0;
        h->Will_Un_play();
    }
    if (!onlyBombs) return -1;
    if (T == -1) {
        if (h->tts_Bomb_num > 0) return h->Get_Bomb_Cards(count, cards, 0);
        return h->Get_KingBomb_Cards(count, cards);
    }
    const int b = aiFirstBeatingBomb(seat, T, V);
    if (b >= 0) return h->Get_Bomb_Cards(count, cards, b);
    return h->Get_KingBomb_Cards(count, cards);
}

// Rocket finish: the rocket, then the rest in one play.
int CGame::AI_Patch1(int seat, int /*T*/, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || h->tts_KingBomb_num != 1 || h->m_nPlayNum > 2) return -1;
    CCard rocket[2];
    int n = 0;
    if (h->Get_KingBomb_Cards(n, rocket) < 0) return -1;
    bool go = h->m_nCardsCount == 2;
    if (!go) {
        h->Will_play(2, rocket);
        go = h->WholeHandType() > 0;
        h->Will_Un_play();
    }
    return go ? aiEmit(CardsType::KingBomb, 2, rocket, count, cards) : -1;
}

// Bombs plus one play.
int CGame::AI_Patch2(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    const int role = aiRole(seat);
    if (h == nullptr || role < 0) return -1;
    const int V = m_currentPlayCardsMaxValue;
    const int lord = m_nCurrentLord;
    CCard rest[kMaxHandCards];
    int restCount = 0;
    int restType = -1;
    CCard set[kMaxHandCards];
    const int bombs = h->m_nWillPlayCount == 0 ? bombCards(*h, set) : -1;
    if (bombs == 0) {
        // Nothing to set aside: the rest is the hand.
        restType = h->m_nCardsCount > 0 ? h->Get_Current_All_Cards(restCount, rest) : -1;
    } else if (bombs > 0) {
        // Without trials pending, the rest is looked at without a trial removal: its cards in
        // the order the trial would leave them, classified as the whole hand would be.
        CCard left[kMaxHandCards];
        const int n = cardsWithout(*this, *h, bombs, set, left);
        if (n > 0) {
            CCard tmp[kMaxHandCards];
            std::memcpy(tmp, left, sizeof(CCard) * n);
            restType = CheckCardsType(n, tmp, static_cast<signed char>(h->m_nLaiziValue), 0);
            if (restType >= 0) {
                std::memcpy(rest, left, sizeof(CCard) * n);
                restCount = n;
            }
        }
    } else {
        aiSetAsideBombs(seat);
        restType = h->m_nCardsCount > 0 ? h->Get_Current_All_Cards(restCount, rest) : -1;
        h->Will_Un_play();
    }
    const int restValue = restType > 0 ? aiValue(restType, restCount, rest) : -1;
    if (restType < 0) return -1;
    if (T == -1) {
        auto stops = [&](int opp) {
            PlayingCards* o = GetSeatCards(opp);
            return aiOnePlay(opp) && o->WholeHandType() == restType &&
                   o->m_nCardsCount == restCount && o->WholeHandValue() > restValue;
        };
        if (role == 0) {
            if (stops((lord + 1) % 3) || stops((lord + 2) % 3)) return -1;
        } else if (stops(lord)) {
            return -1;
        }
        return aiEmit(restType, restCount, rest, count, cards);
    }
    const int b = aiFirstBeatingBomb(seat, T, V);
    if (b >= 0) {
        const int bv = aiBombValue(seat, b);
        auto tops = [&](int opp) {
            return GetSeatCards(opp)->tts_KingBomb_num || aiStrongestBomb(opp, false) > bv;
        };
        const bool topped = role == 0 ? (tops((lord + 1) % 3) || tops((lord + 2) % 3)) : tops(lord);
        if (!topped) return h->Get_Bomb_Cards(count, cards, b);
        return -1;
    }
    if (h->tts_KingBomb_num) return h->Get_KingBomb_Cards(count, cards);
    WriteLog("AI_Patch2 m_currentPlayCardsType %d", T);
    return -1;
}

// Landlord down to two different single cards.
int CGame::AI_Patch4(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || aiRole(seat) != 0 || h->m_nCardsCount != 2) return -1;
    if (T != -1 && T != CardsType::Single) return -1;
    const int L = m_current_laiziValue;
    const CCard lo = h->m_Cards[0], hi = h->m_Cards[1];
    if (lo.m_nValue == hi.m_nValue || (L > 0 && (lo.m_nValue == L || hi.m_nValue == L))) return -1;
    if (hi.m_nValue == kValueBigJoker && lo.m_nValue == kValueSmallJoker) return -1;
    const int V = T == -1 ? 0 : m_currentPlayCardsMaxValue;
    const int f1 = (m_nCurrentLord + 1) % 3, f2 = (m_nCurrentLord + 2) % 3;
    const PlayingCards* a = GetSeatCards(f1);
    const PlayingCards* b = GetSeatCards(f2);
    const bool farmerAtOne = a->m_nCardsCount == 1 || b->m_nCardsCount == 1;
    const bool farmerBeatsHigh = a->MaxValue() > hi.m_nValue || b->MaxValue() > hi.m_nValue;
    CCard pick = hi;
    if (!farmerAtOne && (farmerBeatsHigh || b->tts_Bomb_num > 0) && (T == -1 || lo.m_nValue > V))
        pick = lo;
    if (T != -1 && pick.m_nValue <= V) return -1;
    return aiEmit(CardsType::Single, 1, &pick, count, cards);
}

// Bombs for the rest, when nobody can top them.
int CGame::AI_Patch6(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || T == -1 || h->m_nCardsCount > 15 || !h->HasBombOrRocket()) return -1;
    const int V = m_currentPlayCardsMaxValue;
    int lowest = -1;
    for (int i = 0; i < h->tts_Bomb_num; ++i) {
        const int v = aiBombValue(seat, i);
        if (lowest < 0 || v < lowest) lowest = v;
    }
    for (int s = 0; s < 3; ++s) {
        if (s == seat) continue;
        if (GetSeatCards(s)->tts_KingBomb_num) return -1;
        if (lowest >= 0 && aiStrongestBomb(s, false) > lowest) return -1;
    }
    const int bombs = h->tts_Bomb_num + h->tts_KingBomb_num;
    aiSetAsideBombs(seat);
    const int left = h->m_nPlayNum;
    h->Will_Un_play();
    if (left != bombs) return -1;
    const int b = aiFirstBeatingBomb(seat, T, V);
    if (b >= 0) return h->Get_Bomb_Cards(count, cards, b);
    return h->Get_KingBomb_Cards(count, cards);
}

// Leading with one bomb.
int CGame::AI_Patch7(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || T != -1) return -1;
    if (!h->HasBombOrRocket()) return h->Get_Current_All_Cards(count, cards);
    if (h->tts_KingBomb_num || h->tts_Bomb_num != 1) return -1;
    const int mine = aiBombValue(seat, 0);
    int minOther = 100;
    for (int s = 0; s < 3; ++s) {
        if (s == seat) continue;
        PlayingCards* o = GetSeatCards(s);
        if (o->tts_KingBomb_num || aiStrongestBomb(s, false) > mine) return -1;
        if (o->m_nCardsCount < minOther) minOther = o->m_nCardsCount;
    }
    const int n = h->m_nCardsCount;
    if (n == 6 && minOther > 1) {
        CCard bomb[4];
        int k = 0;
        if (h->Get_Bomb_Cards(k, bomb, 0) < 0) return -1;
        for (int i = 0; i < n; ++i) {
            bool inBomb = false;
            for (int j = 0; j < k; ++j)
                inBomb = inBomb || (bomb[j].m_nSuit == h->m_Cards[i].m_nSuit &&
                                    bomb[j].m_nValue == h->m_Cards[i].m_nValue);
            if (!inBomb) return aiEmit(CardsType::Single, 1, &h->m_Cards[i], count, cards);
        }
        return -1;
    }
    bool atTwo = false;
    for (int s = 0; s < 3; ++s)
        if (s != seat && GetSeatCards(s)->m_nCardsCount == 2) atTwo = true;
    if (n == 8 && h->tts_Two_num == 2 && !atTwo) {
        const int lower = h->tts_Two[0][0] <= h->tts_Two[1][0] ? 0 : 1;
        return h->Get_Double_Cards(count, cards, lower);
    }
    if (n == 6 || n == 8) return h->Get_Current_All_Cards(count, cards);
    return -1;
}

// Leading with two plays left and no bombs anywhere: a top play of 2s or the top card.
int CGame::AI_Patch8(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || T != -1 || h->m_nPlayNum != 2) return -1;
    for (int s = 0; s < 3; ++s)
        if (GetSeatCards(s)->HasBombOrRocket()) return -1;
    for (int step = 0; step < 5; ++step) {
        CCard c[kMaxHandCards];
        int n = 0;
        int t = -1;
        switch (step) {
            case 0:
                t = h->Get_Three2_Cards_for_value(n, c, 15);
                break;
            case 1:
                t = h->Get_Three1_Cards_for_value(n, c, 15);
                break;
            case 2:
                t = h->Get_Three_Cards_for_value(n, c, 15);
                break;
            case 3:
                t = h->Get_Double_Cards_for_value(n, c, 15);
                break;
            default:
                t = h->Get_One_Cards(n, c, h->MaxValue());
                break;
        }
        if (t < 0) continue;
        h->Will_play(n, c);
        const bool restOne = h->m_nCardsCount == 0 || h->WholeHandType() > 0;
        h->Will_Un_play();
        if (!restOne) continue;
        const int v = aiValue(t, n, c);
        bool beaten = false;
        for (int s = 0; s < 3; ++s)
            if (s != seat && aiCanBeat(s, t, n, v)) beaten = true;
        if (!beaten) return aiEmit(t, n, c, count, cards);
    }
    return -1;
}

// Leading with the rocket and four cards: the lowest card first.
int CGame::AI_Patch9(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || T != -1 || !h->tts_KingBomb_num || h->m_nCardsCount != 4) return -1;
    return aiEmit(CardsType::Single, 1, &h->m_Cards[0], count, cards);
}

// Bomb restraint: the landlord keeps its last bomb when a farmer's bomb tops it.
int CGame::AI_Patch10(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || T == -1 || aiRole(seat) != 0 || h->m_nPlayNum != 2 || h->tts_Bomb_num != 1)
        return -1;
    const int V = m_currentPlayCardsMaxValue;
    const int bv = aiBombValue(seat, 0);
    CCard bomb[4];
    int k = 0;
    if (h->Get_Bomb_Cards(k, bomb, 0) < 0) return -1;
    h->Will_play(k, bomb);
    CCard rest[kMaxHandCards];
    int rn = 0;
    const int rt = h->Get_Current_All_Cards(rn, rest);
    const bool restBeats = rt == T && rn == count && aiValue(rt, rn, rest) > V;
    h->Will_Un_play();
    if (restBeats) return -1;
    const int f1 = (m_nCurrentLord + 1) % 3, f2 = (m_nCurrentLord + 2) % 3;
    if (aiStrongestBomb(f1, true) >= bv || aiStrongestBomb(f2, true) >= bv) {
        (void)cards;
        count = 0;
        return 0;
    }
    return -1;
}

// The scripted seat with two 2s answers a single.
int CGame::AI_Patch11(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || seat != m_nTSLordSeat || T != CardsType::Single ||
        m_currentPlayCardsMaxValue > 14 || h->m_nCardsCount != 2 ||
        h->m_Cards[0].m_nValue != kValueTwo || h->m_Cards[1].m_nValue != kValueTwo)
        return -1;
    auto loneJoker = [&](int s) {
        const PlayingCards* o = GetSeatCards(s);
        return o != nullptr && (o->tts_BigKing_num || o->tts_SmallKing_num);
    };
    if (aiRole(seat) == 0) {
        if (loneJoker((m_nCurrentLord + 2) % 3) || loneJoker((m_nCurrentLord + 1) % 3)) return -1;
    } else if (loneJoker(m_nCurrentLord)) {
        return -1;
    }
    return aiEmit(CardsType::Single, 1, &h->m_Cards[0], count, cards);
}

// The scripted seat follows its planned plays.
int CGame::AI_Patch_TSCard(int seat, int T, int& count, CCard* cards) {
    PlayingCards* h = GetSeatCards(seat);
    if (h == nullptr || seat != m_nTSLordSeat || !scriptActive(m_pLordOutCard)) return -1;
    const int V = m_currentPlayCardsMaxValue;
    const int N = count;
    TSOutCardChecked(m_pLordOutCard, seat);
    const int plays = GetTSOutCardOutshuCount(m_pLordOutCard);
    auto entry = [&](int i, int& n, CCard* c) {
        int values[kMaxHandCards];
        int k = 0;
        if (GetTSOutCardOutcardByshuIndex(m_pLordOutCard, i, values, &k, nullptr, nullptr) < 0)
            return -1;
        return h->Get_TSArray_Cards(n, c, values, k);
    };
    CCard c[kMaxHandCards];
    int n = 0;
    if (T != -1) {
        for (int i = 0; i < plays; ++i) {
            const int t = entry(i, n, c);
            if (t == T && n == N && aiValue(t, n, c) > V) {
                TSOutCardRemovedIndex(m_pLordOutCard, i);
                return aiEmit(t, n, c, count, cards);
            }
        }
        const bool farmer = aiRole(seat) != 0;
        const int lordCount = GetSeatCards(m_nCurrentLord)->m_nCardsCount;
        const int f1 = GetSeatCards((m_nCurrentLord + 1) % 3)->m_nCardsCount;
        const int f2 = GetSeatCards((m_nCurrentLord + 2) % 3)->m_nCardsCount;
        if ((farmer && lordCount > 10) || (!farmer && f1 > 10 && f2 > 10)) return -1;
        for (int i = 0; i < plays; ++i) {
            const int t = entry(i, n, c);
            if ((t == CardsType::Bomb || t == CardsType::KingBomb) && aiBeats(T, N, V, n, c) > 0) {
                TSOutCardRemovedIndex(m_pLordOutCard, i);
                return aiEmit(t, n, c, count, cards);
            }
        }
        return -1;
    }
    for (int i = 0; i < plays; ++i) {
        const int t = entry(i, n, c);
        if (t > 0 && t != CardsType::Bomb && t != CardsType::KingBomb) {
            TSOutCardRemovedIndex(m_pLordOutCard, i);
            return aiEmit(t, n, c, count, cards);
        }
    }
    const int t = plays > 0 ? entry(0, n, c) : -1;
    if (t > 0) {
        TSOutCardRemovedIndex(m_pLordOutCard, 0);
        return aiEmit(t, n, c, count, cards);
    }
    m_pLordOutCard = nullptr;
    return -1;
}
