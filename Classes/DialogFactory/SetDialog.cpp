/*
 * Shows a modal page with three sliders that act as on/off switches for music, effects and
 * vibration, plus the version text. Show reads the current settings into the sliders; a finished
 * drag then goes through release, which snaps the slider to one end, applies the setting at once
 * and stores it in PersonData. There is no separate confirm step, so closing the page has nothing
 * left to save. s_layer links the static methods to the open page and is cleared when the layer
 * exits.
 */
#include "DialogFactory/SetDialog.h"

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "PersonData.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/slider.h"
#include "host_calls.h"

namespace {

bool s_open = false;
// Decides which background track starts when music is switched on: 0 from the lobby, 1 otherwise.
// It is set when a page is built, not when Show finds one already open.
bool s_fromLobby = true;
eng::NodeRef<Dialog> s_layer;

// Gives nullptr when the page is closed, the panel is missing or the named child is not a slider,
// so callers have to check.
eng::Slider* sliderOf(SetDialog::Switch which) {
    Dialog* layer = s_layer.get();
    eng::Node* panel = layer ? layer->getChildByName(SetDialog::kPanelName) : nullptr;
    if (panel == nullptr) return nullptr;
    const char* name = which == SetDialog::Switch::Music     ? SetDialog::kMusicSlider
                       : which == SetDialog::Switch::Effects ? SetDialog::kEffectSlider
                                                             : SetDialog::kShakeSlider;
    return dynamic_cast<eng::Slider*>(panel->getChildByName(name));
}

void addSlider(eng::Node* panel, const char* name, eng::Vec2 at, bool on, SetDialog::Switch which) {
    auto made = eng::Slider::create();
    made->loadBarTexture("img_sz_bg02.png");
    made->loadSlidBallTextures("btn_normal_szan.png", "btn_pressed_szan.png", "");
    made->loadProgressBarTexture("img_sz_hsht.png");
    made->setTouchEnabled(true);
    // Set before the listener is attached, so showing the stored state cannot count as a change by
    // the player.
    made->setPercent(on ? SetDialog::kOn : SetDialog::kOff);
    eng::Slider* slider = panel->add(std::move(made), 2, name);
    // Anchored at the middle of its left edge, so the given point is where the bar begins.
    slider->setAnchorPoint(eng::Vec2(0, 0.5f));
    slider->setPosition(at);
    // Only a release after a change counts: a tap that leaves the value alone changes nothing.
    auto moved = std::make_shared<bool>(false);
    // The flag is held by a shared pointer because it has to outlive addSlider and be the same one
    // for every copy of the listener.
    slider->addEventListener([moved, which](eng::Slider* s, eng::SliderEventType type) {
        switch (type) {
            case eng::SliderEventType::SlideBallDown:
                *moved = false;
                break;
            case eng::SliderEventType::PercentChanged:
                *moved = true;
                break;
            case eng::SliderEventType::SlideBallUp:
                // The flag is cleared after release returns, so nothing release does to the slider
                // can leave it set for the next tap.
                if (*moved) SetDialog::release(which, s->getPercent());
                *moved = false;
                break;
            case eng::SliderEventType::SlideBallCancel:
                // Released outside: settle where it rests, as a release does.
                if (*moved) SetDialog::release(which, s->getPercent());
                *moved = false;
                break;
        }
    });
}

}  // namespace

bool SetDialog::isOpen() { return s_open && s_layer; }

// Works without an open page too: only the snapping of the slider is skipped then, while the
// setting is still applied and stored.
void SetDialog::release(Switch which, int percent) {
    const bool on = releasedOn(percent);
    if (eng::Slider* s = sliderOf(which)) s->setPercent(on ? kOn : kOff);
    AudioManager* audio = AudioManager::getInstance();
    PersonData* person = PersonData::getInstance();
    switch (which) {
        case Switch::Music:
            if (on) {
                // Read before the setter overwrites it. A slider dragged away and back to the on
                // side ends here with music already on, and the track must not start again from
                // the beginning.
                const bool wasOn = audio->getIsBgMusicOn();
                audio->setIsBgMusicOn(true);
                if (!wasOn) audio->playBgSound(s_fromLobby ? 0 : 1);
            } else {
                audio->setIsBgMusicOn(false);
                audio->StopBgSound();
            }
            // Stores what the audio manager reports after the change, so the saved value and the
            // one in use agree.
            person->setPlayMusic(audio->getIsBgMusicOn());
            break;
        case Switch::Effects:
            audio->setIsEffectOn(on);
            if (!on) audio->StopEffect();
            person->setPlayEffect(audio->getIsEffectOn());
            break;
        case Switch::Vibration:
            // Vibration has no state in the audio manager; PersonData alone holds it. Switching it
            // off also ends a vibration that may still be running.
            person->setShake(on);
            if (!on) CallStopVibrator();
            break;
    }
}

// Used as the handler of both the modal layer and the close button. It runs no callback itself,
// since Show hands that to Dialog together with the layer, and it does nothing once the layer is
// gone.
void SetDialog::close() {
    if (Dialog* layer = s_layer.get()) layer->close();
}

void SetDialog::Show(bool fromLobby, Dialog::Callback callback) {
    // A second call while the page is open only replaces the callback; no second layer is built
    // and the sliders stay as they are.
    if (s_open && s_layer) {
        Dialog::setSharedCallback(std::move(callback), s_layer.get());
        return;
    }
    Dialog* layer = Dialog::createLayer(kLayerName, 150, &s_open);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    s_fromLobby = fromLobby;
    Dialog::setSharedCallback(std::move(callback), layer);
    // From here on sliderOf, close and isOpen see no layer, and the next Show builds a new one.
    layer->setOnExit([] { s_layer = eng::NodeRef<Dialog>(); });
    Dialog::popIn(layer);
    layer->makeModal(close);

    const eng::Size size = layer->getContentSize();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_jbdh_bg01.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(dialogkit::uiScale());
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };
    const eng::Vec2 topLeft(0, 1);
    // Our header art is narrower than the mock-up's: it sits centred on the panel's top edge,
    // the title on it.
    const eng::Size ps = panel->getContentSize();
    dialogkit::sprite(panel, "img_jbdh_up.png", eng::Vec2(ps.width / 2, ps.height),
                      eng::Vec2(0.5f, 0.5f), 1);
    dialogkit::sprite(panel, "img_text_sz.png", eng::Vec2(ps.width / 2, ps.height),
                      eng::Vec2(0.5f, 0.5f), 2);
    dialogkit::sprite(panel, "img_sz_bg.png", at(223, 216), topLeft, 1);

    // The inner frame names the three switches one under the other: one slider per line.
    AudioManager* audio = AudioManager::getInstance();
    // Each slider starts from the same source that release writes: the audio manager for music and
    // effects, PersonData for vibration.
    addSlider(panel, kMusicSlider, at(386, 270), audio->getIsBgMusicOn(), Switch::Music);
    addSlider(panel, kEffectSlider, at(386, 326), audio->getIsEffectOn(), Switch::Effects);
    addSlider(panel, kShakeSlider, at(386, 381), PersonData::getInstance()->getShake(),
              Switch::Vibration);

    eng::Sprite* version =
        dialogkit::sprite(panel, "img_text_bbh.png", at(345, 455), eng::Vec2(0, 0.5f), 2);
    auto text = eng::Label::createWithSystemFont(CallGetVersion(), "", 22);
    text->setColor(eng::Color3B(155, 107, 80));
    text->setAnchorPoint(eng::Vec2(0, 0.5f));
    eng::Label* v = panel->add(std::move(text), 2, kVersionLabel);
    // Both are anchored at their left middle, so the caption's x plus its width is its right edge;
    // the text follows 8 units further on the same line.
    v->setPosition(version->getPositionX() + version->getContentSize().width + 8,
                   version->getPositionY());

    eng::Button* x = dialogkit::button(panel, "btn_normal_x.png", "btn_pressed_x.png", close, true);
    x->setName(kCloseButton);
    x->setPosition(at(758, 175));
    // Lifts the button above the header art at 1 and the title and sliders at 2.
    x->setLocalZOrder(3);
    layer->setDefaultNode(x);
}
