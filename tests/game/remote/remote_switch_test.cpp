/*
 * Checks, against a local HTTP server, how a reply with shuffle odds ends up in the eight records
 * of the current game. The fixture first fills those records with recognisable values, so a test
 * can tell an applied reply from a dropped one. A test sets the server's answer, calls request(),
 * which puts an HttpUtil node on the running scene, and then waitForReply(), which runs frames
 * until the HTTP client has nothing pending. The answer has to be set up before the request goes
 * out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Game.h"
#include "HttpUtil.h"
#include "Loading.h"
#include "SingleGame.h"
#include "ddzProject.h"
#include "engine/director/director.h"
#include "engine/net/http_client.h"
#include "game_test_support.h"
#include "switch_server.h"

namespace {

// Both values are pasted in as raw JSON, so the caller supplies the quotes: member("\"2\"",
// "\"30\"") gives {"w":"2","c":"30"}, while a bare 2 makes a JSON number, which one of the bad
// replies relies on.
std::string member(const char* w, const char* c) {
    return std::string("{\"w\":") + w + ",\"c\":" + c + "}";
}

std::string replyOf(const std::string& m1, const std::string& m2, const std::string& m3,
                    const std::string& m4) {
    return "{\"Freedom_1\":" + m1 + ",\"Freedom_2\":" + m2 + ",\"Freedom_3\":" + m3 +
           ",\"Freedom_4\":" + m4 + "}";
}

// Two hits in a period of 30 differs from the fixture's starting values, so applying it by mistake
// would show.
const std::string kGood = member("\"2\"", "\"30\"");

class RemoteSwitchTest : public ::testing::Test {
protected:
    // The address is built from port() after start(), because port 0 leaves the choice of a free
    // port to the system. A scene must be running before any test calls request().
    RemoteSwitchTest() : m_engine(m_res.str(), m_writable.str(), false, true) {
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        EXPECT_TRUE(m_server.start("127.0.0.1", 0));
        HttpUtil::setServerOverride("127.0.0.1:" + std::to_string(m_server.port()));
        // Known values, so that "nothing changed" can be seen.
        ddzManagerShuffleCards sentinel[8];
        // Record 3, for example, becomes 7 hits in a period of 73. The periods differ so that
        // records in the wrong place show up too.
        for (int i = 0; i < 8; ++i) sentinel[i] = {7, 70 + i};
        ddzProject::SetGameShuffleCardsProb(sentinel);
    }
    // The override and the timeouts are set through static calls and would outlast the fixture, so
    // they are reset here for the next test.
    ~RemoteSwitchTest() override {
        m_server.stop();
        HttpUtil::setServerOverride("");
        HttpUtil::setTimeoutsForTests(HttpUtil::kConnectTimeoutSeconds,
                                      HttpUtil::kReadTimeoutSeconds);
    }

    const ddzManagerShuffleCards* records() { return ddzProject::currentGame()->m_ShuffleProb; }
    // Must use the same numbers as the constructor; a single differing field in one of the eight
    // records makes it false.
    bool unchanged() {
        for (int i = 0; i < 8; ++i)
            if (records()[i].m_nHitCount != 7 || records()[i].m_nPeriod != 70 + i) return false;
        return true;
    }
    // Sends the request from a hidden node on the running scene, as the loading screen does.
    void request() {
        auto node = HttpUtil::create();
        ASSERT_NE(node, nullptr);
        node->setVisible(false);
        // The scene takes over the node. The name lets a test remove it before sending another
        // request.
        eng::Director::getInstance().getRunningScene()->addChild(std::move(node), 0, "http");
    }
    // Runs frames until the client has answered (the transfer itself is real I/O).
    void waitForReply() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // This frame runs before the count is first read, so that a request issued during it is
        // seen as pending and the loop does not end at once.
        m_engine.frames(1);
        while (eng::HttpClient::getInstance().pendingRequests() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            m_engine.frames(1);
            std::this_thread::yield();
        }
        m_engine.frames(1);
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_EQ(eng::HttpClient::getInstance().pendingRequests(), 0) << "no answer in time";
    }
    size_t sceneChildren() {
        return eng::Director::getInstance().getRunningScene()->getChildrenCount();
    }

    // The two folders stand before the engine because its initialiser takes their paths and
    // members are built in declaration order. They also outlive it on destruction.
    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
    switchserver::SwitchServer m_server;
};

}  // namespace

// Four members fill eight records: for n = 2, the third member's 3 hits in 30 must be in record 2
// and again in record 6.
TEST_F(RemoteSwitchTest, AGoodReplyFillsAllEightRooms) {
    m_server.serveBody(replyOf(member("\"1\"", "\"10\""), member("\"2\"", "\"20\""),
                               member("\"3\"", "\"30\""), member("\"4\"", "\"40\"")));
    request();
    waitForReply();
    EXPECT_EQ(m_server.requestCount(), 1);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(records()[n].m_nHitCount, n + 1);
        EXPECT_EQ(records()[n].m_nPeriod, (n + 1) * 10);
        EXPECT_EQ(records()[n + 4].m_nHitCount, n + 1);
        EXPECT_EQ(records()[n + 4].m_nPeriod, (n + 1) * 10);
    }
}

TEST_F(RemoteSwitchTest, TheOperatorsReplyFileIsServedAndReadAgainOnEveryRequest) {
    const char* source = std::getenv("DDZ_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    gametest::TempDir dir;
    // The example is copied to a temporary folder so that the test can rewrite it while the server
    // is using it.
    const auto file = dir.path() / "reply.json";
    gametest::writeFile(file, gametest::readFile(std::string(source) +
                                                 "/tools/switch_server/reply.example.json"));
    m_server.serveFile(file.string());
    request();
    waitForReply();
    // These numbers are those of the example file, so changing its first or fourth member means
    // changing them too.
    EXPECT_EQ(records()[0].m_nHitCount, 2);
    EXPECT_EQ(records()[0].m_nPeriod, 30);
    EXPECT_EQ(records()[7].m_nHitCount, 1);
    EXPECT_EQ(records()[7].m_nPeriod, 20);

    // Only the fourth member differs from the others here; it lands in record 7, which held 1 hit
    // before.
    gametest::writeFile(file, replyOf(kGood, kGood, kGood, member("\"3\"", "\"9\"")));
    eng::Director::getInstance().getRunningScene()->removeChildByName("http");
    request();
    waitForReply();
    EXPECT_EQ(records()[7].m_nHitCount, 3) << "an edited file takes effect without a restart";
}

TEST_F(RemoteSwitchTest, HitsAboveThePeriodFallBackToOneInTwenty) {
    m_server.serveBody(replyOf(member("\"25\"", "\"20\""), kGood, kGood, kGood));
    request();
    waitForReply();
    // The record keeps the 25 as sent. The fallback is applied later, when
    // GetShuffleCards_probability reads it.
    EXPECT_EQ(records()[0].m_nHitCount, 25);
    EXPECT_EQ(records()[4].m_nPeriod, 20);
    struct Room {
        int mode, hits, period;
    };
    // The first two modes get the fallback, so they draw on the bad first member; the other two
    // still get the 2 in 30 of a good one.
    for (const Room r :
         {Room{1010, 1, 20}, Room{8001, 1, 20}, Room{1020, 2, 30}, Room{8002, 2, 30}}) {
        SCOPED_TRACE(r.mode);
        ddzProject::manager_SetCurrentPlayMode(r.mode);
        int hits = 0, period = 0;
        ddzProject::currentGame()->GetShuffleCards_probability(hits, period);
        EXPECT_EQ(hits, r.hits);
        EXPECT_EQ(period, r.period);
    }
}

// A reply is taken whole or not at all: in the first case three good members arrive, yet all eight
// records must stay as they were.
TEST_F(RemoteSwitchTest, BadRepliesChangeNothingAndShowNothing) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The last two cases carry good JSON, since spaces may follow the value. Only the 500 status
    // and the 81920 extra bytes give a reason to drop them.
    const Case cases[] = {
        {"member missing", 200,
         "{\"Freedom_1\":" + kGood + ",\"Freedom_2\":" + kGood + ",\"Freedom_4\":" + kGood + "}"},
        {"number instead of string", 200, replyOf(member("2", "\"30\""), kGood, kGood, kGood)},
        {"not json", 200, "<html>maintenance</html>"},
        {"empty body", 200, ""},
        {"http error", 500, replyOf(kGood, kGood, kGood, kGood)},
        {"body above the cap", 200,
         replyOf(kGood, kGood, kGood, kGood) + std::string(80 * 1024, ' ')},
    };
    const size_t before = sceneChildren();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.setStatus(c.status);
        m_server.serveBody(c.body);
        request();
        waitForReply();
        EXPECT_TRUE(unchanged());
        // The request node counts as a child too, so it has to go before the count is compared.
        eng::Director::getInstance().getRunningScene()->removeChildByName("http");
        m_engine.frames(1);
        EXPECT_EQ(sceneChildren(), before) << "no message appears";
    }
}

TEST_F(RemoteSwitchTest, ARefusedConnectionChangesNothing) {
    // The port is read while the server runs and then aimed at after stop(), so that the
    // connection is refused.
    const int port = m_server.port();
    m_server.stop();
    HttpUtil::setServerOverride("127.0.0.1:" + std::to_string(port));
    request();
    waitForReply();
    EXPECT_TRUE(unchanged());
}

TEST_F(RemoteSwitchTest, ATimeOutChangesNothing) {
    // One second each for connecting and reading keeps the wait well inside the 15 seconds of
    // waitForReply().
    HttpUtil::setTimeoutsForTests(1, 1);
    m_server.serveBody(replyOf(kGood, kGood, kGood, kGood));
    m_server.setHold(true);
    request();
    waitForReply();
    EXPECT_TRUE(unchanged());
    m_server.setHold(false);
}

TEST_F(RemoteSwitchTest, ALateReplyIsAppliedAfterTheLoadingScreenIsGone) {
    m_server.serveBody(replyOf(kGood, kGood, kGood, kGood));
    // Holding starts before the loading scene is shown, so the reply cannot come in while that
    // scene is still up.
    m_server.setHold(true);
    eng::Director::getInstance().replaceScene(Loading::createScene());
    m_engine.frames(2);
    ASSERT_NE(eng::Director::getInstance().getRunningScene()->getChildByName(Loading::kLayerName),
              nullptr);
    // Wait until the request is at the server, then leave the loading scene.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This waits on the server's count, as the client's pending count cannot drop while the reply
    // is held.
    while (m_server.requestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        m_engine.frames(1);
        std::this_thread::yield();
    }
    ASSERT_EQ(m_server.requestCount(), 1);
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    m_engine.frames(2);  // the loading layer and its request node are freed
    m_server.setHold(false);
    waitForReply();
    EXPECT_EQ(records()[0].m_nHitCount, 2);
    EXPECT_EQ(records()[7].m_nPeriod, 30);
}
