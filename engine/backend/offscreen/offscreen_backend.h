#pragma once
// Offscreen backend: SDL's software renderer drawing into a 32-bit surface; PNG screenshots;
// virtual clock stepped by the caller; input only through the director's test hooks.
// Does not: open a window, read a mouse or keyboard, play sound.

#include <memory>

#include "engine/backend/backend.h"
#include "engine/render/renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class OffscreenBackend : public Backend {
public:
    ~OffscreenBackend() override;
    BackendKind kind() const override { return BackendKind::Offscreen; }
    Status open(const std::string& title, int widthPx, int heightPx) override;
    Renderer& renderer() override { return *m_renderer; }
    Size frameSizePx() const override;
    // Runs queued draw commands into the surface.
    void present() override;
    Status saveScreenshot(const std::string& path) override;
    // The frame's pixels (ARGB8888).
    SDL_Surface* surface() const { return m_surface; }
    // Colour of a pixel, top-left origin (tests).
    Color4B pixelAt(int x, int y) const;

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer = std::make_unique<Renderer>();
};

}  // namespace eng
