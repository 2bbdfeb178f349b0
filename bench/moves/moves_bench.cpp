// The move lister's speed on seeded 17-card hands: every lead, and every answer to a play
// taken from another hand. Besides the mean over the mix, each position is timed on its own
// (a batch of calls shares the clock's cost; the best of the runs, since other work on the
// machine only ever adds time) and the middle position is reported, with the time per move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "Game_Base.h"
#include "Game_Moves.h"

namespace {

struct Position {
    CCard hand[kMaxHandCards];
    int tableType = -1;
    int tableCount = 0;
    int tableValue = 0;
};

std::vector<Position> positions(int laizi, bool answers, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<CCard> deck;
    for (int v = 3; v <= 15; ++v)
        for (int s = 0; s < 4; ++s) deck.push_back(CCard{s, v});
    deck.push_back(CCard{4, 16});
    deck.push_back(CCard{4, 17});
    const CGame_Base rules;
    std::vector<Position> out(1024);
    std::vector<LegalPlay> leads;
    for (Position& p : out) {
        std::shuffle(deck.begin(), deck.end(), gen);
        std::copy(deck.begin(), deck.begin() + 17, p.hand);
        rules.SortCards(17, p.hand, laizi);
        if (!answers) continue;
        // The table: a random lead of the other cards, as an opponent might play it.
        CGameMoves::ListLeads(17, deck.data() + 17, laizi, leads);
        const LegalPlay& t = leads[std::uniform_int_distribution<size_t>(0, leads.size() - 1)(gen)];
        p.tableType = t.type;
        p.tableCount = t.count;
        p.tableValue = t.value;
    }
    return out;
}

int list(const Position& p, int laizi, std::vector<LegalPlay>& out) {
    if (p.tableType < 0) return CGameMoves::ListLeads(17, p.hand, laizi, out);
    return CGameMoves::ListAnswers(17, p.hand, laizi, p.tableType, p.tableCount, p.tableValue,
                                   out);
}

// Args: wildcard rank, answers (1) or leads (0).
void BM_ListMoves(benchmark::State& state) {
    const int laizi = static_cast<int>(state.range(0));
    const std::vector<Position> in = positions(laizi, state.range(1) != 0, 5);
    std::vector<LegalPlay> out;
    out.reserve(4096);
    size_t i = 0;
    int64_t moves = 0;
    for (auto _ : state) {
        moves += list(in[i++ & 1023], laizi, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["moves_per_set"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
    state.counters["per_move"] = benchmark::Counter(
        static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListMoves)->ArgsProduct({{0, 7}, {0, 1}});

void BM_ListMovesPerPosition(benchmark::State& state) {
    const int laizi = static_cast<int>(state.range(0));
    const std::vector<Position> in = positions(laizi, state.range(1) != 0, 5);
    constexpr int kRepeats = 32;
    std::vector<LegalPlay> out;
    out.reserve(4096);
    std::vector<double> per(in.size(), 1e12);
    std::vector<int> moves(in.size(), 0);
    for (auto _ : state) {
        for (size_t k = 0; k < in.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < kRepeats; ++r) {
                moves[k] = list(in[k], laizi, out);
                benchmark::DoNotOptimize(out.data());
            }
            const std::chrono::duration<double, std::nano> took =
                std::chrono::steady_clock::now() - start;
            per[k] = std::min(per[k], took.count() / kRepeats);
        }
    }
    std::vector<double> perMove(in.size());
    for (size_t k = 0; k < in.size(); ++k) perMove[k] = per[k] / std::max(moves[k], 1);
    std::sort(per.begin(), per.end());
    std::sort(perMove.begin(), perMove.end());
    std::sort(moves.begin(), moves.end());
    state.counters["median_ns"] = per[per.size() / 2];
    state.counters["p90_ns"] = per[per.size() * 9 / 10];
    state.counters["max_ns"] = per.back();
    state.counters["median_moves"] = moves[moves.size() / 2];
    state.counters["median_ns_per_move"] = perMove[perMove.size() / 2];
}
BENCHMARK(BM_ListMovesPerPosition)
    ->ArgsProduct({{0, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
