/*
 * Small builders used to assemble dialogs and pages, plus the text form of a signed score. The
 * node builders hand the new node to its parent and return a plain pointer for further setup, so
 * that pointer is good only while the parent keeps the node. pageBackButton and goldBox are put
 * together from the simpler builders.
 */
#include "DialogFactory/DialogKit.h"

#include <cstdio>
#include <cstdlib>

#include "AudioManager.h"
#include "DialogFactory/Dialog.h"
#include "DialogFactory/ResultValues.h"
#include "MainScene.h"
#include "PersonData.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"

namespace dialogkit {

eng::Sprite* sprite(eng::Node* parent, const std::string& frame, eng::Vec2 at, eng::Vec2 anchor,
                    int z, float scale) {
    eng::Sprite* s = parent->add(eng::Sprite::createWithSpriteFrameName(frame), z);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    s->setScale(scale);
    return s;
}

eng::Label* charMap(eng::Node* parent, const std::string& image, int cellWidth, int cellHeight,
                    char first, const std::string& text, eng::Vec2 at, eng::Vec2 anchor, int z,
                    float scale) {
    eng::Label* l =
        parent->add(eng::Label::createWithCharMap(image, cellWidth, cellHeight, first, text), z);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    l->setScale(scale);
    return l;
}

eng::Button* button(eng::Node* parent, const std::string& normal, const std::string& pressed,
                    std::function<void()> onEnded, bool backSound) {
    eng::Button* b = parent->add(eng::Button::create(normal, pressed, ""));
    b->setTouchEnabled(true);
    b->addTouchEventListener(
        [backSound, ended = std::move(onEnded)](eng::Widget*, eng::TouchEventType type) {
            // Unlike Dialog::addCaptionButton, there is no caption to switch, so press, move and
            // cancel need no handling.
            if (type != eng::TouchEventType::Ended) return;
            if (backSound) {
                AudioManager::getInstance()->btnBackSound();
            } else {
                AudioManager::getInstance()->btnSound();
            }
            auto run = ended;  // the action usually removes the dialog holding it
            if (run) run();
        });
    return b;
}

eng::Button* pageBackButton(Dialog* page, eng::Vec2 at, std::function<void()> close) {
    eng::Button* back =
        button(page, "btn_normal_back.png", "btn_pressed_back.png", std::move(close), true);
    back->setName("backbtn");
    // With this anchor, the given point is the button's top left corner.
    back->setAnchorPoint(eng::Vec2(0, 1));
    back->setPosition(at);
    back->setLocalZOrder(3);
    // Makes back the page's default tap; a page that wants another default must set it after this
    // call.
    page->setDefaultNode(back);
    return back;
}

eng::Label* goldBox(eng::Node* page, eng::Vec2 at, int gold) {
    eng::Sprite* box = sprite(page, "img_sc_bg08.png", at, eng::Vec2(0, 1), 3);
    box->setName("goldbox");
    const eng::Size bs = box->getContentSize();
    sprite(box, "img_jinbi.png", eng::Vec2(26, bs.height / 2));
    auto made = eng::Label::createWithBMFont("gold_font.fnt", PersonData::changeGoldToString(gold));
    made->setAnchorPoint(eng::Vec2(0, 0.5f));
    // Anchored at its left edge, so a longer amount grows to the right, away from the coin.
    eng::Label* money = box->add(std::move(made), 1, "money");
    money->setPosition(51, bs.height / 2);
    // The label is returned rather than the box, so the caller can update the amount; the box can
    // be found by its name.
    return money;
}

void goToLobby(int view) {
    // Dialogs open in the old scene are released through Dialog::onExit, which clears their open
    // flags.
    eng::Director::getInstance().replaceScene(MainScene::createScene(view));
}

float uiScale() { return PersonData::getInstance()->getUIScale(); }

}  // namespace dialogkit

// Gives "/5" for 5, ".12" for -12 and ".0" for 0, to be drawn with a character map that begins at
// '.'.
std::string signedScoreText(int score) {
    // The minus cell stands before the magnitude itself: a "-" of the number would take a
    // blank cell, the map having no glyph for it.
    const long long magnitude = std::llabs(static_cast<long long>(score));
    return (score >= 1 ? "/" : ".") + std::to_string(magnitude);
}
