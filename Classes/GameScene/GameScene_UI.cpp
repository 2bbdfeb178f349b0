// What the table shows besides the cards: background, heads with names and gold, the top bars
// with the bottom cards, base score and multiple, call and pass texts, the turn marker, the
// can't-beat banner and the hosting panel.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "AudioManager.h"
#include "DialogFactory/NoteCardDialog.h"
#include "DialogFactory/SetDialog.h"
#include "GameScene/CardSprite.h"
#include "GameScene/GameScene.h"
#include "MyRand.h"
#include "PersonData.h"
#include "UseName.h"
#include "WriteLog.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/anim/armature.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

namespace {

// These two tag the background picture inside each bar node, and toolBarPicture() and
// roomBarPicture() find it by them. The 101 in switchFunc() tags an action, not a child, so the
// two uses do not meet.
constexpr int kToolBarTag = 100;
constexpr int kRoomBarTag = 101;

// Seat 0 is the left player, seat 2 the right one, and everything else falls to the centre, the
// player's own seat. An out-of-range seat therefore yields the centre head rather than nothing.
const char* headName(int seat) { return seat == 0 ? "lpshake" : seat == 2 ? "rpshake" : "cpshake"; }
const char* scoreName(int seat) { return seat == 0 ? "lscore" : seat == 2 ? "rscore" : "cscore"; }

// A zero result from the manager means success. A failed query gives 0, which callers cannot tell
// from a player who really has no gold.
int goldOf(int seat) {
    UserInfo_st info{};
    if (ddzProject::manager_GetPlayerInfo(&info, seat) != 0) return 0;
    return info.m_nGold;
}

// A name for a computer seat that the other computer seat does not carry already (two
// opponents of the same name would read as one player twice).
std::string distinctName(int sex, const std::string& other) {
    // The first draw is followed by at most eight redraws, so the loop ends even when the name
    // source keeps repeating itself; after that a duplicate name is accepted.
    std::string name = UseName::getRandName(sex);
    for (int i = 0; i < 8 && name == other; ++i) name = UseName::getRandName(sex);
    return name;
}

// Null when the head, its USER_SHADE panel or the label itself does not exist yet. showEvScore()
// depends on this to recognise its first run.
eng::Label* scoreLabel(const eng::Node* head, int seat) {
    if (head == nullptr) return nullptr;
    eng::Node* panel = head->getChildByName("USER_SHADE");
    return panel ? dynamic_cast<eng::Label*>(panel->getChildByName(scoreName(seat))) : nullptr;
}

}  // namespace

// ---- Positions ----------------------------------------------------------------------------

eng::Vec2 GameScene::getPosByMiddle(eng::Vec2 p) const {
    // Maps a point of a 960 by 640 layout onto the visible area, each axis by its own factor:
    // (480, 320) lands in the middle whatever the screen size.
    return eng::Vec2(p.x * m_visibleSize.width / 960, p.y * m_visibleSize.height / 640);
}

// dy is measured downwards from the top edge, while the result counts from the bottom: with a
// visible height of 640, Pos(10, 38) is (10, 602). x is taken as it is, without scaling, and y is
// cut to a whole number.
eng::Vec2 GameScene::Pos(int x, int dy) const {
    return eng::Vec2(static_cast<float>(x),
                     static_cast<float>(static_cast<int>(m_visibleSize.height - dy)));
}

// kind picks the purpose and seat the side; showCallInfo() uses kind 1. The side seats hang from
// the top through Pos(), the centre seat is measured from the bottom. With a scale of 1 and a
// height of 640, kind 1 gives (220, 520) for seat 0 and (210, 291) for seat 1.
eng::Vec2 GameScene::getPostionOfWord(int kind, int seat) const {
    const float u = m_fUIScale;
    switch (kind) {
        case 0:
            if (seat == 1) return eng::Vec2(m_visibleSize.width / 2, 310);
            return Pos(seat == 0 ? 190 : 770, static_cast<int>(100 * u));
        case 1:
            if (seat == 1) return eng::Vec2(210, 291 * u);
            return Pos(seat == 0 ? 220 : 740, static_cast<int>(120 * u));
        default:
            if (seat == 1) return eng::Vec2(0, 0);
            return Pos(seat == 0 ? 130 : 830, 100);
    }
}

eng::Node* GameScene::headOf(int seat) const { return getChildByName(headName(seat)); }

// Null until bottomUI() has made the bar node and tdDialog() has put the picture in it, so callers
// check the result before they place cards on it.
eng::Node* GameScene::roomBarPicture() const {
    return m_pRoomBar ? m_pRoomBar->getChildByTag(kRoomBarTag) : nullptr;
}

eng::Node* GameScene::toolBarPicture() const {
    return m_pToolBar ? m_pToolBar->getChildByTag(kToolBarTag) : nullptr;
}

// ---- Skeletal animations ------------------------------------------------------------------

void GameScene::loadAni() {
    loadOneAni("fla_chupai");
    loadOneAni("fla_zadan");
}

void GameScene::loadOneAni(const std::string& name) {
    // A missing animation is logged once, however often it is asked for.
    (void)ensureAni(name);
}

// The parent owns the new node and the returned pointer is only borrowed. With autoRemove the node
// deletes itself after three seconds, however long the animation is, so such a pointer must not be
// kept. Null comes back when there is no parent.
eng::Node* GameScene::buildAndPlayAni(const std::string& name, int order, eng::Vec2 position,
                                      const std::string& animation, eng::Node* parent,
                                      bool autoRemove, float scale) {
    if (parent == nullptr) return nullptr;
    auto armature = eng::Armature::create(name);
    armature->setPosition(position);
    armature->setScale(scale);
    eng::Armature* node = parent->add(std::move(armature), order);
    node->play(animation);
    if (autoRemove)
        node->runAction(
            eng::Sequence::make(eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
    return node;
}

// ---- Building the table -------------------------------------------------------------------

void GameScene::showUI() {
    bottomUI();
    playersInfo();
    tdDialog();
    topDownFunc();
}

void GameScene::bottomUI() {
    eng::Sprite* bg = add(eng::Sprite::createWithSpriteFrameName("img_ddz_sence.png"), -1);
    bg->setAnchorPoint(eng::Vec2(0, 0));
    // The picture is stretched separately in width and height to fill the visible area, so its
    // proportions may change. The lower limit of 1 keeps a picture of size zero from causing a
    // division by zero.
    bg->setScale(m_visibleSize.width / std::max(1.0f, bg->getContentSize().width),
                 m_visibleSize.height / std::max(1.0f, bg->getContentSize().height));
    eng::Sprite* table = add(eng::Sprite::createWithSpriteFrameName("img_ddz_zhuozi.png"), 0);
    table->setAnchorPoint(eng::Vec2(0, 0));
    if (inEndgameMode()) {
        eng::Sprite* tip = table->add(eng::Sprite::createWithSpriteFrameName("img_Crack_tips.png"));
        tip->setPosition(480, 379);
    }
    // This flag and the two bar positions below must agree: room bar in place and shown, tool bar
    // hidden 67 units above the top edge. switchFunc() reads the flag to decide which bar to bring
    // in and uses the same 67 for the way out.
    m_bRoomBarShown = 1;
    m_pToolBar = addChild(eng::Node::create(), 20, "TOOL_BAR");
    m_pToolBar->setPosition(m_visibleSize.width / 2, m_visibleSize.height + 67);
    m_pToolBar->setVisible(false);
    m_pRoomBar = addChild(eng::Node::create(), 20, "ROOM_BAR");
    m_pRoomBar->setPosition(m_visibleSize.width / 2, m_visibleSize.height);
    m_pOpenHands = addChild(eng::Node::create(), 10, "OPEN_HANDS");
}

void GameScene::playersInfo() {
    // The computer seats' looks come from their own generator, seeded with the time.
    srand48(static_cast<long>(std::time(nullptr)));
    m_nLeftSex = static_cast<int>(lrand48() % 2);
    m_nMySex = PersonData::getInstance()->getSex() ? 1 : 0;
    m_nRightSex = static_cast<int>(lrand48() % 2);
    const float u = m_fUIScale;
    // Filled when the loop handles seat 0 and read when it reaches seat 2, so the left seat has to
    // come before the right one for their names to be kept apart.
    std::string leftName;
    for (int seat : {0, 1, 2}) {
        const int sex = seat == 0 ? m_nLeftSex : seat == 2 ? m_nRightSex : m_nMySex;
        auto head = eng::Sprite::createWithSpriteFrameName("img_ddz_txbg.png");
        head->setScale(0.7f * u);
        const eng::Size hs = head->getContentSize();
        if (seat == 0) {
            head->setAnchorPoint(eng::Vec2(0, 1));
            head->setPosition(Pos(10, 38));
        } else if (seat == 2) {
            head->setAnchorPoint(eng::Vec2(1, 1));
            head->setPosition(Pos(950, 38));
        } else {
            head->setAnchorPoint(eng::Vec2(0, 0));
            // The head is anchored at its lower left corner and scaled by 0.7 * u, so this puts
            // its top edge at 354 * u. With a height of 100 and u = 1 the bottom is at 284 and the
            // top at 354.
            head->setPosition(10, (354 - 0.7f * hs.height) * u);
        }
        // The name given here is what headOf() searches for. Ownership passes to the scene, so the
        // code below works through h and no longer through head.
        eng::Sprite* h = add(std::move(head), 30, headName(seat));
        eng::Sprite* photo = h->add(eng::Sprite::createWithSpriteFrameName(
                                        sex ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png"),
                                    2,
                                    seat == 0   ? "lphoto"
                                    : seat == 2 ? "rphoto"
                                                : "cphoto");
        // Children are placed in the head's own unscaled units, so hs is used directly and the
        // head's scale then applies to all of them together.
        photo->setPosition(hs.width / 2 - 2, hs.height / 2 + 8);
        eng::Sprite* role = h->add(eng::Sprite::createWithSpriteFrameName("img_zi_nm.png"), 3,
                                   seat == 0   ? "lLevel"
                                   : seat == 2 ? "rLevel"
                                               : "cLevel");
        role->setScale(1.2f);
        const float r = role->getContentSize().height;
        role->setPosition(seat == 2 ? hs.width - 10 : 10, hs.height / 2 - r / 2 - 5);
        // The panel's name is the way back to the gold and name labels: scoreLabel(),
        // showEvScore() and changeAIInfo() all go through it.
        eng::Sprite* panel =
            h->add(eng::Sprite::createWithSpriteFrameName("img_ddz_tx_bg.png"), 1, "USER_SHADE");
        panel->setScale(1.5f);
        // The right seat's panel is the mirror of the others: anchored at its right corner and
        // flipped, so that it extends towards the middle of the table.
        if (seat == 2) {
            panel->setAnchorPoint(eng::Vec2(1, 1));
            panel->setPosition(178, -4);
            panel->setFlippedX(true);
        } else {
            panel->setAnchorPoint(eng::Vec2(0, 1));
            panel->setPosition(-16, -4);
        }
        eng::Sprite* coin = panel->add(eng::Sprite::createWithSpriteFrameName("img_jinbi.png"));
        coin->setScale(0.45f);
        coin->setPosition(seat == 2 ? 32 : 20, 17);
        // The player's own name comes from the profile and is not compared with the drawn ones.
        // For seat 0 leftName is still empty, so the first non-empty draw stands.
        const std::string name =
            seat == 1 ? PersonData::getInstance()->getName() : distinctName(sex, leftName);
        if (seat == 0) leftName = name;
        auto label = eng::Label::createWithSystemFont(name, "", 16);
        label->setColor(eng::Color3B(180, 150, 135));
        label->setAnchorPoint(eng::Vec2(0, 1));
        label->setPosition(seat == 2 ? 55 : 40, 46);
        // The own name label stays without a node name because it is not looked up again, whereas
        // changeAIInfo() finds the other two by LAINAME and RAINAME to rename them.
        if (seat == 1) {
            panel->addChild(std::move(label), 1);
        } else {
            panel->addChild(std::move(label), 1, seat == 0 ? "LAINAME" : "RAINAME");
        }
    }
}

// Fills both bars with the same background frame and then their contents. In endgame mode the room
// bar gets a title, a level number and a clock picture and the method returns early, so the nodes
// GUNKANAME, difen and beishu do not exist there.
void GameScene::tdDialog() {
    const bool endgame = inEndgameMode();
    const std::string barFrame = endgame ? "img_ddz_cj_up_bg.png" : "img_ddz_up_bg.png";
    m_pToolBar->setScale(m_fUIScale);
    m_pRoomBar->setScale(m_fUIScale);

    eng::Sprite* tool =
        m_pToolBar->add(eng::Sprite::createWithSpriteFrameName(barFrame), 0, kToolBarTag);
    // The bar node sits on the top edge of the screen, and the picture hangs from it by this
    // offset. Moving the node in switchFunc() carries the picture and its buttons along.
    tool->setPosition(0, -34);
    const eng::Size ts = tool->getContentSize();
    auto back = eng::Button::create("btn_normal_back.png", "btn_pressed_back.png");
    back->setAnchorPoint(eng::Vec2(0, 1));
    back->setPosition(16, ts.height - 7);
    eng::Button* backButton = tool->add(std::move(back), 1, "backbtn");
    // A press reports several event types; acting on Ended alone makes one press leave the table
    // once.
    backButton->addTouchEventListener([this](eng::Widget*, eng::TouchEventType type) {
        if (type != eng::TouchEventType::Ended) return;
        AudioManager::getInstance()->btnBackSound();
        backMainScene();
    });
    auto set = eng::Button::create("btn_normal_sz.png", "btn_pressed_sz.png");
    set->setAnchorPoint(eng::Vec2(0, 1));
    set->setPosition(endgame ? 250 : 280, ts.height - 5);
    eng::Button* setButton = tool->add(std::move(set), 1, "setbtn");
    setButton->addTouchEventListener([](eng::Widget*, eng::TouchEventType type) {
        if (type != eng::TouchEventType::Ended) return;
        AudioManager::getInstance()->btnSound();
        SetDialog::Show(false, nullptr);  // the table plays on underneath
    });

    eng::Sprite* room =
        m_pRoomBar->add(eng::Sprite::createWithSpriteFrameName(barFrame), 0, kRoomBarTag);
    room->setPosition(0, -34);
    showSystemTimeAndBattery(0);
    const eng::Size rs = room->getContentSize();
    if (endgame) {
        eng::Sprite* title = room->add(eng::Sprite::createWithSpriteFrameName("img_ddz_zi_cj.png"));
        title->setPosition(title->getContentSize().width / 2 + 31, rs.height / 2);
        // The digit picture is cut into cells of 17 by 21, the first of which is '0', so a label
        // made from it is meant for digits.
        auto level = eng::Label::createWithCharMap("img_difen_nub.png", 17, 21, '0', "1");
        level->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        level->setPosition(level->getContentSize().width / 2 + 100, rs.height / 2);
        // Added with the number 20 as its tag, not with a name, so it has to be looked up with
        // getChildByTag().
        room->addChild(std::move(level), 1, 20);
        eng::Sprite* clock =
            room->add(eng::Sprite::createWithSpriteFrameName("img_ddz_zi_djs.png"));
        clock->setPosition(clock->getContentSize().width / 2 + 148, rs.height / 2);
        return;
    }
    // The frame name is built from the mode number; a mode without a picture of its own falls back
    // to that of 1010, so a frame name the cache does not know is not used.
    std::string frame = "img_guanka_" + std::to_string(m_nModeId) + ".png";
    if (!eng::Director::getInstance().getSpriteFrameCache().hasSpriteFrame(frame))
        frame = "img_guanka_1010.png";
    eng::Sprite* picture = room->add(eng::Sprite::createWithSpriteFrameName(frame), 1, "GUNKANAME");
    picture->setScale(0.5f);
    picture->setAnchorPoint(eng::Vec2(0, 1));
    picture->setPosition(22, rs.height - 6);
    eng::Sprite* difen = room->add(eng::Sprite::createWithSpriteFrameName("img_zi_difen.png"), 1);
    difen->setAnchorPoint(eng::Vec2(0, 1));
    difen->setPosition(18, rs.height - 35);
    // The room's base score from the first frame: the first hand is dealt a second later.
    ddzModeToDoCheckInfo roomInfo{};
    ddzProject::getGameInfo(m_nModeId, &roomInfo);
    // The digit picture starts at '0' and has no minus sign, hence the lower limit of 0. roomInfo
    // starts zeroed, so a lookup that fills nothing in shows 0 as well.
    auto base = eng::Label::createWithCharMap("img_difen_nub.png", 17, 21, '0',
                                              std::to_string(std::max(0, roomInfo.m_nBaseScore)));
    base->setAnchorPoint(eng::Vec2(0, 1));
    base->setPosition(65, rs.height - 35);
    room->addChild(std::move(base), 1, "difen");
    eng::Sprite* beishu = room->add(eng::Sprite::createWithSpriteFrameName("img_zi_beishu.png"), 1);
    beishu->setAnchorPoint(eng::Vec2(0, 1));
    beishu->setPosition(290, rs.height - 8);
    // The multiple starts at 1. The label is named so that later changes can find it on the room
    // bar's picture.
    auto mul = eng::Label::createWithCharMap("img_difen_nub.png", 17, 21, '0', "1");
    mul->setAnchorPoint(eng::Vec2(0, 1));
    mul->setPosition(310, rs.height - 45);
    room->addChild(std::move(mul), 1, "beishu");
}

void GameScene::topDownFunc() {
    auto toggle = eng::Button::create("btn_normal_down.png", "btn_pressed_down.png");
    toggle->setAnchorPoint(eng::Vec2(0, 1));
    toggle->setPosition(707, m_visibleSize.height);
    toggle->setScale(m_fUIScale);
    // The button belongs to the scene rather than to a bar, one layer above both (21 against 20),
    // so it stays in place and can be pressed whichever bar is showing.
    eng::Button* b = add(std::move(toggle), 21, "topdownbtn");
    b->addTouchEventListener([this](eng::Widget*, eng::TouchEventType type) {
        if (type != eng::TouchEventType::Ended) return;
        AudioManager::getInstance()->btnSound();
        switchFunc();
    });
}

// Swaps the two top bars. From the starting state the flag is 1, so the tool bar comes in, the
// room bar goes out and the flag becomes 0; the next press reverses all of it.
void GameScene::switchFunc() {
    const float W = m_visibleSize.width, H = m_visibleSize.height;
    const bool toTools = m_bRoomBarShown == 1;
    eng::Node* show = toTools ? m_pToolBar : m_pRoomBar;
    eng::Node* hide = toTools ? m_pRoomBar : m_pToolBar;
    // A second press within 0.2 seconds finds the bars still moving. The old slides are stopped
    // first, since two moves on one node would pull it to different places. Tags 101 and 102 are
    // the tool bar's way in and out, 202 and 201 the room bar's.
    for (int tag : {101, 102, 201, 202}) {
        m_pToolBar->stopActionByTag(tag);
        m_pRoomBar->stopActionByTag(tag);
    }
    // The outgoing bar is hidden at once and goes up out of sight; the other slides down.
    show->setVisible(true);
    hide->setVisible(false);
    // The targets are absolute, so a bar stopped halfway still ends exactly at the edge or 67
    // above it.
    auto in = eng::MoveTo::create(0.2f, eng::Vec2(W / 2, H));
    auto out = eng::MoveTo::create(0.2f, eng::Vec2(W / 2, H + 67));
    in->setTag(toTools ? 101 : 202);
    out->setTag(toTools ? 201 : 102);
    show->runAction(std::move(in));
    hide->runAction(std::move(out));
    m_bRoomBarShown = toTools ? 0 : 1;
    clockUpdates(toTools);
}

// ---- Heads and golds ------------------------------------------------------------------------

void GameScene::headIconEx(int seat, int role) {
    eng::Node* head = headOf(seat);
    if (head == nullptr) return;
    const int sex = seat == 0 ? m_nLeftSex : seat == 2 ? m_nRightSex : m_nMySex;
    const bool lord = role == -1;
    const char* photoName = seat == 0 ? "lphoto" : seat == 2 ? "rphoto" : "cphoto";
    const char* levelName = seat == 0 ? "lLevel" : seat == 2 ? "rLevel" : "cLevel";
    if (auto* photo = dynamic_cast<eng::Sprite*>(head->getChildByName(photoName))) {
        photo->setSpriteFrame(lord ? (sex ? "img_ddz_tx_bdz.png" : "img_ddz_tx_gdz.png")
                                   : (sex ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png"));
    }
    if (auto* level = dynamic_cast<eng::Sprite*>(head->getChildByName(levelName)))
        level->setSpriteFrame(lord ? "img_zi_dz.png" : "img_zi_nm.png");
}

// Puts a new opponent into seat 0 or 2 by drawing a new sex and name. The sex is stored even if
// the head does not exist. The photo is left alone here and follows the new sex when headIconEx()
// next runs.
void GameScene::changeAIInfo(int seat) {
    const int sex = static_cast<int>(GetMyRand() & 1);
    (seat == 0 ? m_nLeftSex : m_nRightSex) = sex;
    eng::Node* head = headOf(seat);
    eng::Node* panel = head ? head->getChildByName("USER_SHADE") : nullptr;
    if (panel == nullptr) return;
    std::string other;
    // The other opponent's name is read back from its label, since no field used here holds it. If
    // that label is missing, other stays empty and the first non-empty draw is taken.
    if (eng::Node* otherHead = headOf(seat == 0 ? 2 : 0)) {
        eng::Node* otherPanel = otherHead->getChildByName("USER_SHADE");
        if (auto* l = otherPanel ? dynamic_cast<eng::Label*>(otherPanel->getChildByName(
                                       seat == 0 ? "RAINAME" : "LAINAME"))
                                 : nullptr)
            other = l->getString();
    }
    if (auto* name =
            dynamic_cast<eng::Label*>(panel->getChildByName(seat == 0 ? "LAINAME" : "RAINAME")))
        name->setString(distinctName(sex, other));
}

// The first call creates the gold labels; later calls refresh them and look for changed opponents.
void GameScene::showEvScore() {
    // It counts as the first call only while all three labels are missing. Once one exists, the
    // method only updates, and showPlayerGold() skips a seat without a label.
    const bool first = scoreLabel(headOf(0), 0) == nullptr && scoreLabel(headOf(2), 2) == nullptr &&
                       scoreLabel(headOf(1), 1) == nullptr;
    if (first) {
        for (int seat : {0, 1, 2}) {
            eng::Node* head = headOf(seat);
            eng::Node* panel = head ? head->getChildByName("USER_SHADE") : nullptr;
            if (panel == nullptr) continue;
            const int gold = seat == 1 ? PersonData::getInstance()->getGoldCount() : goldOf(seat);
            auto label = eng::Label::createWithBMFont("game_gold_font.fnt",
                                                      PersonData::changeGoldToString(gold));
            label->setScale(0.6f);
            label->setAnchorPoint(eng::Vec2(0, 1));
            label->setPosition(seat == 0 ? 40 : seat == 2 ? 54 : 38, 22);
            panel->addChild(std::move(label), 1, scoreName(seat));
        }
        return;
    }
    // Gold that differs from the number still on the label is taken as a sign of a new opponent: a
    // label of 5000 against a current 4200 calls changeAIInfo(). This has to run before the
    // refresh below, which overwrites the old number and with it the only thing to compare.
    for (int seat : {0, 2}) {
        eng::Label* label = scoreLabel(headOf(seat), seat);
        if (label != nullptr && std::atoi(label->getString().c_str()) != goldOf(seat))
            changeAIInfo(seat);
    }
    for (int seat : {0, 1, 2}) showPlayerGold(seat);
}

void GameScene::showPlayerGold(int seat) {
    eng::Label* label = scoreLabel(headOf(seat), seat);
    if (label != nullptr) label->setString(std::to_string(goldOf(seat)));
}

// ---- Call and pass texts ---------------------------------------------------------------------

void GameScene::showCallInfo(int seat, int kind, int sex) {
    AudioManager* audio = AudioManager::getInstance();
    if (kind == 6) {
        // A type of -1 with no cards takes playCardSound() into its early return, which plays the
        // pass sound and touches neither the multiple nor an animation.
        playCardSound(seat, -1, nullptr, sex);
    } else if (kind == 4 || kind == 5) {
        // The doubling sounds are numbered from 0, so kind 4 becomes 0 and kind 5 becomes 1.
        audio->playCallDoubleSound(kind - 4, sex);
    } else if (kind >= 0 && kind <= 3) {
        audio->playCallLordSound(kind, sex);
    }
    // Of each pair of answers the odd one is the one that goes on to showCardMul(); the even ones
    // and the pass leave the multiple alone.
    if (kind == 1 || kind == 3 || kind == 5) showCardMul(seat);
    showText(seat, kind, getPostionOfWord(1, seat));
}

void GameScene::showText(int seat, int kind, eng::Vec2 position) {
    static const char* kPictures[7] = {"ddz_dpjm_text_bj.png",  "ddz_dpjm_text_jdz.png",
                                       "ddz_dpjm_text_bq.png",  "ddz_dpjm_text_qdz.png",
                                       "ddz_dpjm_text_bjb.png", "ddz_dpjm_text_jb.png",
                                       "ddz_dpjm_text_bc.png"};
    // A kind outside 0 to 6 falls back to the first picture, which keeps the index inside the
    // table.
    const char* picture = (kind >= 0 && kind <= 6) ? kPictures[kind] : kPictures[0];
    // One text per seat: a new call reuses the node that is still on screen. hideText() builds the
    // same name, so the two must change together.
    const std::string name = "CALL_INFO" + std::to_string(seat);
    auto* text = dynamic_cast<eng::Sprite*>(getChildByName(name));
    if (text == nullptr) {
        text = add(eng::Sprite::createWithSpriteFrameName(picture), 1100, name);
    } else {
        // The old sequence ends in RemoveSelf. Left running, it would fade and delete the node in
        // the middle of the new text's display.
        text->stopAllActions();
        text->setSpriteFrame(picture);
    }
    // Scale, opacity and visibility are all set again because a reused node may have been stopped
    // mid-growth or mid-fade, or been hidden by hideText().
    text->setScale(0.8f);
    text->setOpacity(255);
    text->setVisible(true);
    text->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    text->setPosition(position);
    // The text swells from 0.8 to 1.12 and returns, waits, fades and removes itself, 2.2 seconds
    // in all. ScaleBy multiplies the current scale, so it relies on the 0.8 set above.
    text->runAction(eng::Sequence::make(
        eng::ScaleBy::create(0.2f, 1.4f), eng::ScaleBy::create(0.2f, 1.4f)->reverse(),
        eng::DelayTime::create(1.5f), eng::FadeTo::create(0.3f, 0), eng::RemoveSelf::create()));
}

// A seat of -1 hides the texts of all three seats. The node is only made invisible, so showText()
// can still find it and show it again until it removes itself.
void GameScene::hideText(int seat) {
    for (int s = 0; s < 3; ++s) {
        if (seat != -1 && s != seat) continue;
        if (eng::Node* text = getChildByName("CALL_INFO" + std::to_string(s)))
            text->setVisible(false);
    }
}

// ---- The turn marker --------------------------------------------------------------------------

void GameScene::createPlayFocus(int seat) {
    // Rings that already exist are updated first, including that of the new seat. A seat of -1
    // thus clears the marker everywhere and stops at the next line.
    for (int s : {0, 2, 1}) hidePlayFocus(seat, s, headOf(s));
    if (seat < 0 || seat > 2) return;
    eng::Node* head = headOf(seat);
    // The ring and its light are built once per head. If the ring is there, hidePlayFocus() has
    // just made it visible again and a second one would lie on top of it.
    if (head == nullptr || head->getChildByName("cur_play_focus") != nullptr) return;
    const eng::Size hs = head->getContentSize();
    eng::Sprite* ring = head->add(eng::Sprite::createWithSpriteFrameName("img_ddz_txbg_jdt.png"), 4,
                                  "cur_play_focus");
    ring->setPosition(hs.width / 2, hs.height / 2);
    ring->setScale(1.45f);
    loadOneAni("fla_chupai");
    if (eng::Node* light = buildAndPlayAni("fla_chupai", -1, eng::Vec2(hs.width / 2, hs.height / 2),
                                           "play", head, false, 1.4f))
        light->setName("cur_play_light");
}

// Despite the name, this also shows the marker. The seat whose turn it is fades in, the seat
// before it fades out, and any other is hidden at once. A head without a ring is left as it is.
void GameScene::hidePlayFocus(int current, int seat, eng::Node* head) {
    if (head == nullptr) return;
    eng::Node* ring = head->getChildByName("cur_play_focus");
    if (ring == nullptr) return;
    eng::Node* light = head->getChildByName("cur_play_light");
    // Adding 2 modulo 3 steps one seat back: current 0 gives 2, 1 gives 0 and 2 gives 1. Without a
    // current seat there is no previous one either, so all rings go to the branch that hides them
    // immediately.
    const int previous = current == -1 ? -1 : (current + 2) % 3;
    for (eng::Node* n : {ring, light}) {
        if (n == nullptr) continue;
        if (seat == current) {
            // A marker that is already showing and at rest is kept steady, so a repeated call for
            // the same seat does not make it flicker. A hidden or still fading one starts again
            // from 125.
            if (n->isVisible() && n->getNumberOfRunningActions() == 0) {
                n->setOpacity(255);
            } else {
                n->stopAllActions();
                n->setVisible(true);
                n->setOpacity(125);
                n->runAction(eng::FadeTo::create(0.25f, 255));
            }
        } else if (seat == previous && n->isVisible()) {
            n->stopAllActions();
            // Hide leaves the opacity at 100; the fade-in above sets its own starting value, so
            // this does not carry over to the next turn.
            n->runAction(eng::Sequence::make(eng::FadeTo::create(0.25f, 100), eng::Hide::create()));
        } else {
            n->stopAllActions();
            n->setVisible(false);
        }
    }
}

// ---- Multiple, sounds ------------------------------------------------------------------------

void GameScene::playCardSound(int seat, int type, CCard* cards, int sex) {
    AudioManager* audio = AudioManager::getInstance();
    if (type < 1 || cards == nullptr) {
        audio->playCardEffect(sex, 0, -1);
        return;
    }
    // Only the first card's rank is read, so cards must hold at least one card and the rank to be
    // heard has to stand first.
    audio->playCardEffect(sex, cards[0].m_nValue, type);
    if (type == CardsType::Bomb || type == CardsType::KingBomb) {
        // Both kinds of bomb update the multiple, except in endgame mode, whose room bar has no
        // multiple label.
        if (!inEndgameMode()) showCardMul(seat);
        if (type == CardsType::KingBomb) audio->playBgSound(2);
    }
    // The straight's and the pair sequence's come with the layout of the played cards.
    if (type != CardsType::SingeS && type != CardsType::DoubleS)
        playCardAni(seat, type, eng::Vec2());
    if (type == CardsType::ThreeS || type == CardsType::ThreeD || type == CardsType::ThreeTD)
        audio->cardSound(1);
}

// ---- Bottom cards --------------------------------------------------------------------------

void GameScene::showLandlordCard(int mode) {
    eng::Node* bar = roomBarPicture();
    if (bar == nullptr) return;
    const float h = bar->getContentSize().height;
    if (mode == 0) {
        // The fourth slot is left from a hand with a wild card; selectLaiZiCardValue() adds it,
        // and a new hand begins with three.
        bar->removeChildByName("landlordcardbg3");
        for (int i = 0; i < 3; ++i) {
            const std::string name = "landlordcardbg" + std::to_string(i);
            auto* slot = dynamic_cast<CardSprite*>(bar->getChildByName(name));
            if (slot != nullptr) {
                // A turn-over still in progress would otherwise put the previous hand's card on
                // the slot after it has been covered.
                slot->stopAllActions();
                // Mind the argument order: setCardInfo() takes rank then suit, while
                // CardSprite::create() takes suit first. Both calls here give the covered card,
                // suit 6 with rank 0.
                slot->setCardInfo(0, 6);
            } else {
                slot = bar->add(CardSprite::create(6, 0, 0), 2, name);
            }
            slot->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // Size and place are set for reused slots too, because selectLaiZiCardValue() may have
            // moved and shrunk them. The centres are at x 150, 200 and 250.
            slot->setScale(0.32f);
            slot->setPosition(150 + 50 * i, h / 2);
        }
        return;
    }
    CCard* bottom = nullptr;
    ddzProject::GetLandlordCards(&bottom);
    for (int i = 0; i < 3 && bottom != nullptr; ++i) {
        auto* slot =
            dynamic_cast<CardSprite*>(bar->getChildByName("landlordcardbg" + std::to_string(i)));
        if (slot == nullptr) continue;
        // The card is copied so that the callback, which runs 0.16 seconds later, does not depend
        // on the array still holding the same cards.
        const CCard card = bottom[i];
        const float sx = slot->getScaleX(), sy = slot->getScaleY();
        // The card is squeezed to a height of 0.1, gets its face while nearly flat, and opens to
        // the scale it had. The width stays the same throughout.
        slot->runAction(eng::Sequence::make(
            eng::ScaleTo::create(0.16f, sx, 0.1f),
            eng::CallFunc::create([slot, card] { slot->setCardInfo(card.m_nValue, card.m_nSuit); }),
            eng::ScaleTo::create(0.2f, sx, sy)));
    }
    PrintNowCards(1);
    // The delay of 0.5 seconds outlasts the turn-over, which takes 0.36, so the heads change after
    // the bottom cards can be read.
    scheduleOnce(
        [this](float) {
            const int lord = ddzProject::CheckisDecideLord();
            m_nTurnSeat = lord;
            for (int seat = 0; seat < 3; ++seat) headIconEx(seat, seat == lord ? -1 : 0);
            m_nDecisionCount = 0;
            // With a result above 1 nobody is asked: the counter is set to 3, one for each seat,
            // and doubling ends at once. Otherwise the state change opens the doubling round with
            // the counter at 0.
            if (EnoughColdCallDoulbe(lord) > 1) {
                m_nDecisionCount = 3;
                CallDoubleEnd();
            } else {
                m_nState = STATE_DOUBLE;
            }
        },
        0.5f, "landlordDecided");
}

// Shows the wild card's rank: a covered card turns over below the bar, flies into a fourth slot,
// and the three bottom cards close up beside it.
void GameScene::selectLaiZiCardValue() {
    eng::Node* bar = roomBarPicture();
    // The game goes on from here, so it runs in both cases: at once when there is no bar to
    // animate, otherwise as the last step of the sequence. changeLaiZiCard() comes before the
    // first player is chosen.
    auto finish = [this] {
        changeLaiZiCard();
        SetWhoPlayCard();
    };
    if (bar == nullptr) {
        finish();
        return;
    }
    const float w = bar->getContentSize().width, h = bar->getContentSize().height;
    bar->removeChildByName("landlordcardbg3");
    CardSprite* wild = bar->add(CardSprite::create(6, 0, 0), 3, "landlordcardbg3");
    wild->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    wild->setPosition(w / 2, -220);
    wild->setScale(0.75f);
    const int rank = s_nLaiziValue;
    // Four cards of the three slots' size and spacing would cover each other and run into the
    // multiple's title: the four close up a little smaller, side by side.
    auto slotAt = [h](int i) { return eng::Vec2(kFourSlotX0 + kFourSlotStep * i, h / 2); };
    // The card lands 6 units above its slot and the final MoveBy drops it those 6, so it comes to
    // rest exactly at slotAt(3).
    const eng::Vec2 landing = slotAt(3) + eng::Vec2(0, 6);
    // The time follows from the target's distance from the picture's origin, not from the card's
    // starting point: a landing at (240, 70) has length 250 and takes 0.5 seconds.
    const float flight = landing.length() / 500.0f;
    // With a positive slot step, slot 2 is the farthest of the three, so waiting for its time
    // means that all three have arrived before the wild card drops.
    const float respace = slotAt(2).length() / 980.0f;
    wild->runAction(eng::Sequence::make(
        eng::DelayTime::create(0.2f), eng::OrbitFlip::create(0.2f, 0, 90),
        eng::CallFunc::create([wild, rank] {
            // The face is changed when the card stands edge-on at 90 degrees, where the swap
            // cannot be seen; the second flip then brings it round from 270. Suit 5 is the look of
            // a wild card.
            wild->setCardInfo(rank, 5);
            wild->setOpacity(125);
        }),
        eng::Spawn::make(eng::OrbitFlip::create(0.2f, 270, 90), eng::ScaleTo::create(0.2f, 1.0f)),
        eng::CallFunc::create([wild] { wild->setOpacity(255); }), eng::ScaleTo::create(0.2f, 0.75f),
        eng::ScaleTo::create(0.2f, 0.85f),
        eng::Spawn::make(eng::MoveTo::create(flight, landing),
                         eng::ScaleTo::create(flight, kFourSlotScale)),
        eng::CallFunc::create([bar, rank, slotAt] {
            for (int i = 0; i < 3; ++i) {
                auto* slot = dynamic_cast<CardSprite*>(
                    bar->getChildByName("landlordcardbg" + std::to_string(i)));
                if (slot == nullptr) continue;
                const float t = slotAt(i).length() / 980.0f;
                slot->runAction(eng::Spawn::make(eng::MoveTo::create(t, slotAt(i)),
                                                 eng::ScaleTo::create(t, kFourSlotScale)));
                // A bottom card of the wild rank is itself wild, so it takes the same suit 5 as
                // the card that has just landed.
                if (slot->getCardValue() == rank) slot->setCardInfo(rank, 5);
            }
        }),
        eng::DelayTime::create(respace), eng::MoveBy::create(0.06f, eng::Vec2(0, -6)),
        eng::CallFunc::create(finish)));
}

// ---- Losers' cards ---------------------------------------------------------------------------

void GameScene::showLoseCard(int winner) {
    showCardCount(4);
    CCard* left = nullptr;
    CCard* centre = nullptr;
    CCard* right = nullptr;
    ddzProject::GetCards(&left, &centre, &right);
    if (winner == 1 || winner == 2) turnOver(0, left);
    if (winner == 1 || winner == 0) turnOver(2, right);
}

// Lays the cards out in rows of ten, the second row 40 lower, and shows at most 20. cards must
// hold as many entries as GetCardsCount() reports.
void GameScene::turnOver(int seat, CCard* cards) {
    if (cards == nullptr) return;
    const int n = ddzProject::GetCardsCount(seat);
    const float u = m_fUIScale;
    const int y0 = static_cast<int>(m_visibleSize.height - 140 * u);
    const int k = static_cast<int>(((n < 10 ? n : 10) - 2) * 25 + 126 * 0.6f * u);
    // B shifts the right-hand row so that it ends at the same x for up to ten cards. With a width
    // of 960 and u = 1, ten cards give k = 275 and B = 320, so x runs from 570 to 795; five give k
    // = 150 and B = 445, from 695 to 795.
    const int B = static_cast<int>(m_visibleSize.width - 140 - k) - 225;
    for (int i = 1; i <= n && i <= 20; ++i) {
        // The hand is read from its end: i = 1 takes the last card and i = n the first.
        const CCard c = cards[n - i];
        auto node = CardSprite::create(c.m_nSuit, c.m_nValue, s_nLaiziValue);
        node->setScale(0.6f * u);
        if (seat == 0) {
            // Card 11 starts the second row under card 1: 25 * 11 - 110 and 140 + 25 both give
            // 165. The right side's formulas line up in the same way.
            node->setPosition(i <= 10 ? eng::Vec2(140 + 25.0f * i, y0)
                                      : eng::Vec2(25.0f * i - 110, y0 - 40));
            // The list keeps plain pointers while the scene owns the sprites, so a sprite taken
            // off the table has to leave the list as well.
            m_LeftOutCards.push_back(add(std::move(node), i));
        } else {
            node->setPosition(i <= 10 ? eng::Vec2(B + 250 + 25.0f * (i - 1), y0)
                                      : eng::Vec2(B + 25.0f * (i - 1), y0 - 40));
            m_RightOutCards.push_back(add(std::move(node), i));
        }
    }
}

// ---- Card counter, endgame guide -------------------------------------------------------------

void GameScene::noteCardOfferPressed() {
    pauseAndResumeGame(true);
    // The dialog may outlast the table, so the callbacks hold a reference that turns null instead
    // of a bare this, and do nothing once the table is gone.
    eng::NodeRef<GameScene> self = ref<GameScene>();
    auto afterBuy = [self](eng::Node*) {
        GameScene* table = self.get();
        if (table == nullptr) return;
        table->pauseAndResumeGame(false);
        // Bought: the panel comes (open), and the offer has nothing left to sell.
        table->refreshNoteDate();
    };
    auto close = [self](eng::Node*) {
        if (GameScene* table = self.get()) table->pauseAndResumeGame(false);
    };
    NoteCardDialog::Show(afterBuy, close);
}

void GameScene::endingPack() {
    // The name doubles as the test for an existing button, so repeated calls do not stack several
    // on each other.
    if (getChildByName("endingpackbtn") != nullptr) return;
    auto button = eng::Button::create("btn_normal_icon_cjjn.png", "btn_pressed_icon_cjjn.png");
    button->setScale(0.8f * m_fUIScale);
    // The inset is half the unscaled width, so the shrunken button keeps a small gap: 100 wide at
    // a scale of 0.8 it ends 10 units from the right edge.
    button->setPosition(m_visibleSize.width - button->getContentSize().width / 2,
                        m_visibleSize.height / 2);
    eng::Button* b = add(std::move(button), 40, "endingpackbtn");
    b->addTouchEventListener([this](eng::Widget*, eng::TouchEventType type) {
        if (type != eng::TouchEventType::Ended) return;
        AudioManager::getInstance()->btnSound();
        endingPackPressed();
    });
}

// ---- Can't-beat banner and hosting panel ------------------------------------------------------

void GameScene::NotCardPlay(int show) {
    eng::Node* banner = getChildByName("ybqshake");
    if (show == 0) {
        if (banner != nullptr) banner->setVisible(false);
        return;
    }
    if (banner == nullptr) {
        banner = addChild(eng::Sprite::createWithSpriteFrameName("img_ddz_ybq_tips.png"), 450,
                          "ybqshake");
        banner->setPosition(m_visibleSize.width / 2, 300 * m_fUIScale);
    }
    banner->setVisible(true);
}

// Adds a new panel on every call and returns it; the scene owns it. The cancel button only hides
// it, so a caller can find it again as HOSTING_BG and show it instead of building another.
eng::Node* GameScene::buildHostingPanel() {
    const float u = m_fUIScale;
    eng::Sprite* panel =
        add(eng::Sprite::createWithSpriteFrameName("img_ddz_zi_bg.png"), 300, "HOSTING_BG");
    panel->setPosition(m_visibleSize.width / 2, 171 * u / 2);
    const eng::Size ps = panel->getContentSize();
    eng::Sprite* figure = panel->add(eng::Sprite::createWithSpriteFrameName("img_dpjm_tg_nv.png"));
    figure->setAnchorPoint(eng::Vec2(0.5f, 0));
    figure->setPosition(65, -38);
    figure->setScale(u);
    const eng::Size fs = figure->getContentSize();
    eng::Sprite* bubble =
        figure->add(eng::Sprite::createWithSpriteFrameName("img_dpjm_tg_dhk.png"));
    bubble->setAnchorPoint(eng::Vec2(0, 1));
    bubble->setPosition(fs.width - 20, fs.height - 93);
    const eng::Size bs = bubble->getContentSize();
    eng::Sprite* words = bubble->add(eng::Sprite::createWithSpriteFrameName("img_text_tg.png"));
    words->setPosition(bs.width / 2, bs.height - 30);

    auto button = eng::Button::create("btn_normal_huang_big.png", "btn_pressed_huang_big.png");
    button->setScale(u);
    const eng::Size cs = button->getContentSize();
    // At the foot of the screen: over the hand's middle it would hide the ranks of the cards.
    const float panelBottom = 171 * u / 2 - ps.height / 2;
    // The button is a child of the panel, so the wanted screen height is reduced by the panel's
    // lower edge. With u = 1, a panel 131 high has its edge at 20; a button 60 high gets y = 14,
    // which is 34 on screen, and its foot is 4 above the bottom.
    button->setPosition(ps.width / 2, cs.height * u / 2 + 4 - panelBottom);
    eng::Button* cancel = panel->add(std::move(button), 1, "qxtgbtn");
    eng::Sprite* caption =
        cancel->add(eng::Sprite::createWithSpriteFrameName("img_text_qxtg.png"), 1);
    caption->setPosition(cs.width / 2, cs.height / 2);
    cancel->addTouchEventListener([this, caption](eng::Widget*, eng::TouchEventType type) {
        if (type == eng::TouchEventType::Began) caption->setSpriteFrame("img_text_qxtg01.png");
        // Canceled must restore the caption too: a finger that slides off the button ends that
        // way, and the pressed picture would otherwise stay.
        if (type == eng::TouchEventType::Ended || type == eng::TouchEventType::Canceled)
            caption->setSpriteFrame("img_text_qxtg.png");
        if (type != eng::TouchEventType::Ended) return;
        AudioManager::getInstance()->btnSound();
        // The panel is looked up by name at the moment of the press, so the handler does not hold
        // a pointer to it. It and the flag change together to end hosting.
        if (eng::Node* p = getChildByName("HOSTING_BG")) p->setVisible(false);
        m_bHosting = 0;
    });
    return panel;
}
