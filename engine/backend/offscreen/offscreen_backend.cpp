/*
 * Draws frames with SDL's software renderer straight into a memory surface, which open creates and
 * which screenshots and pixel reads then use. Draw commands can wait in SDL's queue until present
 * flushes them, so pixels are read after present. Until open succeeds, the Renderer made together
 * with the object stays in place, so renderer() has something to return.
 */
#include "engine/backend/offscreen/offscreen_backend.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

OffscreenBackend::~OffscreenBackend() {
    // The Renderer lets go while m_sdl still exists, and the surface goes last because the SDL
    // renderer draws into it.
    m_renderer->release();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
}

Status OffscreenBackend::open(const std::string& title, int widthPx, int heightPx) {
    (void)title;
    if (widthPx <= 0 || heightPx <= 0) return Status::error("frame size must be positive");
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) return Status::error(std::string("cannot create surface: ") + SDL_GetError());
    m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_sdl)
        return Status::error(std::string("cannot create software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    m_renderer = std::make_unique<Renderer>(m_sdl, true, m_surface);
    return Status::ok();
}

Size OffscreenBackend::frameSizePx() const {
    if (!m_surface) return Size();
    return Size(float(m_surface->w), float(m_surface->h));
}

void OffscreenBackend::present() {
    if (m_sdl) SDL_RenderFlush(m_sdl);
}

Status OffscreenBackend::saveScreenshot(const std::string& path) {
    if (!m_surface) return Status::error("no frame drawn");
    if (IMG_SavePNG(m_surface, path.c_str()) != 0)
        return Status::error("cannot write " + path + ": " + IMG_GetError());
    return Status::ok();
}

Color4B OffscreenBackend::pixelAt(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h)
        return Color4B(0, 0, 0, 0);
    // Pitch is the distance between rows in bytes, so pixel (2, 3) starts at 3 * pitch + 2 * 4.
    const auto* row =
        static_cast<const uint8_t*>(m_surface->pixels) + size_t(y) * size_t(m_surface->pitch);
    uint32_t px;
    SDL_memcpy(&px, row + size_t(x) * 4, 4);
    Color4B c;
    SDL_GetRGBA(px, m_surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace eng
