// The natives the engine's Java side calls on a phone (class DDZ_JNI_ENGINE_CLASS): start the
// game with its resource and writable folders, run one frame, go to the background and back,
// and end, and (for a test host) replay a script of player actions through the window's input
// path. The drawing backend of a phone is not part of this build: frames run on the null
// backend and the null mixer, everything else (scenes, timers, storage, the host) is the
// game's own. An activity created again in the same process starts the game afresh.
// All of them run on the game thread, the thread that called nativeInit.

#include <jni.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "input_script.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/net/http_client.h"
#include "engine/resource/file_utils.h"
#include "engine/storage/user_storage.h"
#include "engine/sprite/texture.h"
#include "platform/analytics.h"
#include "platform/host_app.h"
#include "platform/host_callbacks.h"
#include "platform/jni/host_natives.h"
#include "platform/jni/jni_host.h"

#ifndef DDZ_JNI_ENGINE_MANGLED
#error "DDZ_JNI_ENGINE_MANGLED must be the mangled engine class"
#endif

#define DDZ_CAT3(a, b, c) a##b##c
#define DDZ_NAME3(a, b, c) DDZ_CAT3(a, b, c)
#define DDZ_ENGINE_NATIVE(type, method) \
    extern "C" JNIEXPORT type JNICALL DDZ_NAME3(Java_, DDZ_JNI_ENGINE_MANGLED, _##method)

namespace {

std::unique_ptr<AppDelegate>& app() {
    static std::unique_ptr<AppDelegate> running;
    return running;
}

// The script being replayed and the run's time it counts from.
struct Replay {
    std::unique_ptr<InputScriptPlayer> player;
    double now = 0;
};

Replay& replay() {
    static Replay r;
    return r;
}

std::string folder(JNIEnv* e, jstring path) {
    std::string out = platform::jstringToUtf8(e, path);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

// The host's callbacks are shut out first, then the game and the engine go.
void tearDown() {
    platform::hostcb::gameExited();
    replay() = Replay{};
    app().reset();
    eng::HttpClient::destroyInstance();
    eng::Director::destroyInstance();
    PersonData::destroyInstance();
    eng::UserStorage::destroyInstance();
    eng::AudioEngine::destroyInstance();
    eng::FileUtils::getInstance().reset();
    platform::analytics::setEventLogPath("");
    platform::setHost(nullptr);
}

}  // namespace

DDZ_ENGINE_NATIVE(jboolean, nativeInit)(JNIEnv* e, jclass, jstring resources, jstring writable) {
    if (app()) return JNI_TRUE;
    const std::string res = folder(e, resources);
    const std::string wr = folder(e, writable);
    if (res.empty() || wr.empty()) return JNI_FALSE;
    eng::Director& director = eng::Director::getInstance();
    if (!director.useBackend(eng::BackendKind::Null).isOk()) return JNI_FALSE;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoots({res});
    eng::FileUtils::createDirectory(wr);
    files.setWritablePath(wr);
    eng::AudioEngine::setInstance(eng::AudioEngine::createNull());
    const std::string log = wr + "log";
    SetWriteLogFolder(log.c_str());
    platform::analytics::setEventLogPath(wr + "analytics_events.log");
    auto host =
        std::make_unique<platform::JniHost>(platform::jni::vm(), platform::jni::hostClass());
    // A host without some of the methods still runs (those calls do nothing); the event log
    // says which, so that a new host is easy to bring up.
    for (const std::string& m : host->missingMethods())
        platform::analytics::logEvent("host_method_missing", m);
    platform::setHost(std::move(host));
    app() = std::make_unique<AppDelegate>();
    app()->initGLContextAttrs();
    if (!app()->applicationDidFinishLaunching()) {
        tearDown();
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

DDZ_ENGINE_NATIVE(void, nativeStep)(JNIEnv*, jclass, jdouble seconds) {
    if (!app()) return;
    eng::Director& director = eng::Director::getInstance();
    if (director.getTextureCache().pendingAsyncLoads() > 0)
        director.getTextureCache().waitForWorker();
    const double dt = seconds > 0 && seconds < 1 ? seconds : director.getAnimationInterval();
    Replay& r = replay();
    if (r.player) r.player->update(r.now);
    r.now += dt;
    director.stepFrame(dt);
}

// Replays the script in the file from the next frame on; its times count from now. False when
// the file cannot be read or a line is bad (the first bad line goes to the log).
DDZ_ENGINE_NATIVE(jboolean, nativeInput)(JNIEnv* e, jclass, jstring path) {
    if (!app()) return JNI_FALSE;
    std::ifstream in(platform::jstringToUtf8(e, path), std::ios::binary);
    if (!in) return JNI_FALSE;
    std::ostringstream text;
    text << in.rdbuf();
    ParsedScript script = parseInputScript(text.str());
    if (!script.ok()) {
        WriteLog("input script: %s\n", script.error.c_str());
        return JNI_FALSE;
    }
    replay().now = 0;
    replay().player = std::make_unique<InputScriptPlayer>(
        std::move(script.actions), [](const std::string& w) { WriteLog("%s\n", w.c_str()); });
    return JNI_TRUE;
}

DDZ_ENGINE_NATIVE(void, nativePause)(JNIEnv*, jclass) {
    if (app()) app()->applicationDidEnterBackground();
}

DDZ_ENGINE_NATIVE(void, nativeResume)(JNIEnv*, jclass) {
    if (app()) app()->applicationWillEnterForeground();
}

DDZ_ENGINE_NATIVE(void, nativeExit)(JNIEnv*, jclass) {
    if (app()) tearDown();
}
