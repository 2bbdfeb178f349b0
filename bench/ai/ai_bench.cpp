// Speed of the hand analysis and of the computer players' decisions.
//
// Google Benchmark measures FlushCardsTable on random 17- and 20-card hands; the latency
// study before it times every AutoGetCards call over self-played random deals and prints
// the median, the 99th percentile and the slowest decision (with its position).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "Game.h"
#include "PlayingCards.h"

namespace {

// Answers the landlord question from the game's own field, which latencyStudy sets for each deal.
class BenchGame : public CGame {
public:
    int CheckisDecideLord() override { return m_nCurrentLord; }
};

// Fills all 54 places before shuffling: 13 values in four suits make 52, and the two cards of suit
// 4 with values 16 and 17 complete the deck. The caller's array must hold kDeckCards.
void shuffledDeck(std::mt19937_64& rng, CCard* deck) {
    int k = 0;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) deck[k++] = CCard{s, v};
    deck[k++] = CCard{4, 16};
    deck[k++] = CCard{4, 17};
    std::shuffle(deck, deck + kDeckCards, rng);
}

std::vector<PlayingCards> randomHands(int size, int count, bool wildcards) {
    // The seed depends only on the arguments, so runs repeat: 17 cards without wildcards use
    // 17000, with wildcards 17001.
    std::mt19937_64 rng(size * 1000 + wildcards);
    std::vector<PlayingCards> hands(count);
    for (PlayingCards& h : hands) {
        CCard deck[kDeckCards];
        shuffledDeck(rng, deck);
        h.NewGame();
        // The wildcard value falls in 3 to 14; 0 stands for a hand without one.
        h.m_nLaiziValue = wildcards ? static_cast<int>(3 + rng() % 12) : 0;
        for (int i = 0; i < size; ++i) h.m_Cards[h.m_nCardsCount++] = deck[i];
        h.FlushCardsTable();
    }
    return hands;
}

void BM_FlushCardsTable(benchmark::State& state) {
    std::vector<PlayingCards> hands =
        randomHands(static_cast<int>(state.range(0)), 1024, state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index over the 1024 hands without a division, which works only while
        // their count is a power of two and matches the mask.
        PlayingCards& h = hands[i++ & 1023];
        h.FlushCardsTable();
        benchmark::DoNotOptimize(h.m_nPlayNum);
    }
}
BENCHMARK(BM_FlushCardsTable)->Args({17, 0})->Args({20, 0})->Args({17, 1})->Args({20, 1});

// A trial removal of one card and its undo, as the play-out walk does them: over more hands
// than the analysis memo keeps, so that most trials split the rest afresh.
void BM_TrialAndUndo(benchmark::State& state) {
    std::vector<PlayingCards> hands =
        randomHands(static_cast<int>(state.range(0)), 8192, state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        PlayingCards& h = hands[i++ & 8191];
        // The index was already advanced above, so the card position shifts from hand to hand and
        // from pass to pass. The card is copied out before the trial changes the hand.
        const CCard c = h.m_Cards[i % h.m_nCardsCount];
        h.Will_play(1, &c);
        benchmark::DoNotOptimize(h.m_nPlayNum);
        // The undo belongs to the measured work and also restores the hand, so that it is whole
        // when the index wraps round to it.
        h.Will_Un_play();
    }
}
BENCHMARK(BM_TrialAndUndo)->Args({17, 0})->Args({17, 1});

struct Sample {
    double us;
    int seat, lord, type, value, count, laizi;
    PlayingCards hands[3];
};

// Takes the list by value because it sorts it. The rank is cut down to an index: for 100000
// samples and p 0.99, 0.99 * 99999 gives 98999, and p 1.0 gives the largest. The list must not be
// empty.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

// Self-plays random deals and times each decision.
void latencyStudy(size_t decisions) {
    std::mt19937_64 rng(424242);
    BenchGame g;
    std::vector<double> us;
    us.reserve(decisions);
    Sample worst{};
    worst.us = -1;
    // Indexed by seat, in the same order as the seat numbers passed to AutoGetCards and TakeTurn.
    PlayingCards* hands[3] = {g.pLeftCards.get(), g.pCenterCards.get(), g.pRightCards.get()};
    while (us.size() < decisions) {
        CCard deck[kDeckCards];
        shuffledDeck(rng, deck);
        // About one deal in three has a wildcard.
        const int laizi = rng() % 3 == 0 ? static_cast<int>(3 + rng() % 12) : 0;
        g.m_current_laiziValue = laizi;
        g.m_nCurrentLord = static_cast<int>(rng() % 3);
        // Seats 0, 1 and 2 get deck places 0-16, 17-33 and 34-50; the remaining places 51-53 go to
        // the landlord, who starts with 20 cards.
        for (int s = 0; s < 3; ++s) {
            hands[s]->NewGame();
            hands[s]->m_nLaiziValue = laizi;
            for (int i = 0; i < 17; ++i)
                hands[s]->m_Cards[hands[s]->m_nCardsCount++] = deck[s * 17 + i];
        }
        PlayingCards& lord = *hands[g.m_nCurrentLord];
        for (int i = 51; i < 54; ++i) lord.m_Cards[lord.m_nCardsCount++] = deck[i];
        for (PlayingCards* h : hands) h->FlushCardsTable();
        // Clears the table of the previous deal, so the landlord leads with nothing to beat.
        g.m_currentPlayCardsType = -1;
        g.m_currentPlayCardsCount = 0;
        g.m_currentPlayCardsMaxValue = -1;
        int cur = g.m_nCurrentLord;
        // The step cap ends a deal that does not finish by itself, and the second test stops in
        // mid-deal once enough decisions are timed.
        for (int step = 0; step < 300 && us.size() < decisions; ++step) {
            CCard out[kMaxHandCards];
            // Goes in as the number of cards on the table and comes back as the number chosen,
            // which the copy below relies on.
            int n = g.m_currentPlayCardsCount;
            Sample s{};
            s.seat = cur;
            s.lord = g.m_nCurrentLord;
            s.type = g.m_currentPlayCardsType;
            s.value = g.m_currentPlayCardsMaxValue;
            s.count = n;
            s.laizi = laizi;
            const auto t0 = std::chrono::steady_clock::now();
            const int r = g.AutoGetCards(cur, g.m_currentPlayCardsType, n, out);
            const auto t1 = std::chrono::steady_clock::now();
            s.us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            us.push_back(s.us);
            if (s.us > worst.us) {
                // The hands are copied after the clock has stopped and before the turn is taken,
                // so they show the position the decision was made from, and the copying is not
                // timed.
                for (int k = 0; k < 3; ++k) s.hands[k] = *hands[k];
                worst = s;
            }
            PlayingCards& h = *hands[cur];
            if (r > 0) {
                CCard c[kMaxHandCards];
                // The type check and the value work on a copy, so TakeTurn gets the cards just as
                // they were chosen.
                std::copy(out, out + n, c);
                const int type = g.CheckCards(n, c, -1);
                g.TakeTurn(cur, type, n, out, g.aiValue(type, n, c), true);
                if (h.m_nCardsCount == 0) break;
            } else {
                // No cards chosen counts as a pass: type -1 with no cards.
                g.TakeTurn(cur, -1, 0, nullptr, 0, true);
            }
            cur = g.m_nCurrentPlayer;
        }
    }
    std::printf("AutoGetCards over %zu decisions: median %.2f us, p99 %.2f us, worst %.2f us\n",
                us.size(), percentile(us, 0.5), percentile(us, 0.99), worst.us);
    std::printf("  slowest: seat %d (landlord %d), table type %d count %d value %d, wildcard %d\n",
                worst.seat, worst.lord, worst.type, worst.count, worst.value, worst.laizi);
    for (int k = 0; k < 3; ++k) {
        std::printf("  seat %d:", k);
        for (int i = 0; i < worst.hands[k].m_nCardsCount; ++i)
            std::printf(" (%d,%d)", worst.hands[k].m_Cards[i].m_nSuit,
                        worst.hands[k].m_Cards[i].m_nValue);
        std::printf("\n");
    }
    // Per-call timing of the rebuild, for its median.
    for (int size : {17, 20}) {
        // Each of the 100000 hands is timed singly, so a sample includes the cost of reading the
        // clock. The hands were already analysed once while being built.
        std::vector<PlayingCards> hs = randomHands(size, 100000, false);
        std::vector<double> t;
        t.reserve(hs.size());
        for (PlayingCards& h : hs) {
            const auto t0 = std::chrono::steady_clock::now();
            h.FlushCardsTable();
            const auto t1 = std::chrono::steady_clock::now();
            t.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        std::printf("FlushCardsTable %d cards: median %.3f us, worst %.2f us\n", size,
                    percentile(t, 0.5), percentile(t, 1.0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The study runs before the library reads its arguments, so it takes place whatever benchmark
    // filter is given.
    latencyStudy(100000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
