#pragma once
// Shared helpers of the game-layer tests: a temporary folder, files written into it, scrambled
// sound files, small sprite sheets made on the fly, and an engine set up on the null or
// offscreen backend with its own resource root and writable folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "MyRand.h"
#include "engine/base/geometry.h"
#include "temp_dir.h"

namespace eng {
class Node;
}

namespace gametest {

// The deals from a fixed random source while it lives, so a hand played at the table is the
// same every run (by default the source reads the wall clock's seconds).
struct FixedDeals {
    FixedDeals() {
        setMyRandSecondsSource([]() -> int64_t { return 1773144000; });
        setMyRandCounter(0);
    }
    ~FixedDeals() { setMyRandSecondsSource(nullptr); }
    FixedDeals(const FixedDeals&) = delete;
    FixedDeals& operator=(const FixedDeals&) = delete;
};

using TempDir = tempdir::TempDir;

void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);
// Every byte complemented, as the sound files are stored.
std::string scrambled(const std::string& plain);

// Writes folder/<name>.png (a width x height picture of one colour) and folder/<name>.plist
// with the given frames laid side by side, each frameWidth x frameHeight.
void writeSheet(const std::filesystem::path& folder, const std::string& name,
                const std::vector<std::string>& frames, int frameWidth, int frameHeight);
// A plain PNG picture file.
void writePng(const std::filesystem::path& file, int width, int height, uint32_t rgba);
// A plist dictionary of strings.
void writeStringPlist(const std::filesystem::path& file,
                      const std::vector<std::pair<std::string, std::string>>& entries);

// The engine on a fresh director: backend, resource root, search paths, writable folder,
// key-value store and the null mixer; the match facade initialised in the writable folder
// when withMatch is set. The destructor tears all of it down again.
class EngineSetup {
public:
    EngineSetup(const std::string& resourceRoot, const std::string& writable, bool offscreen,
                bool withMatch, int widthPx = 960, int heightPx = 640);
    ~EngineSetup();
    EngineSetup(const EngineSetup&) = delete;
    EngineSetup& operator=(const EngineSetup&) = delete;
    // Runs frames of 1/60 s until `seconds` of virtual time have passed.
    void advance(double seconds);
    void frames(int n);
    // A press at a point of the window and its release a frame later, through the director's
    // queue (the path the window feeds), then one more frame.
    void tapAt(eng::Vec2 point);
};

// The centre of a node in world (window design) coordinates.
eng::Vec2 centreOf(const eng::Node* node);

}  // namespace gametest
