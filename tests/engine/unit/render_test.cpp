// Offscreen rendering: pixels at known points of small scenes, and PNG screenshots.

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/offscreen/offscreen_backend.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

TexturePtr solid(int w, int h, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return std::make_shared<Texture>(s, "");
}

// Left half red, right half blue: shows flips and partial draws.
TexturePtr halves(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    return std::make_shared<Texture>(s, "");
}

}  // namespace

class Render : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(director().useBackend(BackendKind::Offscreen, 960, 640).isOk());
    }
    // Pixel at a design point (y up).
    Color4B at(float x, float y) {
        auto& b = static_cast<OffscreenBackend&>(director().backend());
        return b.pixelAt(int(x), int(640 - 1 - y));
    }
};

TEST_F(Render, ALetterboxedFrameDrawsTheSceneCentredAndKeepsTheBandsBlack) {
    Layer* layer = runScene();
    layer->add(LayerColor::create(Color4B(0, 128, 0, 255)), -10);
    auto wide = Sprite::createWithTexture(solid(2000, 40, Color4B(255, 255, 255, 255)));
    wide->setPosition(480, 320);  // reaches far past both sides of the scene
    layer->add(std::move(wide));
    // The frame became 960 x 320: the 960 x 640 scene is drawn at half size, 240 px in.
    director().setFrameSize(960, 320);
    step(0);
    auto& b = static_cast<OffscreenBackend&>(director().backend());
    EXPECT_EQ(b.pixelAt(100, 100), Color4B(0, 0, 0, 255));  // left band
    EXPECT_EQ(b.pixelAt(239, 10), Color4B(0, 0, 0, 255));
    EXPECT_EQ(b.pixelAt(241, 10), Color4B(0, 128, 0, 255));  // the scene's top-left corner
    EXPECT_EQ(b.pixelAt(480, 160), Color4B(255, 255, 255, 255));
    EXPECT_EQ(b.pixelAt(230, 160), Color4B(0, 0, 0, 255));  // the sprite stops at the band
    EXPECT_EQ(b.pixelAt(730, 160), Color4B(0, 0, 0, 255));
    EXPECT_EQ(b.pixelAt(718, 310), Color4B(0, 128, 0, 255));  // bottom-right corner
}

TEST_F(Render, SpritesLayersAndZOrderLandOnTheirPixels) {
    Layer* layer = runScene();
    layer->add(LayerColor::create(Color4B(0, 128, 0, 255)), -10);
    auto s = Sprite::createWithTexture(solid(100, 50, Color4B(255, 255, 255, 255)));
    s->setPosition(200, 100);  // centred: covers x 150..250, y 75..125
    Sprite* white = layer->add(std::move(s));
    auto under = Sprite::createWithTexture(solid(20, 20, Color4B(255, 0, 0, 255)));
    under->setPosition(50, 25);
    white->add(std::move(under), -1);  // behind the parent's own picture
    auto over = Sprite::createWithTexture(solid(20, 20, Color4B(0, 0, 255, 255)));
    over->setPosition(10, 10);
    white->add(std::move(over), 1);
    step(0);
    EXPECT_EQ(at(10, 10), Color4B(0, 128, 0, 255));
    EXPECT_EQ(at(200, 100), Color4B(255, 255, 255, 255));  // red child hidden behind
    EXPECT_EQ(at(155, 80), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(149, 100), Color4B(0, 128, 0, 255));
    EXPECT_EQ(at(251, 100), Color4B(0, 128, 0, 255));
}

TEST_F(Render, OpacityColourFlipAndRotation) {
    Layer* layer = runScene();
    layer->add(LayerColor::create(Color4B(0, 0, 0, 255)), -10);
    auto dim = Sprite::createWithTexture(solid(40, 40, Color4B(255, 255, 255, 255)));
    dim->setPosition(50, 50);
    dim->setOpacity(128);
    dim->setColor(Color3B(255, 0, 0));
    layer->add(std::move(dim));
    auto flipped = Sprite::createWithTexture(halves(40, 20));
    flipped->setPosition(200, 50);
    flipped->setFlippedX(true);
    layer->add(std::move(flipped));
    auto mirrored = Sprite::createWithTexture(halves(40, 20));
    mirrored->setPosition(300, 50);
    mirrored->setScaleX(-1);
    layer->add(std::move(mirrored));
    auto turned = Sprite::createWithTexture(halves(40, 20));
    turned->setPosition(400, 50);
    turned->setRotation(90);  // clockwise: the left (red) half ends up on top
    layer->add(std::move(turned));
    step(0);
    const Color4B d = at(50, 50);
    EXPECT_NEAR(d.r, 128, 2);
    EXPECT_EQ(d.g, 0);
    EXPECT_EQ(at(190, 50).b, 255);  // left side shows the right (blue) half
    EXPECT_EQ(at(290, 50).b, 255);
    EXPECT_EQ(at(400, 60).r, 255);
    EXPECT_EQ(at(400, 40).b, 255);
}

TEST_F(Render, ClipsProgressBarsAndTheScreenshotFile) {
    Layer* layer = runScene();
    layer->add(LayerColor::create(Color4B(0, 0, 0, 255)), -10);
    auto bar = ProgressTimer::createWithFrame(
        Sprite::createWithTexture(solid(200, 20, Color4B(0, 255, 0, 255)))->getSpriteFrame());
    bar->setPosition(300, 300);  // x 200..400
    bar->setPercentage(25);
    ProgressTimer* b = layer->add(std::move(bar));
    EXPECT_EQ(b->shownRect(), Rect(0, 0, 50, 20));
    auto clip = Layout::create(Size(50, 50));
    clip->setPosition(600, 300);
    clip->setClippingEnabled(true);
    auto big = Sprite::createWithTexture(solid(200, 200, Color4B(255, 255, 0, 255)));
    big->setPosition(25, 25);
    clip->addChild(std::move(big));
    layer->add(std::move(clip));
    step(0);
    EXPECT_EQ(at(210, 300).g, 255);
    EXPECT_EQ(at(260, 300).g, 0);
    EXPECT_EQ(at(620, 320).r, 255);
    EXPECT_EQ(at(660, 320).r, 0);
    EXPECT_EQ(at(620, 360).r, 0);

    const std::string png = tmp() + "shot.png";
    ASSERT_TRUE(director().saveScreenshot(png).isOk());
    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 960);
    EXPECT_EQ(img->h, 640);
    SDL_FreeSurface(img);
}

TEST_F(Render, EmptySpritesAndMissingPicturesDrawNothing) {
    Layer* layer = runScene();
    layer->add(LayerColor::create(Color4B(9, 9, 9, 255)), -10);
    Sprite* s = layer->add(Sprite::createWithSpriteFrameName("tao99.png"));
    s->setPosition(100, 100);
    layer->add(Sprite::createWithSpriteFrameName(""));
    layer->add(Sprite::create("nowhere.png"));
    step(0);
    step(0);
    EXPECT_EQ(s->getContentSize(), Size());
    EXPECT_EQ(at(100, 100), Color4B(9, 9, 9, 255));
    EXPECT_EQ(logCount("tao99.png"), 1);  // logged once, not every frame
    EXPECT_EQ(logCount("nowhere.png"), 1);
}

TEST_F(Render, TexturesOutliveARendererSwitchAndTheirRenderer) {
    Layer* layer = runScene();
    TexturePtr tex = solid(30, 30, Color4B(255, 0, 255, 255));
    Sprite* s = layer->add(Sprite::createWithTexture(tex));
    s->setPosition(100, 100);
    step(0);  // the texture now has a copy on the first renderer
    ASSERT_TRUE(director().useBackend(BackendKind::Offscreen, 960, 640).isOk());
    step(0);  // drawn again on the second one
    EXPECT_EQ(at(100, 100), Color4B(255, 0, 255, 255));
    Director::destroyInstance();  // renderer gone first, the texture after it (ASan)
    tex.reset();
}
