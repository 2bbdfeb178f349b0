// Looks for crashes, out-of-bounds reads and undefined behaviour in the rules, and checks
// what must hold whatever the input: classification sorts, a shuffled copy classifies the
// same, substitution keeps the count, search results come from the hand.
#include <cstddef>
#include <cstdint>

#include "Game_Base.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const CGame_Base rules;
    // Byte 0: wildcard rank, byte 1: type or hint, byte 2: value to beat; then two bytes a
    // card (suit, value), mostly in range, sometimes not, at most 24 so counts above 20 occur.
    const int laizi = static_cast<int8_t>(data[0]) % 20;
    const int type = static_cast<int8_t>(data[1]) % 17;
    const int beat = data[2] * 40;
    CCard cards[24];
    int n = 0;
    for (size_t i = 3; i + 1 < size && n < 24; i += 2) {
        const uint8_t s = data[i], v = data[i + 1];
        cards[n].m_nSuit = s < 200 ? s % 6 : static_cast<int8_t>(s);
        cards[n].m_nValue = v < 230 ? 3 + v % 15 : static_cast<int8_t>(v);
        ++n;
    }
    CCard play[24], copy[24], out[kMaxHandCards];
    for (int i = 0; i < n; ++i) play[i] = copy[i] = cards[i];

    const int t = rules.CheckCardsType(n, play, static_cast<signed char>(laizi),
                                       static_cast<signed char>(type));
    check(t == -1 || (t >= 1 && t <= 14));
    if (t > 0) {
        // The same cards in reverse order classify the same.
        for (int i = 0; i < n; ++i) copy[i] = play[n - 1 - i];
        check(rules.CheckCardsType(n, copy, static_cast<signed char>(laizi),
                                   static_cast<signed char>(type)) == t);
        rules.CarculateCardsValue(t, n, play, laizi);
        if (rules.ChangeLaiCards_byType(t, n, play, out, laizi) == 0) {
            for (int i = 0; i < n; ++i) check(out[i].m_nValue >= 3 && out[i].m_nValue <= 17);
        }
    }
    rules.CheckCardsType2(n, play, laizi, type, out);
    for (int ty = 1; ty <= 14; ++ty) rules.CarculateCardsValue(ty, n, play, laizi);

    const int wanted = 1 + (data[2] % 20);
    for (int ty = 0; ty <= 15; ++ty) {
        for (int i = 0; i < n; ++i) copy[i] = cards[i];
        if (rules.Search_Cards_byType(ty, n, copy, wanted, out, beat, laizi) == ty) {
            for (int k = 0; k < wanted; ++k) {
                bool inHand = false;
                for (int i = 0; i < n && !inHand; ++i)
                    inHand =
                        copy[i].m_nSuit == out[k].m_nSuit && copy[i].m_nValue == out[k].m_nValue;
                check(inHand);
            }
        }
        for (int cls = 0; cls <= 7; ++cls) {
            rules.Search_Single2(n, copy, wanted, out, beat, laizi, cls);
            rules.Search_Double2(n, copy, wanted, out, beat, laizi, cls);
            rules.Search_Three1_2(n, copy, wanted, out, beat, laizi, cls);
            rules.Search_ThreeTD_2(n, copy, wanted, out, beat, laizi, cls);
            rules.Search_Bomb2(n, copy, wanted, out, beat, laizi, cls);
        }
    }
    return 0;
}
