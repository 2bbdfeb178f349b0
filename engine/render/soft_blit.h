#pragma once
// Software drawing straight into a 32-bit ARGB frame: textured quads (axis aligned, scaled,
// flipped, rotated or sheared) and fills, with colour and opacity tint. Used by the offscreen
// renderer instead of SDL's software blitters, whose tinted and rotated paths are several
// times slower and are re-chosen whenever a shared sheet's tint changes between draws.
// Blending is straight-alpha "source over" (SDL_BLENDMODE_BLEND), sampling is nearest.

#include <cstdint>
#include <vector>

namespace eng::soft {

// A block of 32-bit ARGB pixels; pitch counts pixels, not bytes.
struct Pixels {
    uint32_t* data = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
};

// Pixel rectangle, half open: x0 <= x < x1, y0 <= y < y1.
struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Colour and alpha modulation; 255 leaves a channel as it is.
struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return (r & g & b & a) == 255; }
};

struct PointF {
    double x = 0, y = 0;
};

class Painter {
public:
    explicit Painter(Pixels frame);
    // Drawing stays inside this rectangle (and the frame).
    void setClip(const IRect& clip);
    void clearClip();

    // Sets every pixel of the frame, ignoring the clip.
    void clear(uint32_t argb);
    // Fills (blends unless opaque) a pixel rectangle.
    void fillRect(const IRect& r, uint32_t argb);
    // The src rectangle of a texture over the pixel rectangle (x, y, w, h), scaled by
    // nearest sampling the way SDL's scaled blits step (16.16, starting half a step in),
    // optionally mirrored.
    void copyRect(const Pixels& tex, const IRect& src, int x, int y, int w, int h, bool flipX,
                  bool flipY, Tint tint);
    // The src rectangle of a texture over the parallelogram whose corner `origin` shows the
    // rectangle's top-left texel and whose edges `alongX` / `alongY` follow its rows and
    // columns (pixel units). Each pixel whose centre falls inside takes the texel under it.
    void copyAffine(const Pixels& tex, const IRect& src, PointF origin, PointF alongX,
                    PointF alongY, Tint tint);
    // A solid parallelogram (same corner convention).
    void fillAffine(PointF origin, PointF alongX, PointF alongY, uint32_t argb);

private:
    Pixels m_frame;
    IRect m_clip;
    std::vector<uint32_t> m_row;  // one row of gathered source pixels
    std::vector<int> m_cols;      // texel column of each pixel of a scaled row
};

// Blends n source pixels over n frame pixels (exposed for tests and benchmarks).
void blendRow(uint32_t* dst, const uint32_t* src, int n, Tint tint);

}  // namespace eng::soft
