// The temporary folder: fresh and empty, gone with its contents afterwards, and a failure
// to make one is an error, never some other folder that would then be removed.
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
}

// Sets $TMPDIR for one scope and puts the old value back.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::string& value) {
        if (const char* old = std::getenv("TMPDIR")) m_old = old;
        setenv("TMPDIR", value.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (m_old) {
            setenv("TMPDIR", m_old->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

private:
    std::optional<std::string> m_old;
};

TEST(TempDir, EachIsNewAndEmptyAndGoesWithEverythingInIt) {
    tempdir::TempDir outer("ddz-tempdir-test-");
    fs::path inner;
    {
        tempdir::TempDir a("t-", outer.path());
        tempdir::TempDir b("t-", outer.path());
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        EXPECT_EQ(a.str(), a.path().string() + "/");
        EXPECT_EQ(a.file("x"), (a.path() / "x").string());
        // Contents a test may leave: nested files, a folder without any rights, and a link
        // to something outside, which must survive.
        fs::create_directories(a.path() / "deep/er");
        std::ofstream(a.path() / "deep/er/file") << "x";
        fs::create_directory(a.path() / "locked");
        std::ofstream(a.path() / "locked/file") << "x";
        fs::permissions(a.path() / "locked", fs::perms::none);
        std::ofstream(outer.path() / "outside") << "keep";
        fs::create_directory_symlink(outer.path(), a.path() / "link");
        inner = a.path();
    }
    EXPECT_FALSE(fs::exists(inner));
    EXPECT_EQ(entries(outer.path()), std::set<std::string>{"outside"});
}

TEST(TempDir, AFolderThatCannotBeMadeIsAnErrorAndTouchesNothing) {
    tempdir::TempDir outer("ddz-tempdir-test-");
    std::ofstream(outer.path() / "plainfile") << "x";
    std::ofstream(outer.path() / "witness") << "x";
    const struct {
        const char* what;
        fs::path parent;
        const char* prefix;
    } cases[] = {
        {"missing parent", outer.path() / "missing", "t-"},
        {"parent is a file", outer.path() / "plainfile", "t-"},
        {"prefix leaves the parent", outer.path(), "../t-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(tempdir::TempDir(c.prefix, c.parent), std::runtime_error);
    }
    // The system temporary folder named by $TMPDIR is not there: no fallback to any folder.
    {
        ScopedTmpdir tmp((outer.path() / "missing").string());
        EXPECT_THROW(tempdir::TempDir("t-"), std::runtime_error);
    }
    EXPECT_EQ(entries(outer.path()), (std::set<std::string>{"plainfile", "witness"}));
}

}  // namespace
