#pragma once
// Renderer: draws textured quads and rectangles in design points on an SDL renderer (window
// or software surface). Design space is mapped to pixels with the backend's scale and y
// flipped (design origin bottom left). A renderer without an SDL renderer (null backend)
// draws nothing but still counts draw calls. Given the software renderer's target surface,
// it writes the pixels itself (soft_blit.h) and leaves SDL only what it cannot do there.

#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/soft_blit.h"
#include "engine/sprite/texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class Renderer {
public:
    // Wraps an SDL renderer the backend owns (null: draw nothing). Registered while it
    // lives, so textures know whether their copy on it still exists. `target`: the 32-bit
    // ARGB surface a software renderer draws into, for drawing on it directly.
    explicit Renderer(SDL_Renderer* sdl = nullptr, bool software = false,
                      SDL_Surface* target = nullptr);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();
    // Call right before the backend destroys the SDL renderer.
    void release();
    // Whether pixels are drawn by SDL's software renderer.
    bool isSoftware() const { return m_software; }
    // Serial of the wrapped SDL renderer (0 when none).
    unsigned long long id() const { return m_id; }
    // Whether the SDL renderer with this serial still exists.
    static bool isLive(unsigned long long id);
    SDL_Renderer* sdl() const { return m_sdl; }
    // Pixels per design point, the design height of the view (for the y flip), the pixel
    // of the view's top-left corner and the frame size. A view smaller than the frame
    // (letterbox) also clips drawing to itself, so the bands stay clear.
    void setViewport(float pixelsPerPoint, float designHeight, Vec2 originPx = Vec2(),
                     Size framePx = Size());
    float scale() const { return m_scale; }

    // Clears to a colour.
    void clear(Color4B color);
    // Draws the src rectangle (texture pixels, top-left origin) of a texture over the local
    // rectangle (0, 0, w, h) transformed by `world`, tinted by colour and opacity.
    void drawTexture(Texture& texture, const Rect& src, Size localSize, const Affine& world,
                     Color3B color, uint8_t opacity, bool flipX = false, bool flipY = false);
    // Fills the local rectangle (0, 0, w, h) transformed by `world`.
    void fillRect(Size localSize, const Affine& world, Color4B color);
    // Restricts drawing to a world-space rectangle (axis aligned); nests by intersection.
    void pushClip(const Rect& worldRect);
    void popClip();
    // Draw calls since the last resetStats().
    int drawCalls() const { return m_drawCalls; }
    void resetStats() { m_drawCalls = 0; }

private:
    void applyClip();
    // Runs SDL's queued commands before pixels are written directly, keeping the order.
    void flushSdl();
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<soft::Painter> m_painter;  // set when drawing into the target directly
    bool m_sdlQueued = false;
    unsigned long long m_id = 0;
    bool m_software = false;
    float m_scale = 1;
    float m_designHeight = 640;
    Vec2 m_origin;               // pixel offset of the view
    bool m_letterboxed = false;  // the view leaves bands: clip to it
    soft::IRect m_viewPx{0, 0, 0, 0};
    int m_drawCalls = 0;
    std::vector<Rect> m_clips;
};

}  // namespace eng
