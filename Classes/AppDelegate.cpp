#include "AppDelegate.h"

#include <cstring>
#include <vector>

#include "AudioManager.h"
#include "GameHostCallbacks.h"
#include "desktop_prompts.h"
#include "Loading.h"
#include "PersonData.h"
#include "UseName.h"
#include "WriteLog.h"
#include "ddzProject.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"
#include "platform/analytics.h"
#include "platform/game_thread_queue.h"
#include "platform/host_callbacks.h"
#include "purchase_flow.h"

AppDelegate::~AppDelegate() { platform::hostcb::gameExited(); }

void AppDelegate::initGLContextAttrs() { m_attrs = eng::GLContextAttrs{8, 8, 8, 8, 24, 8}; }

float AppDelegate::uiScaleFor(float visibleHeight) {
    return visibleHeight < 640 ? visibleHeight / 640.0f : 1.0f;
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    if (!director.hasView()) {
        const eng::Status opened =
            director.useBackend(eng::BackendKind::Window, 960, 640, kWindowTitle);
        if (!opened.isOk()) return false;
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolution(960, 640);

    // Host callbacks may come from the host's threads; they run at the next frame instead.
    platform::GameThreadQueue& host = platform::GameThreadQueue::instance();
    host.bindToCurrentThread();
    host.setForwarder([](std::function<void()> fn) {
        eng::Director::getInstance().runOnGameThread(std::move(fn));
    });

    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setSearchPaths({"ui", "ani", "qeui", "raw", "sound/boy", "sound", "sound/grils"});

    const std::string writable = files.getWritablePath();
    std::vector<char> folder(writable.begin(), writable.end());
    folder.push_back('\0');
    ddzProject::Init(folder.data());

    // Without a phone host the player confirms each purchase in a dialog of the game.
    purchase::useDesktopConfirmation();
    desktopprompt::install();
    UseName::InitPlayerName();
    platform::analytics::setAccount(platform::analytics::getDeviceId(), 0);
    PersonData::getInstance()->setUIScale(uiScaleFor(director.getVisibleSize().height));

    director.runWithScene(Loading::createScene());
    // From here the game can take what the host reports, including what it held back so far
    // (a scene is running for the toasts).
    platform::hostcb::gameStarted(&GameHostCallbacks::instance());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance().pause();
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
    AudioManager::getInstance()->PauseEffect();
    WriteLog("applicationDidEnterBackground\n");
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance().resume();
    eng::AudioEngine::getInstance().resumeBackgroundMusic();
    AudioManager::getInstance()->ResumeEffect();
    WriteLog("applicationWillEnterForeground\n");
}
