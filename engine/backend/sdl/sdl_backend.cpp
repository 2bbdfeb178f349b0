/*
 * Opens an SDL window with a renderer on it and turns SDL events into director calls. open settles
 * the video driver from the environment, then builds the window, the SDL renderer and the Renderer
 * in that order; the destructor takes them down in reverse. pollInput empties SDL's event queue:
 * touches and keys are queued in the director and dispatched later in the same frame, while
 * resizing, redraw requests and background changes act at once.
 */
#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/director/director.h"

namespace eng {

SdlBackend::~SdlBackend() {
    // release runs while m_sdl is still alive, and the SDL renderer goes before the window it
    // draws on.
    m_renderer->release();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_window || m_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Status SdlBackend::open(const std::string& title, int widthPx, int heightPx) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An empty variable counts as unset, here and for the two display names below.
    const bool chosen = asked && *asked;
    // With WAYLAND_DISPLAY set no hint is given and SDL picks its driver itself; DISPLAY alone
    // leads to the x11 hint.
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* x11 = SDL_getenv("DISPLAY");
    // The window system the environment names, so that SDL does not probe others first
    // (they print their own complaints) when that one is not reachable.
    if (!chosen && !(wayland && *wayland) && x11 && *x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const char* const hint = "check DISPLAY or WAYLAND_DISPLAY, or run headless";
    if (!chosen && !(wayland && *wayland) && !(x11 && *x11))
        return Status::error(std::string("no display found (neither DISPLAY nor WAYLAND_DISPLAY "
                                         "is set); ") +
                             hint);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Status::error(std::string("no display found (") + SDL_GetError() + "); " + hint);
    // Without a window system SDL may settle on a driver that shows nothing. Those are for
    // tests that ask for them by name; anyone else gets no window and must hear why.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!chosen && driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy"))) {
        // Balances the SDL_InitSubSystem above; m_window and m_sdl are still null, so the
        // destructor would not do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Status::error(std::string("no display found (SDL could only start its '") + driver +
                             "' driver, which shows nothing); " + hint);
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first one is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                widthPx, heightPx, SDL_WINDOW_RESIZABLE);
    if (!m_window) return Status::error(std::string("cannot open window: ") + SDL_GetError());
    m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_sdl) m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdl) return Status::error(std::string("cannot create renderer: ") + SDL_GetError());
    // SDL's default draw mode is no blending, which would ignore the alpha of translucent fills.
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    m_renderer = std::make_unique<Renderer>(m_sdl);
    return Status::ok();
}

Size SdlBackend::frameSizePx() const {
    int w = 0, h = 0;
    // Without a renderer the size stays 0 by 0, which the director's setFrameSize ignores.
    if (m_sdl) SDL_GetRendererOutputSize(m_sdl, &w, &h);
    return Size(float(w), float(h));
}

void SdlBackend::pollInput(Director& director) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only noted here; the director's loop sees it at its next check, after the
                // current frame is finished.
                m_quit = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for size changes made by the program too, not just for those made
                // by the user.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Size px = frameSizePx();
                    // Takes effect at once, so later mouse events in this same loop are already
                    // converted with the new viewport.
                    director.setFrameSize(px.width, px.height);
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // The window loop draws only frames in which something changed, so an
                    // uncovered window has to ask for one.
                    director.requestRedraw();
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    director.enterBackground();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    director.enterForeground();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Can come on top of a minimize event; the director ignores the call when it is
                // already in the background.
                director.enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                director.enterForeground();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    m_mouseDown = true;
                    director.queueTouch(
                        TouchPhase::Began,
                        director.pixelToDesign(Vec2(float(e.button.x), float(e.button.y))));
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion without the left button held is mere hovering and makes no touch.
                if (m_mouseDown)
                    director.queueTouch(
                        TouchPhase::Moved,
                        director.pixelToDesign(Vec2(float(e.motion.x), float(e.motion.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release with no press seen before it is dropped, so an Ended touch follows a
                // Began.
                if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                    m_mouseDown = false;
                    director.queueTouch(
                        TouchPhase::Ended,
                        director.pixelToDesign(Vec2(float(e.button.x), float(e.button.y))));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode k = e.key.keysym.sym;
                KeyCode code = KeyCode::None;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                    code = KeyCode::Back;
                else if (k == SDLK_MENU)
                    code = KeyCode::Menu;
                else if (k == SDLK_RETURN)
                    code = KeyCode::Enter;
                else if (k == SDLK_SPACE)
                    code = KeyCode::Space;
                // A held key makes SDL repeat the key-down event; dropping the repeats leaves one
                // press and one release for each stroke.
                if (code != KeyCode::None && !e.key.repeat)
                    director.queueKey(code, e.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
}

void SdlBackend::present() {
    if (m_sdl) SDL_RenderPresent(m_sdl);
}

Status SdlBackend::saveScreenshot(const std::string& path) {
    Size px = frameSizePx();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(px.width), int(px.height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return Status::error(SDL_GetError());
    // The format asked for matches the surface's own, so rows can be written straight into it at
    // its pitch.
    SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    // The result is kept aside so that the surface is freed whether or not the write worked.
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return Status::error("cannot write " + path);
    return Status::ok();
}

}  // namespace eng
