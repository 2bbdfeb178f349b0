// Builds a busy engine (window-less renderer, textures, a running scene with actions,
// schedules and listeners, queued game-thread work, a pending async load, the shared HTTP
// client) and returns from main without tearing anything down. A fault in the order the
// process-wide objects are destroyed shows as a crash or a sanitizer report at exit.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "temp_dir.h"

int main() {
    namespace fs = std::filesystem;
    // Static, so the folder outlives everything the engine leaves to the exit.
    static const tempdir::TempDir folder("ddz-exit-");
    const fs::path dir = folder.path();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    if (image == nullptr) return 2;
    SDL_FillRect(image, nullptr, 0xff00ff00u);
    const std::string bmp = (dir / "tile.bmp").string();
    const bool saved = SDL_SaveBMP(image, bmp.c_str()) == 0;
    SDL_FreeSurface(image);
    if (!saved) return 2;

    // The director first, so every other process-wide object is made after it.
    eng::Director& director = eng::Director::getInstance();
    if (!director.useBackend(eng::BackendKind::Offscreen, 64, 64).isOk()) return 2;
    // Decode on the worker, as the window does, so that loads are still on it at exit.
    director.getTextureCache().setDecodeOnWorker(true);
    eng::FileUtils::getInstance().setResourceRoots({dir.string() + "/"});

    auto scene = eng::Scene::create();
    eng::Sprite* sprite = scene->add(eng::Sprite::create("tile.bmp"));
    sprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    sprite->schedule([](float) {}, "tick");
    sprite->addEventListener(eng::TouchListener::create());
    scene->add(eng::Sprite::create("missing.png"));  // a warning, once
    director.runWithScene(std::move(scene));
    director.stepFrame(1.0 / 60);

    // Work queued for the game thread from another thread and never run.
    std::thread([] { eng::Director::postToGameThread([] {}); }).join();
    director.getTextureCache().addImageAsync("tile.bmp", [](eng::Texture*) {});
    director.getTextureCache().addImageAsync("missing.png", [](eng::Texture*) {});
    auto request = eng::HttpRequest::create();
    request->setUrl("http://127.0.0.1:9/");
    eng::HttpClient::getInstance().send(request);
    director.stepFrame(1.0 / 60);
    director.getTextureCache().addImageAsync("tile.bmp", [](eng::Texture*) {});

    std::error_code ec;
    fs::remove_all(dir, ec);
    std::puts("leaving without teardown");
    return 0;
}
