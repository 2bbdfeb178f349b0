/*
 * Builds the lobby of a card game and controls the way out of it: three mode cards, their room and
 * level lists, page buttons and the jump to a table. init creates empty named nodes, the build
 * methods fill them, and later code looks many parts up again by name or tag. A tap on a card
 * shows a list, and a tap there goes through enterRoom or endingPlay, which check gold or progress
 * before jumpToScene replaces the scene. m_bLeaving, set at that jump, makes later taps do
 * nothing. A notification brings gold, countdown and gift buttons up to date.
 */
#include "MainScene.h"

#include <cstdio>

#include "AniNode.h"
#include "AudioManager.h"
#include "Clock.h"
#include "DialogFactory/EndTipDialog.h"
#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "GameScene/GameScene.h"
#include "HttpData.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/event/event.h"
#include "engine/event/notification.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "host_calls.h"
#include "prefs_store.h"

namespace {

constexpr const char* kTopNode = "topnode";
constexpr const char* kMiddleNode = "middlenode";
constexpr const char* kBottomNode = "bottomnode";
constexpr const char* kRefresh = "refresh_data";
constexpr const char* kFortuneTick = "timeReduce";
// Three tags share the value 101 without clashing, because a tag is looked up among the children
// of one parent: the red dot sits on a bottom button, the title on the top bar and the label on a
// mode card.
constexpr int kTagRedDot = 101;
constexpr int kTagTitle = 101;
constexpr int kTagCardLabel = 101;
// Tags 1 and 2 are children of the fortune god button, 3 and 4 children of the countdown box below
// it, so each lookup must start from the right parent.
constexpr int kTagGodLevelImage = 1;
constexpr int kTagGodLevel = 2;
constexpr int kTagCountdown = 3;
constexpr int kTagCollect = 4;

// The index is the card number minus one, and the pressed pictures below must keep the same order,
// because the touch handler swaps between the two arrays with one index.
const char* const kCardLabels[3] = {"btn_normal_hlc.png", "btn_normal_lzc.png",
                                    "btn_normal_cj.png"};
const char* const kCardLabelsPressed[3] = {"btn_pressed_hlc.png", "btn_pressed_lzc.png",
                                           "btn_pressed_cj.png"};

// The local calendar day of now as yyyymmdd (0 when the clock cannot say).
int today() {
    CalendarDate d{};
    // Callers must treat 0 as an unknown day and not as a date: entryPopups neither compares nor
    // stores it.
    if (!currentClock().localDate(MyGetCurrentTime(), &d)) return 0;
    // Month and day stay below 100, so the three parts never overlap: year 2000, month 1, day 2
    // gives 20000102, and two equal numbers mean the same day.
    return d.year * 10000 + d.month * 100 + d.day;
}

// The caller gets ownership and normally hands it straight to add, which gives back a plain
// pointer for further setup while the parent keeps the sprite.
std::unique_ptr<eng::Sprite> frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameName(name);
}

}  // namespace

// ---- creation -------------------------------------------------------------------------

std::unique_ptr<eng::Scene> MainScene::createScene(int view) {
    // When the layer cannot be created the scene is still returned, only without a lobby in it,
    // and running() then gives null for that scene.
    auto scene = eng::Scene::create();
    if (auto layer = create(view)) scene->addChild(std::move(layer), 0, kLayerName);
    return scene;
}

std::unique_ptr<MainScene> MainScene::create(int view) {
    auto layer = std::make_unique<MainScene>();
    if (!layer->init(view)) return nullptr;
    return layer;
}

// Gives the lobby only while its scene is the one on screen. The director is asked for only if it
// already exists, and the cast turns a child of another type into null, so callers need a single
// null check.
MainScene* MainScene::running() {
    if (!eng::Director::hasInstance()) return nullptr;
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    return scene ? dynamic_cast<MainScene*>(scene->getChildByName(kLayerName)) : nullptr;
}

bool MainScene::init(int view) {
    if (!eng::Layer::init()) return false;
    CallStopVibrator();
    eng::Director& director = eng::Director::getInstance();
    // The builders below place and scale their nodes with m_visible and m_ui, so both must be set
    // before the first of them runs.
    m_visible = director.getVisibleSize();
    m_ui = PersonData::getInstance()->getUIScale();
    m_nPressedCard = 0;

    eng::Sprite* bg = add(frameSprite("img_bg.png"), 0, "bg");
    bg->setAnchorPoint(eng::Vec2(0, 0));
    // These parent nodes must exist before the build methods run, because those fetch them by name
    // and use the result without a null check.
    add(eng::Node::create(), 1, kTopNode);
    add(eng::Node::create(), 1, kMiddleNode);
    add(eng::Node::create(), 1, kBottomNode);
    // The lists start hidden and empty. currentView therefore reports 0 at first, and the child
    // count later tells pubicPart and endingType whether a list has been filled.
    for (const char* list : {kHappy, kLaizi, kCrack})
        add(eng::Node::create(), 1, list)->setVisible(false);

    // Loaded ahead of buildMiddle and buildBottom, which start playing these animations on the
    // cards and on the quick play button.
    for (const char* ani : {"fla_anniu", "fla_nainai", "fla_yeye", "fla_nanhai"})
        AniNode::loadOneAni(ani);

    buildTop();
    buildMiddle();
    buildBottom();
    buildMoreGame();
    buildListeners();

    AudioManager::getInstance()->playBgSound(0);
    m_nLoginDays = ddzProject::manager_GetddzLianXuTry();
    // Needs the bottom part to be built already, since it may light the red dot on the store
    // button at once.
    entryPopups();
    scheduleOnce([this](float) { redTipMission(); }, kPopupDelay, "redTipMission");
    // The callback holds a bare this, so onExit has to remove the observer before the layer can go
    // away.
    director.getNotificationCenter().addObserver(this, kRefresh, [this] { refreshData(); });

    // Comes last because opening a list hides the middle part and changes the title, and both must
    // exist by then. The numbers match those returned by currentView, and any other value stays on
    // the mode cards.
    if (view == 1)
        happyClick();
    else if (view == 2)
        perverseClick();
    else if (view == 3)
        endingClick();
    return true;
}

void MainScene::onExit() {
    // Removal goes by owner, which covers each observer registered with this as its key. During
    // shutdown the director may already be gone, and then there is no notification center to clean
    // up.
    if (eng::Director::hasInstance())
        eng::Director::getInstance().getNotificationCenter().removeAllObservers(this);
    eng::Layer::onExit();
}

// ---- layout helpers -------------------------------------------------------------------

eng::Vec2 MainScene::topPos(float x, float y) const { return eng::Vec2(x, m_visible.height - y); }

// Scales a point laid out for a 960 by 640 screen to the visible size, each axis on its own. On a
// 1280 by 720 view the first card at (183, 233) lands at (244, 262.125).
eng::Vec2 MainScene::getPosByMiddle(eng::Vec2 p) const {
    return eng::Vec2(p.x * m_visible.width / 960.0f, p.y * m_visible.height / 640.0f);
}

eng::Node* MainScene::middle() const { return getChildByName(kMiddleNode); }
eng::Node* MainScene::top() const { return getChildByName(kTopNode); }

// Makes a button that acts on release only, plays the click sound first and ignores taps once the
// lobby is leaving. The parent owns the button; the returned pointer is for placing it.
eng::Button* MainScene::addButton(eng::Node* parent, const std::string& normal,
                                  const std::string& pressed, std::function<void()> action,
                                  const std::string& name) {
    eng::Button* button = parent->add(eng::Button::create(normal, pressed, ""));
    if (!name.empty()) button->setName(name);
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this, run = std::move(action)](eng::Widget*, eng::TouchEventType type) {
            if (type != eng::TouchEventType::Ended || m_bLeaving) return;
            AudioManager::getInstance()->btnSound();
            auto copy = run;  // the action may rebuild what holds this lambda
            if (copy) copy();
        });
    return button;
}

// The page is checked twice: available() sets the look once, at build time, while the result of
// open() decides at each tap whether the not-ready message appears. An open callback must
// therefore return false when nothing was shown.
eng::Button* MainScene::addPageButton(eng::Node* parent, const std::string& normal,
                                      const std::string& pressed, LobbyPage page,
                                      std::function<bool()> open, const std::string& name) {
    const bool ready = lobbypages::available(page);
    eng::Button* button = addButton(
        parent, normal, pressed,
        [this, page, open = std::move(open)] {
            if (!open()) pageNotReady(page);
        },
        name);
    // Greyed, still tappable: the tap says why nothing opens.
    if (!ready) button->setBright(false);
    return button;
}

void MainScene::pageNotReady(LobbyPage page) {
    WriteLog("lobby: %s is not available\n", lobbypages::name(page));
    ToastDialog::show(YInternationWords::getTips("pageNotReady"), 20);
}

// ---- top part -------------------------------------------------------------------------

void MainScene::buildTop() {
    // Positions here use the upper left corner: with anchor (0, 1), topPos(671, 55) puts that
    // corner 55 units below the top edge. Children of a panel count from the panel's own lower
    // left corner instead.
    eng::Node* node = top();
    PersonData* person = PersonData::getInstance();

    auto name = eng::Label::createWithSystemFont(person->getName(), "", 20);
    name->setAnchorPoint(eng::Vec2(0, 1));
    name->setPosition(topPos(128, 19));
    node->addChild(std::move(name), 2, "myname");

    eng::Sprite* coins = node->add(frameSprite("img_zjm_jb_bg.png"), 2, "coinshake");
    coins->setAnchorPoint(eng::Vec2(0, 1));
    coins->setPosition(topPos(671, 55));
    const eng::Size panel = coins->getContentSize();
    eng::Label* goldLabel =
        coins->add(eng::Label::createWithBMFont("gold_font.fnt", "0"), 0, "mainscoreshow");
    goldLabel->setAnchorPoint(eng::Vec2(0, 1));
    goldLabel->setPosition(14, panel.height - 6);
    eng::Button* plus = addPageButton(
        coins, "btn_normal_+.png", "btn_normal_+.png", LobbyPage::Shop,
        [] { return lobbypages::showShop(nullptr); }, "GOLD_PLUS_BTN");
    plus->setAnchorPoint(eng::Vec2(0, 1));
    plus->setPosition(148, panel.height);
    // Replaces the "0" placeholder, and finds the label by name, so it can run only after both the
    // coin panel and its label have been added.
    refreshGold();

    eng::Sprite* bar = node->add(frameSprite("img_zjm_bg_up.png"), 1, "GAME_TITLE");
    bar->setAnchorPoint(eng::Vec2(0, 1));
    bar->setPosition(304, m_visible.height);
    bar->setScale(m_ui);
    setGameTitle(0);

    // The fortune god opens its own dialogs; only "nothing more today" is the lobby's own.
    const bool godPages = lobbypages::available(LobbyPage::FortuneGod) &&
                          lobbypages::available(LobbyPage::FortuneGodBuy);
    // Handles three cases at tap time: no god owned opens the buying page, a fortune time of -1
    // shows the finished message, and otherwise the god's own page opens. Since a tap may need
    // either page, the button is bright only if both are available.
    eng::Button* god = addButton(
        node, "btn_normal_csy01.png", "btn_pressed_csy01.png",
        [this] {
            PersonData* p = PersonData::getInstance();
            if (p->getFortuneGod() == 0) {
                if (!lobbypages::showFortuneGodBuy()) pageNotReady(LobbyPage::FortuneGodBuy);
            } else if (p->getFortuneTime() == -1) {
                ToastDialog::show(YInternationWords::getTips("getGoldFinish"), 20);
            } else if (!lobbypages::showFortuneGod()) {
                pageNotReady(LobbyPage::FortuneGod);
            }
        },
        "GOD_BTN");
    if (!godPages) god->setBright(false);
    god->setAnchorPoint(eng::Vec2(0, 1));
    god->setPosition(topPos(659, 9));
    const eng::Size godSize = god->getContentSize();
    eng::Sprite* lv = god->add(frameSprite("img_text_lv.png"), 1, kTagGodLevelImage);
    lv->setAnchorPoint(eng::Vec2(0, 1));
    lv->setScale(0.6f);
    lv->setPosition(70, godSize.height);
    // A char map takes its digits from a strip of 16 by 22 cells that starts at '0', so the level
    // must be given as plain decimal digits.
    eng::Label* level =
        god->add(eng::Label::createWithCharMap("img_grxx_lv_nub.png", 16, 22, '0',
                                               std::to_string(person->getFortuneGod())),
                 1, kTagGodLevel);
    level->setAnchorPoint(eng::Vec2(0, 1));
    level->setScale(0.6f);
    level->setPosition(87, godSize.height);

    eng::Sprite* box = node->add(frameSprite("zjm_csy_djs_bg.png"), 2, "SHAKE_NAME");
    box->setAnchorPoint(eng::Vec2(0, 1));
    box->setPosition(topPos(651, 63));
    const eng::Size boxSize = box->getContentSize();
    // In ASCII the colon comes right after '9', so a text such as "01:05" draws its colon from the
    // eleventh cell of the strip. The pointer is kept as a member because the one-second tick
    // writes to this label.
    m_countdown = box->add(eng::Label::createWithCharMap("img_difen_nub.png", 17, 21, '0', ""), 1,
                           kTagCountdown);
    m_countdown->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_countdown->setScale(0.75f);
    m_countdown->setPosition(boxSize.width / 2, boxSize.height / 2);
    eng::Sprite* collect = box->add(eng::Sprite::create(), 1, kTagCollect);
    collect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    collect->setPosition(boxSize.width / 2, boxSize.height / 2);

    // The first look depends on the fortune time: -2 hides box and level, -1 hides only the box, 0
    // shows the collect picture, and a positive number of seconds starts the countdown. This must
    // follow the creation of god button and box, because timeReduceUI looks both up by name.
    const int t = person->getFortuneTime();
    if (t == -2) {
        m_countdown->setVisible(false);
        lv->setVisible(false);
        level->setVisible(false);
        box->setVisible(false);
    } else if (t == -1) {
        m_countdown->setVisible(false);
        box->setVisible(false);
    } else if (t == 0) {
        m_countdown->setVisible(false);
        collect->setSpriteFrame("btn_normal_lq.png");
        collect->setVisible(true);
    } else {
        timeReduceUI();
    }

    eng::Button* help = addPageButton(
        node, "btn_normal_bz.png", "btn_pressed_bz.png", LobbyPage::Help,
        [] { return lobbypages::showHelp(); }, "HELP_BTN");
    help->setAnchorPoint(eng::Vec2(0, 1));
    help->setPosition(topPos(779, 17));
    eng::Button* set = addPageButton(
        node, "btn_normal_sz.png", "btn_pressed_sz.png", LobbyPage::Settings,
        [] { return lobbypages::showSettings(nullptr); }, "SET_BTN");
    set->setAnchorPoint(eng::Vec2(0, 1));
    set->setPosition(topPos(872, 17));
}

// Switches the box between countdown and collect picture. Above 0 the remaining time and the level
// show, at 0 the collect picture takes the place of the time, and at -1 the whole box disappears.
// Other values change nothing, and if the box or the god button is not there it returns early.
void MainScene::changeFortuneState(int t) {
    eng::Node* node = top();
    eng::Node* box = node ? node->getChildByName("SHAKE_NAME") : nullptr;
    eng::Node* god = node ? node->getChildByName("GOD_BTN") : nullptr;
    if (box == nullptr || god == nullptr) return;
    auto* collect = dynamic_cast<eng::Sprite*>(box->getChildByTag(kTagCollect));
    if (t > 0) {
        box->setVisible(true);
        if (collect) collect->setVisible(false);
        if (m_countdown) m_countdown->setVisible(true);
        if (eng::Node* n = god->getChildByTag(kTagGodLevelImage)) n->setVisible(true);
        if (auto* n = dynamic_cast<eng::Label*>(god->getChildByTag(kTagGodLevel))) {
            n->setVisible(true);
            n->setString(std::to_string(PersonData::getInstance()->getFortuneGod()));
        }
    } else if (t == 0) {
        box->setVisible(true);
        if (m_countdown) m_countdown->setVisible(false);
        if (collect) {
            collect->setSpriteFrame("btn_normal_lq.png");
            collect->setVisible(true);
        }
    } else if (t == -1) {
        box->setVisible(false);
    }
}

// Minutes are not folded into hours, so 3725 seconds gives "62:05", and negative input counts as
// 0. The largest int gives 11 characters, which fits the 16-byte buffer with its end mark.
std::string MainScene::timeToString(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Brings the countdown in line with the stored fortune time and starts or stops the tick. buildTop
// calls it for a running countdown and refreshData calls it again later, so it has to handle both
// a first start and a change of state.
void MainScene::timeReduceUI() {
    PersonData* person = PersonData::getInstance();
    const int t = person->getFortuneTime();
    changeFortuneState(t);
    if (t > 0) {
        if (m_countdown) m_countdown->setString(timeToString(t));
        schedule([this](float dt) { timeReduce(dt); }, kFortuneTick, 1.0f);
    } else {
        unschedule(kFortuneTick);
        eng::Node* god = top() ? top()->getChildByName("GOD_BTN") : nullptr;
        // With no countdown running the level is still shown for an owned god, because
        // changeFortuneState updates it only for positive times.
        if (god != nullptr && person->getFortuneGod() > 0) {
            if (auto* n = dynamic_cast<eng::Label*>(god->getChildByTag(kTagGodLevel))) {
                n->setVisible(true);
                n->setString(std::to_string(person->getFortuneGod()));
            }
            if (eng::Node* n = god->getChildByTag(kTagGodLevelImage)) n->setVisible(true);
        }
    }
}

// Runs once a second and reads the time from PersonData again instead of counting down itself, so
// a late tick cannot make the label drift. The same text goes to the fortune god page, with true
// as second argument when the time has run out.
void MainScene::timeReduce(float) {
    const int t = PersonData::getInstance()->getFortuneTime();
    if (t == 0) {
        changeFortuneState(0);
        unschedule(kFortuneTick);
        lobbypages::fortuneCountdown("00:00", true);
    } else if (t > 0) {
        const std::string text = timeToString(t);
        if (m_countdown) m_countdown->setString(text);
        lobbypages::fortuneCountdown(text, false);
    } else {
        // The clock went back or today's gold is gone: the box goes, the tick stops.
        changeFortuneState(t);
        unschedule(kFortuneTick);
    }
}

// 0 is the title for the mode cards, 1 to 3 follow the order of the cards, and a number outside
// that range falls back to 0. The first call creates the picture and later calls only swap its
// frame, so titles do not pile up on the bar.
void MainScene::setGameTitle(int title) {
    eng::Node* node = top();
    auto* bar = node ? dynamic_cast<eng::Sprite*>(node->getChildByName("GAME_TITLE")) : nullptr;
    if (bar == nullptr) return;
    static const char* const kTitles[4] = {"img_zjm_up_tolvane.png", "img_up_hlc.png",
                                           "img_up_lzc.png", "img_up_cj.png"};
    const char* frame = kTitles[(title >= 0 && title <= 3) ? title : 0];
    auto* image = dynamic_cast<eng::Sprite*>(bar->getChildByTag(kTagTitle));
    if (image == nullptr) {
        image = bar->add(frameSprite(frame), 0, kTagTitle);
        image->setPosition(180, 66);
    } else {
        image->setSpriteFrame(frame);
    }
}

// Reads the amount from PersonData at each call, so whoever changes the gold must store it before
// calling. A negative amount is displayed as 0.
void MainScene::refreshGold() {
    eng::Node* node = top();
    eng::Node* coins = node ? node->getChildByName("coinshake") : nullptr;
    auto* label =
        coins ? dynamic_cast<eng::Label*>(coins->getChildByName("mainscoreshow")) : nullptr;
    if (label == nullptr) return;
    const int gold = PersonData::getInstance()->getGoldCount();
    label->setString(PersonData::changeGoldToString(gold < 0 ? 0 : gold));
}

// ---- middle part ----------------------------------------------------------------------

void MainScene::buildMiddle() {
    eng::Node* node = middle();
    PersonData* person = PersonData::getInstance();

    eng::Sprite* photoFrame = node->add(frameSprite("img_zjm_tx_bg.png"), 2, "myphotoshake");
    photoFrame->setAnchorPoint(eng::Vec2(0, 1));
    photoFrame->setPosition(topPos(21, 5));
    const bool boy = person->getSex();
    const std::string face = boy ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png";
    eng::Button* photo = addPageButton(
        photoFrame, face, face, LobbyPage::Profile,
        [this] {
            return lobbypages::showProfile([this] {
                // This runs later, when the profile page calls back, so name label and photo are
                // looked up anew and each step tolerates a missing node.
                eng::Node* t = top();
                if (auto* n = t ? dynamic_cast<eng::Label*>(t->getChildByName("myname")) : nullptr)
                    n->setString(PersonData::getInstance()->getName());
                eng::Node* m = middle();
                eng::Node* f = m ? m->getChildByName("myphotoshake") : nullptr;
                if (auto* b =
                        f ? dynamic_cast<eng::Button*>(f->getChildByName("myphoto")) : nullptr) {
                    const std::string pic = PersonData::getInstance()->getSex()
                                                ? "img_ddz_tx_bnm.png"
                                                : "img_ddz_tx_gnm.png";
                    b->loadTextures(pic, pic, "");
                }
            });
        },
        "myphoto");
    photo->setScale(boy ? 0.53f : 0.56f);
    const eng::Size frameSize = photoFrame->getContentSize();
    photo->setPosition(frameSize.width / 2, frameSize.height / 2);

    static const eng::Vec2 kCards[3] = {{183, 233}, {463, 233}, {742, 233}};
    static const char* const kFigures[3] = {"fla_yeye", "fla_nainai", "fla_nanhai"};
    static const eng::Vec2 kFigurePos[3] = {{80, 83}, {-26, 249}, {-121, 93}};
    // Each card is a button with a label picture and an animated figure on top. i selects pictures
    // and positions, while card, which is i + 1, is the number used in the button's name and by
    // clickCard.
    for (int i = 0; i < 3; ++i) {
        const int card = i + 1;
        eng::Button* button =
            node->add(eng::Button::create("btn_normal_zt.png", "btn_pressed_zt.png", ""));
        button->setName("ROOM_BTN" + std::to_string(card));
        button->setTouchEnabled(true);
        button->setPosition(getPosByMiddle(kCards[i]));
        button->setScale(m_ui);
        const eng::Size size = button->getContentSize();
        eng::Sprite* label = button->add(frameSprite(kCardLabels[i]), 1, kTagCardLabel);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(size.width / 2 + 6, 59);
        eng::Node* figures = button->add(eng::Node::create(), 2, "ROOM_BTN_BG");
        // modeCardAt tests touches against this size, so it defines the area in which the figure
        // itself picks the card. It does not affect how the animation is drawn by its own position
        // values.
        figures->setContentSize(eng::Size(138, 227));
        figures->setPosition(50, 86);
        AniNode::buildAndPlayAni(kFigures[i], 2, kFigurePos[i], "play", figures, false, 1.0f);
        // The label pointer stays valid in here because the button owns both the label and this
        // listener. Canceled has to restore the normal picture as well, or a finger that slides
        // off would leave the card looking pressed.
        button->addTouchEventListener(
            [this, label, i, card](eng::Widget*, eng::TouchEventType type) {
                switch (type) {
                    case eng::TouchEventType::Began:
                        label->setSpriteFrame(kCardLabelsPressed[i]);
                        break;
                    case eng::TouchEventType::Moved:
                        break;
                    case eng::TouchEventType::Canceled:
                        label->setSpriteFrame(kCardLabels[i]);
                        break;
                    case eng::TouchEventType::Ended:
                        label->setSpriteFrame(kCardLabels[i]);
                        clickCard(card);
                        break;
                }
            });
    }

    // Gift packs: only while the remote switch shows them and the pack is not bought.
    if (HttpData::getInstance()->getIsShowIcon()) {
        // dx is the distance from the right edge of the view and y the height from the bottom, so
        // the packs stay on the right side at any width. turn is the glow's rotation in degrees
        // for each 1.5 seconds: 90 makes a full circle in 6 seconds, and the negative sign
        // reverses it.
        struct Pack {
            bool show;
            const char* normal;
            const char* pressed;
            const char* name;
            LobbyPage page;
            float dx, y, turn;
        };
        const Pack packs[2] = {
            {!person->getBuyNewPlayer(), "btn_normal_xslb.png", "btn_pressed_xslb.png",
             "NEWPLAYER_BAG_BTN", LobbyPage::NewHandGift, 100, 240, -90},
            {!person->getBuyLimited(), "btn_normal_xsdlb.png", "btn_pressed_xsdlb.png",
             "LIMIT_BAG_BTN", LobbyPage::TimelimitGift, 104, 333, 90},
        };
        for (const Pack& p : packs) {
            if (!p.show) continue;
            // Name and page are copied because the callbacks run long after the local array packs
            // is gone.
            const std::string packName = p.name;
            const LobbyPage page = p.page;
            eng::Button* button = addPageButton(
                node, p.normal, p.pressed, page,
                [this, packName, page] {
                    return lobbypages::showGift(page, [this, packName, page] {
                        PersonData* pd = PersonData::getInstance();
                        // The callback alone does not prove a purchase, so the button is removed
                        // only if the matching bought flag is now set.
                        const bool bought = page == LobbyPage::NewHandGift ? pd->getBuyNewPlayer()
                                                                           : pd->getBuyLimited();
                        if (bought && middle() != nullptr) middle()->removeChildByName(packName);
                    });
                },
                p.name);
            button->setAnchorPoint(eng::Vec2(0, 1));
            button->setPosition(m_visible.width - p.dx, p.y);
            button->setScale(m_ui);
            const eng::Size s = button->getContentSize();
            eng::Sprite* glow = button->add(frameSprite("ui_img_ddz_csy_bg.png"), -1);
            glow->setPosition(s.width / 2, s.height / 2);
            glow->setScale(0.168f);
            glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.5f, p.turn)));
        }
    }
}

// Shared by the card buttons and the touch listener for the figures, so both ways play the sound
// and open the same view. An unknown card number plays the sound and opens nothing.
void MainScene::clickCard(int card) {
    if (m_bLeaving) return;
    AudioManager::getInstance()->btnSound();
    if (card == 1)
        happyClick();
    else if (card == 2)
        perverseClick();
    else if (card == 3)
        endingClick();
}

// Returns the card whose figure area contains the point, or 0. The point is converted into the
// area's own coordinates, so card position and scale are accounted for: with an area of 138 by
// 227, (70, 100) is a hit and (150, 100) is not. Edges count as inside, and the lowest card number
// wins if areas overlap.
int MainScene::modeCardAt(eng::Vec2 world) const {
    eng::Node* node = middle();
    if (node == nullptr) return 0;
    for (int card = 1; card <= 3; ++card) {
        eng::Node* button = node->getChildByName("ROOM_BTN" + std::to_string(card));
        eng::Node* figures = button ? button->getChildByName("ROOM_BTN_BG") : nullptr;
        if (figures == nullptr) continue;
        const eng::Vec2 p = figures->convertToNodeSpace(world);
        const eng::Size s = figures->getContentSize();
        if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) return card;
    }
    return 0;
}

// ---- bottom part ----------------------------------------------------------------------

void MainScene::buildBottom() {
    // Store and mission button carry a red dot under the same tag, hidden at first, which
    // setRedTipState switches. The quick play button has its own listener, since it must also
    // shrink on touch and grow back on cancel.
    eng::Node* node = getChildByName(kBottomNode);
    eng::Sprite* bar = node->add(frameSprite("img_zjm_bg_dowm.png"));
    bar->setAnchorPoint(eng::Vec2(0, 0));

    eng::Button* signIn = addPageButton(
        node, "btn_normal_qd.png", "btn_pressed_qd.png", LobbyPage::SignIn,
        [this] {
            return lobbypages::showSignIn(m_nLoginDays, HttpData::getInstance()->getIsShowKey(),
                                          nullptr, false);
        },
        "SIGN_BTN");
    signIn->setAnchorPoint(eng::Vec2(0, 1));
    signIn->setPosition(211, 108);

    eng::Button* mission = addPageButton(
        node, "btn_normal_rw.png", "btn_pressed_rw.png", LobbyPage::Missions,
        [this] {
            // When the page calls back, gold and red dot are both refreshed, since a collected
            // reward can change the amount as well as the missions still waiting.
            return lobbypages::showMissions([this] {
                refreshGold();
                redTipMission();
            });
        },
        "MISSION_BTN");
    mission->setAnchorPoint(eng::Vec2(0, 1));
    mission->setPosition(347, 97);
    eng::Sprite* dot = mission->add(frameSprite("red_tips.png"), 1, kTagRedDot);
    dot->setPosition(94, 73);
    dot->setVisible(false);

    eng::Button* store = addPageButton(
        node, "btn_normal_sc.png", "btn_pressed_sc.png", LobbyPage::Shop,
        [this] {
            const bool opened = lobbypages::showShop(nullptr);
            eng::Node* b = getChildByName(kBottomNode);
            // The first tap on the store clears the dot that entryPopups lit, whether or not the
            // page opened.
            setRedTipState(b ? b->getChildByName("STORE_BTN") : nullptr, false);
            return opened;
        },
        "STORE_BTN");
    store->setAnchorPoint(eng::Vec2(0, 1));
    store->setPosition(485, 112);
    eng::Sprite* storeDot = store->add(frameSprite("red_tips.png"), 1, kTagRedDot);
    storeDot->setPosition(106, 80);
    storeDot->setVisible(false);

    eng::Button* quick =
        node->add(eng::Button::create("btn_quick_play_bg.png", "btn_quick_play_bg.png", ""));
    quick->setName(kQuickPlay);
    quick->setTouchEnabled(true);
    quick->setPosition(804, 53);
    const eng::Size q = quick->getContentSize();
    quick->add(frameSprite("btn_quick_play.png"), 3)->setPosition(142, 55);
    quick->add(frameSprite("btn_quick_play_ornament1.png"), 1)->setPosition(142, 42);
    quick->add(frameSprite("btn_quick_play_ornament2.png"), 1)->setPosition(142, 0);
    for (const eng::Vec2 p : {eng::Vec2(124, -31), eng::Vec2(14, -9), eng::Vec2(227, 0)})
        AniNode::buildAndPlayAni("fla_anniu", 2, p, "play", quick, false, 1.0f);
    // Two light streaks run along the top and the bottom edge, then rest a second.
    const float run = q.width / 200.0f;
    eng::Sprite* light1 = quick->add(frameSprite("btn_light1.png"), 4);
    light1->setPosition(0, q.height - 4);
    light1->runAction(eng::RepeatForever::create(eng::Sequence::make(
        eng::MoveTo::create(run, eng::Vec2(q.width, q.height - 4)), eng::DelayTime::create(1.0f),
        eng::Place::create(eng::Vec2(0, q.height - 4)))));
    eng::Sprite* light2 = quick->add(frameSprite("btn_light2.png"), 4);
    light2->setPosition(q.width, 4);
    light2->runAction(eng::RepeatForever::create(
        eng::Sequence::make(eng::MoveTo::create(run, eng::Vec2(0, 4)), eng::DelayTime::create(1.0f),
                            eng::Place::create(eng::Vec2(q.width, 4)))));
    // Moves up 6 and down 6 units over 4 seconds. The two steps cancel out exactly, so the endless
    // repeat does not shift the button from its place.
    quick->runAction(eng::RepeatForever::create(eng::Sequence::make(
        eng::MoveBy::create(2.0f, eng::Vec2(0, 6)), eng::MoveBy::create(2.0f, eng::Vec2(0, -6)))));
    quick->addTouchEventListener([this](eng::Widget* w, eng::TouchEventType type) {
        if (type == eng::TouchEventType::Began) {
            w->setScale(0.9f);
        } else if (type == eng::TouchEventType::Canceled) {
            w->setScale(1.0f);
        } else if (type == eng::TouchEventType::Ended) {
            // Back to full size: a quick play that finds no room keeps the lobby on screen.
            w->setScale(1.0f);
            if (m_bLeaving) return;
            AudioManager::getInstance()->btnSound();
            quickPlayGame();
        }
    });
}

// Accepts null so that callers can pass on the result of a lookup directly, and a node without a
// dot is left as it is.
void MainScene::setRedTipState(eng::Node* node, bool show) {
    if (node == nullptr) return;
    if (eng::Node* dot = node->getChildByTag(kTagRedDot)) dot->setVisible(show);
}

void MainScene::redTipMission() {
    eng::Node* bottom = getChildByName(kBottomNode);
    setRedTipState(bottom ? bottom->getChildByName("MISSION_BTN") : nullptr,
                   lobbypages::haveMissionComplete());
}

// ---- more games, listeners ------------------------------------------------------------

void MainScene::buildMoreGame() {
    // The button exists only if the remote switch is on while the lobby is being built. It is a
    // child of the layer itself, not of the middle part, so it stays visible while a room list is
    // open.
    if (HttpData::getInstance()->getIsShowRecmd() == 0) return;
    eng::Button* more = addButton(
        this, "img_gdyx_an.png", "img_gdyx_an1.png",
        [this] {
            // The switch is read again at the tap because it can have changed since the button was
            // built. In the dialog case the button hides, and showMoreGameBtn makes it visible
            // again.
            if (HttpData::getInstance()->getIsShowRecmd() == 0) {
                CallMoreGame();
            } else {
                if (eng::Node* b = getChildByName("MORE_GAME_BTN")) b->setVisible(false);
                CallMoreGameDialog();
            }
        },
        "MORE_GAME_BTN");
    reorderChild(more, 2000);
    more->setAnchorPoint(eng::Vec2(0, 0.5f));
    more->setPosition(0, m_visible.height / 2);
    more->add(frameSprite("img_gdyx_zi_gdyx.png"), 1)->setPosition(16, 74);
}

// Works on the lobby found through running(), so a call while another scene is on screen, or when
// no button was built, has no effect.
void MainScene::showMoreGameBtn() {
    MainScene* lobby = running();
    if (lobby == nullptr) return;
    if (eng::Node* b = lobby->getChildByName("MORE_GAME_BTN")) b->setVisible(true);
}

void MainScene::buildListeners() {
    // The animated figures stand out of their cards: touches on them pick the card too.
    auto touch = eng::TouchListener::create();
    touch->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
        eng::Node* m = middle();
        // The card under the finger is remembered only while the mode cards are visible, so a
        // touch that starts on a room list cannot pick a card when it ends.
        m_nPressedCard = (m != nullptr && m->isVisible()) ? modeCardAt(t->getLocation()) : 0;
        return true;
    };
    touch->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
        eng::Node* m = middle();
        const int pressed = m_nPressedCard;
        m_nPressedCard = 0;
        // Opening a list hides the middle part, so this check also drops a release that arrives
        // after the card's own button has already handled the tap.
        if (m == nullptr || !m->isVisible() || pressed == 0) return;
        // The card under the release point counts, not the one first touched: pressing on card 1
        // and letting go on card 2 opens card 2, and letting go outside the figures opens nothing.
        const int card = modeCardAt(t->getLocation());
        if (card != 0) clickCard(card);
    };
    touch->onTouchCancelled = [this](eng::Touch*, eng::Event*) { m_nPressedCard = 0; };
    addEventListener(std::move(touch));

    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [this](eng::KeyCode code, eng::Event*) {
        if (code != eng::KeyCode::Back || m_bLeaving) return;
        // The back key first closes an open list. Only when backToMain reports 0, meaning there
        // was no list to leave, does the key exit the game.
        if (backToMain() == 0) {
            WriteLog("NormalExitEvent\n");
            CallExitGame();
        }
    };
    addEventListener(std::move(keys));
}

// ---- views ----------------------------------------------------------------------------

int MainScene::currentView() const {
    static const char* const kLists[3] = {kHappy, kLaizi, kCrack};
    for (int i = 0; i < 3; ++i) {
        eng::Node* list = getChildByName(kLists[i]);
        if (list != nullptr && list->isVisible()) return i + 1;
    }
    return 0;
}

// Shows one list and hides the mode cards and the other lists, so at most one view is visible. The
// names are compared as strings because comparing the char pointers would test addresses, not
// text.
void MainScene::showList(const char* name) {
    if (eng::Node* m = middle()) m->setVisible(false);
    for (const char* list : {kHappy, kLaizi, kCrack})
        if (eng::Node* n = getChildByName(list)) n->setVisible(std::string(list) == name);
}

// The list is made visible first and filled afterwards. Only the first visit builds its buttons;
// later ones just set the title again.
void MainScene::happyClick() {
    showList(kHappy);
    pubicPart(getChildByName(kHappy));
}

void MainScene::perverseClick() {
    showList(kLaizi);
    pubicPart(getChildByName(kLaizi));
}

void MainScene::endingClick() {
    showList(kCrack);
    endingType();
}

// Returns 1 if a list was closed and 0 if the mode cards were already showing, which the back key
// uses to decide about leaving. The lists are only hidden, so their buttons remain for the next
// visit.
int MainScene::backToMain() {
    eng::Node* m = middle();
    if (m == nullptr || m->isVisible()) return 0;
    m->setVisible(true);
    for (const char* list : {kHappy, kLaizi, kCrack})
        if (eng::Node* n = getChildByName(list)) n->setVisible(false);
    setGameTitle(0);
    return 1;
}

// ---- room lists -----------------------------------------------------------------------

void MainScene::pubicPart(eng::Node* list) {
    if (list == nullptr) return;
    const std::string mode = list->getName();
    // The two room lists share this code, and the list's node name serves as the mode: it selects
    // the title here and the rooms in getNormalRoomID.
    const int title = mode == kLaizi ? 2 : 1;
    // A filled list holds the back button and four room buttons, five children in all, so more
    // than one means it was built before. Without this early return each visit would add another
    // set of buttons.
    if (list->getChildrenCount() > 1) {
        setGameTitle(title);
        list->setVisible(true);
        return;
    }
    eng::Button* back =
        list->add(eng::Button::create("btn_normal_back.png", "btn_pressed_back.png", ""));
    back->setName("BACK_BTN");
    back->setTouchEnabled(true);
    back->setAnchorPoint(eng::Vec2(0, 1));
    back->setPosition(33, m_visible.height - 27);
    back->addTouchEventListener([this](eng::Widget*, eng::TouchEventType type) {
        if (type != eng::TouchEventType::Ended || m_bLeaving) return;
        AudioManager::getInstance()->btnBackSound();
        backToMain();
    });
    setGameTitle(title);

    static const char* const kNormal[4] = {"btn_normal_xsc.png", "btn_normal_cjc.png",
                                           "btn_normal_zjc.png", "btn_normal_gjc.png"};
    static const char* const kPressed[4] = {"btn_pressed_xsc.png", "btn_pressed_cjc.png",
                                            "btn_pressed_zjc.png", "btn_pressed_gjc.png"};
    static const eng::Vec2 kPos[4] = {{139, 324}, {367, 324}, {594, 324}, {820, 323}};
    eng::Button* buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The tag is the room type from 1 to 4. limitRoom finds the button by it and
        // getNormalRoomID turns it into a room number, so it must not be changed for layout
        // reasons alone.
        const int tag = i + 1;
        eng::Button* b = list->add(eng::Button::create(kNormal[i], kPressed[i], ""), 0, tag);
        b->setName("ROOM" + std::to_string(tag));
        b->setTag(tag);
        b->setTouchEnabled(true);
        b->setPosition(getPosByMiddle(kPos[i]));
        b->setScale(m_ui);
        eng::Node* owner = list;
        b->addTouchEventListener([this, tag, mode, owner](eng::Widget*, eng::TouchEventType type) {
            if (type == eng::TouchEventType::Began) {
                // Pressing rebuilds the two text lines a little lower so that they follow the
                // pressed picture; cancel and release put them back.
                limitRoom(tag, mode, owner, true);
            } else if (type == eng::TouchEventType::Canceled) {
                limitRoom(tag, mode, owner, false);
            } else if (type == eng::TouchEventType::Ended) {
                limitRoom(tag, mode, owner, false);
                if (m_bLeaving) return;
                AudioManager::getInstance()->btnSound();
                // Last: entering replaces the scene this button belongs to.
                enterRoom(mode, tag, 1);
            }
        });
        limitRoom(tag, mode, list, false);
        buttons[i] = b;
    }
    // This mode has only two rooms, so the last two buttons are hidden and the others are centred
    // with a gap of 150. With a view 960 wide and buttons of 200, the margin is (960 - 400 - 150)
    // / 2 = 205 and the centres are at 305 and 655.
    if (mode == kLaizi) {
        buttons[2]->setVisible(false);
        buttons[3]->setVisible(false);
        const float w = buttons[0]->getContentSize().width * buttons[0]->getScaleX();
        const int m = static_cast<int>((m_visible.width - 2 * w - 150) / 2);
        buttons[0]->setPositionX(m + w / 2);
        buttons[1]->setPositionX(m + w + w / 2 + 150);
    }
}

void MainScene::limitRoom(int type, const std::string& mode, eng::Node* list, bool pressed) {
    eng::Node* button = list ? list->getChildByTag(type) : nullptr;
    if (button == nullptr) return;
    // The old lines must go first, or each press would draw new text over them. These tags 1 and 2
    // belong to the button's children and have nothing to do with the room tags in the list.
    button->removeChildByTag(1);
    button->removeChildByTag(2);
    ddzModeToDoCheckInfo info{};
    ddzProject::getGameInfo(getNormalRoomID(mode, type), &info);
    std::string limits = changeGoldToString(info.m_nMinGold);
    // A negative maximum means no upper limit and prints a word in place of a range. Limits of
    // 1000 and 50000 become 1 with the "qian" word, a dash, 5 with the "wan" word, and then the
    // coin word.
    if (info.m_nMaxGold < 0) {
        limits += YInternationWords::chineseWord("beyond");
    } else {
        limits += "-" + changeGoldToString(info.m_nMaxGold);
    }
    limits += YInternationWords::chineseWord("coin");
    const std::string base =
        YInternationWords::chineseWord("basescore") + std::to_string(info.m_nBaseScore);
    const float x = button->getContentSize().width / 2;
    const eng::Color4B colour(255, 252, 211, 255);
    auto top = eng::Label::createWithSystemFont(limits, "", 15);
    top->setTextColor(colour);
    top->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    top->setPosition(x, pressed ? 45 : 50);
    button->addChild(std::move(top), 1, 1);
    auto bottom = eng::Label::createWithSystemFont(base, "", 15);
    bottom->setTextColor(colour);
    bottom->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    bottom->setPosition(x, pressed ? 25 : 30);
    button->addChild(std::move(bottom), 1, 2);
}

// Types outside the known range fall back to the mode's first room: in kHappy type 3 is 1030 while
// 0 or 5 gives 1010, and in kLaizi only type 2 differs from 8001. An unknown mode also gives 1010.
int MainScene::getNormalRoomID(const std::string& mode, int type) {
    if (mode == kHappy) {
        static const int kRooms[4] = {1010, 1020, 1030, 1040};
        return (type >= 1 && type <= 4) ? kRooms[type - 1] : 1010;
    }
    if (mode == kLaizi) return type == 2 ? 8002 : 8001;
    return 1010;
}

int MainScene::getCrackRoomID(int level) {
    // Level 3 gives 4030 and level 10 gives 4100. Level 1 and values out of range give 4010.
    return (level >= 2 && level <= 10) ? 4000 + 10 * level : 4010;
}

// Splits the amount into ten thousands, thousands and hundreds, each followed by its unit word,
// and adds the rest as plain digits. 12345 becomes 1 wan 2 qian 3 bai 45, and empty groups are
// skipped, so 10050 becomes 1 wan 50. 25000 is an exception that stays in digits.
std::string MainScene::changeGoldToString(int n) {
    if (n == 25000) return "25000";
    std::string out;
    if (n > 9999) {
        out += std::to_string(n / 10000) + YInternationWords::chineseWord("wan");
        n %= 10000;
    }
    if (n > 999) {
        out += std::to_string(n / 1000) + YInternationWords::chineseWord("qian");
        n %= 1000;
    }
    if (n > 99) {
        out += std::to_string(n / 100) + YInternationWords::chineseWord("bai");
        n %= 100;
    }
    if (n > 0) out += std::to_string(n);
    return out;
}

// Returns 1 once the jump to the table has been made and 0 if the player was refused. Both limits
// are inclusive: with 1000 and 50000, those amounts get in, while 999 and 50001 do not. A maximum
// of 0 or below sets no upper limit. showTip 0 refuses silently.
int MainScene::enterRoom(const std::string& mode, int type, int showTip) {
    if (m_bLeaving) return 0;
    const int room = getNormalRoomID(mode, type);
    ddzModeToDoCheckInfo info{};
    ddzProject::getGameInfo(room, &info);
    const int gold = PersonData::getInstance()->getGoldCount();
    if (gold < info.m_nMinGold) {
        if (showTip) roomTip(1, 1);
        return 0;
    }
    if (info.m_nMaxGold > 0 && gold > info.m_nMaxGold) {
        if (showTip) roomTip(2, 0);
        return 0;
    }
    // Stored before the jump so that the next quick play from the mode cards starts in the same
    // mode.
    PersonData::getInstance()->setLastPlayGame(mode == kLaizi ? 1.0f : 0.0f);
    jumpToScene(room);
    return 1;
}

void MainScene::quickPlayGame() {
    if (m_bLeaving) return;
    const eng::Node* happy = getChildByName(kHappy);
    const eng::Node* laizi = getChildByName(kLaizi);
    const bool laiziShown = laizi != nullptr && laizi->isVisible();
    const bool happyShown = happy != nullptr && happy->isVisible();
    // A visible room list decides the mode. With neither of the two open, which includes the
    // endgame levels, the mode played last is used.
    const std::string mode =
        (laiziShown || (!happyShown && PersonData::getInstance()->getLastPlayGame() == 1)) ? kLaizi
                                                                                           : kHappy;
    // Tries the rooms in order and stops at the first that admits the player. Type 0 and types
    // beyond the mode's rooms repeat the first room, which changes nothing after a silent refusal.
    // Only if all tries fail does a single tip appear.
    for (int type = 0; type <= 4; ++type)
        if (enterRoom(mode, type, 0) == 1) return;
    roomTip(1, 1);
}

// Kind 1 is for too little gold and other kinds are for too much. With too little gold the offer
// depends on the remote switch and on what was bought already, while the toast always follows.
void MainScene::roomTip(int kind, int flag) {
    (void)flag;
    if (kind == 1) {
        if (HttpData::getInstance()->getIsShowGold()) {
            const LobbyPage pack = PersonData::getInstance()->getBuyLimited()
                                       ? LobbyPage::CasualPlayGift
                                       : LobbyPage::TimelimitGift;
            lobbypages::showGift(pack, nullptr);
        }
        ToastDialog::show(YInternationWords::getTips("jbbz"), 20);
    } else {
        TipsDialog::Show(
            YInternationWords::chineseWord("jsgg1") + YInternationWords::chineseWord("jsgg2"), 24,
            nullptr, 1);
    }
}

// arg is a room number when it comes from enterRoom and a level from 1 to 10 when it comes from
// endingPlay; it is handed to GameScene unchanged.
void MainScene::jumpToScene(int arg) {
    // One way out: a second tap in the same frame must not build a second table.
    if (m_bLeaving) return;
    // Has to be set before the scene is replaced, because the button, key and dialog callbacks of
    // this layer all check it, here or on their own.
    m_bLeaving = true;
    AudioManager::getInstance()->setIsPlayBomb(false);
    eng::Director::getInstance().replaceScene(GameScene::createScene(arg));
}

// ---- endgame levels -------------------------------------------------------------------

void MainScene::endingType() {
    eng::Node* list = getChildByName(kCrack);
    if (list == nullptr) return;
    // A filled list holds the back button and ten levels, so more than three children means it was
    // built before and needs only title and visibility.
    if (list->getChildrenCount() > 3) {
        setGameTitle(3);
        list->setVisible(true);
        return;
    }
    eng::Button* back =
        list->add(eng::Button::create("btn_normal_back.png", "btn_pressed_back.png", ""));
    back->setName("BACK_BTN");
    back->setTouchEnabled(true);
    back->setAnchorPoint(eng::Vec2(0, 1));
    back->setPosition(topPos(33, 27));
    back->addTouchEventListener([this](eng::Widget*, eng::TouchEventType type) {
        if (type != eng::TouchEventType::Ended || m_bLeaving) return;
        AudioManager::getInstance()->btnBackSound();
        backToMain();
    });
    setGameTitle(3);

    int highest = 0;
    // With eleven slots the index equals the level number, and slot 0 stays empty.
    eng::Button* buttons[11] = {};
    eng::Label* digits[11] = {};
    for (int i = 1; i <= 10; ++i) {
        // The third argument asks only for the state, so building the list never starts a level.
        const bool locked = endingPlay(kCrack, i, 1) == -1;
        eng::Button* b = list->add(
            locked ? eng::Button::create("btn_normal_cj_03.png", "btn_normal_cj_03.png", "")
                   : eng::Button::create("btn_normal_cj_02.png", "btn_pressed_cj_02.png", ""),
            0, i);
        b->setName("LEVEL" + std::to_string(i));
        b->setTag(i);
        b->setTouchEnabled(true);
        b->setScale(m_ui);
        const eng::Size s = b->getContentSize();
        // Two rows of five, 155 units apart. Without the half button width, level 1 starts at 155
        // - 49 = 106 and level 6 at 930 - 824 = 106, so the columns line up; getPosByMiddle then
        // scales the point to the screen.
        const eng::Vec2 p = i <= 5 ? eng::Vec2(155.0f * i - 49 + s.width / 2, 472 - s.height / 2)
                                   : eng::Vec2(155.0f * i - 824 + s.width / 2, 315 - s.height / 2);
        b->setPosition(getPosByMiddle(p));
        digits[i] = b->add(eng::Label::createWithCharMap(
                               locked ? "img_ddz_cj_nub_03.png" : "img_ddz_cj_nub_02.png", 31, 42,
                               '0', std::to_string(i)),
                           1, "num");
        digits[i]->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        digits[i]->setPosition(s.width / 2, s.height / 2);
        eng::Sprite* lock = b->add(eng::Sprite::create(), 2, "lock");
        lock->setPosition(s.width / 2, s.height / 2);
        // The look is 0 for locked, 1 for open, and 2 for passed, which the second loop assigns.
        m_levelLook[i] = locked ? 0 : 1;
        if (locked) {
            lock->setSpriteFrame("img_cj_suo.png");
        } else {
            highest = i;
        }
        b->addTouchEventListener([this, i](eng::Widget*, eng::TouchEventType type) {
            if (type != eng::TouchEventType::Ended || m_bLeaving) return;
            AudioManager::getInstance()->btnSound();
            // The state is asked for again at the tap instead of using the one from build time, so
            // the answer reflects the current progress.
            if (endingPlay(kCrack, i, 1) == -1) {
                TipsDialog::Show(YInternationWords::getTips("notUnLockCrarck"), 24, nullptr, 1);
            } else {
                endingPlay(kCrack, i, 0);
            }
        });
        buttons[i] = b;
    }
    for (int i = 1; i <= highest; ++i) {
        // Levels open one after another, so the ones below the highest open level count as passed:
        // with level 4 open, 1 to 3 get the passed look. Level 10 has no successor to prove it, so
        // the task state of its room, 4100, decides.
        const bool passed =
            i < highest || (i == 10 && ddzProject::manager_GetddzRenWuTry(4100) != -1);
        if (!passed) continue;
        m_levelLook[i] = 2;
        buttons[i]->loadTextures("btn_normal_cj_01.png", "btn_pressed_cj_01.png", "");
        // A char map takes its picture at creation: the passed digits replace the open ones.
        const eng::Vec2 at = digits[i]->getPosition();
        buttons[i]->removeChild(digits[i]);
        eng::Label* d = buttons[i]->add(
            eng::Label::createWithCharMap("img_ddz_cj_nub_01.png", 31, 42, '0', std::to_string(i)),
            1, "num");
        d->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        d->setPosition(at);
    }
}

int MainScene::endingPlay(const std::string& mode, int level, int checkOnly) {
    (void)mode;
    // Returns -1 for a level that does not open and 1 otherwise. With checkOnly set nothing else
    // happens. Without it, 1 can also mean that only the dialog was shown and the jump still
    // depends on the player.
    const int room = getCrackRoomID(level);
    // 0 is a closed level; a facade that cannot answer (-1) opens nothing either.
    if (ddzProject::manager_GetPlayMode(room) <= 0) return -1;
    if (checkOnly) return 1;
    if (m_bLeaving) return 1;
    // Rooms up to 4029 are levels 1 and 2, which start at once. Higher levels do so only if their
    // task state is 2; otherwise the dialog comes first.
    if (room <= 4029 || ddzProject::manager_GetddzRenWuTry(room) == 2) {
        jumpToScene(level);
    } else {
        // The dialog's callback may come after the lobby is gone, so it holds a NodeRef and checks
        // it, where a bare this could dangle.
        eng::NodeRef<MainScene> self = ref<MainScene>();
        EndTipDialog::Show([self, level](eng::Node*) {
            if (MainScene* lobby = self.get()) lobby->jumpToScene(level);
        });
    }
    return 1;
}

// ---- entry pop-ups and refresh --------------------------------------------------------

void MainScene::entryPopups() {
    // Picks one of three paths. With no offer yet today and a login streak value of 0 it shows the
    // sign-in, then the offers. If already offered, only the low gold tip can follow. In the
    // remaining case the offers come without a sign-in, and the tip if none opened.
    PersonData* person = PersonData::getInstance();
    // Once a day: a run that already offered them, or an earlier run today, skips the offers.
    const int day = today();
    // If the clock gives no day, the stored one is not compared, and only the flag of the current
    // run can block the offers.
    const bool offeredToday =
        person->getShowBox() || (day != 0 && prefs::getInt(kPopupDayKey, 0) == day);
    auto markOffered = [day] {
        if (day != 0) prefs::setInt(kPopupDayKey, day);
    };
    if (!offeredToday && ddzProject::manager_GetddzLianXuUsed(0) == 0) {
        person->setBrokeGold(0);
        // The day is stored now and not when the page opens, so leaving the lobby during the delay
        // still uses up today's offer.
        markOffered();
        scheduleOnce(
            [this](float) {
                const int days = ddzProject::manager_GetddzLianXuTry();
                bool opened = false;
                if (days >= 1) {
                    // showBox is handed over as the follow-up of the page, so the gift does not
                    // cover the sign-in. It must run either from there or from the fallback below,
                    // not from both.
                    opened = lobbypages::showSignIn(
                        days, HttpData::getInstance()->getIsShowKey(), [this] { showBox(); }, true);
                }
                // No sign-in page to close: the offer that would follow it comes now.
                if (!opened) showBox();
            },
            kPopupDelay, "entryPopups");
        eng::Node* bottom = getChildByName(kBottomNode);
        setRedTipState(bottom ? bottom->getChildByName("STORE_BTN") : nullptr, true);
    } else if (offeredToday) {
        scheduleOnce([this](float) { brokeGoldTip(); }, kPopupDelay, "entryPopups");
    } else {
        markOffered();
        scheduleOnce(
            [this](float) {
                if (!showBox()) brokeGoldTip();
            },
            kPopupDelay, "entryPopups");
    }
}

void MainScene::brokeGoldTip() {
    PersonData* person = PersonData::getInstance();
    const int gold = person->getGoldCount();
    // The tip needs gold from 0 up to just below kBrokeGold, so a negative amount does not trigger
    // it. getBrokeGold must also be at most 1.
    if (gold >= 0 && gold < kBrokeGold && person->getBrokeGold() <= 1)
        TipsDialog::Show(YInternationWords::getTips("brokeGold"), 24, nullptr, 1);
}

// Opens at most one gift page, in the order festival, new player, then the regular offer, and
// returns whether one opened. The first that qualifies ends the search, even if its page could not
// be shown.
bool MainScene::showBox() {
    PersonData* person = PersonData::getInstance();
    HttpData* remote = HttpData::getInstance();
    // Set before any page is tried, so a second lobby in the same run skips the offers even when
    // none opened.
    person->setShowBox(true);
    if (remote->getIsShowJieRi() && !person->getBuyFestival())
        return lobbypages::showGift(LobbyPage::FestivalGift, nullptr);
    if (remote->getIsShowFen() && !person->getBuyNewPlayer())
        return lobbypages::showGift(LobbyPage::NewHandGift, nullptr);
    const int runs = person->getRunTimes();
    const int every = remote->getIsShowStart();
    if (runs <= 0 || every <= 0) return false;
    // The regular offer comes at every multiple of the remote value: with 3 it appears on runs 3,
    // 6 and 9. The check above keeps the division away from zero.
    if (runs % every == 0) {
        return lobbypages::showGift(
            person->getBuyLimited() ? LobbyPage::CasualPlayGift : LobbyPage::TimelimitGift,
            nullptr);
    }
    return false;
}

void MainScene::refreshData() {
    // The notification can arrive while another scene is running, and the nodes are then left
    // alone.
    if (running() != this) return;
    refreshGold();
    if (top() != nullptr && PersonData::getInstance()->getFortuneGod() > 0) timeReduceUI();
    PersonData* person = PersonData::getInstance();
    // Gift buttons may not exist, since buildMiddle creates them on conditions and a purchase can
    // remove them, so each is looked up and checked before it is hidden.
    if (eng::Node* m = middle()) {
        if (person->getBuyFestival())
            if (eng::Node* b = m->getChildByName("FESTIVAL_BAG_BTN")) b->setVisible(false);
        if (person->getBuyLimited())
            if (eng::Node* b = m->getChildByName("LIMIT_BAG_BTN")) b->setVisible(false);
        if (person->getBuyNewPlayer())
            if (eng::Node* b = m->getChildByName("NEWPLAYER_BAG_BTN")) b->setVisible(false);
    }
}
