#pragma once
// The game's start-up hook: the engine calls it at launch and when the application goes to the
// background and comes back. Launch configures the window and resources, starts the match
// engine in the writable folder, opens the way for the host's callbacks, and runs the loading
// scene.

#include "engine/director/application.h"

class AppDelegate : public eng::Application {
public:
    // The host's callbacks find no game from here on.
    ~AppDelegate() override;
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Visible height -> UI scale (below 640 scales down, otherwise 1.0).
    static float uiScaleFor(float visibleHeight);

    // The window's title: the game's name (the texts are not loaded yet when it opens).
    static constexpr const char* kWindowTitle = "Dou Dizhu";
};
