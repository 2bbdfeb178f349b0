// Whole hands through the facade, as the table plays them, with the record saved at every
// hand end and every log line written; start-up on a fresh and an existing folder; one save.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MyRand.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "WriteLog.h"
#include "ddzProject.h"
#include "temp_dir.h"

namespace {

// A RAM folder when there is one, so the figure measures the game, not the disk.
tempdir::TempDir makeFolder(bool ram) {
    struct stat st;
    std::string base = (ram && stat("/dev/shm", &st) == 0) ? "/dev/shm" : "";
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/var/tmp";
    }
    return tempdir::TempDir("ddz-bench-", base);
}

// The record and its write-ahead log go together: a log left behind would replay into
// the next fresh file.
void removeRecord(const std::string& folder) {
    for (const char* end : {"", "-wal", "-shm"}) std::remove((folder + "/reruvavu" + end).c_str());
}

// One hand in the table scene's calling order; returns the plays and passes made.
int playHand(SingleGame* g, int mode) {
    ddzModeToDoCheckInfo info;
    ddzProject::getGameInfo(mode, &info);
    if (g->GetPlayerGold() < info.m_nMinGold) {
        ddzProject::manager_DataEntryTryGold(info.m_nMinGold - g->GetPlayerGold());
    }
    ddzProject::manager_SetCurrentPlayMode(mode);
    for (;;) {
        ddzProject::NewGame();
        CCard *l, *c, *r, *b;
        ddzProject::GetLaiziCardsValue();
        ddzProject::GetCards(&l, &c, &r);
        ddzProject::GetLandlordCards(&b);
        int seat = ddzProject::GetGrabLandlordFrist();
        for (int turn = 0; turn < 4 && ddzProject::CheckisDecideLord() == -1; ++turn) {
            if (seat == 1) {
                ddzProject::SetMyGrabLandlord(g->DecisionGrabLord(1));
            } else {
                ddzProject::GetAICallLord(seat);
            }
            seat = (seat + 1) % 3;
        }
        if (ddzProject::CheckisDecideLord() != -1) break;
    }
    ddzProject::DecisionCallDouble(0);
    ddzProject::DecisionCallDouble(2);
    int actions = 0;
    CCard cards[20];
    while (ddzProject::CheckCurrentPlayEnd() == -1 && actions < 100) {
        const int seat = ddzProject::GetWhoCurrentPlay();
        int count = 0;
        ddzProject::PlayingCards(&count, cards, seat == 1 ? 1002 : seat, -1);
        ++actions;
    }
    Manager_Account act;
    ddzProject::manager_GetPlayEndAccount(&act);
    return actions;
}

void BM_HandsThroughFacade(benchmark::State& state) {
    const tempdir::TempDir temp = makeFolder(true);
    const std::string folder = temp.path().string();
    setMyRandSecondsSource([] { return int64_t(1710000000); });
    setMyRandCounter(0);
    SetWriteLogFolder(folder.c_str());
    ddzProject::Init(folder.c_str());
    SingleGame* g = ddzProject::currentGame();
    const int mode = static_cast<int>(state.range(0));
    long actions = 0;
    int hands = 0;
    for (auto _ : state) {
        actions += playHand(g, mode);
        // The log file is emptied from time to time so that it does not fill the RAM disk.
        if (++hands % 2000 == 0) CloseWriteLog();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["actions/hand"] = static_cast<double>(actions) / state.iterations();
    SetWriteLogFolder(nullptr);
    setMyRandSecondsSource(nullptr);
}
BENCHMARK(BM_HandsThroughFacade)->Arg(1010)->Arg(8001)->Unit(benchmark::kMicrosecond);

void BM_InitFresh(benchmark::State& state) {
    const tempdir::TempDir temp = makeFolder(true);
    const std::string folder = temp.path().string();
    for (auto _ : state) {
        removeRecord(folder);
        benchmark::DoNotOptimize(ddzProject::Init(folder.c_str()));
    }
}
BENCHMARK(BM_InitFresh)->Unit(benchmark::kMicrosecond);

void BM_InitExisting(benchmark::State& state) {
    const tempdir::TempDir temp = makeFolder(true);
    const std::string folder = temp.path().string();
    ddzProject::Init(folder.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(ddzProject::Init(folder.c_str()));
}
BENCHMARK(BM_InitExisting)->Unit(benchmark::kMicrosecond);

void BM_SaveOnDisk(benchmark::State& state) {
    const tempdir::TempDir temp = makeFolder(false);
    const std::string folder = temp.path().string();
    ddzProject::Init(folder.c_str());
    SingleGame* g = ddzProject::currentGame();
    // The gold moves each time, as it does at every hand end, so each save writes.
    for (auto _ : state) {
        g->AddPlayerGold(1);
        benchmark::DoNotOptimize(g->MyFlushDatatoSqlite());
    }
}
BENCHMARK(BM_SaveOnDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
