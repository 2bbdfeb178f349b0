// Turns one frame recipe into pixels. A recipe is "NAME KIND [WxH] key=value ..."; the kinds are
// the handful of looks the game needs (buttons, captions, panels, portraits, coins, ...), each
// with a few colour and text settings. Card faces have their own painter (cards.h).
#pragma once

#include <string>

#include "canvas.h"
#include "recipe.h"

namespace assetgen {

// Text looks shared by captions, buttons and panels: gold, white, brown, red, blue, green, grey.
TextStyle textStyle(const std::string& preset, int size);

// Paints r into out; false with a message for an unknown kind or a missing size.
bool paintFrame(const Recipe& r, TextRenderer& text, Canvas& out, std::string& error);

}  // namespace assetgen
