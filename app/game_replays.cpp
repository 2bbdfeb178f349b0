/*
 * Keeps the random source's clock at one value for a whole hand while a recorder observes the
 * match. Each deal refreshes g_handSeconds before the base recorder sees the hand, and handSeconds
 * hands that value to the random source. The constructor installs the clock source and the
 * observer, and the destructor takes both out.
 */
#include "game_replays.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "MyRand.h"
#include "ddzProject.h"
#include "replay_file.h"

namespace {

int64_t g_handSeconds = 0;
int64_t handSeconds() { return g_handSeconds; }

}  // namespace

// The recorder, with the clock read as each hand is dealt and a failed write said once.
class GameReplays::Recorder : public ReplayRecorder {
public:
    using ReplayRecorder::ReplayRecorder;

    void handDealt(const SingleGame& game) override {
        g_handSeconds = static_cast<int64_t>(std::time(nullptr));
        ReplayRecorder::handDealt(game);
    }

    void handSettled(const SingleGame& game, int winner) override {
        ReplayRecorder::handSettled(game, winner);
        if (error().empty()) return;
        std::fprintf(stderr, "ddz-game: %s\n", error().c_str());
        clearError();
    }
};

std::string GameReplays::check(const std::string& folder) {
    // The error_code forms report failure without throwing. The result of the creation is not
    // looked at, because the test below decides for new and existing folders alike.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec) || access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write replays into " + folder + "; the game goes on without them";
    return std::string();
}

GameReplays::GameReplays(const std::string& folder, uint64_t seed)
    : m_recorder(std::make_unique<Recorder>(folder, "game", seed)) {
    g_handSeconds = static_cast<int64_t>(std::time(nullptr));
    setMyRandSecondsSource(handSeconds);
    ddzProject::setMatchObserver(m_recorder.get());
}

GameReplays::~GameReplays() {
    // The observer is taken out while the recorder still exists: m_recorder is destroyed only
    // after this body.
    ddzProject::setMatchObserver(nullptr);
    setMyRandSecondsSource(nullptr);
}

int GameReplays::written() const { return m_recorder->written(); }
