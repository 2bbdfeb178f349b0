// ddz-game: `--demo [--headless --seconds N --screenshot out.png]` runs the engine demo;
// any other run starts the game when it is built in.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/demo_assets.h"
#include "app/demo_scene.h"
#include "engine/engine.h"

#ifdef DDZ_HAVE_GAME
#include "app/AppMain.h"
#endif

namespace {

class DemoApp : public eng::Application {
public:
    explicit DemoApp(std::string root) : m_root(std::move(root)) {}
    bool applicationDidFinishLaunching() override {
        eng::Director& d = eng::Director::getInstance();
        // A view that already exists is kept, such as one made for the headless backend; only a
        // missing one is created.
        if (!d.hasView()) (void)d.createView("Engine demo");
        d.setAnimationInterval(1.0 / 60);
        d.setDesignResolution(eng::kDesignWidth, eng::kDesignHeight);
        d.runWithScene(ddzdemo::createDemoScene(m_root));
        return true;
    }

private:
    std::string m_root;
};

int usage() {
    std::fprintf(stderr,
                 "usage: ddz-game --demo [--headless] [--seconds N] [--screenshot out.png]\n");
    return 2;
}

int runDemo(int argc, char** argv) {
    eng::Application::RunOptions opt;
    opt.title = "Engine demo";
    // A value option given as the last argument fails its i + 1 < argc test and falls through to
    // the usage text, so argv is not read past its end.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--demo") continue;
        if (a == "--headless") {
            opt.backend = eng::BackendKind::Offscreen;
        } else if (a == "--seconds" && i + 1 < argc) {
            opt.seconds = std::atof(argv[++i]);
            // atof gives 0 for text that is no number, so "--seconds abc" ends here just as
            // "--seconds 0" does.
            if (opt.seconds <= 0) return usage();
        } else if (a == "--screenshot" && i + 1 < argc) {
            opt.screenshotPath = argv[++i];
        } else {
            return usage();
        }
    }
    // With ec the lookup does not throw; on failure the path is empty and root becomes
    // "ddz-engine-demo" under the current directory.
    std::error_code ec;
    const std::string root =
        (std::filesystem::temp_directory_path(ec) / "ddz-engine-demo").string();
    if (!ddzdemo::writeDemoAssets(root, DDZ_DEMO_FONT)) {
        std::fprintf(stderr, "ddz-game: cannot write the demo resources to %s\n", root.c_str());
        return 1;
    }
    // An empty font path leaves the label's system font setting alone.
    if (std::strlen(DDZ_DEMO_FONT) > 0) eng::Label::setSystemFontFile(DDZ_DEMO_FONT);
    DemoApp app(root);
    const int rc = app.run(opt);
    eng::Label::purgeFontCaches();
    eng::AudioEngine::destroyInstance();
    eng::Director::destroyInstance();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // The flag counts at any position, so "--seconds 5 --demo" also runs the demo. Without it the
    // arguments go to the game unchanged.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--demo") == 0) return runDemo(argc, argv);
#ifdef DDZ_HAVE_GAME
    return ddzGameMain(argc, argv);
#else
    std::fprintf(stderr, "ddz-game: this build holds only the engine demo\n");
    return usage();
#endif
}
