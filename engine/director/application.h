#pragma once
// Application: the game's hooks the engine calls (launch, background, foreground).
// run() opens the backend, calls the launch hook and drives frames.

#include <string>

#include "engine/backend/backend.h"

namespace eng {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    // Called once the director exists; return false to stop.
    virtual bool applicationDidFinishLaunching() = 0;
    // The application goes to the background / comes back.
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Context attributes (the backends ignore them).
    virtual void initGLContextAttrs() {}
    GLContextAttrs getGLContextAttrs() const { return m_attrs; }

    struct RunOptions {
        BackendKind backend = BackendKind::Window;
        int widthPx = 960, heightPx = 640;
        double seconds = 0;          // > 0: stop after this much (virtual) time
        std::string screenshotPath;  // written at the end when set
        std::string title = "Game";  // the window's title
    };
    // Sets up the director with the backend, launches, runs; returns the exit code.
    int run(const RunOptions& options);

protected:
    GLContextAttrs m_attrs;
};

}  // namespace eng
