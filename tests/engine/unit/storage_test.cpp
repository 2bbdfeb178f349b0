// User storage in SQLite: defaults, types, restart, and a crash between writes.

#include <sys/wait.h>
#include <unistd.h>

#include "engine_fixture.h"

using namespace eng;

// Checks that UserStorage keeps typed values in a SQLite file and gives them back through a newly
// opened store. Two tests write under tmp() and reopen the same path, one after a normal scope
// exit and one after a child process has ended without cleanup. The last goes through the shared
// instance and then opens a file that is no database, expecting an error result.
class Storage : public EngineTest {};

TEST_F(Storage, ValuesSurviveARestartAndAbsentKeysGiveDefaults) {
    const std::string path = tmp() + "prefs.sqlite";
    {
        auto r = UserStorage::open(path);
        ASSERT_TRUE(r.isOk()) << r.status().message();
        UserStorage& s = *r.value();
        EXPECT_EQ(s.getIntegerForKey("GOLD", 42), 42);
        EXPECT_TRUE(s.getBoolForKey("MUSIC", true));
        EXPECT_EQ(s.getStringForKey("NAME", "def"), "def");
        EXPECT_TRUE(s.getDataForKey("User_Date").empty());
        EXPECT_TRUE(s.setBoolForKey("MUSIC", false));
        EXPECT_TRUE(s.setIntegerForKey("GOLD", -5));
        EXPECT_TRUE(s.setFloatForKey("LAST_PALY_GAME", 1010.9f));
        EXPECT_TRUE(s.setStringForKey("NAME", "阿强"));
        unsigned char blob[64];
        // The cast keeps the low 8 bits, so the pattern wraps: i = 37 gives 259 and is stored as
        // 3, i = 63 gives 441 and is stored as 185.
        for (int i = 0; i < 64; ++i) blob[i] = (unsigned char)(i * 7);
        blob[3] = 0;  // embedded zero bytes survive
        EXPECT_TRUE(s.setDataForKey("Fortune_Data", blob, sizeof blob));
    }
    auto r = UserStorage::open(path);
    ASSERT_TRUE(r.isOk());
    UserStorage& s = *r.value();
    EXPECT_FALSE(s.getBoolForKey("MUSIC", true));
    EXPECT_EQ(s.getIntegerForKey("GOLD"), -5);
    EXPECT_EQ(s.getIntegerForKey("LAST_PALY_GAME"), 1010);  // a float read as int is truncated
    EXPECT_EQ(s.getStringForKey("NAME"), "阿强");
    auto data = s.getDataForKey("Fortune_Data");
    ASSERT_EQ(data.size(), 64u);
    EXPECT_EQ(data[3], 0);
    EXPECT_EQ(data[63], (unsigned char)(63 * 7));
    EXPECT_TRUE(s.deleteValueForKey("GOLD"));
    EXPECT_EQ(s.getIntegerForKey("GOLD", 9), 9);
}

TEST_F(Storage, ACrashBetweenWritesLosesNothingAlreadyWritten) {
    const std::string path = tmp() + "prefs.sqlite";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto r = UserStorage::open(path);
        // The child reports failure by exit code, since a gtest assertion here would return into a
        // second copy of the test runner.
        if (!r.isOk()) _exit(3);
        for (int i = 0; i < 50; ++i) r.value()->setIntegerForKey("k" + std::to_string(i), i);
        _exit(0);  // dies without closing: no destructor, no checkpoint
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto r = UserStorage::open(path);
    ASSERT_TRUE(r.isOk());
    // The default -1 lies outside the written 0..49, so a lost key cannot pass, not even k0.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(r.value()->getIntegerForKey("k" + std::to_string(i), -1), i);
}

TEST_F(Storage, TheSharedStoreLivesInTheWritableFolderAndAGarbageFileIsReported) {
    UserStorage::getInstance().setIntegerForKey("x", 1);
    EXPECT_EQ(UserStorage::getInstance().path(),
              FileUtils::getInstance().getWritablePath() + "UserDefault.sqlite");
    // Dropping the instance makes the next read depend on what outlived it.
    UserStorage::destroyInstance();
    EXPECT_EQ(UserStorage::getInstance().getIntegerForKey("x"), 1);

    const std::string junk = tmp() + "junk.sqlite";
    // 4096 bytes of 'z' lack the header that a SQLite database starts with.
    ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(std::string(4096, 'z'), junk).isOk());
    auto r = UserStorage::open(junk);
    EXPECT_FALSE(r.isOk());
    EXPECT_NE(r.status().message().find(junk), std::string::npos);
}
