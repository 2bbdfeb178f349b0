// The recorder set as the facade's listener writes each settled hand, exactly once and with
// every decision in order, and nothing for a hand left before its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Clock.h"
#include "MyRand.h"
#include "SingleGame.h"
#include "ddzProject.h"
#include "replay_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

int64_t fixedSeconds() { return 1710000000; }

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.set(m_clock.at(2024, 3, 10, 9));
        m_scoped = std::make_unique<ScopedClock>(m_clock);
        setMyRandSecondsSource(fixedSeconds);
        setMyRandCounter(0);
        ASSERT_EQ(ddzProject::Init(m_engine.str().c_str()), 0);
        g = ddzProject::currentGame();
        ASSERT_NE(g, nullptr);
        ddzModeToDoCheckInfo info{};
        ddzProject::getGameInfo(1010, &info);
        if (g->GetPlayerGold() < info.m_nMinGold)
            ddzProject::manager_DataEntryTryGold(info.m_nMinGold - g->GetPlayerGold());
        ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
        m_recorder = std::make_unique<ReplayRecorder>(m_replays.str(), "test", 7);
        ddzProject::setMatchObserver(m_recorder.get());
    }
    void TearDown() override {
        ddzProject::setMatchObserver(nullptr);
        setMyRandSecondsSource(nullptr);
    }

    // Deals and bids (the human calls, so there is a landlord), then asks every computer seat
    // twice whether it doubles (seat 0 does) and the human twice to double.
    void dealAndBid() {
        ASSERT_EQ(ddzProject::NewGame(), 0);
        int seat = ddzProject::GetGrabLandlordFrist();
        for (int turn = 0; turn < 4 && ddzProject::CheckisDecideLord() == -1; ++turn) {
            if (seat == 1) {
                ddzProject::SetMyGrabLandlord(1);
            } else {
                ddzProject::GetAICallLord(seat);
            }
            seat = (seat + 1) % 3;
        }
        ASSERT_NE(ddzProject::CheckisDecideLord(), -1);
        // Seat 0 as an arranged deal's landlord always doubles.
        const signed char arranged = g->m_nTSLordSeat;
        g->m_nTSLordSeat = 0;
        for (int ask = 0; ask < 2; ++ask) {
            ddzProject::DecisionCallDouble(0);
            ddzProject::DecisionCallDouble(2);
            ddzProject::SetMyGrabLandlord(2);
        }
        g->m_nTSLordSeat = arranged;
    }

    // Plays up to `turns` turns, the human's hosted; the winner, or -1 while it goes on.
    int play(int turns) {
        for (int t = 0; t < turns; ++t) {
            const int seat = ddzProject::GetWhoCurrentPlay();
            CCard cards[kMaxHandCards];
            int count = 0;
            EXPECT_GE(ddzProject::PlayingCards(&count, cards, seat == 1 ? kSeatHosted : seat, -1), 0);
            const int winner = ddzProject::CheckCurrentPlayEnd();
            if (winner != -1) return winner;
        }
        return -1;
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_replays.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    tempdir::TempDir m_engine{"ddz-recorder-"};
    tempdir::TempDir m_replays{"ddz-recorder-out-"};
    ManualClock m_clock;
    std::unique_ptr<ScopedClock> m_scoped;
    SingleGame* g = nullptr;
    std::unique_ptr<ReplayRecorder> m_recorder;
};

TEST_F(RecorderTest, AHandLeftMidwayWritesNothingAndTheNextSettledOneIsWrittenOnce) {
    dealAndBid();
    ASSERT_EQ(play(3), -1);
    ddzProject::CurrentPlayAbort();
    dealAndBid();
    const int winner = play(200);
    ASSERT_NE(winner, -1);
    ddzProject::CheckCurrentPlayEnd();  // asked again, as the screens do
    EXPECT_TRUE(m_recorder->error().empty()) << m_recorder->error();
    // The abandoned deal took number 1.
    ASSERT_EQ(files(), std::vector<std::string>{"test-7-000002.jsonl"});

    std::ifstream in(m_replays.file("test-7-000002.jsonl"));
    std::stringstream text;
    text << in.rdbuf();
    ReplayHand h;
    std::string error;
    ASSERT_TRUE(parseReplay(text.str(), h, error)) << error;
    EXPECT_EQ(h.mode, 1010);
    EXPECT_EQ(h.seconds, fixedSeconds());
    EXPECT_EQ(h.winner, winner);
    ASSERT_FALSE(h.events.empty());
    EXPECT_EQ(h.events.front().kind, ReplayEvent::First);
    std::vector<int> doubles[3];
    int plays = 0;
    for (const ReplayEvent& e : h.events) {
        if (e.kind == ReplayEvent::Double) doubles[e.seat].push_back(e.value);
        if (e.kind != ReplayEvent::Play) continue;
        ++plays;
        EXPECT_EQ(e.by, e.seat == 1 ? "hosted" : "ai");
        EXPECT_EQ(e.cards.empty(), e.value == 0);
    }
    EXPECT_EQ(plays, g->m_nPlayActionCount);
    // A computer seat that has doubled is decided: asking it again records nothing. The
    // human's second double is refused, and recorded as not doubling.
    for (int seat : {0, 2}) {
        SCOPED_TRACE(seat);
        ASSERT_FALSE(doubles[seat].empty());
        const std::vector<int> want =
            doubles[seat][0] == 1 ? std::vector<int>{1} : std::vector<int>{0, 0};
        EXPECT_EQ(doubles[seat], want);
    }
    EXPECT_EQ(doubles[1], (std::vector<int>{1, 0}));
    // Every computer decision carries the random source's counter from before it, in order.
    uint64_t last = 0;
    for (const ReplayEvent& e : h.events) {
        if (e.by == "human") continue;
        EXPECT_GE(e.rng, last);
        last = e.rng;
    }
}

}  // namespace
