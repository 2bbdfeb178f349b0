// A small RGBA raster with anti-aliased shapes (signed distance functions) and TrueType text.
// Everything here is deterministic: the same calls give the same bytes on every run.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// "#rrggbb", "#rrggbbaa" or a palette name (gold, wood, red, ...). Unknown names give magenta,
// so a typo in a recipe shows at a glance on the contact sheet.
Rgba parseColor(const std::string& text);
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float factor);  // factor < 1 darkens, > 1 lightens; alpha kept
Rgba withAlpha(Rgba c, uint8_t a);

// Negative inside, positive outside, in pixels.
using Sdf = std::function<float(float, float)>;
using Paint = std::function<Rgba(float, float)>;

namespace shape {
Sdf roundRect(float x, float y, float w, float h, float radius);
Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf polygon(std::vector<std::pair<float, float>> points);
Sdf ring(Sdf inner, float width);  // a band of that width along the outline of inner
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf offset(Sdf a, float by);  // grows (by > 0) or shrinks the shape
}  // namespace shape

namespace paint {
Paint solid(Rgba c);
Paint vertical(float y0, Rgba c0, float y1, Rgba c1);
Paint radial(float cx, float cy, float r, Rgba inner, Rgba outer);
}  // namespace paint

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);

    int width() const { return m_w; }
    int height() const { return m_h; }
    Rgba at(int x, int y) const { return m_px[size_t(y) * m_w + x]; }
    void set(int x, int y, Rgba c) { m_px[size_t(y) * m_w + x] = c; }
    const std::vector<Rgba>& pixels() const { return m_px; }

    // Source-over blend of c with coverage 0..1.
    void blend(int x, int y, Rgba c, float coverage);
    void fill(const Sdf& sdf, const Paint& p);
    void fill(const Sdf& sdf, Rgba c) { fill(sdf, paint::solid(c)); }
    // Draws src with its top-left at (x, y); rotate180 turns it half a turn about its centre.
    void draw(const Canvas& src, int x, int y, float alpha = 1.0f, bool rotate180 = false);
    // Draws src centred on (cx, cy).
    void drawCentred(const Canvas& src, float cx, float cy, float alpha = 1.0f);
    // Multiplies the colour channels (pressed looks) or the alpha channel.
    void tint(float factor);
    void fade(float factor);
    Canvas scaled(int w, int h) const;  // box/bilinear resample

    // Writes a PNG through SDL_image; false on failure.
    bool savePng(const std::string& path) const;

private:
    int m_w = 0, m_h = 0;
    std::vector<Rgba> m_px;
};

struct TextStyle {
    int size = 24;
    Rgba top{255, 255, 255, 255};
    Rgba bottom{255, 255, 255, 255};  // vertical gradient over the glyph box
    Rgba outline{0, 0, 0, 0};         // alpha 0: none
    int outlineWidth = 0;
    Rgba shadow{0, 0, 0, 0};  // alpha 0: none; drawn 2 px below
    bool bold = false;
    bool trim = true;  // false keeps the font's full line box (baselines line up)
};

// Opens the CJK TrueType face once per size; not thread-safe (FreeType), use from one thread.
class TextRenderer {
public:
    explicit TextRenderer(std::string fontFile) : m_file(std::move(fontFile)) {}
    ~TextRenderer();
    bool ok();
    // An image exactly as large as the text with its decorations; empty text gives 1x1.
    Canvas render(const std::string& utf8, const TextStyle& style);
    // The largest size not above style.size at which the text fits in maxW x maxH.
    int fitSize(const std::string& utf8, int size, int maxW, int maxH);

private:
    TTF_Font* font(int size);
    std::string m_file;
    std::map<int, TTF_Font*> m_fonts;
};

}  // namespace assetgen
