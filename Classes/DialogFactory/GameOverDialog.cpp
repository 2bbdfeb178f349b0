/*
 * Presents a finished hand and holds the way to the next one. The callback waits in a static slot
 * until closeOverlay takes it out, for the next button, the last tick of the countdown or a
 * follow-up dialog. The layer's exit handler clears the same slot and the clock pointers, so the
 * order inside closeOverlay matters. Both Show forms end in the one taking ResultValues, which
 * builds the overlay and starts the countdown.
 */
#include "DialogFactory/GameOverDialog.h"

#include <algorithm>

#include "AniNode.h"
#include "AudioManager.h"
#include "DialogFactory/DetialDialog.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/LuckFlipDialog.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

int GameOverDialog::nTime = 0;
eng::Sprite* GameOverDialog::pAlarmClockSP = nullptr;
eng::Label* GameOverDialog::pAlarmClockLB = nullptr;

namespace {

bool s_open = false;
Dialog::Callback s_callback;  // the overlay's own slot: the next hand
eng::NodeRef<Dialog> s_layer;
const char* const kTickKey = "timeReduce";

// Closes the overlay and hands back its callback (cleared with the overlay).
Dialog::Callback closeOverlay() {
    // Taken out before the close, because the exit handler empties the slot and the next hand
    // would be lost.
    Dialog::Callback callback = std::move(s_callback);
    // A moved-from callback need not be empty, so the slot is cleared explicitly.
    s_callback = nullptr;
    if (Dialog* layer = s_layer.get()) {
        layer->setOpacity(0);
        layer->close();
    }
    return callback;
}

}  // namespace

void GameOverDialog::Show(int baseScore, int springMul, int bombMul, int doubleMul, int grabMul,
                          int leftSex, int rightSex, int mySex, int lordSeat, int leftScore,
                          int rightScore, int myScore, int leftGold, int myGold, int rightGold,
                          Dialog::Callback callback) {
    // The braces fill ResultValues by position and all fifteen values are ints, so a swapped pair
    // would compile unnoticed. The golds run left, my, right, while the scores run left, right,
    // my.
    Show(ResultValues{baseScore, springMul, bombMul, doubleMul, grabMul, leftSex, rightSex, mySex,
                      lordSeat, leftScore, rightScore, myScore, leftGold, myGold, rightGold},
         std::move(callback));
}

std::string GameOverDialog::getRoleAni(int lordSeat, int score, int sex) {
    (void)score;  // the figure's mood comes from the animation chosen by the caller
    // The landlord names apply only when seat 1 is the lord; any sex value but 1 picks the second
    // name of the pair.
    if (lordSeat == 1) return sex == 1 ? "yeye" : "nainai";
    return sex == 1 ? "nanhai" : "nvhai";
}

// Scales each axis on its own: with a visible area of 1280 x 720, the design point (591, 165)
// becomes (788, 185.625). Unlike the panel dialogs' version it needs no open dialog.
eng::Vec2 GameOverDialog::middlePos(float x, float y) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    return eng::Vec2(x * visible.width / 960.0f, y * visible.height / 640.0f);
}

bool GameOverDialog::isOpen() { return s_open && s_layer; }

void GameOverDialog::Show(const ResultValues& v, Dialog::Callback callback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 150, &s_open);
    // The slot and the layer reference are set only after this check, so a refused call leaves a
    // running overlay's callback and countdown alone.
    if (layer == nullptr) return;
    s_callback = std::move(callback);
    s_layer = layer->ref<Dialog>();
    layer->makeModal(nullptr);  // the back key is taken here and does nothing
    layer->setOnExit([] {
        // However the overlay goes, its countdown and pointers go with it.
        pAlarmClockSP = nullptr;
        pAlarmClockLB = nullptr;
        s_callback = nullptr;
    });

    const bool won = v.won();
    // The sound takes 0 for a win and 1 for a loss.
    AudioManager::getInstance()->loseAndWinSound(won ? 0 : 1);
    const float ui = dialogkit::uiScale();

    dialogkit::sprite(layer, won ? "img_text_win.png" : "img_text_fail.png", middlePos(361, 563),
                      eng::Vec2(0, 1), 0, ui);
    // One role name serves both outcomes: it selects the animation played from fla_shengli or from
    // fla_shibai.
    const std::string role = getRoleAni(v.lordSeat, v.myScore, v.mySex);
    if (won) {
        AniNode::buildAndPlayAni("fla_jinbi", 1000, middlePos(482, 299), "play", layer, false, 1);
        AniNode::buildAndPlayAni("fla_guangquan", 0, middlePos(473, 333), "play", layer, false,
                                 0.7f * ui);
        dialogkit::sprite(layer, "game_win_gold1.png", middlePos(449, 240), eng::Vec2(0.5f, 0.5f),
                          1);
        AniNode::buildAndPlayAni("fla_shengli", 2, middlePos(483, 269), role, layer, false,
                                 0.85f * ui);
        dialogkit::sprite(layer, "game_win_gold2.png", middlePos(486, 211), eng::Vec2(0.5f, 0.5f),
                          3);
    } else {
        AniNode::buildAndPlayAni("fla_wuyun", 1, middlePos(475, 335), "play", layer, false, 1);
        AniNode::buildAndPlayAni("fla_shibai", 2, middlePos(476, 322), role, layer, false, 1);
        AniNode::buildAndPlayAni("fla_yezi", 3, middlePos(486, 332), "play", layer, false, 1);
    }

    // A copy, because v refers to the caller's values and the button handlers run after Show has
    // returned.
    const ResultValues values = v;
    eng::Button* details =
        Dialog::addCaptionButton(layer, "btn_normal_gree_little.png", "btn_pressed_gree_little.png",
                                 "img_ddz_zi_xq.png", [values] {
                                     // The callback passes to the details dialog without being
                                     // run, so closing the overlay here does not start the next
                                     // hand.
                                     Dialog::Callback next = closeOverlay();
                                     DetialDialog::Show(values, next);
                                 });
    eng::Button* back = Dialog::addCaptionButton(
        layer, "btn_normal_huang_little.png", "btn_pressed_huang_little.png",
        "img_zi_back_yellow.png",
        [] {
            // The returned callback is dropped, so going to the lobby starts no further hand.
            closeOverlay();
            dialogkit::goToLobby(0);
        },
        false, "img_zi_back1_yellow.png");
    eng::Button* next =
        Dialog::addCaptionButton(layer, "btn_normal_blun_little.png", "btn_pressed_blun_little.png",
                                 "img_ddz_zi_xyj.png", [] {
                                     Dialog::Callback run = closeOverlay();
                                     if (run) run(nullptr);
                                 });
    struct Placed {
        eng::Button* button;
        const char* name;
        float x;
    };
    for (const Placed& p : {Placed{details, kDetailButton, 216}, Placed{back, kBackButton, 408},
                            Placed{next, kNextButton, 591}}) {
        p.button->setName(p.name);
        p.button->setAnchorPoint(eng::Vec2(0, 1));
        p.button->setPosition(middlePos(p.x, 165));
        p.button->setScale(ui);
        // Order 4 lifts the buttons above the sprites placed at 0, 1 and 3.
        layer->reorderChild(p.button, 4);
    }
    const eng::Size nextSize = next->getContentSize();
    // The caption moves 15 to the right to leave room for the clock, whose centre is 45 left of
    // the button's middle.
    next->getChildByName("caption")->setPosition(nextSize.width / 2 + 15, nextSize.height / 2);
    layer->setDefaultNode(next);

    struct Score {
        int score;
        float x, y;
        eng::Vec2 anchor;
    };
    // The right seat's score hangs from its right edge at 950, so a longer number grows inward
    // instead of off the screen.
    for (const Score& s : {Score{v.leftScore, 10, 490, eng::Vec2(0, 1)},
                           Score{v.rightScore, 950, 490, eng::Vec2(1, 1)},
                           Score{v.myScore, 10, 304, eng::Vec2(0, 1)}}) {
        dialogkit::charMap(layer, "img_jg_text_nb.png", 36, 49, '.', signedScoreText(s.score),
                           middlePos(s.x, s.y), s.anchor, 0, ui);
    }

    // The countdown on the next-hand button.
    pAlarmClockSP = dialogkit::sprite(next, "img_ddz_time.png",
                                      eng::Vec2(nextSize.width / 2 - 45, nextSize.height / 2),
                                      eng::Vec2(0.5f, 0.5f), 2, 0.5f);
    const eng::Size clockSize = pAlarmClockSP->getContentSize();
    nTime = kCountdownSeconds;
    pAlarmClockLB =
        dialogkit::charMap(pAlarmClockSP, "img_ddz_nb_time.png", 23, 30, '0', std::to_string(nTime),
                           eng::Vec2(clockSize.width / 2, clockSize.height / 2),
                           eng::Vec2(0.5f, 0.5f), 1, 1.25f);  // legible on the half-size clock
    // The key is what timeReduce uses to stop the ticks at zero.
    layer->schedule([](float dt) { timeReduce(dt); }, kTickKey, 1.0f);

    if (!won) {
        auto flip = eng::Button::create("btn_normal_yqdfz.png", "btn_pressed_yqdfz.png", "");
        flip->setTouchEnabled(true);
        eng::Button* luck = layer->add(std::move(flip), 4, kLuckButton);
        const eng::Size size = luck->getContentSize();
        // Placed from its left edge at 811, but never past the right edge of the screen.
        const eng::Vec2 p = middlePos(811 + size.width / 2, 118 - size.height / 2);
        const float right = eng::Director::getInstance().getVisibleSize().width;
        // The limit keeps a margin of 4: at scale 1 on a 960-wide screen, a picture 200 wide would
        // be centred at 911 and end at 1011, so it is held at 960 - 100 - 4 = 856.
        luck->setPosition(std::min(p.x, right - size.width * ui / 2 - 4), p.y);
        luck->setScale(ui);
        // Pulses without end, down to 95 percent in one second and back in half a second. Both
        // targets include ui, or the first pulse would undo the scale set above.
        luck->runAction(eng::RepeatForever::create(eng::Sequence::make(
            eng::ScaleTo::create(1.0f, 0.95f * ui), eng::ScaleTo::create(0.5f, ui))));
        luck->addTouchEventListener([values](eng::Widget*, eng::TouchEventType type) {
            if (type != eng::TouchEventType::Ended) return;
            AudioManager::getInstance()->btnSound();
            const ResultValues shown = values;  // copied before the overlay goes
            Dialog::Callback next = closeOverlay();
            LuckFlipDialog::Show(shown, next);
        });
    }
}

void GameOverDialog::timeReduce(float) {
    Dialog* layer = s_layer.get();
    // The exit handler clears the label pointer, so a tick that finds the overlay gone stops here.
    if (layer == nullptr || pAlarmClockLB == nullptr) return;
    // A dialog opened above the overlay holds the countdown until it closes.
    if (Dialog::frontDialog() != layer) return;
    // From 10, nine ticks draw 9 down to 1; the tenth reaches 0, which is not drawn but closes the
    // overlay.
    --nTime;
    if (nTime > 0) {
        pAlarmClockLB->setString(std::to_string(nTime));
        return;
    }
    // Stopped before the close, so no further tick can take the count below zero or ask for the
    // callback again.
    layer->unschedule(kTickKey);
    Dialog::Callback run = closeOverlay();
    if (run) run(nullptr);
}
