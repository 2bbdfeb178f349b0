#pragma once
// Writes the small resource tree the engine demo (and the engine tests) use: a sprite sheet
// with its plist, a bitmap font, a character map, a skeletal animation and a sound, all
// drawn at run time so nothing binary is kept in the repository.

#include <string>

namespace ddzdemo {

// Writes the files under `root` (created when missing); fontPath is a TrueType file used to
// draw the digits ("" draws plain blocks instead). Returns false when a file cannot be
// written.
bool writeDemoAssets(const std::string& root, const std::string& fontPath);

}  // namespace ddzdemo
