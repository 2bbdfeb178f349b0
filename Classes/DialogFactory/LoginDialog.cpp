/*
 * Shows the daily sign-in and claims the day's reward while building it. Show() sets up the layer,
 * the panel and one action button, either buy-all or quick play, then asks the engine whether
 * today's reward is taken and hands the answer to getCoin(). That lays out the seven tiles and
 * calls claimToday() for today's tile, so drawing the tiles is also what credits the gold.
 * Position and tile lookups go through panel(), so they need the panel to be added under its name
 * first. close() refreshes the lobby's gold before the caller's callback runs.
 */
#include "DialogFactory/LoginDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "AniNode.h"
#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/ToastDialog.h"
#include "MainScene.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/event/notification.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "host_calls.h"

namespace {

constexpr float kTileScale = 0.85f;
eng::NodeRef<Dialog> s_layer;
Dialog::Callback s_callback;  // the caller's, run once the dialog is gone

// Null while no dialog is open, which tile() and getCoin() test for.
eng::Node* panel() {
    Dialog* layer = s_layer.get();
    return layer ? layer->getChildByName(LoginDialog::kPanelName) : nullptr;
}

std::string dayFrame(int i, bool collected) {
    // The day is a single digit after a fixed 0: day 3 gives img_mrdl_day03.png, or
    // img_mrdl_day03_h.png once collected. The longer one has 20 characters, well inside the
    // buffer.
    char name[32];
    std::snprintf(name, sizeof name, collected ? "img_mrdl_day0%d_h.png" : "img_mrdl_day0%d.png",
                  i);
    return name;
}

// Turns a tile into its collected look: tile, day picture, amount and status.
void showCollected(eng::Node* tile, int i) {
    // Works on a finished tile and finds its parts by the names getCoin() gave them; a missing
    // part is skipped. It is used both for days already past and for today's tile after the claim.
    if (auto* bg = dynamic_cast<eng::Sprite*>(tile)) bg->setSpriteFrame("img_mrdl_bg01.png");
    if (auto* day = dynamic_cast<eng::Sprite*>(tile->getChildByName("day")))
        day->setSpriteFrame(dayFrame(i, true));
    const eng::Size ts = tile->getContentSize();
    // The collected amount uses another digit sheet, so the label is replaced under the same name
    // instead of being changed.
    tile->removeChildByName("amount");
    dialogkit::charMap(tile, "img_difen_nub_hui.png", 17, 21, '0',
                       std::to_string(LoginDialog::tileGold(i)), eng::Vec2(ts.width / 2 - 2, 55),
                       eng::Vec2(0.5f, 0.5f), 1, 0.8f)
        ->setName("amount");
    if (auto* status = dynamic_cast<eng::Sprite*>(tile->getChildByName(LoginDialog::kStatusName))) {
        status->setSpriteFrame("img_text_ylq.png");
        status->setVisible(true);
    }
}

// Today's reward, claimed as the dialog opens. The engine refuses a claim already made, so
// nothing here can credit twice.
void claimToday(Dialog* layer, eng::Node* tile, int day) {
    // The argument 1 makes the claim; Show() passes 0 to ask about it. Any result but 0 means that
    // nothing was credited, so the tile goes straight to its collected look without sound, coins
    // or message.
    if (ddzProject::manager_GetddzLianXuUsed(1) != 0) {
        showCollected(tile, day);
        return;
    }
    AudioManager::getInstance()->goldSound();
    // Posted after the claim has gone through, so that listeners that read the gold now find the
    // new amount.
    eng::Director::getInstance().getNotificationCenter().postNotification("refresh_data");
    AniNode::buildAndPlayAni("fla_jinbi", LoginDialog::kCoinAniTag, eng::Vec2(482, 299), "play",
                             layer, true, 1.0f)
        ->setName("coinani");
    const int amount = LoginDialog::tileGold(day);
    // The step below runs a second later, so it holds a reference it can test instead of a bare
    // pointer to the tile.
    eng::NodeRef<eng::Node> tileRef = tile->ref<eng::Node>();
    // The tile keeps its uncollected look for one second while the coins play, then changes
    // together with the message. The action runs on the layer, not on the tile.
    layer->runAction(eng::Sequence::make(
        eng::DelayTime::create(1.0f), eng::CallFunc::create([tileRef, day, amount] {
            eng::Node* t = tileRef.get();
            if (t == nullptr) return;
            showCollected(t, day);
            eng::Node* status = t->getChildByName(LoginDialog::kStatusName);
            ToastDialog::show(YInternationWords::getTips("dayAwardStr") + std::to_string(amount) +
                                  YInternationWords::getTips("coin"),
                              20);
            if (status == nullptr) return;
            // The status mark starts at two and a half times its size, shrinks to normal in 0.3
            // seconds and then blinks twice.
            status->setScale(2.5f);
            status->runAction(
                eng::Sequence::make(eng::ScaleTo::create(0.3f, 1.0f), eng::Blink::create(0.3f, 2)));
        })));
}

}  // namespace

eng::Vec2 LoginDialog::middlePos(float x, float y) {
    // Converts a mock-up position to the panel's own coordinates. In Show() it may be used only
    // after the panel has been added, since panel() finds it by name.
    return Dialog::middlePos(panel(), kLeft, kTop, x, y);
}

eng::Node* LoginDialog::tile(int i) {
    eng::Node* p = panel();
    // The name must match the one getCoin() gives each tile; an index outside 1 to 7 finds nothing
    // and returns null.
    return p ? p->getChildByName("mrdlsbg" + std::to_string(i)) : nullptr;
}

void LoginDialog::Show(int days, bool showBuyAll, Dialog::Callback callback, bool) {
    if (s_layer) return;  // one sign-in at a time: a second would claim nothing and stack up
    Dialog* layer = Dialog::createLayer(kLayerName, 188);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    // Copied here because the next line moves the callback away; close() runs this copy.
    s_callback = callback;
    Dialog::setSharedCallback(std::move(callback), layer);
    // Clearing the reference is what lets the next Show() past its first test.
    layer->setOnExit([] { s_layer = eng::NodeRef<Dialog>(); });
    Dialog::popIn(layer);
    layer->makeModal(close);

    const eng::Size size = layer->getContentSize();
    const float ui = dialogkit::uiScale();
    eng::Sprite* bg =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_mrdl_bg.png"), 0, kPanelName);
    bg->setPosition(size.width / 2, size.height / 2 - 20);
    bg->setScale(ui);
    const eng::Vec2 topLeft(0, 1);
    // Our ribbon art is narrower than the mock-up's: it sits centred behind the title.
    eng::Sprite* title = dialogkit::sprite(bg, "img_text_mrdl.png", middlePos(428, 74), topLeft, 2);
    // The title is anchored at its top left corner, so half its width is added and half its height
    // taken off to reach its centre.
    dialogkit::sprite(bg, "img_mrdl_up.png",
                      eng::Vec2(title->getPositionX() + title->getContentSize().width / 2,
                                title->getPositionY() - title->getContentSize().height / 2),
                      eng::Vec2(0.5f, 0.5f), 1);
    title->setTag(100);
    eng::Button* closeBtn =
        dialogkit::button(bg, "btn_normal_x.png", "btn_pressed_x.png", close, true);
    closeBtn->setName(kCloseButton);
    closeBtn->setPosition(middlePos(839, 126));
    closeBtn->setLocalZOrder(3);
    layer->setDefaultNode(closeBtn);

    eng::Button* action = nullptr;
    if (showBuyAll) {
        title->setSpriteFrame("img_text_yjqw.png");
        action = dialogkit::button(bg, "btn_normal_huang_little.png",
                                   "btn_pressed_huang_little.png", [] { CallBuyGoods(11); });
        action->setAnchorPoint(topLeft);
        action->setPosition(middlePos(467, 485));
        const eng::Size as = action->getContentSize();
        // The price is built from two pieces, the digits 20 left of the button's centre and the
        // unit 20 right of it.
        dialogkit::charMap(action, "img_sc_yuan_nub.png", 25, 32, '0', "10",
                           eng::Vec2(as.width / 2 - 20, as.height / 2), eng::Vec2(0.5f, 0.5f), 1,
                           0.8f);
        dialogkit::sprite(action, "img_sc_zi_yuan.png", eng::Vec2(as.width / 2 + 20, as.height / 2),
                          eng::Vec2(0.5f, 0.5f), 1, 0.8f);
        auto tip = eng::Label::createWithSystemFont(YInternationWords::getTips("yjqw"), "", 18);
        tip->setColor(eng::Color3B(242, 73, 31));
        tip->setOpacity(125);
        eng::Label* t = bg->add(std::move(tip), 3, "buytip");
        // The button is anchored at its top left, so its y is its top edge: the tip is centred 16
        // above it.
        t->setPosition(action->getPositionX() + as.width / 2, action->getPositionY() + 16);
    } else {
        action =
            Dialog::addCaptionButton(bg, "btn_normal_blun_little.png",
                                     "btn_pressed_blun_little.png", "img_rw_zi_qwyx.png", playGame);
        action->setAnchorPoint(topLeft);
        action->setPosition(middlePos(467, 485));
        if (eng::Node* caption = action->getChildByName("caption")) caption->setScale(0.8f);
    }
    action->setName(kActionButton);
    action->setLocalZOrder(3);

    // Both animations are loaded before getCoin(), which plays the first on tomorrow's tile and,
    // through claimToday(), the second on the layer.
    AniNode::loadOneAni("fla_jiangli");
    AniNode::loadOneAni("fla_jinbi");
    // -1 stands for collected and 0 for still to claim, the two values getCoin() acts on.
    const int todayState = ddzProject::manager_GetddzLianXuUsed(0) != 0 ? -1 : 0;
    // The streak is limited to the tiles there are: 0 becomes day 1, and 12 becomes day 7, with
    // tiles 1 to 6 shown as collected.
    getCoin(todayState, std::clamp(days, 1, 7), true, false);
    dialogkit::sprite(bg, "img_mrdl_bg_dzp.png", middlePos(69, 252), eng::Vec2(0.5f, 0.5f), 4);
}

void LoginDialog::getCoin(int todayState, int day, bool, bool) {
    // Call it once per opening, as Show() does: each call adds a new set of tiles under the same
    // names, and with todayState 0 it also tries to claim.
    Dialog* layer = s_layer.get();
    eng::Node* bg = panel();
    if (layer == nullptr || bg == nullptr) return;
    for (int i = 1; i <= 7; ++i) {
        // On day 3 with the reward unclaimed, tiles 1 and 2 are collected, 3 is today's and gets
        // claimed, 4 carries the animations and 5 to 7 are plain.
        const bool collected = i < day || (i == day && todayState == -1);
        const char* frame = collected  ? "img_mrdl_bg01.png"
                            : i == day ? "img_mrdl_bg02.png"
                                       : "img_mrdl_bg03.png";
        // Four tiles in the first row, at x = 259, 389, 519 and 649, and three in the second, at
        // 324, 454 and 584. The second row is shifted by 65, half a step, which centres it under
        // the first.
        eng::Sprite* t = dialogkit::sprite(
            bg, frame, i <= 4 ? middlePos(130.0f * i + 129, 125) : middlePos(130.0f * i - 326, 275),
            eng::Vec2(0, 1), 2);
        t->setName("mrdlsbg" + std::to_string(i));
        // The mock-up's tiles are 125 x 145 on a 130 x 150 grid; ours are drawn larger.
        t->setScale(kTileScale);
        const eng::Size ts = t->getContentSize();
        dialogkit::sprite(t, dayFrame(i, false), eng::Vec2(ts.width / 2, ts.height - 90))
            ->setName("day");
        dialogkit::charMap(t, "img_difen_nub.png", 17, 21, '0', std::to_string(tileGold(i)),
                           eng::Vec2(ts.width / 2 - 2, 55), eng::Vec2(0.5f, 0.5f), 1, 0.8f)
            ->setName("amount");
        // This digit sheet begins at '1', unlike the amounts' sheets, so it can show the days 1 to
        // 7 but no 0.
        dialogkit::charMap(t, "img_mrdl_nub.png", 13, 15, '1', std::to_string(i),
                           eng::Vec2(ts.width / 2 - 3, 23), eng::Vec2(0.5f, 0.5f), 1);
        eng::Sprite* status =
            dialogkit::sprite(t, "img_text_ylq.png", eng::Vec2(ts.width - 50, ts.height - 45),
                              eng::Vec2(0.5f, 0.5f), 3);
        // Named and hidden before the next two steps, because showCollected() and claimToday()
        // look it up by name and reveal it.
        status->setName(kStatusName);
        status->setVisible(false);
        if (collected) showCollected(t, i);
        if (i == day && todayState == 0) claimToday(layer, t, i);
        // Marks tomorrow's tile. On day 7 there is no tile 8, so nothing is animated.
        if (i == day + 1) {
            AniNode::buildAndPlayAni("fla_jiangli", 0, eng::Vec2(94, 98), "play", t, false, 0.9f)
                ->setName("aniplay");
            AniNode::buildAndPlayAni("fla_jiangli", 2, eng::Vec2(ts.width / 2, ts.height / 2),
                                     "shanguang", t, false, 1.0f)
                ->setName("anishine");
        }
    }
}

void LoginDialog::playGame() {
    // Does nothing unless the running scene holds the lobby layer. It neither closes the dialog
    // nor runs its callback itself.
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    auto* lobby =
        scene ? dynamic_cast<MainScene*>(scene->getChildByName(MainScene::kLayerName)) : nullptr;
    if (lobby == nullptr) return;
    PersonData::getInstance()->setShowBox(true);
    lobby->quickPlayGame();
}

void LoginDialog::close() {
    Dialog* layer = s_layer.get();
    if (layer == nullptr) return;
    // The reward was credited while the dialog was open, so the lobby's figure is brought up to
    // date before the dialog goes away.
    if (MainScene* lobby = MainScene::running()) lobby->refreshGold();
    // Moved out and cleared first, so the callback runs at most once and may open the dialog again
    // without its new callback being lost.
    Dialog::Callback run = std::move(s_callback);
    s_callback = nullptr;
    layer->close();
    if (run) run(nullptr);
}
