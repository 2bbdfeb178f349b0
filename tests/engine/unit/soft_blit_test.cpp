// The offscreen renderer's own pixel loops against SDL's software renderer: the same draw
// on two small frames, one drawn by us, one by SDL, compared pixel by pixel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/renderer.h"

using namespace eng;

namespace {

constexpr int kW = 64, kH = 48;

// A frame with a background that varies in every channel, alpha included.
struct Frame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;

    explicit Frame(bool ours) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                px(x, y) = SDL_MapRGBA(surface->format, uint8_t(x * 4), uint8_t(y * 5), 128,
                                       x < kW / 4 ? 128 : 255);
        sdl = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        // Without the target surface the renderer leaves every pixel to SDL.
        renderer = std::make_unique<Renderer>(sdl, true, ours ? surface : nullptr);
        renderer->setViewport(1, float(kH));
    }
    ~Frame() {
        renderer->release();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    uint32_t& px(int x, int y) {
        return static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
};

// A 12 x 10 sheet whose texels differ in every channel, with clear, opaque and partly
// transparent ones mixed.
TexturePtr sheet() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int a = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : 90 + x * 12;
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, uint8_t(x * 21), uint8_t(y * 25), uint8_t((x * y * 7) & 255),
                            uint8_t(a));
        }
    return std::make_shared<Texture>(s, "");
}

// Where and how a picture is drawn: local (0, 0) at (x, y) in design points (y up), then
// scaled and turned clockwise.
struct Place {
    float x, y, sx, sy, degrees;
    bool flipX, flipY;
};

Affine affine(const Place& p) {
    const float r = p.degrees * float(M_PI) / 180;
    const float cs = std::cos(r), sn = std::sin(r);
    return Affine{p.sx * cs, -p.sx * sn, p.sy * sn, p.sy * cs, p.x, p.y};
}

// The part of the sheet drawn, and the same part turned a quarter clockwise.
const Rect kSrc(2, 3, 8, 6);
TexturePtr quarterTurned(const Texture& sheet) {
    const int w = int(kSrc.size.width), h = int(kSrc.size.height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, h, w, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Surface* from = sheet.surface();
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x)
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                static_cast<const uint32_t*>(
                    from->pixels)[(int(kSrc.origin.y) + h - 1 - x) * (from->pitch / 4) +
                                  int(kSrc.origin.x) + y];
    return std::make_shared<Texture>(s, "");
}

struct Case {
    const char* name;
    Place place;
    Color3B color;
    uint8_t opacity;
    Rect clip;  // world clip; empty for none
    bool fill;  // a filled rectangle instead of the sheet
    // What SDL draws to compare with, when not the same: its own turned copies sample half a
    // texel off (part of the first column goes missing), so turned pictures are checked
    // against the equivalent upright draw.
    std::optional<Place> sdlPlace = std::nullopt;
    bool sdlTurnedSheet = false;  // ... of the quarter-turned sheet
};

void draw(Renderer& r, Texture& tex, const Rect& src, const Place& p, const Case& c) {
    if (c.clip.size.width > 0) r.pushClip(c.clip);
    if (c.fill)
        r.fillRect(src.size, affine(p), Color4B(c.color.r, c.color.g, c.color.b, c.opacity));
    else
        r.drawTexture(tex, src, src.size, affine(p), c.color, c.opacity, p.flipX, p.flipY);
    if (c.clip.size.width > 0) r.popClip();
}

// SDL scales new textures by the process-wide hint (the window backend asks for linear);
// the reference needs nearest, as we sample.
struct NearestScaling {
    std::optional<std::string> before;
    NearestScaling() {
        if (const char* b = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY)) before = b;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    }
    ~NearestScaling() {
        if (before)
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, before->c_str());
        else
            SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    }
};

// Largest difference of one channel (alpha included) between two pixels.
int channelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return worst;
}

}  // namespace

TEST(SoftBlit, DrawsWhatSdlsSoftwareRendererDraws) {
    NearestScaling nearest;
    const Color3B white(255, 255, 255), tint(255, 140, 60);
    const Rect none;
    const Case cases[] = {
        {"opaque", {10, 20, 1, 1, 0, false, false}, white, 255, none, false},
        {"half opacity", {10, 20, 1, 1, 0, false, false}, white, 128, none, false},
        {"colour and opacity", {10, 20, 1, 1, 0, false, false}, tint, 200, none, false},
        {"scaled", {5.5f, 3.25f, 2.5f, 3.2f, 0, false, false}, tint, 255, none, false},
        {"flipped", {10, 20, 3, 2, 0, true, true}, white, 180, none, false},
        {"mirrored by scale", {40, 20, -3, 2, 0, false, false}, white, 255, none, false},
        {"clipped", {10, 10, 1, 1, 0, false, false}, white, 230, Rect(13, 12, 3, 2), false},
        {"partly off the frame", {-7, -5, 3, 2, 0, false, false}, tint, 160, none, false},
        {"past the far corner", {55, 40, 2, 2, 0, true, false}, white, 255, none, false},
        {"upside down by scale",
         {40, 30, 2, -3, 0, true, false},
         white,
         255,
         none,
         false,
         Place{40, 12, 2, 3, 0, true, true}},
        {"turned a quarter",
         {20, 30, 3, 2, 90, false, false},
         tint,
         200,
         none,
         false,
         Place{20, 6, 2, 3, 0, false, false},
         true},
        {"filled, blended", {3.5f, 7.5f, 5, 4, 0, false, false}, tint, 100, none, true},
        {"filled, opaque, clipped",
         {3, 7, 5, 4, 0, false, false},
         tint,
         255,
         Rect(0, 0, 20, 20),
         true},
    };
    TexturePtr tex = sheet(), turned = quarterTurned(*tex);
    for (const Case& c : cases) {
        Frame ours(true), sdls(false);
        draw(*ours.renderer, *tex, kSrc, c.place, c);
        if (c.sdlTurnedSheet)
            draw(*sdls.renderer, *turned, Rect(0, 0, kSrc.size.height, kSrc.size.width),
                 *c.sdlPlace, c);
        else
            draw(*sdls.renderer, *tex, kSrc, c.sdlPlace.value_or(c.place), c);
        SDL_RenderFlush(sdls.sdl);
        // SDL's blitters divide by 256 where we divide by 255 (an opaque pixel under a
        // partly clear texel can end at alpha 253), so a channel may be off by up to 3.
        int misses = 0;
        std::string first;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (channelDiff(ours.px(x, y), sdls.px(x, y)) <= 3) continue;
                if (misses++ == 0) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "(%d, %d): ours %08x, SDL %08x", x, y,
                                  unsigned(ours.px(x, y)), unsigned(sdls.px(x, y)));
                    first = buf;
                }
            }
        EXPECT_EQ(misses, 0) << c.name << ", first at " << first;
    }
}

// At an angle SDL has no exact drawing to compare with; its textured triangles at least
// place the corners exactly, so a solid picture must cover the same pixels but for some on
// its edges, where the two fill rules may decide a pixel differently.
TEST(SoftBlit, ATurnedPictureCoversWhatSdlsTrianglesCover) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    Texture solid(s, "");
    const Place p{30, 10, 3, 2.5f, 30, false, false};
    const Affine m = affine(p);
    Frame ours(true), sdls(false);
    ours.renderer->drawTexture(solid, Rect(0, 0, 8, 6), Size(8, 6), m, Color3B(255, 255, 255), 255);
    SDL_Vertex v[4];
    const Vec2 local[4] = {Vec2(0, 0), Vec2(8, 0), Vec2(8, 6), Vec2(0, 6)};
    for (int i = 0; i < 4; ++i) {
        const Vec2 q = m.apply(local[i]);
        v[i] = SDL_Vertex{SDL_FPoint{q.x, float(kH) - q.y}, SDL_Color{255, 255, 255, 255},
                          SDL_FPoint{0, 0}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdls.sdl, nullptr, v, 4, idx, 6);
    SDL_RenderFlush(sdls.sdl);
    const uint32_t white = 0xFFFFFFFFu;
    int covered = 0, differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            covered += ours.px(x, y) == white;
            differ += (ours.px(x, y) == white) != (sdls.px(x, y) == white);
        }
    EXPECT_NEAR(covered, 24 * 15, 10);  // the quad's area in pixels
    // About 80 pixels lie on its edges; a shifted or misturned picture differs in far more.
    EXPECT_LE(differ, 26) << "of " << covered;
}
