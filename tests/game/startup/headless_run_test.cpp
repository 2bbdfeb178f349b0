#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppMain.h"
#include "game_test_support.h"

namespace fs = std::filesystem;

namespace {

// The colour of one pixel of a PNG (0 when it cannot be read).
uint32_t pixelAt(const fs::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) return 0;
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const uint8_t* p = row + 4 * x;
    const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    SDL_FreeSurface(s);
    return rgb;
}

int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ddzGameMain(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(HeadlessRun, SplashThenLoadingThenLobby) {
    gametest::TempDir out;
    ASSERT_EQ(run({"ddz-game", "--headless", "--seconds", "5", "--screenshot-every", "1", "--out",
                   out.str(), "--resources", DDZ_TEST_RESOURCES}),
              0);
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "shot_%03d.png", i);
        ASSERT_TRUE(fs::exists(out.path() / name)) << name;
    }
    // Second 1: the white game splash around the start picture.
    EXPECT_EQ(pixelAt(out.path() / "shot_001.png", 5, 5), 0xFFFFFFu);
    // Second 5: the lobby covers the whole screen.
    EXPECT_NE(pixelAt(out.path() / "shot_005.png", 5, 5), 0xFFFFFFu);
    EXPECT_NE(pixelAt(out.path() / "shot_005.png", 5, 5), 0u);
    EXPECT_TRUE(fs::exists(out.path() / "writable/reruvavu")) << "the record store was created";
}

TEST(HeadlessRun, BadArgumentsAreRefused) {
    EXPECT_EQ(run({"ddz-game", "--headless"}), 2);
    EXPECT_EQ(run({"ddz-game", "--seconds", "abc"}), 2);
    EXPECT_EQ(run({"ddz-game", "--bogus"}), 2);
    // A screenshot folder that cannot be made: refused before the first frame.
    EXPECT_EQ(run({"ddz-game", "--headless", "--seconds", "1", "--screenshot-every", "1", "--out",
                   "/dev/null/shots"}),
              2);
}
