// Packs frames into one texture and writes "<name>.png" with its "<name>.plist" (frames
// untrimmed, never rotated, one design point per pixel).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

struct Frame {
    std::string name;
    Canvas image;
    int x = 0, y = 0;  // placement in the sheet, set by packSheet
};

constexpr int kMaxSheetSide = 2048;

// Shelf packing, tallest first, ties by name so the layout never depends on input order.
// Returns the sheet size; false when the frames do not fit in kMaxSheetSide squared.
bool packSheet(std::vector<Frame>& frames, int& width, int& height);

// Writes dir/name.png and dir/name.plist; false with a message on failure.
bool writeSheet(const std::string& dir, const std::string& name, std::vector<Frame>& frames,
                std::string& error);

// One page per sheet for looking at: every frame on a checkerboard with its name below.
bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<Frame>& frames, TextRenderer& text);

std::string xmlEscape(const std::string& s);

}  // namespace assetgen
