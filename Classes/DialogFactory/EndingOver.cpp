/*
 * Shows a level's outcome and routes the player onward: to the lobby, into the same level or into
 * the following one. The working buttons close this dialog before a tip opens or the scene
 * changes. Whether a level goes through the entry tip is decided when its button is pressed, while
 * the next button's availability is fixed when the dialog is built.
 */
#include "DialogFactory/EndingOver.h"

#include "DialogFactory/DialogKit.h"
#include "DialogFactory/EndTipDialog.h"
#include "ddzProject.h"
#include "engine/sprite/sprite.h"

namespace {

constexpr int kFirstTippedRoom = 4030;  // the levels from here on charge for entry
constexpr int kLastRoom = 4109;

// Takes a reference instead of a pointer, so a press after the dialog has gone closes nothing.
void removeLayer(const eng::NodeRef<Dialog>& ref) {
    if (Dialog* layer = ref.get()) layer->close();
}

// Any nonzero play mode counts as open.
bool levelOpen(int room) { return ddzProject::manager_GetPlayMode(room) != 0; }

}  // namespace

eng::Vec2 EndingOver::middlePos(float x, float y) {
    eng::Node* layer = nullptr;
    // No static reference is kept here, so the dialog is found only while it is the front one;
    // under another dialog the panel passed on is null.
    if (Dialog* front = Dialog::frontDialog(); front && front->getName() == kLayerName)
        layer = front;
    return Dialog::middlePos(layer ? layer->getChildByName(kPanelName) : nullptr, kLeft, kTop, x,
                             y);
}

void EndingOver::Show(int passed, int room, Dialog::Callback retryCallback,
                      Dialog::Callback nextCallback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 125);
    if (layer == nullptr) return;
    eng::NodeRef<Dialog> self = layer->ref<Dialog>();
    Dialog::popIn(layer);
    layer->makeModal(nullptr);  // the back key is taken

    const eng::Size size = layer->getContentSize();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_cj_over_bg.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(dialogkit::uiScale());
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };

    // The frame behind the panel, then the light or the cloud behind the words, and the
    // figure standing at the panel's left edge.
    const eng::Size ps = panel->getContentSize();
    dialogkit::sprite(panel, "img_ddz_cj_bg.png", eng::Vec2(ps.width / 2, ps.height / 2),
                      eng::Vec2(0.5f, 0.5f), -1);
    // Any value other than 1 shows the failure pictures.
    if (passed == 1) {
        dialogkit::sprite(panel, "img_ddz_cj_pjcg.png", at(510, 300), eng::Vec2(0.5f, 0.5f), 0)
            ->setName("light");
        // The words share the light's point and rely on order 1 against 0 to be drawn over it.
        dialogkit::sprite(panel, "img_ddz_cj_cg_zi.png", at(510, 300), eng::Vec2(0.5f, 0.5f), 1)
            ->setName("words");
        dialogkit::sprite(panel, "img_ddz_cj_cg_nv.png", at(245, 320), eng::Vec2(0.5f, 0.5f), 2);
    } else {
        dialogkit::sprite(panel, "img_ddz_cj_pjsb.png", at(510, 250), eng::Vec2(0.5f, 0.5f), 0)
            ->setName("cloud");
        dialogkit::sprite(panel, "img_ddz_cj_sb_zi.png", at(510, 345), eng::Vec2(0.5f, 0.5f), 1)
            ->setName("words");
        dialogkit::sprite(panel, "img_ddz_cj_sb_nv.png", at(245, 320), eng::Vec2(0.5f, 0.5f), 2);
    }

    eng::Button* list = Dialog::addCaptionButton(
        panel, "btn_normal_gree_little.png", "btn_pressed_gree_little.png",
        "img_ddz_cj_zi_gqdt.png",
        [self] {
            removeLayer(self);
            dialogkit::goToLobby(3);
        },
        true);
    list->setName(kListButton);

    eng::Button* again = Dialog::addCaptionButton(
        panel, "btn_normal_huang_little.png", "btn_pressed_huang_little.png",
        "img_ddz_cj_zi_zlyj.png", [self, room, retryCallback] {
            removeLayer(self);
            // Levels below 4030 restart at once, as do later ones whose try state is 2. Otherwise
            // the tip takes the callback and runs it only on a confirm with enough gold: room 4050
            // in state 0 asks, room 4020 does not.
            if (room >= kFirstTippedRoom && ddzProject::manager_GetddzRenWuTry(room) != 2) {
                EndTipDialog::Show(retryCallback);
            } else if (retryCallback) {
                retryCallback(nullptr);
            }
        });
    again->setName(kRetryButton);

    // Room ids step by ten: 4090 leads to 4100, while 4100 gives 4110, which is past the last room
    // and is refused before its play mode is asked for.
    const int nextRoom = room + 10;
    const bool nextOpen = nextRoom <= kLastRoom && levelOpen(nextRoom);
    eng::Button* next = nullptr;
    if (nextOpen) {
        next = Dialog::addCaptionButton(
            panel, "btn_normal_blun_little.png", "btn_pressed_blun_little.png",
            "img_ddz_cj_zi_xygq.png", [self, nextRoom, nextCallback] {
                removeLayer(self);
                // The tip depends on the level after the next: from room 4030 the next is 4040,
                // entered without a tip if 4050 is already open.
                if (nextRoom >= kFirstTippedRoom && !levelOpen(nextRoom + 10)) {
                    EndTipDialog::Show(nextCallback);
                } else if (nextCallback) {
                    nextCallback(nullptr);
                }
            });
    } else {
        // The grey button takes no touches but gets the same name and place as the working one, so
        // a lookup by name finds a button either way.
        next = panel->add(eng::Button::create("btn_normal_hui_little.png", "", ""));
        next->setTouchEnabled(false);
        const eng::Size ns = next->getContentSize();
        dialogkit::sprite(next, "img_ddz_cj_zi_xygq_hui.png",
                          eng::Vec2(ns.width / 2, ns.height / 2), eng::Vec2(0.5f, 0.5f), 1)
            ->setName("caption");
    }
    next->setName(kNextButton);

    struct Placed {
        eng::Button* button;
        float x;
    };
    for (const Placed& p : {Placed{list, 269}, Placed{again, 441}, Placed{next, 611}}) {
        // With the top-left anchor the points mark corners, so the buttons line up along their top
        // edges whatever their sizes.
        p.button->setAnchorPoint(eng::Vec2(0, 1));
        p.button->setPosition(at(p.x, 405));
    }
    // Unattended play stays on the level it was given.
    layer->setDefaultNode(again);

    eng::Button* close = dialogkit::button(
        panel, "btn_normal_x01.png", "btn_pressed_x01.png",
        [self] {
            removeLayer(self);
            dialogkit::goToLobby(0);
        },
        true);
    close->setName(kCloseButton);
    close->setPosition(at(777, 156));
}
