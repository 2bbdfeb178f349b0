/*
 * Checks the calls the game makes to its host: the version text, a purchase with its order id and
 * analytics event, and the request that HttpUtil queues. The fixture installs a scripted host
 * before each of its tests and removes it afterwards, keeping a plain pointer to set answers and
 * read what arrived. The order id and request tests need no host, so they run outside the fixture.
 */
#include "host_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Clock.h"
#include "HttpUtil.h"
#include "PersonData.h"
#include "engine/net/http_client.h"
#include "game_test_support.h"
#include "platform/analytics.h"
#include "platform/desktop_host.h"
#include "platform/host_app.h"

namespace {

// A host whose version answer the test sets; it counts purchases.
class ScriptedHost : public platform::DesktopHost {
public:
    std::string version;
    // Holds the goods number of the latest call, not a tally: after CallBuyGoods(3) it reads 3.
    int bought = 0;
    std::string getVersionName() override { return version; }
    void buyGoods(int goods) override { bought = goods; }
};

class HostCallsTest : public ::testing::Test {
protected:
    HostCallsTest() : m_engine(m_res.str(), m_writable.str(), false, true) {
        auto host = std::make_unique<ScriptedHost>();
        // Taken before the move below, which leaves the local pointer empty; ownership passes to
        // the platform.
        m_host = host.get();
        platform::setHost(std::move(host));
    }
    ~HostCallsTest() override { platform::setHost(nullptr); }

    // Both folders stand before the engine because its constructor takes their paths; destruction
    // runs in reverse, so the engine goes first.
    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
    ScriptedHost* m_host = nullptr;
};

}  // namespace

TEST_F(HostCallsTest, VersionKeepsTheLastGoodAnswer) {
    // The first query of the process finds no answer: the built-in text.
    m_host->version = "";
    EXPECT_EQ(CallGetVersion(), "1.0.0");
    m_host->version = "2.4.1";
    EXPECT_EQ(CallGetVersion(), "2.4.1");
    // The same empty answer as at the start, but now 2.4.1 is remembered.
    m_host->version = "";
    EXPECT_EQ(CallGetVersion(), "2.4.1");
}

TEST_F(HostCallsTest, ABuyIsReportedWithAFreshOrderIdAndDeliversNothing) {
    ManualClock clock(0, 0);
    clock.set(clock.at(2024, 1, 2, 3, 4) + 5);
    ScopedClock scoped(clock);
    // Emptied first, so that the last event read below comes from this purchase.
    platform::analytics::clearRecentEvents();
    const int gold = PersonData::getInstance()->getGoldCount();
    CallBuyGoods(3);
    EXPECT_EQ(m_host->bought, 3);
    EXPECT_EQ(hostcalls::pendingGoods(), 3);
    const std::string id = hostcalls::pendingOrderId();
    EXPECT_EQ(id.substr(0, platform::analytics::getDeviceId().size()),
              platform::analytics::getDeviceId());
    EXPECT_EQ(id.size(), platform::analytics::getDeviceId().size() + 14);
    EXPECT_EQ(PersonData::getInstance()->getGoldCount(), gold);
    const auto events = platform::analytics::recentEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(),
              "charge_request\t" + id + "\t30W Gold\t30.00\tCNY\t350000.00\tdesktop");

    CallBuyGoods(4);
    EXPECT_EQ(hostcalls::pendingGoods(), 4) << "each purchase replaces the pending one";
}

TEST(OrderId, DeviceIdFollowedByFourteenDigitsOfLocalTime) {
    const std::string id = hostcalls::makeOrderId("DEV", 0);
    ASSERT_EQ(id.size(), 3u + 14u);
    EXPECT_EQ(id.substr(0, 3), "DEV");
    // The search starts at index 3, just past "DEV"; npos means only digits follow.
    EXPECT_EQ(id.find_first_not_of("0123456789", 3), std::string::npos);
}

TEST(SwitchRequest, TimeOutsAreSetBeforeTheRequestIsHandedOver) {
    gametest::TempDir res, writable;
    gametest::EngineSetup engine(res.str(), writable.str(), false, false);
    // Set before create(), which already queues the request.
    HttpUtil::setServerOverride("127.0.0.1:9");
    auto node = HttpUtil::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(eng::HttpClient::getInstance().getTimeoutForConnect(), 10);
    EXPECT_EQ(eng::HttpClient::getInstance().pendingRequests(), 1);
    HttpUtil::setServerOverride("");
    EXPECT_EQ(HttpUtil::requestUrl(), std::string("http://") + HttpUtil::serverAddress() +
                                          "/brenic/get_brenic_probability.php");
}
