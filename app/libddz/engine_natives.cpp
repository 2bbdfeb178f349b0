// The natives the engine's Java side calls on a phone (class DDZ_JNI_ENGINE_CLASS): start the
// game with its resource and writable folders, run one frame, go to the background and back,
// and end. The drawing backend of a phone is not part of this build: frames run on the null
// backend, everything else (scenes, timers, sound, storage, the host) is the game's own.
// All of them run on the game thread, the thread that called nativeInit.

#include <jni.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "WriteLog.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"
#include "engine/sprite/texture.h"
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

std::string folder(JNIEnv* e, jstring path) {
    std::string out = platform::jstringToUtf8(e, path);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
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
    const std::string log = wr + "log";
    SetWriteLogFolder(log.c_str());
    platform::setHost(
        std::make_unique<platform::JniHost>(platform::jni::vm(), platform::jni::hostClass()));
    app() = std::make_unique<AppDelegate>();
    app()->initGLContextAttrs();
    if (!app()->applicationDidFinishLaunching()) {
        app().reset();
        eng::Director::destroyInstance();
        platform::setHost(nullptr);
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

DDZ_ENGINE_NATIVE(void, nativeStep)(JNIEnv*, jclass, jdouble seconds) {
    if (!app()) return;
    eng::Director& director = eng::Director::getInstance();
    if (director.getTextureCache().pendingAsyncLoads() > 0)
        director.getTextureCache().waitForWorker();
    director.stepFrame(seconds > 0 && seconds < 1 ? seconds : director.getAnimationInterval());
}

DDZ_ENGINE_NATIVE(void, nativePause)(JNIEnv*, jclass) {
    if (app()) app()->applicationDidEnterBackground();
}

DDZ_ENGINE_NATIVE(void, nativeResume)(JNIEnv*, jclass) {
    if (app()) app()->applicationWillEnterForeground();
}

DDZ_ENGINE_NATIVE(void, nativeExit)(JNIEnv*, jclass) {
    if (!app()) return;
    platform::hostcb::gameExited();
    app().reset();
    eng::Director::destroyInstance();
    platform::setHost(nullptr);
}
