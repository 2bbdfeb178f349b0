#pragma once
// Backend: where frames go and where input and time come from. Three kinds:
//   Window    - SDL2 window (resizable, 60 frames a second, mouse as touch, Escape/Back as
//               the back key), SDL_mixer audio.
//   Offscreen - SDL software renderer into a surface, PNG screenshots, virtual clock,
//               null audio. Needs no display and no audio device.
//   Null      - no pixels at all (textures still decode for their sizes), virtual clock,
//               null audio. For unit tests.

#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/status.h"

namespace eng {

class Renderer;
class Director;

enum class BackendKind { Null, Offscreen, Window };

class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendKind kind() const = 0;
    // Creates the output of the given size in pixels.
    virtual Status open(const std::string& title, int widthPx, int heightPx) = 0;
    // The renderer frames are drawn with.
    virtual Renderer& renderer() = 0;
    // Current output size in pixels.
    virtual Size frameSizePx() const = 0;
    // Feeds pending window input to the director (touch, keys, resize, quit).
    virtual void pollInput(Director& director) { (void)director; }
    // Shows the drawn frame.
    virtual void present() {}
    // Writes the last drawn frame as a PNG (offscreen and window backends).
    virtual Status saveScreenshot(const std::string& path) {
        (void)path;
        return Status::error("this backend keeps no pixels");
    }
    // Whether the user asked to close the window.
    virtual bool quitRequested() const { return false; }
    // Whether time is stepped by the caller (offscreen, null) or real (window).
    virtual bool usesVirtualClock() const { return true; }
};

// Makes a backend of the given kind (not yet opened).
std::unique_ptr<Backend> makeBackend(BackendKind kind);
// Short name: "null", "offscreen", "window".
const char* backendName(BackendKind kind);

}  // namespace eng
