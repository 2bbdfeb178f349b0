// Classification and search speed on seeded random inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "Game.h"

namespace {

class BenchGame : public CGame {
public:
    int CheckisDecideLord() override { return 0; }
};

std::vector<CCard> deck() {
    std::vector<CCard> d;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) d.push_back(CCard{s, v});
    d.push_back(CCard{4, 16});
    d.push_back(CCard{4, 17});
    return d;
}

struct Set {
    int count;
    CCard cards[kMaxHandCards];
};

// Random plays of 1..20 cards; a quarter of them valid plays found by a search, so the
// recognisers that accept are measured too.
std::vector<Set> plays(int laizi, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<Set> out;
    const CGame_Base rules;
    std::vector<CCard> d = deck();
    while (out.size() < 4096) {
        std::shuffle(d.begin(), d.end(), gen);
        Set s;
        s.count = std::uniform_int_distribution<int>(1, 20)(gen);
        std::copy(d.begin(), d.begin() + s.count, s.cards);
        if (out.size() % 4 == 0) {
            CCard hand[20];
            std::copy(d.begin(), d.begin() + 20, hand);
            static const int kAsk[][2] = {{2, 2}, {3, 3}, {4, 4},   {12, 5}, {5, 6}, {6, 6},
                                          {7, 6}, {8, 8}, {13, 10}, {9, 6},  {10, 4}};
            const auto& a = kAsk[out.size() / 4 % 11];
            if (rules.Search_Cards_byType(a[0], 20, hand, a[1], s.cards, 0, laizi) != a[0])
                continue;
            s.count = a[1];
            std::shuffle(s.cards, s.cards + s.count, gen);
        }
        out.push_back(s);
    }
    return out;
}

std::vector<Set> hands(int n, int laizi, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<Set> out(1024);
    const CGame_Base rules;
    std::vector<CCard> d = deck();
    for (Set& s : out) {
        std::shuffle(d.begin(), d.end(), gen);
        s.count = n;
        std::copy(d.begin(), d.begin() + n, s.cards);
        rules.SortCards(n, s.cards, laizi);
    }
    return out;
}

void BM_Classify(benchmark::State& state) {
    const int laizi = static_cast<int>(state.range(0));
    const std::vector<Set> in = plays(laizi, 1);
    const CGame_Base rules;
    size_t i = 0;
    for (auto _ : state) {
        Set s = in[i++ & 4095];
        benchmark::DoNotOptimize(
            rules.CheckCardsType(s.count, s.cards, static_cast<signed char>(laizi), 0));
    }
}
BENCHMARK(BM_Classify)->Arg(0)->Arg(7);

// The loop above gives the mean over the mix, which the longest plays (the sort is
// quadratic) pull up. Here each play is timed on its own (a batch of fresh copies, so the
// clock's cost is shared out; the best of the runs, as other work on the machine only ever
// adds time) and the middle of those times is reported, with the 90th percentile and the
// slowest play.
void BM_ClassifyPerPlay(benchmark::State& state) {
    const int laizi = static_cast<int>(state.range(0));
    const std::vector<Set> in = plays(laizi, 1);
    const CGame_Base rules;
    constexpr int kRepeats = 32;
    std::vector<double> perPlay(in.size(), 1e9);
    for (auto _ : state) {
        for (size_t k = 0; k < in.size(); ++k) {
            Set copies[kRepeats];
            std::fill(std::begin(copies), std::end(copies), in[k]);
            const auto start = std::chrono::steady_clock::now();
            for (Set& c : copies) {
                benchmark::DoNotOptimize(
                    rules.CheckCardsType(c.count, c.cards, static_cast<signed char>(laizi), 0));
            }
            const std::chrono::duration<double, std::nano> took =
                std::chrono::steady_clock::now() - start;
            perPlay[k] = std::min(perPlay[k], took.count() / kRepeats);
        }
    }
    std::sort(perPlay.begin(), perPlay.end());
    state.counters["median_ns"] = perPlay[perPlay.size() / 2];
    state.counters["p90_ns"] = perPlay[perPlay.size() * 9 / 10];
    state.counters["max_ns"] = perPlay.back();
}
BENCHMARK(BM_ClassifyPerPlay)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

// The same plays already in hand order, as plays picked from a sorted hand arrive.
void BM_ClassifySorted(benchmark::State& state) {
    const int laizi = static_cast<int>(state.range(0));
    std::vector<Set> in = plays(laizi, 1);
    const CGame_Base rules;
    for (Set& s : in) rules.SortCards(s.count, s.cards, laizi);
    size_t i = 0;
    for (auto _ : state) {
        Set s = in[i++ & 4095];
        benchmark::DoNotOptimize(
            rules.CheckCardsType(s.count, s.cards, static_cast<signed char>(laizi), 0));
    }
}
BENCHMARK(BM_ClassifySorted)->Arg(0)->Arg(7);

// The sort alone on the shuffled plays, the larger part of classifying them.
void BM_SortPlays(benchmark::State& state) {
    const int laizi = static_cast<int>(state.range(0));
    const std::vector<Set> in = plays(laizi, 1);
    const CGame_Base rules;
    size_t i = 0;
    for (auto _ : state) {
        Set s = in[i++ & 4095];
        benchmark::DoNotOptimize(rules.SortCards(s.count, s.cards, laizi));
        benchmark::DoNotOptimize(s.cards);
    }
}
BENCHMARK(BM_SortPlays)->Arg(0)->Arg(7);

constexpr int kWanted[15] = {0, 1, 2, 3, 4, 5, 6, 6, 8, 6, 4, 2, 5, 10, 8};

void BM_Search(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const int laizi = static_cast<int>(state.range(2));
    const std::vector<Set> in = hands(n, laizi, 2);
    const CGame_Base rules;
    CCard out[kMaxHandCards];
    size_t i = 0;
    for (auto _ : state) {
        Set s = in[i++ & 1023];
        benchmark::DoNotOptimize(
            rules.Search_Cards_byType(type, n, s.cards, kWanted[type], out, 0, laizi));
    }
    state.SetLabel(std::to_string(type));
}
BENCHMARK(BM_Search)->ArgsProduct({benchmark::CreateDenseRange(1, 14, 1), {17, 20}, {0, 7}});

// Every hint answer to a play: each class the hint button steps through.
void BM_AllHints(benchmark::State& state) {
    const int laizi = static_cast<int>(state.range(0));
    const std::vector<Set> in = hands(17, laizi, 3);
    BenchGame game;
    game.m_current_laiziValue = laizi;
    CCard out[kMaxHandCards];
    size_t i = 0;
    int type = 1;
    for (auto _ : state) {
        const Set& s = in[i++ & 1023];
        type = type % 14 + 1;
        const int classes = game.GetCardTypePromptCount(type);
        for (int c = 1; c <= classes; ++c)
            benchmark::DoNotOptimize(
                game.SearchCardByTypeforPrompt2(type, s.count, s.cards, kWanted[type], out, 0, c));
    }
}
BENCHMARK(BM_AllHints)->Arg(0)->Arg(7);

}  // namespace

BENCHMARK_MAIN();
