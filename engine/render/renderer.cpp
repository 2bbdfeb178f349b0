/*
 * Maps quads and rectangles from design points to pixels and draws them by one of two routes. When
 * a painter exists, fills and readable textures are written straight into the target's memory; the
 * rest goes to SDL. Because SDL may hold its commands back, the code remembers that some are
 * queued and runs them before touching pixels itself, so later drawing stays on top. Clip
 * rectangles are stacked in world space and turned into pixels whenever the stack or the viewport
 * changes, then given to both routes.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/base/immortal.h"

namespace eng {
namespace {
// Serials of the SDL renderers alive now (game thread). Never destroyed: textures held by
// other process-wide objects ask it while those are torn down at exit.
std::set<unsigned long long>& liveRenderers() {
    static Immortal<std::set<unsigned long long>> live;
    return live.get();
}
// Incremented before use, so the first serial is 1 and 0 can mean no renderer. Serials are not
// handed out again, so a new renderer at an old address is still told apart.
unsigned long long g_nextRendererId = 0;
}  // namespace

namespace {
// Pixels of a surface our own loops can read or write: 32-bit ARGB, no locking needed.
bool directPixels(const SDL_Surface* s, soft::Pixels& out) {
    if (!s || !s->pixels || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s) ||
        s->pitch % 4 != 0)
        return false;
    // SDL gives the pitch in bytes, while Pixels steps in 32-bit units: a pitch of 400 becomes
    // 100. This is why a pitch that is not a multiple of 4 is refused above. The view borrows the
    // surface's memory.
    out = soft::Pixels{static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
    return true;
}

// Whether pixel coordinates can be taken to whole pixels (not NaN, nowhere near int's range).
bool onGrid(std::initializer_list<float> values) {
    // The test is a negated less-than because any comparison with NaN is false, which rejects NaN
    // together with values that are too large.
    for (float v : values)
        if (!(std::fabs(v) < 1e8f)) return false;
    return true;
}

// Alpha sits in the top byte and colour is not premultiplied, as the painter's blends expect.
// Opaque red (255, 0, 0, 255) becomes 0xFFFF0000.
uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, bool software, SDL_Surface* target)
    : m_sdl(sdl), m_software(software) {
    if (m_sdl) {
        m_id = ++g_nextRendererId;
        liveRenderers().insert(m_id);
    }
    soft::Pixels frame;
    if (m_sdl && m_software && directPixels(target, frame))
        m_painter = std::make_unique<soft::Painter>(frame);
}

Renderer::~Renderer() { release(); }

// Zeroing the serial makes a second call harmless, which matters because the destructor calls this
// again. Later draws find no SDL renderer and return after counting; the painter goes too, since
// it points into the target's pixels.
void Renderer::release() {
    if (m_id) liveRenderers().erase(m_id);
    m_id = 0;
    m_sdl = nullptr;
    m_painter.reset();
}

// Without this, SDL drawing queued earlier could land on top of pixels written afterwards. Only
// drawTexture sets the flag: SDL fills happen only when there is no painter, and then there is no
// order to keep.
void Renderer::flushSdl() {
    if (!m_sdlQueued) return;
    SDL_RenderFlush(m_sdl);
    m_sdlQueued = false;
}

bool Renderer::isLive(unsigned long long id) { return id != 0 && liveRenderers().count(id) != 0; }

void Renderer::setViewport(float pixelsPerPoint, float designHeight, Vec2 originPx, Size framePx) {
    m_scale = pixelsPerPoint;
    m_designHeight = designHeight;
    m_origin = originPx;
    m_letterboxed = originPx.x > 0 || originPx.y > 0;
    const int x0 = int(originPx.x), y0 = int(originPx.y);
    // The right and bottom edges assume bands of equal size on both sides: a 1280 x 720 frame with
    // origin (160, 0) gives columns 160 to 1120.
    m_viewPx = soft::IRect{x0, y0, int(framePx.width) - x0, int(framePx.height) - y0};
    // Stacked clips are kept in world units, so their pixel rectangle has to be worked out again
    // for the new scale and origin.
    applyClip();
}

// Dropping the stack keeps a push that was never popped from limiting the next frame. The colour
// covers the whole frame, bands included, before the letterbox clip is put back.
void Renderer::clear(Color4B c) {
    m_clips.clear();
    if (!m_sdl) return;
    SDL_RenderSetClipRect(m_sdl, nullptr);
    if (m_painter) {
        flushSdl();
        m_painter->clearClip();
        m_painter->clear(argb(c.r, c.g, c.b, c.a));
        if (m_letterboxed) applyClip();
        return;
    }
    SDL_SetRenderDrawColor(m_sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_sdl);
    if (m_letterboxed) applyClip();
}

namespace {
struct Quad {
    SDL_FPoint p[4];  // pixel corners: (0,0) (w,0) (w,h) (0,h) in local space
};

// Pixel y runs down while design y runs up, hence the subtraction. With scale 2, design height 640
// and origin (0, 0), the point (10, 600) lands on pixel (20, 80). For an upright quad, corner 3 is
// therefore the top left on screen.
Quad toPixels(Size s, const Affine& w, float scale, float designHeight, Vec2 origin) {
    const Vec2 local[4] = {Vec2(0, 0), Vec2(s.width, 0), Vec2(s.width, s.height),
                           Vec2(0, s.height)};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = w.apply(local[i]);
        q.p[i] = SDL_FPoint{origin.x + p.x * scale, origin.y + (designHeight - p.y) * scale};
    }
    return q;
}
}  // namespace

void Renderer::drawTexture(Texture& texture, const Rect& src, Size size, const Affine& world,
                           Color3B color, uint8_t opacity, bool flipX, bool flipY) {
    if (opacity == 0 || size.width <= 0 || size.height <= 0) return;
    // Counted before the renderer is checked, so a null backend reports the same number. A draw
    // dropped further down still counts.
    ++m_drawCalls;
    if (!m_sdl) return;
    soft::Pixels texels;
    const bool direct = m_painter && directPixels(texture.surface(), texels);
    SDL_Texture* tex = direct ? nullptr : texture.textureFor(m_sdl, m_id);
    if (!direct && !tex) return;
    const float ux = world.a * size.width, uy = world.b * size.width;    // local x edge
    const float vx = world.c * size.height, vy = world.d * size.height;  // local y edge
    const float lenU = std::sqrt(ux * ux + uy * uy), lenV = std::sqrt(vx * vx + vy * vy);
    if (lenU < 1e-4f || lenV < 1e-4f) return;  // edge-on (orbit flip at 90°)
    const float det = world.a * world.d - world.b * world.c;
    // The dot product is compared with the edge lengths, so the tolerance is an angle (about 0.06
    // degrees off square) whatever the sprite's size.
    const bool orthogonal = std::fabs(ux * vx + uy * vy) <= 1e-3f * lenU * lenV;
    const SDL_Rect s{int(src.origin.x), int(src.origin.y), int(src.size.width),
                     int(src.size.height)};
    const soft::IRect srcPx{s.x, s.y, s.x + s.w, s.y + s.h};
    const soft::Tint tint{color.r, color.g, color.b, opacity};
    if (orthogonal) {
        float ax = ux, ay = uy;
        bool fx = flipX;
        if (det < 0) {  // mirrored: draw flipped along local x
            fx = !fx;
            ax = -ux;
            ay = -uy;
        }
        // SDL_RenderCopyExF turns around the middle of the destination when given no centre, so
        // the rectangle is built unrotated around the transformed centre.
        const Vec2 centre = world.apply(Vec2(size.width / 2, size.height / 2));
        const float wpx = lenU * m_scale, hpx = lenV * m_scale;
        const SDL_FRect dst{m_origin.x + centre.x * m_scale - wpx / 2,
                            m_origin.y + (m_designHeight - centre.y) * m_scale - hpx / 2, wpx, hpx};
        // The sign of y is changed because pixel y runs down and SDL's angles are clockwise: a
        // local x edge pointing straight up gives -90.
        double angle = std::atan2(-ay, ax) * 180.0 / M_PI;
        // Rounding noise is snapped to exactly 0 so that upright sprites take the unrotated copies
        // below.
        if (std::fabs(angle) < 1e-3) angle = 0;
        if (direct) {
            // Upright or upside down: a plain (mirrored) rectangle, placed on whole pixels the
            // way SDL's software renderer places it.
            const bool upsideDown = std::fabs(std::fabs(angle) - 180) < 1e-3;
            if (angle == 0 || upsideDown) {
                if (!onGrid({dst.x, dst.y, dst.w, dst.h})) return;
                flushSdl();
                // A half turn equals flipping both axes, so each flip is inverted when upside
                // down. A vertical scale of -1 arrives as 180 degrees with fx set, and comes out
                // here as a vertical flip alone.
                m_painter->copyRect(texels, srcPx, int(dst.x), int(dst.y), int(dst.w), int(dst.h),
                                    fx != upsideDown, flipY != upsideDown, tint);
                return;
            }
        } else {
            // SDL keeps these values on the texture, so they are set for each draw, even for plain
            // white at full opacity.
            SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(tex, opacity);
            int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
            if (angle == 0 && flip == 0)
                SDL_RenderCopyF(m_sdl, tex, &s, &dst);
            else
                SDL_RenderCopyExF(m_sdl, tex, &s, &dst, angle, nullptr, SDL_RendererFlip(flip));
            m_sdlQueued = true;
            return;
        }
    }
    const Quad q = toPixels(size, world, m_scale, m_designHeight, m_origin);
    if (direct) {
        // Turned or sheared: map each pixel back into the texture. Corners in local order
        // (0,0) (w,0) (w,h) (0,h); the picture's top-left texel sits at local (0,h).
        const int tl = flipX ? (flipY ? 1 : 2) : (flipY ? 0 : 3);
        // Unflipped, the picture's top left, top right and bottom left are corners 3, 2 and 0.
        // With flipX alone they are 2, 3 and 1, so texel columns run from right to left.
        const int tr = flipX ? (flipY ? 0 : 3) : (flipY ? 1 : 2);
        const int bl = flipX ? (flipY ? 2 : 1) : (flipY ? 3 : 0);
        const auto pt = [&](int i) { return soft::PointF{q.p[i].x, q.p[i].y}; };
        const auto edge = [&](int from, int to) {
            return soft::PointF{double(q.p[to].x) - q.p[from].x, double(q.p[to].y) - q.p[from].y};
        };
        flushSdl();
        m_painter->copyAffine(texels, srcPx, pt(tl), edge(tl, tr), edge(tl, bl), tint);
        return;
    }
    // Sheared (rotated parent with a non-uniform scale): two textured triangles.
    const float tw = float(texture.width()), th = float(texture.height());
    float u0 = src.minX() / tw, u1 = src.maxX() / tw;
    float v0 = src.minY() / th, v1 = src.maxY() / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // The tint travels in the vertices because SDL_RenderGeometry ignores the texture's colour and
    // alpha mods.
    const SDL_Color c{color.r, color.g, color.b, opacity};
    // Local (0,0) is the picture's bottom-left, i.e. texture row v1.
    SDL_Vertex v[4] = {
        {q.p[0], c, {u0, v1}}, {q.p[1], c, {u1, v1}}, {q.p[2], c, {u1, v0}}, {q.p[3], c, {u0, v0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_sdl, tex, v, 4, idx, 6);
    m_sdlQueued = true;
}

void Renderer::fillRect(Size size, const Affine& world, Color4B color) {
    if (color.a == 0 || size.width <= 0 || size.height <= 0) return;
    ++m_drawCalls;
    if (!m_sdl) return;
    if (m_painter) {
        const Quad q = toPixels(size, world, m_scale, m_designHeight, m_origin);
        const uint32_t px = argb(color.r, color.g, color.b, color.a);
        flushSdl();
        if (world.b == 0 && world.c == 0) {
            // Whole pixels as SDL's software renderer rounds a filled rectangle.
            const float x0 = std::min(q.p[0].x, q.p[2].x), x1 = std::max(q.p[0].x, q.p[2].x);
            const float y0 = std::min(q.p[0].y, q.p[2].y), y1 = std::max(q.p[0].y, q.p[2].y);
            if (!onGrid({x0, y0, x1 - x0, y1 - y0})) return;
            const int x = int(x0), y = int(y0);
            const int w = std::max(int(x1 - x0), 1), h = std::max(int(y1 - y0), 1);
            m_painter->fillRect(soft::IRect{x, y, x + w, y + h}, px);
        } else {
            const auto edge = [&](int from, int to) {
                return soft::PointF{double(q.p[to].x) - q.p[from].x,
                                    double(q.p[to].y) - q.p[from].y};
            };
            m_painter->fillAffine(soft::PointF{q.p[3].x, q.p[3].y}, edge(3, 2), edge(3, 0), px);
        }
        return;
    }
    // Opaque fills need no blending (a plain fill is several times faster in software).
    SDL_SetRenderDrawBlendMode(m_sdl, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (world.b == 0 && world.c == 0) {
        const Quad q = toPixels(size, world, m_scale, m_designHeight, m_origin);
        const float x0 = std::min(q.p[0].x, q.p[2].x), x1 = std::max(q.p[0].x, q.p[2].x);
        const float y0 = std::min(q.p[0].y, q.p[2].y), y1 = std::max(q.p[0].y, q.p[2].y);
        SDL_SetRenderDrawColor(m_sdl, color.r, color.g, color.b, color.a);
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(m_sdl, &r);
        return;
    }
    const Quad q = toPixels(size, world, m_scale, m_designHeight, m_origin);
    const SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Vertex v[4] = {
        {q.p[0], c, {0, 0}}, {q.p[1], c, {0, 0}}, {q.p[2], c, {0, 0}}, {q.p[3], c, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // With no texture, colour comes from the vertices and blending from the renderer's draw mode
    // set above.
    SDL_RenderGeometry(m_sdl, nullptr, v, 4, idx, 6);
}

// Each entry is stored already intersected with its parent, so the top one alone describes the
// clip. Spans 0 to 100 and 50 to 150 leave 50 to 100; rectangles that do not meet give size 0,
// never a negative one.
void Renderer::pushClip(const Rect& worldRect) {
    Rect r = worldRect;
    if (!m_clips.empty()) {
        const Rect& p = m_clips.back();
        float x0 = std::max(r.minX(), p.minX()), y0 = std::max(r.minY(), p.minY());
        float x1 = std::min(r.maxX(), p.maxX()), y1 = std::min(r.maxY(), p.maxY());
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    m_clips.push_back(r);
    applyClip();
}

// A pop on an empty stack removes nothing and just applies the view's own clip again.
void Renderer::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (!m_sdl) return;
    if (m_clips.empty() && !m_letterboxed) {
        SDL_RenderSetClipRect(m_sdl, nullptr);
        if (m_painter) m_painter->clearClip();
        return;
    }
    SDL_Rect px;
    if (m_clips.empty()) {
        px = SDL_Rect{m_viewPx.x0, m_viewPx.y0, m_viewPx.x1 - m_viewPx.x0,
                      m_viewPx.y1 - m_viewPx.y0};
    } else {
        const Rect& r = m_clips.back();
        px = SDL_Rect{int(std::floor(m_origin.x + r.minX() * m_scale)),
                      int(std::floor(m_origin.y + (m_designHeight - r.maxY()) * m_scale)),
                      int(std::ceil(r.size.width * m_scale)),
                      int(std::ceil(r.size.height * m_scale))};
        if (m_letterboxed) {
            // Nested clips stay inside the view.
            const int x0 = std::max(px.x, m_viewPx.x0), y0 = std::max(px.y, m_viewPx.y0);
            const int x1 = std::min(px.x + px.w, m_viewPx.x1);
            const int y1 = std::min(px.y + px.h, m_viewPx.y1);
            px = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
    }
    // A rectangle empty in one direction only is made empty in both, so the width test below
    // catches it too.
    if (px.w <= 0 || px.h <= 0) px = SDL_Rect{0, 0, 0, 0};
    // An empty rectangle would switch clipping off; clip to one off-screen pixel instead.
    if (px.w == 0) px = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_sdl, &px);
    // The painter takes end coordinates instead of a size. It cuts the clip to the frame, so the
    // off-screen pixel becomes an empty range and nothing is written.
    if (m_painter) m_painter->setClip(soft::IRect{px.x, px.y, px.x + px.w, px.y + px.h});
}

}  // namespace eng
