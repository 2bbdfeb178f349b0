// The window backend and the SDL_mixer engine on SDL's dummy drivers (no display, no sound
// device): pixel input becomes design-point touches and Escape the back key.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "app/demo_assets.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine_fixture.h"

using namespace eng;

// The system's D-Bus library keeps a buffer for good once SDL has probed a window system
// that is not there; it is not ours to free.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

class Backends : public EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineTest::SetUp();
    }
};

// No display, or one that leads nowhere, must not end in SDL's invisible fallback driver.
TEST_F(EngineTest, AWindowWithoutADisplayIsRefusedInOneLine) {
    struct Case {
        const char* display;  // null: unset
        const char* wayland;
    };
    const Case cases[] = {{":nowhere", nullptr}, {nullptr, "nowhere-0"}, {nullptr, nullptr}};
    ::unsetenv("SDL_VIDEODRIVER");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-"));
        c.display ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
        c.wayland ? ::setenv("WAYLAND_DISPLAY", c.wayland, 1) : ::unsetenv("WAYLAND_DISPLAY");
        Status st = director().useBackend(BackendKind::Window, 960, 640);
        if (st.isOk()) {
            const char* driver = SDL_GetCurrentVideoDriver();
            const std::string name = driver ? driver : "";
            EXPECT_TRUE(name != "offscreen" && name != "dummy") << "opened on " << name;
            continue;  // a real video driver of this machine opened
        }
        EXPECT_NE(st.message().find("no display found"), std::string::npos) << st.message();
        EXPECT_EQ(st.message().find('\n'), std::string::npos);
        EXPECT_EQ(director().backendKind(), BackendKind::Null);
    }
}

TEST_F(Backends, WindowInputArrivesAsDesignPointsAndTheBackKey) {
    Status st = director().useBackend(BackendKind::Window, 1280, 720);
    if (!st.isOk()) GTEST_SKIP() << "no dummy video driver: " << st.message();
    EXPECT_FALSE(director().backend().usesVirtualClock());
    EXPECT_EQ(director().getVisibleSize(), Size(960, 540));
    Layer* layer = runScene();
    std::vector<Vec2> touches;
    std::vector<int> keys;
    auto touch = TouchListener::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back(t->getLocation());
        return true;
    };
    touch->onTouchEnded = [&](Touch* t, Event*) { touches.push_back(t->getLocation()); };
    layer->addEventListener(std::move(touch));
    auto key = KeyboardListener::create();
    key->onKeyReleased = [&](KeyCode c, Event*) { keys.push_back(int(c)); };
    layer->addEventListener(std::move(key));

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 180;  // a quarter down from the top of a 720-pixel frame
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 1280;
    e.button.y = 720;
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYUP;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
    step(1.0 / 60);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0], Vec2(480, 405));
    EXPECT_EQ(touches[1], Vec2(960, 0));
    EXPECT_EQ(keys, (std::vector<int>{6}));
}

TEST_F(Backends, AResizedWindowIsLetterboxedAndTouchesFollowThePicture) {
    Status st = director().useBackend(BackendKind::Window, 960, 640);
    if (!st.isOk()) GTEST_SKIP() << "no dummy video driver: " << st.message();
    Layer* layer = runScene();
    layer->add(LayerColor::create(Color4B(0, 128, 0, 255)));
    std::vector<Vec2> touches;
    auto touch = TouchListener::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back(t->getLocation());
        return true;
    };
    layer->addEventListener(std::move(touch));

    SDL_SetWindowSize(static_cast<SdlBackend&>(director().backend()).window(), 1200, 500);
    step(1.0 / 60);  // the window's own resize event reaches the director
    ASSERT_EQ(director().getFrameSize(), Size(1200, 500));
    EXPECT_EQ(director().getVisibleSize(), Size(960, 640));

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 600;  // the middle of the window is the middle of the scene
    e.button.y = 250;
    SDL_PushEvent(&e);
    step(1.0 / 60);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0], Vec2(480, 320));

    ASSERT_TRUE(director().saveScreenshot(tmp() + "shot.png").isOk());
    SDL_Surface* png = IMG_Load((tmp() + "shot.png").c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    auto green = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + 4 * x;
        return p[0] == 0 && p[1] == 128 && p[2] == 0;
    };
    EXPECT_FALSE(green(100, 250));  // the bands stay black
    EXPECT_FALSE(green(1100, 250));
    EXPECT_TRUE(green(230, 5));  // the scene reaches from x 225 to 975, top to bottom
    EXPECT_TRUE(green(970, 495));
    SDL_FreeSurface(rgb);
}

TEST_F(Backends, TheMixerPlaysEffectsAndMusicOnTheDummyDevice) {
    ASSERT_TRUE(ddzdemo::writeDemoAssets(tmp() + "res", ""));
    FileUtils::getInstance().setResourceRoots({tmp() + "res"});
    AudioEngine::setInstance(AudioEngine::createMixer());
    AudioEngine& a = AudioEngine::getInstance();
    EXPECT_NE(a.playEffect("sound/demo_click.wav"), 0u);
    EXPECT_EQ(a.playEffect("sound/absent.mp3"), 0u);
    a.playBackgroundMusic("sound/demo_click.wav", true);
    a.pauseAllEffects();
    a.resumeAllEffects();
    a.stopAllEffects();
    a.stopBackgroundMusic(true);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    AudioEngine::destroyInstance();
}
