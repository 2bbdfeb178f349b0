#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace an = platform::analytics;

TEST(AnalyticsLog, ChargeEventsReachTheFileOneLineEach) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("ddz_events_" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
    std::filesystem::remove(path);
    an::setEventLogPath(path.string());
    an::clearRecentEvents();
    an::onChargeRequest("ORD1", "6W\tGold\n", 6, "CNY", 60000, "desktop");
    an::onChargeSuccess("ORD1");
    an::setEventLogPath("");

    std::ifstream in(path);
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, third));
    EXPECT_EQ(first, "charge_request\tORD1\t6W Gold \t6.00\tCNY\t60000.00\tdesktop");
    EXPECT_EQ(second, "charge_success\tORD1");
    EXPECT_EQ(an::recentEvents().size(), 2u);
    std::filesystem::remove(path);
}
