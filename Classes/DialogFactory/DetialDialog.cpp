/*
 * Builds the settlement pop-up shown after a hand and wires its buttons. Show packs its arguments
 * into ResultValues, gets a layer from Dialog::createLayer, then places pictures and numbers at
 * mock-up points converted to panel coordinates. The open flag and the layer reference are shared
 * by the static methods: createLayer sets the flag, and closing or leaving the scene clears it.
 * Close and back lead to the lobby, while continue removes the layer first and then runs the
 * caller's callback.
 */
#include "DialogFactory/DetialDialog.h"

#include "DialogFactory/DialogKit.h"
#include "PersonData.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

namespace {

// createLayer gets the address of this flag, so the layer itself clears it in close() or onExit().
bool s_open = false;
eng::NodeRef<Dialog> s_layer;

struct Block {
    int seat;
    float x0, y0, x1, y1;  // mock-up rectangle of the seat's block
};

// Does nothing once the layer is gone, because the reference then reads null. close() also frees
// the open flag, so the dialog can be shown again right afterwards.
void closeLayer() {
    if (Dialog* layer = s_layer.get()) {
        layer->setOpacity(0);
        layer->close();
    }
}

}  // namespace

void DetialDialog::Show(int baseScore, int springMul, int bombMul, int doubleMul, int grabMul,
                        int leftSex, int rightSex, int mySex, int lordSeat, int leftScore,
                        int rightScore, int myScore, int leftGold, int myGold, int rightGold,
                        Dialog::Callback callback) {
    // The values are matched by position. Sexes and scores run left, right, mine, but gold runs
    // left, mine, right.
    Show(ResultValues{baseScore, springMul, bombMul, doubleMul, grabMul, leftSex, rightSex, mySex,
                      lordSeat, leftScore, rightScore, myScore, leftGold, myGold, rightGold},
         std::move(callback));
}

// Chooses by role, then result, then sex, and sets scale on every path. A score of 0 counts as
// lost: for the lord's seat with sex 1, score 0 gives img_lose_yeye.png at 1.0 and score 6 gives
// img_ddz_tx_bdz.png at 0.95.
std::string DetialDialog::getImage(int lordSeat, int seat, int sex, int score, float& scale) {
    const bool male = sex == 1;
    const bool won = score >= 1;
    if (lordSeat == seat) {
        scale = won ? 0.95f : 1.0f;
        if (!won) return male ? "img_lose_yeye.png" : "img_lose_nainai.png";
        return male ? "img_ddz_tx_bdz.png" : "img_ddz_tx_gdz.png";
    }
    if (!won) {
        scale = 1.0f;
        return male ? "img_lose_nanhai.png" : "img_lose_nvhai.png";
    }
    scale = male ? 0.9f : 0.95f;
    return male ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png";
}

eng::Vec2 DetialDialog::middlePos(float x, float y) {
    Dialog* layer = s_layer.get();
    return Dialog::middlePos(layer ? layer->getChildByName(kPanelName) : nullptr, kLeft, kTop, x,
                             y);
}

bool DetialDialog::isOpen() { return s_open && s_layer; }

void DetialDialog::Show(const ResultValues& v, Dialog::Callback callback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 150, &s_open);
    // Null when no scene runs or the dialog is already open; the new values and callback are then
    // dropped.
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    // Passed as a copy, not moved, because the continue button below captures the callback too.
    Dialog::setSharedCallback(callback, layer);
    Dialog::popIn(layer);
    layer->makeModal(nullptr);  // the back key is taken and does nothing

    const eng::Size size = layer->getContentSize();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_sbxq_bg02.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(dialogkit::uiScale());
    // The mock-up point (109, 101) is the panel's top left corner. With a panel height of H, (480,
    // 330) becomes (371, H - 229).
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };

    dialogkit::sprite(panel, "img_ddz_sbxq_bg01.png", at(480, 330), eng::Vec2(0.5f, 0.5f), -1);
    // The title on its ornament across the panel's top edge.
    dialogkit::sprite(panel, "img_tk_ding.png", at(480, 101), eng::Vec2(0.5f, 0.5f), 1);
    dialogkit::sprite(panel, "img_zi_xq.png", at(480, 101), eng::Vec2(0.5f, 0.5f), 2);

    // One block per seat: the portrait on its frame with the role and result tags above it,
    // the signed score on its plate below, then the gold.
    for (const Block& b : {Block{0, 126, 177, 253, 313}, Block{1, 382, 150, 565, 312},
                           Block{2, 126, 381, 254, 518}}) {
        // For seat 0 the centre is (126 + 253) / 2 = 189.5 and the width is 127.
        const float cx = (b.x0 + b.x1) / 2;
        const float width = b.x1 - b.x0;
        // The node is given no position of its own, so the panel points from at() serve unchanged
        // for its children.
        eng::Node* block = panel->add(eng::Node::create(), 1, "seat" + std::to_string(b.seat));
        eng::Sprite* frame = dialogkit::sprite(block, "img_ddz_txbg.png", at(cx, b.y0 + 42),
                                               eng::Vec2(0.5f, 0.5f), 0, 0.62f);
        const eng::Size fs = frame->getContentSize();
        float scale = 1.0f;
        const std::string image =
            getImage(v.lordSeat, b.seat, v.sexOf(b.seat), v.scoreOf(b.seat), scale);
        // The portrait is a child of the frame, so the two scales multiply: 0.95 inside 0.62 shows
        // at about 0.59.
        dialogkit::sprite(frame, image, eng::Vec2(fs.width / 2, fs.height / 2),
                          eng::Vec2(0.5f, 0.5f), 1, scale)
            ->setName("photo");
        dialogkit::sprite(block, b.seat == v.lordSeat ? "img_zi_dz.png" : "img_zi_nm.png",
                          at(cx - 48, b.y0 + 8), eng::Vec2(0.5f, 0.5f), 2, 1.1f)
            ->setName("role");
        // The limit of 1 is the same as in getImage and signedScoreText; change all three
        // together, or tag, portrait and sign disagree on a score of 0.
        dialogkit::sprite(block, v.scoreOf(b.seat) >= 1 ? "img_zi_sheng.png" : "img_zi_bai.png",
                          at(cx + 48, b.y0 + 8), eng::Vec2(0.5f, 0.5f), 2, 0.8f)
            ->setName("result");

        eng::Sprite* plate = dialogkit::sprite(block, "img_ddz_sbxq_bg04.png", at(cx, b.y0 + 98),
                                               eng::Vec2(0.5f, 0.5f), 1, 1.0f);
        // Replaces the scale of 1.0 given above, so that the plate spans the block whatever the
        // width of its picture.
        plate->setScale(width / plate->getContentSize().width);
        // The map begins at '.', so '/' is its second cell and the digits follow; signedScoreText
        // uses those first two cells as signs.
        dialogkit::charMap(block, "img_ddz_jb_number.png", 36, 47, '.',
                           signedScoreText(v.scoreOf(b.seat)), at(cx, b.y0 + 98),
                           eng::Vec2(0.5f, 0.5f), 2, 0.55f)
            ->setName("score");

        const int gold = v.goldOf(b.seat);
        // Amounts up to and including 10000 move coin and number 5 points left: in seat 0 the coin
        // stands at x 135 instead of 140.
        const float shift = gold <= 10000 ? 5 : 0;
        dialogkit::sprite(block, "img_jinbi.png", at(b.x0 + 14 - shift, b.y1 - 6),
                          eng::Vec2(0.5f, 0.5f), 1, 0.45f);
        auto goldText =
            eng::Label::createWithBMFont("gold_font.fnt", PersonData::changeGoldToString(gold));
        eng::Label* goldLabel = block->add(std::move(goldText), 1, "gold");
        goldLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
        goldLabel->setScale(0.8f);
        goldLabel->setPosition(at(b.x0 + 28 - shift, b.y1 - 6));
    }

    // The multiples.
    const long long total =
        static_cast<long long>(v.springMul) * v.bombMul * v.doubleMul * v.grabMul;
    // The first factor is widened before multiplying, so the product is computed in 64 bits. The
    // base score is not part of it: multiples 2, 4, 2 and 3 show 48.
    dialogkit::sprite(panel, "img_zi_bei.png", at(750, 338));
    dialogkit::charMap(panel, "img_ddz_cj_nb01.png", 18, 24, '0', std::to_string(total),
                       at(787, 347), eng::Vec2(0, 0.5f))
        ->setName("total");
    dialogkit::sprite(panel, "img_zi_difen.png", at(411, 376));
    dialogkit::charMap(panel, "img_difen_nub.png", 17, 21, '0', std::to_string(v.baseScore),
                       at(460, 377), eng::Vec2(0, 0.5f))
        ->setName("base");
    struct Multiple {
        const char* frame;
        float x, y, textX;
        int value;
        const char* name;
    };
    for (const Multiple& m : {Multiple{"img_zi_chuntian.png", 552, 376, 600, v.springMul, "spring"},
                              Multiple{"img_zi_zhadan.png", 680, 376, 728, v.bombMul, "bomb"},
                              Multiple{"img_zi_jiabei.png", 552, 409, 600, v.doubleMul, "double"},
                              Multiple{"img_zi_qdz.png", 680, 409, 752, v.grabMul, "grab"}}) {
        dialogkit::sprite(panel, m.frame, at(m.x, m.y));
        // The map begins at '0', and ':' directly follows '9' in character order, so the colon is
        // taken from the cell after the digits.
        dialogkit::charMap(panel, "img_ddz_cj_nb01.png", 18, 24, '0', ":" + std::to_string(m.value),
                           at(m.textX, m.y), eng::Vec2(0, 0.5f))
            ->setName(m.name);
    }

    // The layer is closed before the scene is replaced, and the caller's callback is not run on
    // this path.
    auto toLobby = [] {
        closeLayer();
        dialogkit::goToLobby(0);
    };
    eng::Button* close =
        dialogkit::button(panel, "btn_normal_x.png", "btn_pressed_x.png", toLobby, true);
    close->setName(kCloseButton);
    close->setPosition(at(848, 126));
    eng::Button* back =
        Dialog::addCaptionButton(panel, "btn_normal_blun_little.png", "btn_pressed_blun_little.png",
                                 "img_zi_back.png", toLobby, true);
    back->setName(kBackButton);
    back->setPosition(at(410, 470));
    // The lambda holds its own copy of the callback, since closeLayer empties the shared slot.
    // Closing first lets the callback open this dialog again.
    eng::Button* more =
        Dialog::addCaptionButton(panel, "btn_normal_huang_little.png",
                                 "btn_pressed_huang_little.png", "img_zi_jxyx.png", [callback] {
                                     closeLayer();
                                     if (callback) callback(nullptr);
                                 });
    more->setName(kContinueButton);
    more->setPosition(at(645, 470));
    // Dialog::pressDefault therefore taps continue rather than the way to the lobby.
    layer->setDefaultNode(more);
}
