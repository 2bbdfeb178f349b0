/*
 * Runs the button's idle, press and release animations from one centre scale. m_fCurScale is the
 * centre that breathing and wobbling swing around, and m_fKeepScale the resting value it is reset
 * from. A touch arms the "long" timer, which lowers the centre and calls moveAsJam; release
 * restores the centre and calls it again. Each finished wobble hands back to refreshSchedule.
 */
#include "HSpecialButton.h"

#include "engine/action/action.h"
#include "engine/event/event.h"

std::unique_ptr<HSpecialButton> HSpecialButton::create(const std::string& normal,
                                                       const std::string& pressed,
                                                       const std::string& disabled, float scale,
                                                       eng::TextureResType textureType) {
    auto button = std::make_unique<HSpecialButton>();
    button->loadTextures(normal, pressed, disabled, textureType);
    button->setTouchEnabled(true);
    // Both scales must be set before initShape, because breathing starts there and reads
    // m_fCurScale at once.
    button->m_fCurScale = scale;
    button->m_fKeepScale = scale;
    button->initShape();
    return button;
}

void HSpecialButton::initShape() { setButtonType(BUTTON_TYPE_BREATH); }

void HSpecialButton::setButtonType(BUTTON_TYPE type) {
    m_type = type;
    stopAllActions();
    if (type == BUTTON_TYPE_BREATH) {
        landscapeScale();
    } else {
        portraitFlow();
    }
}

void HSpecialButton::breatheOnce() {
    const float c = m_fCurScale;
    // With centre 0.8 the width goes to 0.75, then 0.85, while the height stays 0.8. The two
    // seconds match the timer's interval.
    runAction(eng::Sequence::make(eng::ScaleTo::create(1.0f, c - 0.05f, c),
                                  eng::ScaleTo::create(1.0f, c + 0.05f, c)));
}

void HSpecialButton::refreshSchedule() {
    if (isScheduled("funAct")) unschedule("funAct");
    breatheOnce();
    schedule([this](float) { breatheOnce(); }, "funAct", 2.0f);
}

void HSpecialButton::moveAsJam() {
    if (isScheduled("funAct")) unschedule("funAct");
    stopAllActions();
    const float c = m_fCurScale;
    // Breathing may have stopped with unequal width and height, so the wobble starts from an even
    // scale.
    setScale(c);
    runAction(eng::Sequence::make(
        eng::ScaleTo::create(0.1f, c - 0.1f), eng::ScaleTo::create(0.1f, c + 0.1f),
        eng::ScaleTo::create(0.1f, c), eng::ScaleTo::create(0.1f, c + 0.05f),
        eng::ScaleTo::create(0.1f, c), eng::CallFunc::create([this] { refreshSchedule(); })));
}

void HSpecialButton::longSchedule() {
    if (isScheduled("long")) unschedule("long");
    scheduleOnce(
        [this](float) {
            // Taken from the resting scale, so repeated holds do not compound: 1.0 gives 0.8 each
            // time, not 0.64.
            m_fCurScale = m_fKeepScale * 0.8f;
            moveAsJam();
        },
        kHoldSeconds, "long");
}

void HSpecialButton::portraitFlow() {
    runAction(eng::RepeatForever::create(
        eng::Sequence::make(eng::MoveBy::create(1.5f, eng::Vec2(0, 10)),
                            eng::MoveBy::create(1.5f, eng::Vec2(0, -10)))));
}

bool HSpecialButton::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    const bool claimed = eng::Button::onTouchBegan(touch, event);
    if (!claimed || m_type != BUTTON_TYPE_BREATH) return claimed;
    // The bounding box is in the parent's coordinates, so the touch is converted to them first.
    const eng::Vec2 local =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!getBoundingBox().containsPoint(local)) return false;
    longSchedule();
    return true;
}

void HSpecialButton::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (m_type == BUTTON_TYPE_BREATH) {
        m_fCurScale = m_fKeepScale;
        // A release within 0.2 s must cancel the timer, or the button would shrink after the
        // finger has left.
        if (isScheduled("long")) unschedule("long");
        moveAsJam();
    }
    // Last: the listener it delivers to may close the dialog holding this button.
    eng::Button::onTouchEnded(touch, event);
}
