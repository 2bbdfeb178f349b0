// ddz-assetgen: makes the game's whole resource tree from the recipes in assets/.
//   ddz-assetgen --recipes DIR --out DIR --font FILE [--espeak P] [--lame P] [--sox P]
//                [--jobs N] [--no-sounds] [--contact-sheets DIR] [--stamp FILE]
// Exit codes: 0 done, 1 a step failed, 2 bad arguments.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <ftw.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "generate.h"

using namespace assetgen;

namespace {

// remove deletes files and empty directories alike. Its non-zero result on failure makes nftw stop
// the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return std::remove(path);
}

void removeTree(const std::string& path) {
    // FTW_DEPTH visits the contents before their directory, which must be empty to be removed.
    // FTW_PHYS does not follow symbolic links, so a link is deleted and its target stays. A tree
    // that does not exist just ends the walk.
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

int usage(const char* msg) {
    std::fprintf(stderr, "ddz-assetgen: %s\n", msg);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read the value as an option. Returns false when the option came last.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        // The number arrives as text; atoi yields 0 for a non-number, and the result is raised to
        // at least 1.
        std::string jobs;
        bool ok = true;
        if (a == "--recipes")
            ok = value(opts.recipes);
        else if (a == "--out")
            ok = value(opts.out);
        else if (a == "--font")
            ok = value(opts.font);
        else if (a == "--espeak")
            ok = value(opts.espeak);
        else if (a == "--lame")
            ok = value(opts.lame);
        else if (a == "--sox")
            ok = value(opts.sox);
        else if (a == "--contact-sheets")
            ok = value(opts.contact);
        else if (a == "--stamp")
            ok = value(stamp);
        else if (a == "--no-sounds")
            opts.sounds = false;
        else if (a == "--jobs" && (ok = value(jobs)))
            opts.jobs = std::max(1, std::atoi(jobs.c_str()));
        else
            return usage(("unknown argument " + a).c_str());
        if (!ok) return usage(("missing value after " + a).c_str());
    }
    if (opts.recipes.empty() || opts.out.empty() || opts.font.empty())
        return usage("--recipes, --out and --font are required");

    auto start = std::chrono::steady_clock::now();
    // Start from a clean tree so a frame or sound removed from the recipes disappears too.
    for (const char* d : {"ui", "ani", "raw", "fonts", "qeui"}) removeTree(opts.out + "/" + d);
    // With --no-sounds the sounds of an earlier run are kept, since nothing would make them again.
    if (opts.sounds) removeTree(opts.out + "/sound");
    if (!makeDirs(opts.out + "/fonts") || !makeDirs(opts.out + "/qeui")) {
        std::fprintf(stderr, "ddz-assetgen: cannot create %s\n", opts.out.c_str());
        return 1;
    }
    std::string fontBytes;
    if (!readFile(opts.font, fontBytes) ||
        !writeFile(opts.out + "/fonts/wqy-microhei.ttc", fontBytes)) {
        std::fprintf(stderr, "ddz-assetgen: cannot copy the font %s\n", opts.font.c_str());
        return 1;
    }

    // Sounds are external processes: they run on their own threads while the pictures are drawn.
    std::string soundError;
    // Until the join below, soundsOk and soundError belong to the sound thread. The main thread
    // must not touch them earlier, which is why pictures use their own error string.
    bool soundsOk = true;
    std::thread sounds;
    if (opts.sounds) sounds = std::thread([&] { soundsOk = generateSounds(opts, soundError); });

    std::string error;
    // No SDL subsystem is needed, as everything is drawn in memory. SDL_ttf reports through
    // SDL_GetError too, so one message serves both calls.
    bool ok = SDL_Init(0) == 0 && TTF_Init() == 0;
    if (!ok) error = std::string("SDL: ") + SDL_GetError();
    if (ok) {
        // Lives in this block so that it is destroyed before TTF_Quit; fonts must not outlast the
        // library.
        TextRenderer text(opts.font);
        if (!text.ok()) ok = false, error = "cannot open font " + opts.font;
        // The && chain stops at the first step that fails, so error keeps that step's message.
        ok = ok && generateSheets(opts, text, error) && generateGlyphImages(opts, text, error) &&
             generateAnimations(opts, text, error) && generateTexts(opts, error);
    }
    // Joined also after a failed picture step, because destroying a thread that is still joinable
    // ends the program.
    if (sounds.joinable()) sounds.join();
    TTF_Quit();
    SDL_Quit();
    if (!ok || !soundsOk) {
        std::fprintf(stderr, "ddz-assetgen: %s\n", !ok ? error.c_str() : soundError.c_str());
        return 1;
    }
    // Written only after success, so a build rule that depends on the stamp runs again after a
    // failure.
    if (!stamp.empty()) writeFile(stamp, "done\n");
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ddz-assetgen: resources in %s (%.1f s)\n", opts.out.c_str(), secs);
    return 0;
}
