/*
 * Takes a game from opening its backend to an exit code, which is 1 when the backend does not
 * open, launching is refused or the screenshot fails, and 0 otherwise.
 */
#include "engine/director/application.h"

#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

namespace eng {

int Application::run(const RunOptions& options) {
    initGLContextAttrs();
    Director& d = Director::getInstance();
    // Set before the launch hook runs, so audio calls made there already find the null engine.
    if (options.backend != BackendKind::Window) AudioEngine::setInstance(AudioEngine::createNull());
    Status st = d.useBackend(options.backend, options.widthPx, options.heightPx, options.title);
    if (!st.isOk()) return 1;
    d.setLifecycleHandlers([this] { applicationDidEnterBackground(); },
                           [this] { applicationWillEnterForeground(); });
    if (!applicationDidFinishLaunching()) return 1;
    // A virtual clock needs an end, so 0 seconds becomes 1 here, while the window loop takes 0 as
    // no limit.
    if (d.backend().usesVirtualClock())
        d.advanceTime(options.seconds > 0 ? options.seconds : 1.0);
    else
        d.runLoop(options.seconds);
    // The handlers capture this, and the director can outlive the application.
    d.setLifecycleHandlers(nullptr, nullptr);
    int rc = 0;
    if (!options.screenshotPath.empty()) {
        Status shot = d.saveScreenshot(options.screenshotPath);
        if (!shot.isOk()) {
            logError("%s", shot.message().c_str());
            rc = 1;
        }
    }
    return rc;
}

}  // namespace eng
