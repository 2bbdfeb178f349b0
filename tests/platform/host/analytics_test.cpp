/*
 * Sends a charge request and its success through the analytics calls, then checks both the log
 * file and the in-memory list.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace an = platform::analytics;

TEST(AnalyticsLog, ChargeEventsReachTheFileOneLineEach) {
    const tempdir::TempDir folder("ddz-events-");
    const auto path = folder.path() / "events.log";
    an::setEventLogPath(path.string());
    // The list of recent events outlives a single test, so it is emptied to make the count of 2
    // exact.
    an::clearRecentEvents();
    // The tab and newline inside the name must become spaces: tabs separate the fields and a
    // newline ends the record.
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
}
