#pragma once
// Window backend: an SDL2 window (resizable, 960 × 640 pixels to start) with an accelerated
// renderer when one exists (software otherwise); the left mouse button acts as the one
// touch; Escape and the Android Back key give the back key; real time. Does not: multi-touch,
// gestures, text input, high-DPI scaling beyond the window's pixel size.

#include <memory>

#include "engine/backend/backend.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlBackend : public Backend {
public:
    ~SdlBackend() override;
    BackendKind kind() const override { return BackendKind::Window; }
    Status open(const std::string& title, int widthPx, int heightPx) override;
    Renderer& renderer() override { return *m_renderer; }
    Size frameSizePx() const override;
    void pollInput(Director& director) override;
    void present() override;
    Status saveScreenshot(const std::string& path) override;
    bool quitRequested() const override { return m_quit; }
    bool usesVirtualClock() const override { return false; }
    SDL_Window* window() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer = std::make_unique<Renderer>();
    bool m_quit = false;
    bool m_mouseDown = false;
};

}  // namespace eng
