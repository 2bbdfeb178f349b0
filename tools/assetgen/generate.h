// The generator's steps. Each reads its recipes from opts.recipes and writes under opts.out;
// each returns false with a one-line message in error on the first failure.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "recipe.h"

namespace assetgen {

struct Options {
    std::string recipes;  // the assets/ folder
    std::string out;      // the resource root to fill
    std::string font;     // the CJK TrueType collection
    std::string espeak = "espeak-ng", lame = "lame", sox = "sox";
    std::string contact;  // folder for contact sheets, or empty
    int jobs = 4;
    bool sounds = true;
};

// Reads a frame recipe file and expands "range=A..B" (name with %d) and "twin=pressed|01".
bool loadFrames(const std::string& path, std::vector<Recipe>& out, std::string& error);
// Paints any frame kind (cards included).
bool paintAny(const Recipe& r, TextRenderer& text, Canvas& out, std::string& error);

bool generateSheets(const Options& opts, TextRenderer& text, std::string& error);
bool generateGlyphImages(const Options& opts, TextRenderer& text, std::string& error);
bool generateAnimations(const Options& opts, TextRenderer& text, std::string& error);
bool generateTexts(const Options& opts, std::string& error);
// Runs espeak-ng / sox, lame and the scrambling on opts.jobs threads.
bool generateSounds(const Options& opts, std::string& error);

bool makeDirs(const std::string& path);
bool writeFile(const std::string& path, const std::string& bytes);
bool readFile(const std::string& path, std::string& bytes);
std::vector<std::string> listFiles(const std::string& dir, const std::string& suffix);

}  // namespace assetgen
