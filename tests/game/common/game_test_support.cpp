/*
 * Creates the files and the engine state that game tests run on. writeSheet and writeStringPlist
 * build their plist text in memory and hand it to writeFile, while pictures go through SDL in
 * writePng. EngineSetup replaces process-wide singletons in its constructor and destroys or resets
 * them in its destructor, so two of them must not be alive at once. Its other methods drive that
 * same shared Director.
 */
#include "game_test_support.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AudioManager.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/net/http_client.h"
#include "engine/resource/file_utils.h"
#include "engine/storage/user_storage.h"

namespace gametest {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so a caller cannot tell it from an empty
// file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Complementing is its own inverse, so the same call also restores scrambled data: 0x41 becomes
// 0xBE, and 0xBE becomes 0x41 again.
std::string scrambled(const std::string& plain) {
    std::string out = plain;
    for (char& c : out) c = static_cast<char>(~static_cast<unsigned char>(c));
    return out;
}

// The colour has red in its top byte and alpha in its lowest: 0x8080C0FF is red 0x80, green 0x80,
// blue 0xC0 and alpha 0xFF. If no surface can be created, no picture is written.
void writePng(const std::filesystem::path& file, int width, int height, uint32_t rgba) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return;
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF));
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

void writeSheet(const std::filesystem::path& folder, const std::string& name,
                const std::vector<std::string>& frames, int frameWidth, int frameHeight) {
    // With no frames the texture still gets the width of one, so the picture is never asked for
    // with a width of zero frames.
    const int count = frames.empty() ? 1 : static_cast<int>(frames.size());
    writePng(folder / (name + ".png"), frameWidth * count, frameHeight, 0x8080C0FF);
    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
         "version=\"1.0\"><dict><key>frames</key><dict>\n";
    // Frame i starts at x = i * frameWidth, so with frames 32 wide the third one begins at 64. All
    // of them share y = 0 and are marked as not rotated.
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        p << "<key>" << frames[i] << "</key><dict><key>frame</key><string>{{" << i * frameWidth
          << ",0},{" << frameWidth << "," << frameHeight
          << "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
          << "<key>sourceSize</key><string>{" << frameWidth << "," << frameHeight
          << "}</string></dict>\n";
    }
    p << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
      << "<key>textureFileName</key><string>" << name << ".png</string></dict></dict></plist>\n";
    writeFile(folder / (name + ".plist"), p.str());
}

// Keys and values go into the XML as they are, so they must not contain characters with a meaning
// there, such as an ampersand.
void writeStringPlist(const std::filesystem::path& file,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [k, v] : entries) p << "<key>" << k << "</key><string>" << v << "</string>\n";
    p << "</dict></plist>\n";
    writeFile(file, p.str());
}

EngineSetup::EngineSetup(const std::string& resourceRoot, const std::string& writable,
                         bool offscreen, bool withMatch, int widthPx, int heightPx) {
    // The old director goes first, so no scene from an earlier test outlives the settings changed
    // below. The resource roots and search paths are in place before the words are reloaded and
    // the match is initialised.
    eng::Director::destroyInstance();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.reset();
    files.setResourceRoots({resourceRoot});
    files.setSearchPaths({"ui", "ani", "qeui", "raw", "sound/boy", "sound", "sound/grils"});
    files.setWritablePath(writable);
    eng::UserStorage::destroyInstance();
    eng::AudioEngine::setInstance(eng::AudioEngine::createNull());
    eng::Director& director = eng::Director::getInstance();
    (void)director.useBackend(offscreen ? eng::BackendKind::Offscreen : eng::BackendKind::Null,
                              widthPx, heightPx);
    // The design size stays 960 x 640 whatever pixel size was asked for, so layout coordinates do
    // not change with widthPx and heightPx.
    director.setDesignResolution(960, 640);
    YInternationWords::reload();
    AudioManager::getInstance()->resetForTests();
    PersonData::destroyInstance();
    if (withMatch) ddzProject::Init(writable.c_str());
}

EngineSetup::~EngineSetup() {
    eng::HttpClient::destroyInstance();
    eng::Director::destroyInstance();
    PersonData::destroyInstance();
    eng::UserStorage::destroyInstance();
    eng::AudioEngine::destroyInstance();
    // The file settings are reset before the final reload, so that the reload no longer runs
    // against this test's resource root.
    eng::FileUtils::getInstance().reset();
    YInternationWords::reload();
}

void EngineSetup::advance(double seconds) { eng::Director::getInstance().advanceTime(seconds); }

void EngineSetup::frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance().stepFrame(1.0 / 60);
}

// The frame between press and release makes them arrive in separate frames instead of waiting in
// the queue together. A tap therefore moves the clock by 2/60 s, which counts in tests that check
// delays.
void EngineSetup::tapAt(eng::Vec2 point) {
    eng::Director& d = eng::Director::getInstance();
    d.queueTouch(eng::TouchPhase::Began, point);
    frames(1);
    d.queueTouch(eng::TouchPhase::Ended, point);
    frames(1);
}

// The point is given in the node's own coordinates, where a 100 x 40 node has its centre at (50,
// 20), and is then converted through its parents. The node must not be null.
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

}  // namespace gametest
