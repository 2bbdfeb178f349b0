/*
 * Rasterises shapes and text into RGBA pixels held with straight, not premultiplied, alpha. A
 * shape is a function giving the distance to its outline and a paint is a function giving a colour
 * per point; fill samples both at pixel centres and turns distance into edge coverage. Shapes,
 * copied images and stamped glyphs all reach the pixels through blend, which clips and composites
 * them, so drawing order decides what lies on top. Text goes through fonts cached per size, whose
 * outline and style settings are put back after each use because later calls share them.
 */
#include "canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Clamping comes before the cast, so out-of-range results saturate instead of wrapping; halves
// round up, 127.5 to 128.
uint8_t clampByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// Built on first use and then shared. "none" has alpha 0, which render takes as no outline or no
// shadow.
const std::map<std::string, Rgba>& palette() {
    static const std::map<std::string, Rgba> kPalette = {
        {"white", {255, 255, 255, 255}},   {"black", {0, 0, 0, 255}},
        {"gold", {255, 208, 64, 255}},     {"goldlight", {255, 240, 160, 255}},
        {"golddark", {168, 110, 20, 255}}, {"wood", {122, 68, 32, 255}},
        {"wooddark", {78, 40, 18, 255}},   {"woodlight", {168, 104, 54, 255}},
        {"cream", {255, 244, 214, 255}},   {"parchment", {246, 228, 188, 255}},
        {"red", {214, 48, 40, 255}},       {"darkred", {140, 20, 20, 255}},
        {"yellow", {255, 196, 36, 255}},   {"orange", {250, 140, 30, 255}},
        {"blue", {46, 132, 222, 255}},     {"green", {62, 170, 64, 255}},
        {"grey", {150, 150, 150, 255}},    {"darkgrey", {80, 80, 80, 255}},
        {"purple", {140, 72, 200, 255}},   {"felt", {26, 120, 66, 255}},
        {"feltdark", {10, 70, 40, 255}},   {"brown", {110, 60, 24, 255}},
        {"navy", {24, 44, 96, 255}},       {"sky", {120, 196, 255, 255}},
        {"pink", {255, 140, 170, 255}},    {"none", {0, 0, 0, 0}},
    };
    return kPalette;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// "#ff8000" gives 255, 128, 0 and keeps the preset alpha of 255. A "#" text of another length
// falls through to the palette lookup and comes out magenta.
Rgba parseColor(const std::string& text) {
    if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9)) {
        uint8_t v[4] = {0, 0, 0, 255};
        for (size_t i = 1, k = 0; i + 1 < text.size(); i += 2, ++k) {
            int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
            if (hi < 0 || lo < 0) return {255, 0, 255, 255};
            v[k] = uint8_t(hi * 16 + lo);
        }
        return {v[0], v[1], v[2], v[3]};
    }
    auto it = palette().find(text);
    return it == palette().end() ? Rgba{255, 0, 255, 255} : it->second;
}

// Alpha is interpolated like the colours. Clamping t lets gradients hold their end colours beyond
// their range.
Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t), clampByte(a.a + (b.a - a.a) * t)};
}

// Above 1, the excess is the share of the way to white: factor 1.2 takes a channel of 100 to 131,
// and 2 or more gives white.
Rgba shade(Rgba c, float f) {
    if (f <= 1.0f) return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f), c.a};
    float t = f - 1.0f;
    return {clampByte(c.r + (255 - c.r) * t), clampByte(c.g + (255 - c.g) * t),
            clampByte(c.b + (255 - c.b) * t), c.a};
}

Rgba withAlpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

namespace shape {

// The absolute values fold the point into one quadrant, measured from the centre of the corner
// arc. For a 10x10 box at the origin with radius 2, the point (5, 5) gives -5 and (12, 5) gives 2.
Sdf roundRect(float x, float y, float w, float h, float radius) {
    float hw = w / 2, hh = h / 2, cx = x + hw, cy = y + hh;
    // A radius above half a side would push the arc centres past each other; the limit turns such
    // a box into a pill or circle.
    float r = std::min({radius, hw, hh});
    return [=](float px, float py) {
        float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Sdf circle(float cx, float cy, float r) {
    return [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; };
}

// An estimate, not the exact distance: with radii 20 and 10, a point 30 to the right of the centre
// gives 5, though it is 10 away. Scaling by the smaller radius keeps the value from exceeding the
// true distance, which the block skipping in fill depends on. Both radii must be above zero.
Sdf ellipse(float cx, float cy, float rx, float ry) {
    float m = std::min(rx, ry);
    return [=](float px, float py) {
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1.0f) * m;
    };
}

// Takes the distance to the nearest edge and finds the sign by the even-odd rule, so the point
// order may run either way. The last point joins the first. An empty list skips the loop and
// counts as outside everywhere.
Sdf polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float px, float py) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            float ax = pts[j].first, ay = pts[j].second, bx = pts[i].first, by = pts[i].second;
            float ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
            float len2 = ex * ex + ey * ey;
            // Two equal points in a row make an edge of zero length; it is then measured as a
            // point, avoiding a division by zero.
            float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            // Counts edges crossed by a ray to the right. Using the same strict test at both ends
            // counts a shared corner once and rules out horizontal edges before the division.
            if (((ay > py) != (by > py)) && (px < (bx - ax) * (py - ay) / (by - ay) + ax))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

// The band lies wholly inside the outline: with width 2, inner distances of 0 and -2 both give 0,
// and -1 gives -1.
Sdf ring(Sdf inner, float width) {
    return [=](float px, float py) { return std::fabs(inner(px, py) + width / 2) - width / 2; };
}
Sdf unite(Sdf a, Sdf b) {
    return [=](float px, float py) { return std::min(a(px, py), b(px, py)); };
}
Sdf subtract(Sdf a, Sdf b) {
    return [=](float px, float py) { return std::max(a(px, py), -b(px, py)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](float px, float py) { return std::max(a(px, py), b(px, py)); };
}
Sdf offset(Sdf a, float by) {
    return [=](float px, float py) { return a(px, py) - by; };
}

}  // namespace shape

namespace paint {
Paint solid(Rgba c) {
    return [c](float, float) { return c; };
}
// The divisor is at least 1, so equal or reversed ends do not divide by zero.
Paint vertical(float y0, Rgba c0, float y1, Rgba c1) {
    return [=](float, float y) { return mix(c0, c1, (y - y0) / std::max(1.0f, y1 - y0)); };
}
Paint radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return mix(inner, outer, std::hypot(x - cx, y - cy) / r); };
}
}  // namespace paint

// Sizes below 1 become 1. The pixels start fully transparent, and m_px is sized from the adjusted
// members, which are declared before it.
Canvas::Canvas(int w, int h) : m_w(std::max(1, w)), m_h(std::max(1, h)), m_px(size_t(m_w) * m_h) {}

// Positions off the canvas are ignored, so callers may draw across the edges. Opaque red at
// coverage 0.5 over opaque black gives red 128 with alpha 255.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || coverage <= 0.0f) return;
    Rgba& d = m_px[size_t(y) * m_w + x];
    float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    float da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    // Both layers are transparent here, and the division by oa below would fail.
    if (oa <= 0.0f) {
        d = {0, 0, 0, 0};
        return;
    }
    auto ch = [&](uint8_t s, uint8_t dd) { return clampByte((s * sa + dd * da * (1 - sa)) / oa); };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), clampByte(oa * 255)};
}

void Canvas::fill(const Sdf& sdf, const Paint& p) {
    // Work in 8x8 blocks: the distance at a block's centre tells whether the shape can touch
    // the block at all (distances never overestimate), which skips most of a big canvas.
    constexpr int kBlock = 8;
    // Half the diagonal of a block is about 5.66 pixels; the extra 1 leaves room for the soft
    // edge.
    constexpr float kReach = kBlock * 0.7072f + 1.0f;
    for (int by = 0; by < m_h; by += kBlock)
        for (int bx = 0; bx < m_w; bx += kBlock) {
            float d = sdf(bx + kBlock / 2.0f, by + kBlock / 2.0f);
            if (d > kReach) continue;
            // Far enough inside, the whole block has full coverage and the distance need not be
            // computed per pixel.
            bool inside = d < -kReach;
            for (int y = by; y < std::min(by + kBlock, m_h); ++y)
                for (int x = bx; x < std::min(bx + kBlock, m_w); ++x) {
                    float cx = x + 0.5f, cy = y + 0.5f;
                    // The edge is a ramp one pixel wide: distance 0 gives 0.5, 0.25 gives 0.25,
                    // and -0.5 or less gives 1.
                    float cov = inside ? 1.0f : std::clamp(0.5f - sdf(cx, cy), 0.0f, 1.0f);
                    if (cov > 0) blend(x, y, p(cx, cy), cov);
                }
        }
}

// The source must be another canvas, as drawing onto itself would read pixels already changed.
// Target clipping is left to blend.
void Canvas::draw(const Canvas& src, int x, int y, float alpha, bool rotate180) {
    for (int sy = 0; sy < src.m_h; ++sy)
        for (int sx = 0; sx < src.m_w; ++sx) {
            Rgba c = rotate180 ? src.at(src.m_w - 1 - sx, src.m_h - 1 - sy) : src.at(sx, sy);
            if (c.a) blend(x + sx, y + sy, c, alpha);
        }
}

void Canvas::drawCentred(const Canvas& src, float cx, float cy, float alpha) {
    draw(src, int(std::lround(cx - src.m_w / 2.0f)), int(std::lround(cy - src.m_h / 2.0f)), alpha);
}

void Canvas::tint(float f) {
    for (auto& c : m_px) c = shade(c, f);
}

void Canvas::fade(float f) {
    for (auto& c : m_px) c.a = clampByte(c.a * f);
}

// Going from 10 to 4 pixels, the first two targets average source pixels 0 to 1 and 2 to 4. When
// enlarging, each target takes a single source pixel, so pixels repeat.
Canvas Canvas::scaled(int w, int h) const {
    Canvas out(w, h);
    float fx = float(m_w) / out.m_w, fy = float(m_h) / out.m_h;
    for (int y = 0; y < out.m_h; ++y)
        for (int x = 0; x < out.m_w; ++x) {
            // Average the source pixels under the target pixel (premultiplied).
            int x0 = int(x * fx), x1 = std::max(x0 + 1, int((x + 1) * fx));
            int y0 = int(y * fy), y1 = std::max(y0 + 1, int((y + 1) * fy));
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int yy = y0; yy < std::min(y1, m_h); ++yy)
                for (int xx = x0; xx < std::min(x1, m_w); ++xx, ++n) {
                    Rgba c = at(xx, yy);
                    float ca = c.a / 255.0f;
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // average.
                    r += c.r * ca, g += c.g * ca, b += c.b * ca, a += ca;
                }
            if (n == 0 || a <= 0) continue;
            // Colour is divided by the summed alpha, but alpha by the pixel count: one opaque red
            // and one clear pixel give full red at alpha 128.
            out.set(x, y,
                    {clampByte(r / a), clampByte(g / a), clampByte(b / a), clampByte(a / n * 255)});
        }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    // RGBA32 means the byte order R, G, B, A on every platform, which the byte writes below rely
    // on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_w, m_h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < m_h; ++y) {
        // Rows are found through the pitch, since a surface row may be longer than its pixels.
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < m_w; ++x) {
            Rgba c = at(x, y);
            row[x * 4 + 0] = c.r, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.b, row[x * 4 + 3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Must run before TTF_Quit, while the fonts can still be closed.
TextRenderer::~TextRenderer() {
    for (auto& [size, f] : m_fonts) TTF_CloseFont(f);
}

bool TextRenderer::ok() { return font(20) != nullptr; }

// A failed open is cached as null too, so that size is not tried again and ok keeps its first
// answer. SDL_ttf must be initialised before the first call.
TTF_Font* TextRenderer::font(int size) {
    auto it = m_fonts.find(size);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(m_file.c_str(), size, 0);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    m_fonts[size] = f;
    return f;
}

namespace {

// The glyphs of text in white with coverage in alpha.
Canvas glyphs(TTF_Font* f, const std::string& text, int outline) {
    TTF_SetFontOutline(f, outline);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    // Reset before the null check, so a failed render does not leave the outline on the cached
    // font.
    TTF_SetFontOutline(f, 0);
    if (!raw) return Canvas(1, 1);
    // The conversion fixes the byte order, so alpha is always the fourth byte read below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return Canvas(1, 1);
    Canvas c(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) c.set(x, y, {255, 255, 255, row[x * 4 + 3]});
    }
    SDL_FreeSurface(s);
    return c;
}

// Trims fully transparent rows and columns so captions hug their ink.
Canvas trimmed(const Canvas& c) {
    // The bounds start inverted; x1 still at -1 after the scan means no ink was found.
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y).a > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return Canvas(1, 1);
    Canvas out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.set(x - x0, y - y0, c.at(x, y));
    return out;
}

}  // namespace

// Stamps the shadow, then the outline, then the body, each over the last. With outline width 2 and
// a shadow, pad is 4: the outline sits at (4, 4), the shadow at (4, 6), and the body at (6, 6),
// inset by the outline width to stay centred.
Canvas TextRenderer::render(const std::string& utf8, const TextStyle& st) {
    TTF_Font* f = font(st.size);
    if (!f || utf8.empty()) return Canvas(1, 1);
    TTF_SetFontStyle(f, st.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    Canvas body = glyphs(f, utf8, 0);
    int ow = st.outline.a ? st.outlineWidth : 0;
    Canvas line = ow ? glyphs(f, utf8, ow) : Canvas();
    // The font is shared through the cache; fitSize measures with this normal style.
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    int pad = 2 + (st.shadow.a ? 2 : 0);
    int w = (ow ? line.width() : body.width()) + 2 * pad;
    int h = (ow ? line.height() : body.height()) + 2 * pad;
    Canvas out(w, h);
    auto stamp = [&](const Canvas& g, int x, int y, const Paint& p) {
        for (int gy = 0; gy < g.height(); ++gy)
            for (int gx = 0; gx < g.width(); ++gx) {
                uint8_t a = g.at(gx, gy).a;
                if (a) out.blend(x + gx, y + gy, p(float(gx), float(gy)), a / 255.0f);
            }
    };
    int bx = pad + ow, by = pad + ow;
    if (st.shadow.a)
        stamp(ow ? line : body, ow ? pad : bx, (ow ? pad : by) + 2, paint::solid(st.shadow));
    if (ow) stamp(line, pad, pad, paint::solid(st.outline));
    // The gradient runs over the middle 60 percent of the body image: for a height of 40, from row
    // 8 to row 32. Stamp passes glyph coordinates, so padding does not shift it.
    stamp(body, bx, by,
          paint::vertical(body.height() * 0.2f, st.top, body.height() * 0.8f, st.bottom));
    return st.trim ? trimmed(out) : out;
}

// Steps down one size at a time, opening and caching each font it tries. The result stops at 8
// even if the text still does not fit, and a start of 8 or less comes back unchanged. Only 80
// percent of the line height is counted, so a height of 50 fits a limit of 40.
int TextRenderer::fitSize(const std::string& utf8, int size, int maxW, int maxH) {
    for (; size > 8; --size) {
        TTF_Font* f = font(size);
        int w = 0, h = 0;
        if (f && TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0 && w <= maxW && h * 0.8 <= maxH) break;
    }
    return size;
}

}  // namespace assetgen
