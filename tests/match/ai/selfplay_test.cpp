// Properties over positions reached by the computer players playing seeded random deals
// against each other: every play is held and beats, a leader always plays, trial removals
// are undone, the analysis always matches the cards, and the hints propose held cards.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "ai_fixture.h"

namespace {

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// which as a position target means no deal is played.
uint64_t envNumber(const char* name, uint64_t fallback) {
    const char* s = std::getenv(name);
    return (s && *s) ? std::strtoull(s, nullptr, 10) : fallback;
}

// About six seconds under the sanitizers; DDZ_AI_POSITIONS sets another number.
constexpr uint64_t kDefaultPositions = 100000;

// Sorting makes two snapshots equal whenever the same cards are held, even if a trial removal and
// its undo changed their order in the hand.
std::vector<std::pair<int, int>> sortedCards(const PlayingCards& h) {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < h.m_nCardsCount; ++i)
        v.push_back({h.m_Cards[i].m_nValue, h.m_Cards[i].m_nSuit});
    std::sort(v.begin(), v.end());
    return v;
}

// Whether every card of the play is held once by the hand.
bool held(const PlayingCards& h, int n, const CCard* c) {
    if (n <= 0 || n > h.m_nCardsCount) return false;
    for (int i = 0; i < n; ++i) {
        int found = 0;
        for (int j = 0; j < h.m_nCardsCount; ++j)
            found += h.m_Cards[j].m_nSuit == c[i].m_nSuit && h.m_Cards[j].m_nValue == c[i].m_nValue;
        // Zero matches means the card is not held, and two or more mean the hand itself contains a
        // duplicate.
        if (found != 1) return false;
        // Comparing with the earlier cards of the play stops one held card from being counted
        // twice, as in a pair made of the same suit and value.
        for (int k = 0; k < i; ++k)
            if (c[k].m_nSuit == c[i].m_nSuit && c[k].m_nValue == c[i].m_nValue) return false;
    }
    return true;
}

// Analyses the same cards in the same order from a fresh object, so a table or score that was not
// refreshed after a change shows up as a different text. The wildcard value has to be set before
// FlushCardsTable, because the analysis is built there.
std::string rebuiltDescription(const PlayingCards& h) {
    PlayingCards fresh;
    fresh.NewGame();
    fresh.m_nLaiziValue = h.m_nLaiziValue;
    fresh.m_nCardsCount = h.m_nCardsCount;
    for (int i = 0; i < h.m_nCardsCount; ++i) fresh.m_Cards[i] = h.m_Cards[i];
    fresh.FlushCardsTable();
    return describe(fresh) + " s" + std::to_string(fresh.m_nHandScore);
}

// Derives the next deal's seed from the current one. Each step is reversible in 64-bit wrapping
// arithmetic, so different seeds never lead to the same successor.
uint64_t splitmix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Totals over all deals of a run. The number of positions decides when the run stops; the others
// are only printed.
struct Stats {
    uint64_t positions = 0, plays = 0, leads = 0, hints = 0, deals = 0;
};

// Holds one game and the generator that drives its deal, its optional script and the cards marked
// in checkHints. Adding or reordering a draw therefore changes what a given seed replays.
class SelfPlay {
public:
    explicit SelfPlay(uint64_t seed) : m_rng(seed) {}

    // Plays one deal to its end; false after the first broken property.
    bool playDeal(Stats& st) {
        deal();
        PlayingCards* hands[3] = {g.pLeftCards.get(), g.pCenterCards.get(), g.pRightCards.get()};
        int cur = g.m_nCurrentLord;
        // The limit stops a deal that makes no progress. If at least every third turn plays a
        // card, 54 cards are gone within 162 turns, well below 300.
        for (int step = 0; step < 300; ++step) {
            PlayingCards& h = *hands[cur];
            const bool leading = g.m_currentPlayCardsType == -1;
            // The hints are checked for seat 1 only, and before its turn, while the table still
            // shows the play they must answer.
            if (cur == 1 && !checkHints(h, st)) return false;
            std::vector<std::pair<int, int>> before[3];
            // All three hands are recorded, not just the one to move, because a chooser may try
            // out removals on the other seats too.
            for (int s = 0; s < 3; ++s) before[s] = sortedCards(*hands[s]);
            CCard out[kMaxHandCards] = {};
            // The count goes in as the size of the play on the table and comes back as the size of
            // the chosen play.
            int n = g.m_currentPlayCardsCount;
            const int r = g.AutoGetCards(cur, g.m_currentPlayCardsType, n, out);
            ++st.positions;
            SCOPED_TRACE("seat " + std::to_string(cur) + " hand " + handText(h) + " table type " +
                         std::to_string(g.m_currentPlayCardsType) + " value " +
                         std::to_string(g.m_currentPlayCardsMaxValue));
            for (int s = 0; s < 3; ++s) {
                const PlayingCards& o = *hands[s];
                if (o.m_nWillPlayCount != 0 || sortedCards(o) != before[s]) {
                    ADD_FAILURE() << "trial removal left behind on seat " << s;
                    return false;
                }
                const std::string err = checkTables(o);
                if (!err.empty() ||
                    describe(o) + " s" + std::to_string(o.m_nHandScore) != rebuiltDescription(o)) {
                    ADD_FAILURE() << "analysis out of date on seat " << s << ": " << err;
                    return false;
                }
            }
            if (g.m_nAiRefusedPlays != 0) {
                // The guarded call has already dropped the refused play, so the choice is repeated
                // through AutoGetNormalCards, with the count set back to the table's, to put the
                // proposed cards in the message.
                CCard raw[kMaxHandCards] = {};
                int rn = g.m_currentPlayCardsCount;
                const int rr = g.AutoGetNormalCards(cur, g.m_currentPlayCardsType, rn, raw);
                ADD_FAILURE() << "a chooser proposed a play the guard refused: type " << rr
                              << " cards " << cardsText(raw, rn > 0 ? rn : 0);
                return false;
            }
            if (leading && r <= 0) {
                ADD_FAILURE() << "a leading seat passed";
                return false;
            }
            if (r > 0) {
                CCard c[kMaxHandCards];
                // The checks work on a copy, so TakeTurn receives the cards exactly as the chooser
                // returned them.
                std::copy(out, out + n, c);
                // Possession is tested first, and cards that are not held never reach CheckCards.
                // The type it returns, not the chooser's own r, is what gets played.
                const int type = held(h, n, c) ? g.CheckCards(n, c, -1) : -1;
                if (type < 1) {
                    ADD_FAILURE() << "play refused by the beat test: " << cardsText(out, n);
                    return false;
                }
                leading ? ++st.leads : ++st.plays;
                g.TakeTurn(cur, type, n, out, g.aiValue(type, n, c), true);
                // TakeTurn has removed the played cards, so an empty hand here means this seat has
                // won and nobody moves next.
                if (h.m_nCardsCount == 0) break;
            } else {
                g.TakeTurn(cur, -1, 0, nullptr, 0, true);
            }
            cur = g.m_nCurrentPlayer;
        }
        ++st.deals;
        return true;
    }

    TestGame g;

private:
    void deal() {
        CCard deck[kDeckCards];
        int k = 0;
        // Thirteen values in four suits give 52 cards. The two jokers share suit 4 and bring the
        // deck to 54.
        for (int v = 3; v <= 15; ++v)
            for (int s = 0; s < 4; ++s) deck[k++] = CCard{s, v};
        deck[k++] = CCard{4, 16};
        deck[k++] = CCard{4, 17};
        std::shuffle(deck, deck + kDeckCards, m_rng);
        // About one deal in three has a wildcard, with a value from 3 to 14, so a 2 or a joker is
        // never chosen; 0 stands for none.
        const int laizi = (m_rng() % 3 == 0) ? static_cast<int>(3 + m_rng() % 12) : 0;
        g.m_current_laiziValue = laizi;
        g.m_nCurrentLord = static_cast<int>(m_rng() % 3);
        PlayingCards* hands[3] = {g.pLeftCards.get(), g.pCenterCards.get(), g.pRightCards.get()};
        for (int s = 0; s < 3; ++s) {
            PlayingCards& h = *hands[s];
            h.NewGame();
            h.m_nLaiziValue = laizi;
            // Seat s gets the 17 cards from deck[17 * s], so seat 2 ends at index 50 and the last
            // three cards are left for the landlord.
            for (int i = 0; i < 17; ++i) h.m_Cards[h.m_nCardsCount++] = deck[s * 17 + i];
        }
        PlayingCards& lord = *hands[g.m_nCurrentLord];
        for (int i = 51; i < 54; ++i) lord.m_Cards[lord.m_nCardsCount++] = deck[i];
        // The analysis is built only now, so that the landlord's covers all 20 cards.
        for (PlayingCards* h : hands) h->FlushCardsTable();
        g.m_currentPlayCardsType = -1;
        g.m_currentPlayCardsCount = 0;
        g.m_currentPlayCardsMaxValue = -1;
        g.m_nTSLordSeat = -1;
        g.m_pLordOutCard = nullptr;
        // Now and then the landlord follows a script of planned plays.
        if (m_rng() % 8 == 0) {
            // Index 19 is valid because the landlord holds 20 cards. The closing M is added
            // whether or not it is held, so the choosers also meet planned plays that the hand
            // cannot make.
            std::string script;
            const CCard* c = lord.m_Cards;
            script += cardName(c[0]) + ",;" + cardName(c[19]) + ",;";
            if (c[1].m_nValue == c[2].m_nValue)
                script += cardName(c[1]) + "," + cardName(c[2]) + ",;";
            script += "M,;";
            std::snprintf(g.m_TSCard.plordOutcard, sizeof g.m_TSCard.plordOutcard, "%s",
                          script.c_str());
            g.m_nTSLordSeat = static_cast<signed char>(g.m_nCurrentLord);
            g.m_pLordOutCard = g.m_TSCard.plordOutcard;
        }
    }

    // The value is the index into the table, so only 3 to 17 give a usable name.
    static std::string cardName(const CCard& c) {
        static const char* names[] = {"",  "",   "",  "3", "4", "5", "6", "7", "8",
                                      "9", "10", "J", "Q", "K", "A", "2", "N", "M"};
        return names[c.m_nValue];
    }

    bool checkHints(const PlayingCards& h, Stats& st) {
        CCard hand[kMaxHandCards];
        std::copy(h.m_Cards, h.m_Cards + h.m_nCardsCount, hand);
        CCard out[kMaxHandCards];
        const bool leading = g.m_currentPlayCardsType == -1;
        // The same request is repeated because a player can press the hint button again; each
        // answer has to hold up by itself.
        for (int press = 0; press < 3; ++press) {
            const int n = leading ? g.GetMyCurrentCardsPrompt2(h.m_nCardsCount, hand, out)
                                  : g.GetMyCurrentCardsPrompt3(h.m_nCardsCount, hand, out);
            ++st.hints;
            // A leader can always play something, so an empty hint is an error here, while a
            // follower may have no answer.
            if (leading && n <= 0) {
                ADD_FAILURE() << "no leading hint for " << handText(h);
                return false;
            }
            if (n > 0 && !held(h, n, out)) {
                ADD_FAILURE() << "hint not held: " << cardsText(out, n) << " from " << handText(h);
                return false;
            }
            if (n > 0) {
                CCard c[kMaxHandCards];
                std::copy(out, out + n, c);
                if (g.CheckCards(n, c, -1) < 1) {
                    ADD_FAILURE() << "hint is not a play that may be made now: "
                                  << cardsText(out, n);
                    return false;
                }
            }
        }
        if (h.m_nCardsCount >= 3) {
            // The second index lies between 1 and the last card, so the two marked cards always
            // differ. With 5 cards the remainder is 0 to 3 and the index 1 to 4.
            CCard marked[2] = {hand[0], hand[1 + m_rng() % (h.m_nCardsCount - 1)]};
            const int n = g.GetUnNormalCurrentCardsPrompt(2, marked, out);
            if (n > 0 && !held(h, n, out)) {
                ADD_FAILURE() << "selection aid not held: " << cardsText(out, n);
                return false;
            }
        }
        return true;
    }

    std::mt19937_64 m_rng;
};

TEST(SelfPlay, PropertiesHoldOverRandomDeals) {
    const uint64_t seed = envNumber("DDZ_SEED", 20261222);
    const uint64_t target = envNumber("DDZ_AI_POSITIONS", kDefaultPositions);
    Stats st;
    // Each deal has its own seed; a failing deal is replayed first with DDZ_SEED set to it.
    uint64_t dealSeed = seed;
    // The target is only looked at between deals, so the last deal is played out and the total may
    // exceed it.
    while (st.positions < target) {
        SCOPED_TRACE("DDZ_SEED=" + std::to_string(dealSeed));
        SelfPlay sp(dealSeed);
        if (!sp.playDeal(st)) break;
        dealSeed = splitmix(dealSeed);
    }
    std::printf(
        "self-play: %llu deals, %llu positions, %llu leads, %llu follows, %llu hints\n",
        static_cast<unsigned long long>(st.deals), static_cast<unsigned long long>(st.positions),
        static_cast<unsigned long long>(st.leads), static_cast<unsigned long long>(st.plays),
        static_cast<unsigned long long>(st.hints));
    EXPECT_GE(st.positions, target);
}

}  // namespace
