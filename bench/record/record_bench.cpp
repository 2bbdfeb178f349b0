// Start-up on a fresh and on an existing folder, and one save, on a disk folder and on a RAM
// file system. DDZ_BENCH_DISK_DIR and DDZ_BENCH_RAM_DIR choose the parent folders.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Clock.h"
#include "Manage_PlayUserInfo.h"
#include "WriteLog.h"
#include "temp_dir.h"

namespace {

// The environment variable wins, and an empty value counts as unset. Without it the RAM case takes
// /dev/shm, and the disk case takes TMPDIR, then /tmp.
std::string parentFolder(bool ram) {
    const char* env = std::getenv(ram ? "DDZ_BENCH_RAM_DIR" : "DDZ_BENCH_DISK_DIR");
    if (env != nullptr && *env != '\0') return env;
    if (ram) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

class BenchFolder : public tempdir::TempDir {
public:
    explicit BenchFolder(bool ram) : TempDir("ddzrecbench.", parentFolder(ram)) {}
};

// Zero from the create call leads to loading the stored record; any other value leads to saving
// the one in memory. The daily check and the update come after that, so they work on loaded
// values, and they do not change the result. A negative create result is returned as -1 even if
// the save succeeded.
int startUp(Manage_PlayUserInfo& record) {
    const int created = record.CreateMySqliteDataBase();
    const int result =
        created != 0 ? record.MyFlushDatatoSqlite() : record.MyFlushSqliteDataToThis();
    record.CheckResetDayRenWu();
    record.UpdateDenRuInfo();
    return created < 0 ? -1 : result;
}

void BM_StartUpFreshFolder(benchmark::State& state) {
    const bool ram = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<BenchFolder>(ram);
        SetMySqliteDbFolder(folder->path().c_str());
        state.ResumeTiming();
        {
            // The inner scope destroys the record inside the timed part and before its folder is
            // removed below.
            Manage_PlayUserInfo record;
            if (startUp(record) != 0) state.SkipWithError("start-up failed");
        }
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}

void BM_StartUpExistingFolder(benchmark::State& state) {
    const bool ram = state.range(0) != 0;
    BenchFolder folder(ram);
    SetMySqliteDbFolder(folder.path().c_str());
    {
        // This untimed start creates the database, and its record is gone before the loop, so the
        // timed starts find an existing file.
        Manage_PlayUserInfo first;
        startUp(first);
    }
    for (auto _ : state) {
        Manage_PlayUserInfo record;
        if (startUp(record) != 0) state.SkipWithError("start-up failed");
    }
}

void BM_Save(benchmark::State& state) {
    const bool ram = state.range(0) != 0;
    BenchFolder folder(ram);
    SetMySqliteDbFolder(folder.path().c_str());
    Manage_PlayUserInfo record;
    startUp(record);
    for (auto _ : state) {
        // The gold changes before each save, so no save repeats the values of the one before.
        record.AddPlayerGold(1);
        if (record.MyFlushDatatoSqlite() != 0) state.SkipWithError("save failed");
    }
}

void BM_WriteLogLine(benchmark::State& state) {
    BenchFolder folder(true);
    SetWriteLogFolder(folder.path().c_str());
    int n = 0;
    for (auto _ : state) WriteLog("m_CenterScoreCount\t=%d\n", ++n);
    // The log is turned away from the folder before the folder's destructor runs at the end of the
    // function.
    SetWriteLogFolder(nullptr);
}

}  // namespace

// Argument 0: disk folder, 1: RAM folder.
BENCHMARK(BM_StartUpFreshFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpExistingFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLogLine);

BENCHMARK_MAIN();
