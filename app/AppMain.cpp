/*
 * Turns the command line into one Options record, checks it, and runs the game from it in a window
 * or offscreen on a virtual clock. Options are parsed and cross-checked first, so a bad argument
 * returns 2 before this code sets a resource root or creates a folder. The resource roots, the
 * writable path and the log folder are set next, so they are in place when the application
 * launches. Contact sheets branch off after the resource roots and run no game. The optional table
 * session is owned by the entry function and lent to the application and the headless loop.
 */
#include "AppMain.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "ContactSheet.h"
#include "TableMoments.h"
#include "WriteLog.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"
#include "engine/sprite/texture.h"
#include "game_replays.h"
#include "platform/analytics.h"
#include "table_session.h"

#ifndef DDZ_RESOURCE_DIR
#define DDZ_RESOURCE_DIR "Resources"
#endif

namespace {

// An empty string means the option was not given, and so do 0 for screenshotEvery and for the
// table's room, level and hands. secondsGiven is kept apart because seconds has a usable default,
// and an explicit time changes when a run stops.
struct Options {
    bool headless = false;
    double seconds = 6;
    bool secondsGiven = false;
    double screenshotEvery = 0;
    std::string out;
    std::string contactSheets;
    std::string resources = DDZ_RESOURCE_DIR;
    std::string writable;
    std::string replayDir;
    int width = 960;
    int height = 640;
    TableRunOptions table;
};

// The game with the command line's table session started right after launching.
class SessionAppDelegate : public AppDelegate {
public:
    // The session is borrowed and may be null, which gives the plain game. Its owner has to keep
    // it alive for the whole run.
    explicit SessionAppDelegate(TableSession* session) : m_session(session) {}
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        // Installed only after the base class has launched successfully, so a failed launch leaves
        // the session untouched.
        if (m_session != nullptr) m_session->install();
        return true;
    }

private:
    TableSession* m_session;
};

// The whole text must be a finite number of at least 0: "1.5" passes, "1.5s" fails because strtod
// stops at the s, and empty text fails because end stays at the start. out is written even when
// the result is false.
bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out) && out >= 0;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "ddz-game: %s\n", message.c_str());
    return 2;
}

int usage() {
    std::printf(
        "usage: ddz-game [options]          the game, in a window\n"
        "       ddz-game --demo [--headless] [--seconds N] [--screenshot out.png]\n"
        "options:\n"
        "  --headless                 no window: render offscreen on a virtual clock\n"
        "  --out DIR                  where a headless run writes its screenshots\n"
        "  --seconds N                run N seconds, then stop\n"
        "  --screenshot-every S       headless: write DIR/shot_NNN.png every S seconds\n"
        "  --width W --height H       window size in pixels\n"
        "  --resources DIR            the resource tree (default: the build's)\n"
        "  --writable DIR             saved record, preferences and log\n"
        "  --contact-sheets DIR       headless: one page per sprite sheet, fonts, animations,\n"
        "                             and the table at its moments (table_*.png)\n"
        "  --room ID                  open the table of a room (1010 1020 1030 1040 8001 8002)\n"
        "  --level ID                 open an endgame level (4010, 4020, ... 4100)\n"
        "  --autoplay                 the table plays your seat and takes the results' defaults\n"
        "  --hands N                  stop after N hands\n"
        "  --input FILE               replay player actions: 'at SECONDS tap X Y', 'at SECONDS\n"
        "                             tap NAME', 'at SECONDS drag X1 Y1 X2 Y2', 'at SECONDS key\n"
        "                             back|enter'\n"
        "  --verbose                  one line per scene and dialog entered and per hand result\n"
        "  --open-levels              open every endgame level in the record first (test runs)\n"
        "  --keep-gold N              test runs: your gold is N at the start and again after\n"
        "                             any hand that leaves it outside the room's limits\n"
        "  --replay-dir DIR           write every finished hand as DIR/game-SEED-HAND.jsonl\n"
        "                             (SEED: the second the run started; see ddz-tool replay)\n");
    return 0;
}

// An empty folder stays empty, since adding a slash would turn it into the root directory.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// An environment variable that is set but empty counts as unset. With only HOME=/home/u the result
// is /home/u/.local/share/ddz-game/; with neither variable the folder is relative to the working
// directory.
std::string defaultWritable() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data != '\0') return withSlash(data) + "ddz-game/";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return withSlash(home) + ".local/share/ddz-game/";
    return "ddz-game-data/";
}

// Returns 2 when the output folder or the backend is unusable, 1 when launching or saving a
// screenshot fails, and otherwise the session's exit code or 0. The backend is chosen before
// launching, so the application starts on the offscreen one.
int runHeadless(const Options& o, AppDelegate& app, TableSession* session) {
    eng::FileUtils::createDirectory(o.out);
    std::error_code ec;
    // createDirectory's result is not looked at; this test decides instead. Creating files in a
    // folder takes both write and search permission, hence the two access bits.
    if (!std::filesystem::is_directory(o.out, ec) || access(o.out.c_str(), W_OK | X_OK) != 0)
        return fail("cannot write screenshots into " + o.out);
    eng::Director& director = eng::Director::getInstance();
    const eng::Status opened = director.useBackend(eng::BackendKind::Offscreen, o.width, o.height);
    if (!opened.isOk()) return fail("offscreen backend: " + opened.message());
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) return 1;

    const double dt = director.getAnimationInterval();
    // A run that stops after some hands goes on as long as they take unless a time is given.
    const bool untilHands = session != nullptr && o.table.hands > 0 && !o.secondsGiven;
    // With an interval of 1/60 s, the default 6 seconds round to 360 frames. In the open-ended
    // case the loop leaves through the session's finished() or an end request.
    const long frames = untilHands ? std::numeric_limits<long>::max() : std::lround(o.seconds / dt);
    // The first shot is due after one full period, not at time zero.
    double nextShot = o.screenshotEvery;
    int shot = 0;
    // Only the frames that are saved are drawn: virtual time then runs as fast as the game.
    director.setDrawEveryFrame(false);
    // Frames count from 1, so f * dt is the virtual time after the step. Both stop conditions are
    // tested before stepping, so nothing runs beyond the frame that met them.
    for (long f = 1; f <= frames; ++f) {
        if (session != nullptr && session->finished()) break;
        if (director.isEndRequested()) break;  // the player quit the game
        // Virtual time runs faster than the decoder; let it keep up so runs are repeatable.
        if (director.getTextureCache().pendingAsyncLoads() > 0)
            director.getTextureCache().waitForWorker();
        director.stepFrame(dt);
        // Time is multiplied out rather than summed, so rounding does not build up, and 1e-9
        // forgives a product just below the due time. With S = 1 and dt = 1/60 the shots fall on
        // frames 60, 120 and so on. At most one shot is taken per frame, even if S is shorter than
        // dt.
        if (o.screenshotEvery > 0 && f * dt + 1e-9 >= nextShot) {
            char name[32];
            std::snprintf(name, sizeof name, "shot_%03d.png", ++shot);
            // Drawing after each step is switched off above, so the frame has to be drawn
            // explicitly before it is saved.
            director.drawScene();
            const eng::Status saved = director.saveScreenshot(withSlash(o.out) + name);
            if (!saved.isOk()) {
                // One failed shot means the rest would fail too: stop with the reason.
                std::fprintf(stderr, "ddz-game: %s\n", saved.message().c_str());
                eng::Director::destroyInstance();
                return 1;
            }
            nextShot += o.screenshotEvery;
        }
    }
    // A run that ends by time or because the player quit counts as success; only a finished
    // session supplies its own code.
    const int rc = session != nullptr && session->finished() ? session->exitCode() : 0;
    eng::Director::destroyInstance();
    return rc;
}

// Accepts whole decimal numbers from 1 to 1000000. Zero is refused, which leaves 0 free to mean
// "not given" in the options. A number too long for strtol comes back as the largest or smallest
// long and fails the range test, so the cast to int cannot lose digits.
bool parseCount(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int ddzGameMain(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read the value as
        // an option. Null means the command line ended first.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        double number = 0;
        if (arg == "--help" || arg == "-h") {
            return usage();
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--seconds" || arg == "--screenshot-every" || arg == "--width" ||
                   arg == "--height") {
            const char* v = value(arg.c_str());
            if (v == nullptr || !parseNumber(v, number)) return fail("bad value for " + arg);
            if (arg == "--seconds") {
                o.seconds = number;
                o.secondsGiven = true;
            }
            if (arg == "--screenshot-every") o.screenshotEvery = number;
            if (arg == "--width") o.width = static_cast<int>(number);
            if (arg == "--height") o.height = static_cast<int>(number);
        } else if (arg == "--room" || arg == "--level" || arg == "--hands" ||
                   arg == "--keep-gold") {
            const char* v = value(arg.c_str());
            int n = 0;
            if (v == nullptr || !parseCount(v, n)) return fail("bad value for " + arg);
            if (arg == "--room") {
                const std::string bad = checkRoom(n);
                if (!bad.empty()) return fail(bad + " (got " + v + ")");
                o.table.room = n;
            }
            if (arg == "--level") {
                const std::string bad = checkLevel(n);
                if (!bad.empty()) return fail(bad + " (got " + v + ")");
                o.table.level = n;
            }
            if (arg == "--hands") o.table.hands = n;
            if (arg == "--keep-gold") o.table.keepGold = n;
        } else if (arg == "--autoplay") {
            o.table.autoplay = true;
        } else if (arg == "--verbose") {
            o.table.verbose = true;
        } else if (arg == "--open-levels") {
            o.table.openLevels = true;
        } else if (arg == "--input") {
            const char* v = value(arg.c_str());
            if (v == nullptr || *v == '\0') return fail("missing file after --input");
            o.table.inputFile = v;
        } else if (arg == "--out" || arg == "--resources" || arg == "--writable" ||
                   arg == "--contact-sheets" || arg == "--replay-dir") {
            const char* v = value(arg.c_str());
            if (v == nullptr || *v == '\0') return fail("missing folder after " + arg);
            if (arg == "--out") o.out = v;
            if (arg == "--resources") o.resources = v;
            if (arg == "--writable") o.writable = v;
            if (arg == "--contact-sheets") o.contactSheets = v;
            if (arg == "--replay-dir") o.replayDir = v;
        } else {
            return fail("unknown argument " + arg);
        }
    }
    // parseNumber lets 0 through, so "--width 0" is turned down here, after truncation to whole
    // pixels.
    if (o.width < 16 || o.height < 16) return fail("window size too small");
    if (!o.contactSheets.empty() && !o.headless) return fail("--contact-sheets needs --headless");
    if (o.headless && o.out.empty() && o.contactSheets.empty())
        return fail("--headless needs --out DIR");
    if (o.table.room != 0 && o.table.level != 0)
        return fail("--room and --level exclude each other");
    std::unique_ptr<TableSession> session;
    // Without a table option the session stays null, and the code below tests for that. The script
    // is loaded now so that a bad one ends the run with code 2 before folders are made.
    if (o.table.any()) {
        session = std::make_unique<TableSession>(o.table);
        const std::string bad = session->loadScript();
        if (!bad.empty()) return fail(bad);
    }

    eng::FileUtils& files = eng::FileUtils::getInstance();
    // Files found under a root are opened again by their full path (animation textures), so
    // a relative root would be applied twice.
    std::error_code absError;
    const std::filesystem::path root = std::filesystem::absolute(o.resources, absError);
    files.setResourceRoots({absError ? o.resources : root.string()});
    // Both renderers run even if the first fails, and the first nonzero code is returned. This
    // path needs neither a writable folder nor the application.
    if (!o.contactSheets.empty()) {
        const int sheets = contact::renderContactSheets(o.contactSheets);
        const int moments = contact::renderTableMoments(o.contactSheets);
        return sheets != 0 ? sheets : moments;
    }
    // A headless run keeps its record beside its screenshots, for example shots/writable/ for
    // --out shots, and so apart from the player's default folder. o.out cannot be empty here: the
    // check above demands it unless contact sheets were asked for, and those have already
    // returned.
    if (o.writable.empty())
        o.writable = o.headless ? withSlash(o.out) + "writable/" : defaultWritable();
    eng::FileUtils::createDirectory(o.writable);
    files.setWritablePath(withSlash(o.writable));
    // The desktop keeps the game's log file under its own writable folder.
    const std::string logFolder = withSlash(o.writable) + "log";
    SetWriteLogFolder(logFolder.c_str());
    platform::analytics::setEventLogPath(withSlash(o.writable) + "analytics_events.log");

    // A folder that cannot be written is said at the start; the game runs without replays.
    std::unique_ptr<GameReplays> replays;
    if (!o.replayDir.empty()) {
        const std::string bad = GameReplays::check(o.replayDir);
        if (bad.empty()) {
            // Nothing below refers to replays; the local variable keeps the object alive until
            // this function returns, past the end of either kind of run.
            replays = std::make_unique<GameReplays>(o.replayDir,
                                                    static_cast<uint64_t>(std::time(nullptr)));
        } else {
            std::fprintf(stderr, "ddz-game: %s\n", bad.c_str());
        }
    }

    SessionAppDelegate app(session.get());
    if (o.headless) {
        const int rc = runHeadless(o, app, session.get());
        session.reset();
        return rc;
    }

    eng::Application::RunOptions run;
    run.backend = eng::BackendKind::Window;
    run.widthPx = o.width;
    run.heightPx = o.height;
    run.title = AppDelegate::kWindowTitle;
    if (o.secondsGiven) run.seconds = o.seconds;  // a timed window run (smoke tests)
    int rc = app.run(run);
    // A session that finished its work overrides the application's code; one cut short by the time
    // limit or a closed window does not.
    if (session != nullptr && session->finished()) rc = session->exitCode();
    session.reset();
    // Torn down here, not by static destructors whose order the process does not fix.
    eng::Director::destroyInstance();
    return rc;
}
