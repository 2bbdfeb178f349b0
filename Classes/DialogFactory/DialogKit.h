#pragma once
// Small building blocks the result dialogs share: placed sprites, character-map numbers, card
// faces and the way back to the lobby.

#include <functional>
#include <string>

#include "engine/base/geometry.h"

class Dialog;

namespace eng {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace eng

namespace dialogkit {

// A sprite of a frame added to parent at a point, with an anchor, child order and scale.
eng::Sprite* sprite(eng::Node* parent, const std::string& frame, eng::Vec2 at,
                    eng::Vec2 anchor = eng::Vec2(0.5f, 0.5f), int z = 0, float scale = 1.0f);
// A character-map label ("img_ddz_jb_number.png" and the like) added to parent.
eng::Label* charMap(eng::Node* parent, const std::string& image, int cellWidth, int cellHeight,
                    char first, const std::string& text, eng::Vec2 at,
                    eng::Vec2 anchor = eng::Vec2(0.5f, 0.5f), int z = 0, float scale = 1.0f);
// A button without a caption (the picture says it all) whose action runs on touch-ended after
// the button sound, or the back sound for close buttons.
eng::Button* button(eng::Node* parent, const std::string& normal, const std::string& pressed,
                    std::function<void()> onEnded, bool backSound = false);
// The full pages' back button "backbtn" at a top-left point (anchor top left, over the
// header), which the page also presses for an unattended player.
eng::Button* pageBackButton(Dialog* page, eng::Vec2 at, std::function<void()> close);
// The full pages' gold box "goldbox" (anchor top left) with the coin and the gold label
// "money"; returns the label, whose parent is the box for a "+" button.
eng::Label* goldBox(eng::Node* page, eng::Vec2 at, int gold);
// Replaces the running scene with the lobby in the given view (0 main, 3 the level list).
void goToLobby(int view);
float uiScale();

}  // namespace dialogkit
