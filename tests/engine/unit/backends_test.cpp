// The window backend and the SDL_mixer engine on SDL's dummy drivers (no display, no sound
// device): pixel input becomes design-point touches and Escape the back key.

#include <SDL.h>

#include <cstdlib>

#include "app/demo_assets.h"
#include "engine_fixture.h"

using namespace eng;

class Backends : public EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineTest::SetUp();
    }
};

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
