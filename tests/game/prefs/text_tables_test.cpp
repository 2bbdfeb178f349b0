/*
 * Checks the string lookups and the random player names against plist files written into a
 * temporary resource folder. The fixture starts the engine on that folder, so each test decides
 * which tables exist before it asks for a text. The string table is looked up without a load call
 * here, while the name lists are tested after an InitPlayerName call.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "UseName.h"
#include "YInternationWords.h"
#include "game_test_support.h"

namespace {

class TextTablesTest : public ::testing::Test {
protected:
    TextTablesTest() : m_engine(m_res.str(), m_writable.str(), false, false) {}
    // Both folders come before m_engine because members are built in declaration order and its
    // constructor takes their paths.
    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
};

}  // namespace

TEST_F(TextTablesTest, StringsByKeyAndAMissingKeyIsEmpty) {
    gametest::writeStringPlist(m_res.path() / "raw/strings.plist",
                               {{"game_ver", "\xE7\x89\x88\xE6\x9C\xAC"},
                                {"rwbt701", "win five"},
                                {"rwsm3", "flip"},
                                {"ExpName18", "top"},
                                {"ShopExplain4", "counter"}});
    EXPECT_EQ(YInternationWords::chineseWord("game_ver"), "\xE7\x89\x88\xE6\x9C\xAC");
    EXPECT_EQ(YInternationWords::getTips("game_ver"), "\xE7\x89\x88\xE6\x9C\xAC");
    // The number is appended to a fixed prefix: 701 reads "rwbt701", and 3 below reads "rwsm3".
    EXPECT_EQ(YInternationWords::getMissonName(701), "win five");
    EXPECT_EQ(YInternationWords::getMissonExplain(3), "flip");
    EXPECT_EQ(YInternationWords::getExpName(18), "top");
    EXPECT_EQ(YInternationWords::getShopExplain(4), "counter");
    EXPECT_EQ(YInternationWords::chineseWord("no_such_key"), "");
}

TEST_F(TextTablesTest, NoStringTableGivesEmptyTexts) {
    EXPECT_EQ(YInternationWords::chineseWord("game_ver"), "");
}

TEST_F(TextTablesTest, RandomNamesWithoutLineBreaks) {
    gametest::writeStringPlist(m_res.path() / "raw/PlayerName.plist",
                               {{"boyName", "Ace,\n\tBolt,\n\tCrow"}, {"grilsName", "Dawn"}});
    UseName::InitPlayerName();
    std::set<std::string> boys;
    // With even draws, sixty tries miss one of three names about once in ten billion runs.
    for (int i = 0; i < 60; ++i) boys.insert(UseName::getRandName(1));
    EXPECT_EQ(boys, (std::set<std::string>{"Ace", "Bolt", "Crow"}));
    EXPECT_EQ(UseName::getRandName(0), "Dawn");
    // An argument other than 0 or 1 also draws from grilsName.
    EXPECT_EQ(UseName::getRandName(7), "Dawn");
}

TEST_F(TextTablesTest, MissingOrEmptyNameListsGiveTheFallback) {
    UseName::InitPlayerName();  // no file at all
    EXPECT_EQ(UseName::getRandName(1), UseName::kFallbackName);
    gametest::writeStringPlist(m_res.path() / "raw/PlayerName.plist", {{"boyName", ""}});
    UseName::InitPlayerName();
    EXPECT_EQ(UseName::getRandName(1), UseName::kFallbackName);
    EXPECT_EQ(UseName::getRandName(0), UseName::kFallbackName);
}
