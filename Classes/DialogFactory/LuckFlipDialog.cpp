/*
 * Runs the card flip shown after a hand: five face-down cards, of which the player turns one and
 * is paid at once. Show() stores the score and base score in statics, builds the panel with its
 * later controls hidden and sends touches to touchedAt(), which finds the card and calls flip().
 * That deals five values, starts the turns and calls reward() for the touched card. The title's
 * tag serves as the "not flipped yet" flag. The player leaves through the details, close or
 * continue button, and only details and continue carry the caller's callback on.
 */
#include "DialogFactory/LuckFlipDialog.h"

#include <vector>

#include "AniNode.h"
#include "AudioManager.h"
#include "DialogFactory/DetialDialog.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/ToastDialog.h"
#include "HttpData.h"
#include "MyRand.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "host_calls.h"

// Set by Show() and flip() and left standing after the dialog closes, so they always describe the
// latest one. reward() reads the hand's score from here.
int LuckFlipDialog::m_baseScore = 0;
int LuckFlipDialog::m_playerWinCount = 0;
int LuckFlipDialog::m_additionalCount = 0;

namespace {

bool s_open = false;
eng::NodeRef<Dialog> s_layer;
constexpr int kCards = 5;
// Markers that share one int with real gold amounts, so 0 and 1 can't be paid as gold. The halves
// of the base score therefore count as gold only from a base score of 4 upwards: 3 / 2 is 1, which
// reads as no gold.
constexpr int kImmunity = 0;
constexpr int kNoGold = 1;
constexpr int kBigPrize = 220000;

eng::Node* panelNode() {
    Dialog* layer = s_layer.get();
    return layer ? layer->getChildByName(LuckFlipDialog::kPanelName) : nullptr;
}

eng::Sprite* card(int i) {
    // Cards are numbered from 1, as Show() names them; null when the dialog is gone or there is no
    // such card.
    eng::Node* panel = panelNode();
    return panel ? dynamic_cast<eng::Sprite*>(
                       panel->getChildByName(LuckFlipDialog::kCardName + std::to_string(i)))
                 : nullptr;
}

void closeLayer() {
    if (Dialog* layer = s_layer.get()) {
        // Hides the layer before closing it. It runs no callback itself; each button decides what
        // follows.
        layer->setOpacity(0);
        layer->close();
    }
}

// The face of a turned card: the amount and its coin, or the immunity medal.
void showFace(eng::Sprite* c, int value) {
    // Called halfway through the turn, when the card is edge-on and the change of picture can't be
    // seen.
    const eng::Size size = c->getContentSize();
    c->setSpriteFrame("img_ddz_hyll_bg02.png");
    // The medal replaces the amount, whose label stays hidden because of the early return.
    if (value == kImmunity) {
        dialogkit::sprite(c, "img_ddz_hyll_msjp.png", eng::Vec2(size.width / 2, size.height / 2),
                          eng::Vec2(0.5f, 0.5f), 1, 0.8f)
            ->setName("medal");
        return;
    }
    // The label has been on the card, hidden, since Show(). The no-gold marker is 1 and must not
    // appear as an amount, so it is written as 0.
    if (auto* amount = dynamic_cast<eng::Label*>(c->getChildByTag(LuckFlipDialog::kAmountTag))) {
        amount->setString(value == kNoGold ? "0" : std::to_string(value));
        amount->setVisible(true);
    }
    dialogkit::sprite(c, value == kBigPrize ? "img_sc_jinbi03.png" : "img_sc_jinbi01.png",
                      eng::Vec2(size.width / 2, size.height / 2 + 15), eng::Vec2(0.5f, 0.5f), 1,
                      0.4f)
        ->setName("coin");
}

// A quarter turn, the new face, and the last quarter turn.
void turn(eng::Sprite* c, int value, float delay, bool touched) {
    // The steps run later, so they test a reference to the card instead of trusting the pointer.
    eng::NodeRef<eng::Sprite> ref = c->ref<eng::Sprite>();
    // The first half goes from 0 to 90 degrees, then the card jumps to 270 and ends at 360, so
    // that the new face isn't left mirrored. The touched card is done after 0.4 seconds; the
    // others wait 0.5 and finish after 0.9.
    c->runAction(eng::Sequence::make(
        delay > 0 ? eng::DelayTime::create(delay) : nullptr, eng::OrbitFlip::create(0.2f, 0, 90),
        eng::CallFunc::create([ref, value] {
            if (eng::Sprite* s = ref.get()) showFace(s, value);
        }),
        eng::OrbitFlip::create(0.2f, 270, 90), eng::CallFunc::create([ref, touched] {
            // Only the touched card gets this frame, at the very end, to set it apart from the
            // four others.
            eng::Sprite* s = ref.get();
            if (s != nullptr && touched) s->setSpriteFrame("img_ddz_hyll_bg03.png");
        })));
}

void showHumanGoldOnTable() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr) return;
    // The label is looked up by its path in the running scene; away from the table it isn't found
    // and nothing happens.
    auto* gold =
        dynamic_cast<eng::Label*>(scene->findByPath("PLAY_GAME_LAYER/cpshake/USER_SHADE/cscore"));
    if (gold != nullptr) gold->setString(std::to_string(PersonData::getInstance()->getGoldCount()));
}

// The reward of the touched card, once.
void reward(int value) {
    PersonData* person = PersonData::getInstance();
    // Any result counts as the first draw, including no gold.
    if (person->getFirstGetLuck() == 0) person->setFirstGetLuck(1);
    if (value == kImmunity) {
        // The score is negative after a loss, so a score of -3000 asks for 3000 back. After a win
        // the argument is negative and refundLoss() refuses it. Widening before the minus sign
        // keeps the lowest int from overflowing.
        if (LuckFlipDialog::refundLoss(-static_cast<long long>(LuckFlipDialog::m_playerWinCount)) ==
            0) {
            if (eng::Node* panel = panelNode()) {
                AniNode::buildAndPlayAni(
                    "fla_miansijinpai", 1000,
                    Dialog::middlePos(panel, LuckFlipDialog::kLeft, LuckFlipDialog::kTop, 340 + 109,
                                      230 + 89),
                    "play", panel, false, 1);
                // The refund is already credited here; only the change of the score label waits
                // two seconds for the animation, so closing early loses no gold.
                eng::NodeRef<eng::Node> ref = panel->ref<eng::Node>();
                panel->runAction(eng::Sequence::make(
                    eng::DelayTime::create(2.0f), eng::CallFunc::create([ref] {
                        eng::Node* p = ref.get();
                        auto* score = p ? dynamic_cast<eng::Label*>(
                                              p->getChildByTag(LuckFlipDialog::kScoreTag))
                                        : nullptr;
                        // The score's glyph sheet starts at '.', so this prints its first glyph
                        // followed by the zero.
                        if (score != nullptr) score->setString(".0");
                    })));
            }
        } else {
            // Nothing was given back, so the card must not promise it.
            ToastDialog::show(YInternationWords::chineseWord("turnCardNoGold"), 20);
        }
    } else if (value == kNoGold) {
        ToastDialog::show(YInternationWords::chineseWord("turnCardNoGold"), 20);
    } else {
        person->addGoldCount(value);
        AudioManager::getInstance()->goldSound();
        ToastDialog::show(YInternationWords::chineseWord("trunCardGetGold") +
                              std::to_string(value) + YInternationWords::getTips("coin"),
                          20);
    }
    // Comes after all the branches, so that the table shows the gold including whatever was just
    // credited.
    showHumanGoldOnTable();
}

void flip(int touched) {
    // The touched index must be from 1 to kCards: it indexes values, and skipping it in the
    // dealing loop is what keeps the pool from running empty.
    eng::Node* panel = panelNode();
    if (panel == nullptr) return;
    eng::Node* title = panel->getChildByTag(LuckFlipDialog::kTitleTag);
    if (title == nullptr) return;  // flipped already
    const int base = LuckFlipDialog::m_baseScore;
    // The order matters, because the draw below picks by index: 0 and 1 are the halves, 2 is no
    // gold, 3 the big prize and 4 immunity.
    std::vector<int> pool = {base / 2, base / 2, kNoGold, kBigPrize, kImmunity};
    LuckFlipDialog::m_additionalCount = base;
    // Changing the tag ends the "not flipped yet" state, so a second touch finds no title and
    // can't pay again.
    title->setTag(100);
    // The buy-all offer appears only after the flip. Its button and price exist only if Show()
    // found the same switch on, hence the null test for each.
    if (HttpData::getInstance()->getIsShowQrnz()) {
        if (auto* t = dynamic_cast<eng::Sprite*>(title))
            t->setSpriteFrame("img_ddz_hyll_title_qrnz.png");
        for (int tag :
             {LuckFlipDialog::kBuyAllTag, LuckFlipDialog::kBuyTipTag, LuckFlipDialog::kPriceTag})
            if (eng::Node* n = panel->getChildByTag(tag)) n->setVisible(true);
    }
    if (eng::Node* hint = panel->getChildByTag(LuckFlipDialog::kHintTag)) hint->setVisible(false);
    if (eng::Node* more = panel->getChildByTag(LuckFlipDialog::kContinueTag))
        more->setVisible(true);

    // The touched card never holds the big prize: immunity one time in a hundred, else one of
    // the two halves or nothing.
    const size_t first = GetMyRand() % 100 == 1 ? 4 : static_cast<size_t>(GetMyRand() % 3);
    int values[kCards + 1] = {};
    // Every pool entry is dealt exactly once, since each is erased after its draw. With a base
    // score of 3000 and index 2 drawn first, the touched card holds no gold and the others share
    // 1500, 1500, 220000 and immunity in random order.
    values[touched] = pool[first];
    pool.erase(pool.begin() + static_cast<long>(first));
    for (int j = 1; j <= kCards; ++j) {
        if (j == touched) continue;
        // The pool holds 4, 3, 2 and then 1 entry here, so the remainder is never taken by 0.
        const size_t k = static_cast<size_t>(GetMyRand() % pool.size());
        values[j] = pool[k];
        pool.erase(pool.begin() + static_cast<long>(k));
    }
    for (int j = 1; j <= kCards; ++j)
        if (eng::Sprite* c = card(j)) turn(c, values[j], j == touched ? 0 : 0.5f, j == touched);
    // Pays at once, while the cards are still turning; the message doesn't wait for the face.
    reward(values[touched]);
}

void touchedAt(eng::Vec2 world) {
    for (int i = 1; i <= kCards; ++i) {
        eng::Sprite* c = card(i);
        if (c == nullptr) continue;
        // The touch is converted into each card's own space, so the panel's scale is accounted for
        // and the test can use the unscaled size. Edges count as inside, and the first card hit
        // wins.
        const eng::Vec2 local = c->convertToNodeSpace(world);
        const eng::Size size = c->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
            flip(i);
            return;
        }
    }
}

}  // namespace

void LuckFlipDialog::Show(int baseScore, int springMul, int bombMul, int doubleMul, int grabMul,
                          int leftSex, int rightSex, int mySex, int lordSeat, int leftScore,
                          int rightScore, int myScore, int leftGold, int myGold, int rightGold,
                          Dialog::Callback callback) {
    // Packs the arguments by position, and as all are ints a swapped pair would still compile.
    // Mind the order: the player's own score comes last of the three scores, but the player's gold
    // sits between left and right.
    Show(ResultValues{baseScore, springMul, bombMul, doubleMul, grabMul, leftSex, rightSex, mySex,
                      lordSeat, leftScore, rightScore, myScore, leftGold, myGold, rightGold},
         std::move(callback));
}

eng::Vec2 LuckFlipDialog::middlePos(float x, float y) {
    // Needs the open dialog's panel; inside Show() the local helper does the same with the panel
    // just made.
    return Dialog::middlePos(panelNode(), kLeft, kTop, x, y);
}

// Both parts are needed: the buy-all button clears s_open while the layer is still up.
bool LuckFlipDialog::isOpen() { return s_open && s_layer; }

int LuckFlipDialog::refundLoss(long long lost) {
    // Returns 0 when the gold was credited and -1 otherwise. A negative amount means that the hand
    // was won, and one beyond the int range is refused before the engine is asked.
    if (lost < 0 || lost > INT32_MAX) return -1;
    // The facade's credit takes any amount of the record's range; the preference layer's
    // addGoldCount stops at 1,000,000, below what a big room can lose in one hand.
    return ddzProject::manager_DataEntryTryGold(lost) == 0 ? 0 : -1;
}

void LuckFlipDialog::Show(const ResultValues& v, Dialog::Callback callback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 125, &s_open);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    Dialog::setSharedCallback(callback, layer);
    // Kept now because reward() needs it only when a card is touched, long after this call has
    // returned.
    m_playerWinCount = v.myScore;
    m_baseScore = v.baseScore;
    m_additionalCount = 0;
    Dialog::popIn(layer);
    // No close handler is passed, unlike in the sign-in and help dialogs; touches go to the cards
    // through touchedAt().
    layer->makeModal(nullptr, touchedAt);

    const eng::Size size = layer->getContentSize();
    const float ui = dialogkit::uiScale();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_hyll_bg.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2 - 20);
    panel->setScale(ui);
    const eng::Size ps = panel->getContentSize();
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };

    // The title on its ornament across the panel's top edge, clear of the score row.
    eng::Sprite* ornament =
        dialogkit::sprite(panel, "img_tk_ding.png", eng::Vec2(ps.width / 2, ps.height),
                          eng::Vec2(0.5f, 0.5f), 1, 1.25f);
    // The tag marks the title as unflipped; flip() looks for it and then replaces it.
    dialogkit::sprite(panel, "img_ddz_hyll_title.png", ornament->getPosition(),
                      eng::Vec2(0.5f, 0.5f), 2, 0.85f)
        ->setTag(kTitleTag);
    dialogkit::sprite(panel, "img_ddz_hyll_bjjs.png", at(155, 188), eng::Vec2(0, 0.5f));
    eng::Label* score =
        dialogkit::charMap(panel, "img_ddz_jb_number.png", 36, 47, '.', signedScoreText(v.myScore),
                           at(363, 176), eng::Vec2(0, 0.5f), 0, 0.8f);
    score->setTag(kScoreTag);
    const eng::Size scoreSize = score->getContentSize();
    // The content size ignores the label's own scale, so it is multiplied by 0.8 before the coin
    // is put after it: a score 200 wide puts the coin 164 to the right of the score's left edge.
    // The place is worked out once and doesn't follow later changes of the text.
    dialogkit::sprite(
        panel, "img_ddz_hyll_jb.png",
        eng::Vec2(score->getPositionX() + scoreSize.width * 0.8f + 4, score->getPositionY()),
        eng::Vec2(0, 0.5f), 0, 0.8f);

    // The button's handler runs after this call has returned, so it keeps its own copies of the
    // values and the callback, not the references.
    const ResultValues values = v;
    Dialog::Callback next = callback;
    eng::Button* details =
        Dialog::addCaptionButton(panel, "btn_normal_huang_big.png", "btn_pressed_huang_big.png",
                                 "img_ddz_hyll_ckxq.png", [values, next] {
                                     closeLayer();
                                     // The callback isn't run here but passed on to the details
                                     // dialog.
                                     DetialDialog::Show(values, next);
                                 });
    details->setName(kDetailButton);
    details->setScale(0.8f);
    details->setPosition(at(651, 170));

    eng::Button* close = dialogkit::button(
        panel, "btn_normal_x.png", "btn_pressed_x.png",
        [] {
            // Goes to the lobby without running the caller's callback.
            closeLayer();
            dialogkit::goToLobby(0);
        },
        true);
    close->setName(kCloseButton);
    close->setPosition(at(849, 124));

    dialogkit::sprite(panel, "img_fp_zi_gx.png", eng::Vec2(ps.width / 2, 50))->setTag(kHintTag);
    auto tip = eng::Label::createWithSystemFont(YInternationWords::chineseWord("buytip"), "", 15);
    tip->setColor(eng::Color3B(159, 90, 47));
    eng::Label* buyTip = panel->add(std::move(tip), 0, kBuyTipTag);
    // Created whether or not the offer is on, but revealed only by flip() when it is.
    buyTip->setPosition(ps.width / 2, 95);
    buyTip->setVisible(false);

    // Hidden until flip() reveals it, so before a card is turned the visible ways out are details
    // and close.
    eng::Button* more =
        Dialog::addCaptionButton(panel, "btn_normal_blun_little.png", "btn_pressed_blun_little.png",
                                 "img_ddz_hyll_jxyx.png", [next] {
                                     closeLayer();
                                     if (next) next(nullptr);
                                 });
    more->setTag(kContinueTag);
    more->setName("continuebtn");
    more->getChildByName("caption")->setScale(0.8f);
    more->setPosition(at(277, 480));
    more->setVisible(false);
    layer->setDefaultNode(more);

    if (HttpData::getInstance()->getIsShowQrnz()) {
        eng::Button* buyAll =
            Dialog::addCaptionButton(panel, "btn_normal_huang_little.png",
                                     "btn_pressed_huang_little.png", "img_ddz_hyll_qbgm.png", [] {
                                         // From here on isOpen() is false although the layer stays
                                         // up; this handler doesn't close it.
                                         s_open = false;
                                         CallBuyGoods(10);
                                     });
        buyAll->setTag(kBuyAllTag);
        buyAll->setName("buyallbtn");
        buyAll->getChildByName("caption")->setScale(0.8f);
        buyAll->setPosition(at(520, 480));
        buyAll->setVisible(false);
        dialogkit::sprite(panel, "img_ddz_hyll_20y.png", at(690, 500))->setTag(kPriceTag);
        panel->getChildByTag(kPriceTag)->setVisible(false);
    } else {
        // Without the buy-all button beside it, the continue button moves to the panel's centre;
        // its height stays the same.
        more->setPositionX(ps.width / 2);
    }

    for (int i = 1; i <= kCards; ++i) {
        eng::Sprite* c = panel->add(eng::Sprite::createWithSpriteFrameName("img_ddz_hyll_bm.png"),
                                    1, kCardName + std::to_string(i));
        const eng::Size cs = c->getContentSize();
        // Centred so that the card turns about its middle; this is why half the width is added to
        // the x below.
        c->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The left edges lie 145 apart in the mock-up, from 130 for card 1 to 710 for card 5. Only
        // x is converted; the y of 250 is already in the panel's coordinates.
        c->setPosition(at(145.0f * i - 15 + cs.width / 2, 0).x, 250);
        // The text is a filler that showFace() overwrites before it makes the label visible.
        eng::Label* amount = dialogkit::charMap(c, "img_beishu_nub.png", 55, 94, '0', "200",
                                                eng::Vec2(cs.width / 2, cs.height / 2 - 70),
                                                eng::Vec2(0.5f, 0.5f), 1, 0.2f);
        amount->setTag(kAmountTag);
        amount->setVisible(false);
    }
}
