// The table's moving parts around the cards: the play hub that picks each play's animation, the
// bomb's flight and the table shake with the vibration, the flying multiple, the clock and
// battery of the tool bar, and the card-counter panel.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include "AudioManager.h"
#include "GameScene/GameScene.h"
#include "PersonData.h"
#include "Shake.h"
#include "WriteLog.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/anim/armature.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

namespace {

// Tag for the running shake action on the layer, so that a new shake can find and stop the old
// one.
constexpr int kShakeTag = 7301;
// This value is shared with the two tags below without a clash: this one marks an action on the
// multiple's label, the next a child of the counter panel, and the third a child of that toggle.
// Tags need to differ only among siblings or among the actions of one node.
constexpr int kMulPulseTag = 101;
constexpr int kNoteToggleTag = 101;
constexpr int kNoteArrowTag = 101;
// Base of the count labels' tags: the card value is added to it, so value 3 has tag 2003 and value
// 17 has tag 2017.
constexpr int kNoteLabelTag = 2000;
constexpr const char* kClockKey = "systemTimeAndBatteryChange";

// Where the table's layer stands when it is not shaking (remembered at the first shake).
bool s_bLayerHomeSet = false;
eng::Vec2 s_LayerHome;
// The card-counter panel is slid open; kept for the whole run, also at later tables.
bool s_bNoteCardOpen = false;

// Holds the replaceable time source in a function-local static, which is built at first use. It
// stays empty until setWallClock fills it, and timeToString then falls back to the system time.
GameScene::WallClock& wallClock() {
    static GameScene::WallClock clock;
    return clock;
}

// Seats index three-entry tables such as kStart in playBombAni, so this check has to come before
// any such access.
bool validSeat(int seat) { return seat >= 0 && seat <= 2; }

// One line in the log for each animation that cannot be loaded, however often it is asked for.
void logMissingOnce(const std::string& name, const std::string& why) {
    static std::set<std::string> logged;
    // insert reports true just for a name that is new to the set. The key is the name alone, so a
    // later failure of the same animation for another reason is not logged.
    if (logged.insert(name).second)
        WriteLog("animation %s missing: %s\n", name.c_str(), why.c_str());
}

}  // namespace

// ---- Seams ----------------------------------------------------------------------------------

void GameScene::setWallClock(WallClock clock) { wallClock() = std::move(clock); }

bool GameScene::isNoteCardOpen() { return s_bNoteCardOpen; }

// Changes the flag alone. A panel already on the table keeps its place and arrow until noteCards
// or noteNoteCardMoveAction next reads the flag.
void GameScene::setNoteCardOpen(bool open) { s_bNoteCardOpen = open; }

// ---- Animations of a play ---------------------------------------------------------------------

bool GameScene::ensureAni(const std::string& name) {
    // Loaded armatures are found in the factory, so the files are read once. A failure is not
    // remembered: the next play tries the files again, and just the log line is held back.
    eng::ArmatureFactory& factory = eng::ArmatureFactory::getInstance();
    if (factory.hasArmature(name)) return true;
    const eng::Status loaded =
        factory.addArmatureFile("ani/" + name + "/skeleton.xml", "ani/" + name + "/texture.xml");
    if (loaded.isOk()) return true;
    logMissingOnce(name, loaded.message());
    return false;
}

// Picks name, place and scale by the type of play, then starts the animation on this layer. The
// point p matters for SingeS and DoubleS alone; the other types have fixed places. Returns null
// for a bad seat, a type without an animation or files that fail to load, so callers must allow
// for it.
eng::Node* GameScene::playCardAni(int seat, int type, eng::Vec2 p) {
    if (!validSeat(seat)) return nullptr;
    const float u = m_fUIScale;
    const char* name = nullptr;
    eng::Vec2 at;
    float scale = u;
    switch (type) {
        case CardsType::SingeS:
            name = "fla_shunzi";
            // The x is fixed per seat, while y follows p. Seats 0 and 2 stand 40 scaled units
            // lower: with u = 1 and p.y = 300 they get 260, and seat 1 keeps 300.
            at = eng::Vec2(seat == 0   ? 343.0f
                           : seat == 1 ? 429.0f
                                       : 550.0f,
                           seat == 1 ? p.y : p.y - 40 * u);
            break;
        case CardsType::DoubleS:
            name = "fla_liandui";
            at = eng::Vec2(p.x, p.y + 60 * u);
            scale = 0.8f * u;
            break;
        case CardsType::ThreeS:
        case CardsType::ThreeD:
        case CardsType::ThreeTD:
            name = "fla_feiji";
            at = getPosByMiddle(eng::Vec2(501, 271));
            break;
        case CardsType::Bomb:
            return playBombAni(seat);
        case CardsType::KingBomb:
            name = "fla_huojian";
            at = getPosByMiddle(eng::Vec2(474, 318));
            break;
        default:
            return nullptr;  // the other plays have no animation
    }
    if (!ensureAni(name)) return nullptr;
    return buildAndPlayAni(name, 1000, at, "play", this, true, scale);
}

// The bomb starts near its seat in the "daiji" movement, flies a curve to the middle of the screen
// and goes off there. The effects hang on the end of the flight, so they start 0.35 seconds after
// the call. Returns null if the seat is bad or the animation cannot be had.
eng::Node* GameScene::playBombAni(int seat) {
    if (!validSeat(seat)) return nullptr;
    const float W = m_visibleSize.width;
    static const eng::Vec2 kStart[3] = {{10, 550}, {200, 0}, {950, 550}};
    // Control points of the curve. Those of seat 2 mirror seat 0 across the width: with W = 960, x
    // 265 becomes 695. They depend on W and so are built on each call, unlike the static start
    // points.
    const eng::Vec2 c1[3] = {{265, 594}, {230, 428}, {W - 265, 594}};
    const eng::Vec2 c2[3] = {{387, 509}, {385, 478}, {W - 387, 509}};
    if (!ensureAni("fla_zadan")) return nullptr;
    eng::Node* bomb = buildAndPlayAni("fla_zadan", 2000, getPosByMiddle(kStart[seat]), "daiji",
                                      this, false, 0.8f * m_fUIScale);
    if (bomb == nullptr) return nullptr;
    const eng::Vec2 centre(W / 2, m_visibleSize.height / 2);
    bomb->runAction(eng::Sequence::make(
        eng::BezierTo::create(0.35f, getPosByMiddle(c1[seat]), getPosByMiddle(c2[seat]), centre),
        eng::CallFuncN::create([this](eng::Node* n) {
            if (auto* a = dynamic_cast<eng::Armature*>(n)) a->play("zadan");
            layerShake(0.4f);
            startVibrator(600);
            AudioManager* audio = AudioManager::getInstance();
            audio->cardSound(2);
            audio->playBgSound(2);
        }),
        // The burst is over well before this; the node goes with the other play effects.
        eng::DelayTime::create(kPlayAniSeconds), eng::RemoveSelf::create()));
    return bomb;
}

// ---- Shake and vibration ----------------------------------------------------------------------

void GameScene::layerShake(float seconds) {
    // The home place is taken once and kept for the whole run, so the first call must find the
    // layer at rest. Reading it on each call could take a shifted place in the middle of a shake
    // as home.
    if (!s_bLayerHomeSet) {
        s_LayerHome = getPosition();
        s_bLayerHomeSet = true;
    }
    // A shake that is still running ends first, so it cannot leave the layer off its place.
    stopActionByTag(kShakeTag);
    // Stopping the old sequence also drops its closing Place, so the layer has to be put back by
    // hand before the new shake starts.
    setPosition(s_LayerHome);
    const eng::Vec2 home = s_LayerHome;
    auto shake = eng::Sequence::make(std::unique_ptr<eng::Action>(Shake::create(seconds, 0, 10)),
                                     eng::Place::create(home));
    shake->setTag(kShakeTag);
    runAction(std::move(shake));
}

// Goes back to background music 1 after a bomb's music. While something still plays it returns
// with the flag left set, so a later call can make the switch; it therefore has to be called again
// until the music has ended.
void GameScene::bombMusicReturn() {
    AudioManager* audio = AudioManager::getInstance();
    if (!audio->getIsBgMusicOn() || !audio->getIsPlayBomb()) return;
    if (eng::AudioEngine::getInstance().isBackgroundMusicPlaying()) return;
    // Once the flag is cleared, further calls stop at the first test and do not restart the music.
    audio->setIsPlayBomb(false);
    audio->playBgSound(1);
}

void GameScene::startVibrator(int ms) {
    // The player's setting is asked at each start. stopVibrator does not ask it, so a vibration
    // begun before the setting was turned off can still be ended.
    if (PersonData::getInstance()->getShake()) CallStartVibrator(ms);
}

void GameScene::stopVibrator() { CallStopVibrator(); }

// ---- The flying multiple ----------------------------------------------------------------------

void GameScene::showCardMul(int seat) {
    if (!validSeat(seat)) seat = 1;
    const int m = ddzProject::GetCurrentMultiples();
    char text[24];
    // The character map begins at '0', and ':' follows '9' in ASCII, so the leading ':' picks the
    // cell after the ten digits.
    std::snprintf(text, sizeof text, ":%d", m);
    eng::Label* label = nullptr;
    // A label still standing from any seat is taken over, so two multiples do not lie on top of
    // each other. Labels already in flight are named showmul100 to showmul102 and are not found
    // here.
    for (int i = 0; i < 3 && label == nullptr; ++i)
        label = dynamic_cast<eng::Label*>(getChildByName("showmul" + std::to_string(i)));
    if (label != nullptr) {
        // This also drops the old label's pending landing, so the room bar skips that number and
        // gets the newer one.
        label->stopAllActions();
        label->setString(text);
    } else {
        auto made = eng::Label::createWithCharMap("img_beishu_nub.png", 55, 94, '0', text);
        made->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label = add(std::move(made), 2000, "showmul" + std::to_string(seat));
    }
    label->setPosition(
        m_visibleSize.width / 2,
        m_visibleSize.height / 2 + static_cast<int>(label->getContentSize().height / 2) + 10);
    label->setScale(0.15f);

    eng::Node* bar = roomBarPicture();
    auto* beishu = bar ? dynamic_cast<eng::Label*>(bar->getChildByName("beishu")) : nullptr;
    // Without a room bar label the multiple flies to the middle of the top edge, and the landing
    // step then has nothing to update.
    eng::Vec2 target(m_visibleSize.width / 2, m_visibleSize.height);
    if (beishu != nullptr) {
        target = convertToNodeSpace(bar->convertToWorldSpace(beishu->getPosition()));
        // While the tool bar is down the room bar waits above the screen; fly to where the
        // label will stand.
        if (m_bRoomBarShown == 0) target.y -= 67;
    }
    const eng::Vec2 from = label->getPosition();
    // The flight time grows with the distance at 900 units a second, so 450 units take half a
    // second and the speed looks the same on all screens.
    const float flight = std::hypot(target.x - from.x, target.y - from.y) / 900.0f;
    const std::string flyingName = "showmul" + std::to_string(seat + 100);
    eng::NodeRef<eng::Label> mul = beishu ? beishu->ref<eng::Label>() : eng::NodeRef<eng::Label>();
    // The pop, the wobble and the pauses take 1.4 seconds before the renaming; until then a new
    // multiple reuses this label. The wobble's steps add up to 10 units to the right, which does
    // no harm because MoveTo heads for a fixed point.
    label->runAction(eng::Sequence::make(
        eng::ScaleTo::create(0.1f, 0.9f), eng::MoveBy::create(0.05f, eng::Vec2(12, 0)),
        eng::MoveBy::create(0.05f, eng::Vec2(-12, 0)), eng::MoveBy::create(0.05f, eng::Vec2(-4, 0)),
        eng::MoveBy::create(0.05f, eng::Vec2(14, 0)), eng::MoveBy::create(0.05f, eng::Vec2(-4, 0)),
        eng::MoveBy::create(0.05f, eng::Vec2(4, 0)), eng::DelayTime::create(0.8f),
        eng::ScaleTo::create(0.2f, 1.0f),
        // Renamed, so a newer multiple makes a label of its own instead of taking this one.
        eng::CallFuncN::create([flyingName](eng::Node* n) { n->setName(flyingName); }),
        eng::Spawn::make(eng::MoveTo::create(flight, target), eng::ScaleTo::create(flight, 0.3f)),
        eng::CallFunc::create([mul, m] {
            // The room bar label may have gone during the flight, so it is fetched through the
            // handle and tested instead of being kept as a plain pointer.
            eng::Label* l = mul.get();
            if (l == nullptr) return;
            l->setString(std::to_string(m));
            // A pulse cut short would leave the label enlarged, and ScaleBy works from the current
            // scale. Stopping it and resetting to 1 keeps repeated multiples from growing the
            // label step by step.
            l->stopActionByTag(kMulPulseTag);
            l->setScale(1.0f);
            auto pulse = eng::Sequence::make(eng::ScaleBy::create(0.2f, 1.3f),
                                             eng::ScaleBy::create(0.2f, 1.3f)->reverse());
            pulse->setTag(kMulPulseTag);
            l->runAction(std::move(pulse));
        }),
        eng::RemoveSelf::create()));
}

// ---- Clock and battery ------------------------------------------------------------------------

std::string GameScene::clockText(int hours, int minutes) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hours % 24, minutes % 60);
    return text;
}

// Reads up to three leading digits and stops at the first other character: "85%" gives 85, "250"
// is capped to 100, and an empty text or one without a leading digit gives 0. The limit of three
// digits also rules out an overflow.
int GameScene::batteryPercent(const std::string& text) {
    int value = 0;
    for (size_t i = 0;
         i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i < 3; ++i)
        value = value * 10 + (text[i] - '0');
    return value > 100 ? 100 : value;
}

// Builds the clock and battery nodes under the tool bar picture. The bar owns them and the members
// just point to them, so those pointers are good only as long as the bar's children live. Without
// a tool bar nothing is built and the members are left as they were.
void GameScene::showSystemTimeAndBattery(int) {
    eng::Node* bar = toolBarPicture();
    if (bar == nullptr) return;
    const eng::Size s = bar->getContentSize();
    auto clock = eng::Label::createWithCharMap("img_time_nub.png", 22, 27, '0', "00:00");
    clock->setPosition(s.width / 2, 20);
    clock->setOpacity(125);
    m_pClockLabel = bar->add(std::move(clock), 1, "clocklabel");
    auto battery = eng::Label::createWithCharMap("img_grxx_nub01.png", 14, 18, '0', "20:");
    battery->setOpacity(50);
    battery->setScale(0.7f);
    battery->setPosition(s.width / 2 - 32, 50);
    m_pBatteryLabel = bar->add(std::move(battery), 1, "batterylabel");
    eng::Sprite* frame =
        bar->add(eng::Sprite::createWithSpriteFrameName("img_ddz_dc_bg.png"), 1, "batteryframe");
    frame->setAnchorPoint(eng::Vec2(0, 1));
    frame->setPosition(s.width / 2 - 5, 57);
    auto fill = eng::ProgressTimer::create("img_ddz_dc01.png");
    fill->setMidpoint(eng::Vec2(0, 1));
    fill->setBarChangeRate(eng::Vec2(1, 0));
    fill->setAnchorPoint(eng::Vec2(0, 0.5f));
    fill->setPosition(7, frame->getContentSize().height / 2);
    fill->setPercentage(20);
    m_pBatteryBar = frame->add(std::move(fill), 1, "batterybar");
    m_pBatteryFrame = frame;
    // Replaces the starting texts and the 20 percent fill at once with real values; it must come
    // after the members are set.
    systemTimeAndBatteryChange(0);
}

void GameScene::timeToString() {
    // An installed clock takes precedence over the system time, which lets the shown time be
    // controlled from outside.
    const std::time_t now = wallClock() ? wallClock()() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (m_pClockLabel != nullptr) m_pClockLabel->setString(clockText(local.tm_hour, local.tm_min));
}

void GameScene::systemTimeAndBatteryChange(float) {
    timeToString();
    const int percent = batteryPercent(CallGetPowerPercent());
    // The character map has digits and ':' only: the label shows the number read from the host.
    if (m_pBatteryLabel != nullptr) m_pBatteryLabel->setString(std::to_string(percent) + ":");
    if (m_pBatteryBar != nullptr) m_pBatteryBar->setPercentage(static_cast<float>(percent));
}

// Switching on refreshes at once, because the first scheduled call comes only after 5 seconds.
// Switching off leaves the last values on show. Both branches must use the same key, or the
// updates could not be stopped.
void GameScene::clockUpdates(bool on) {
    if (!on) {
        unschedule(kClockKey);
        return;
    }
    systemTimeAndBatteryChange(0);
    schedule([this](float dt) { systemTimeAndBatteryChange(dt); }, kClockKey, 5.0f);
}

// ---- The card counter -------------------------------------------------------------------------

namespace {
bool counterActive() { return PersonData::getInstance()->getNoteCardIsUse() > 0; }
}  // namespace

// With an active counter this merely decides whether the panel starts open; building it is left to
// noteCards. Without one it puts up the offer button, except in endgame mode or when the button is
// already there.
void GameScene::noteCardInit() {
    PersonData* person = PersonData::getInstance();
    if (counterActive()) {
        // The first table with a counter opens its panel.
        if (!person->getGuideNoteShow()) {
            s_bNoteCardOpen = true;
            person->setGuideNoteShow(true);
        }
        return;
    }
    if (inEndgameMode() || getChildByName("notecardbtn") != nullptr) return;
    auto offer = eng::Button::create("btn_normal_icon_jpq.png", "btn_pressed_icon_jpq.png");
    offer->setScale(m_fUIScale);
    offer->setPosition(m_visibleSize.width - offer->getContentSize().width / 2, 250 * m_fUIScale);
    eng::Button* b = add(std::move(offer), 40, "notecardbtn");
    b->addTouchEventListener([this](eng::Widget*, eng::TouchEventType type) {
        // The counter may have become active since the button was made, so this is tested again at
        // the touch.
        if (type != eng::TouchEventType::Ended || counterActive()) return;
        AudioManager::getInstance()->btnSound();
        noteCardOfferPressed();
    });
}

void GameScene::refreshNoteDate() {
    // The flag must be set before noteCards runs, since that picks the arrow picture and decides
    // on the slide from it. Setting the guide mark afterwards keeps noteCardInit from opening the
    // panel again once the player has closed it.
    s_bNoteCardOpen = true;
    noteCards(2);
    PersonData::getInstance()->setGuideNoteShow(true);
    removeNamed("notecardbtn");
}

// Mode 1 puts the panel away, mode 2 shows it after a purchase, and other values show it for a
// hand. Whatever the mode, the panel is removed when the counter is not active or the endgame is
// on.
void GameScene::noteCards(int mode) {
    eng::Node* panel = getChildByName("notecardbg");
    if (!counterActive() || inEndgameMode()) {
        if (panel != nullptr) panel->removeFromParent();
        return;
    }
    const float u = m_fUIScale;
    // The distance the panel slides: 74 at scale 1, 37 at scale 0.5. The panel is anchored at its
    // bottom edge, so y = 0 is open and y = -h is closed.
    const int h = static_cast<int>(74 * u);
    const float x = m_visibleSize.width / 2 - 20 * u;
    if (mode == 1) {
        if (panel == nullptr) return;
        // Stops a reveal that is still waiting, which would otherwise bring the panel back. The
        // open flag is left alone, so the next showing slides out again if the player had it open.
        panel->stopAllActions();
        panel->setPosition(x, static_cast<float>(-h));
        panel->setVisible(false);
        if (eng::Node* toggle = panel->getChildByTag(kNoteToggleTag))
            if (auto* arrow = dynamic_cast<eng::Sprite*>(toggle->getChildByTag(kNoteArrowTag)))
                arrow->setSpriteFrame("img_jpq_up01.png");
        return;
    }
    float delay = 1.0f;
    if (panel == nullptr) {
        auto made = eng::Sprite::createWithSpriteFrameName("img_dpjm_jpq_bg.png");
        made->setAnchorPoint(eng::Vec2(0.5f, 0));
        made->setScale(u);
        made->setPosition(x, 0);
        panel = add(std::move(made), 21, "notecardbg");
        // updateNoteCard finds the panel by name, so it can run only after the panel has been
        // added to the layer.
        updateNoteCard(1);
        const eng::Size ps = panel->getContentSize();
        auto toggle = eng::Button::create("btn_normal_jpq.png", "btn_pressed_jpq.png");
        toggle->setPosition(ps.width / 2 + 13.3f, ps.height - 18);
        const eng::Size ts = toggle->getContentSize();
        eng::Button* button = panel->add(std::move(toggle), 1, kNoteToggleTag);
        eng::Sprite* arrow =
            button->add(eng::Sprite::createWithSpriteFrameName(
                            s_bNoteCardOpen ? "img_jpq_down01.png" : "img_jpq_up01.png"),
                        1, kNoteArrowTag);
        arrow->setPosition(ts.width / 2, ts.height / 2);
        // The arrow is a child of the button, so the captured pointer lives as long as the button
        // that calls this.
        button->addTouchEventListener([this, arrow, h](eng::Widget*, eng::TouchEventType type) {
            if (type == eng::TouchEventType::Began) {
                arrow->setSpriteFrame(s_bNoteCardOpen ? "img_jpq_down02.png" : "img_jpq_up02.png");
                return;
            }
            if (type != eng::TouchEventType::Ended) return;
            AudioManager::getInstance()->btnSound();
            s_bNoteCardOpen = !s_bNoteCardOpen;
            // The flag has already been turned over here, so it names the state to move to: h
            // opens the panel and -h closes it.
            noteNoteCardMoveAction(s_bNoteCardOpen ? h : -h);
        });
        panel->setPosition(x, static_cast<float>(-h));
        panel->setVisible(false);
        // Bought between hands: it waits for the next hand start.
        if (mode == 2) {
            // The panel stays built but hidden below the edge; a later call finds it and takes the
            // branch that refreshes the counts.
            if (!isHandRunning()) return;
            delay = 0.2f;
        }
    } else {
        updateNoteCard(1);
    }
    panel->stopAllActions();
    panel->runAction(
        eng::Sequence::make(eng::DelayTime::create(delay), eng::CallFunc::create([this, h] {
                                // The panel is looked up again by name because it may have been
                                // removed during the delay. If it is closed it becomes visible at
                                // its low place without sliding.
                                if (eng::Node* p = getChildByName("notecardbg")) {
                                    p->setVisible(true);
                                    if (s_bNoteCardOpen) noteNoteCardMoveAction(h);
                                }
                            })));
}

void GameScene::noteNoteCardMoveAction(int delta) {
    eng::Node* panel = getChildByName("notecardbg");
    if (panel == nullptr) return;
    auto* toggle = dynamic_cast<eng::Button*>(panel->getChildByTag(kNoteToggleTag));
    if (toggle != nullptr) {
        if (auto* arrow = dynamic_cast<eng::Sprite*>(toggle->getChildByTag(kNoteArrowTag)))
            arrow->setSpriteFrame(s_bNoteCardOpen ? "img_jpq_down01.png" : "img_jpq_up01.png");
        // The toggle is locked for the 0.1 seconds of the slide, so a second tap cannot start an
        // opposite move; the callback at the end unlocks it.
        toggle->setTouchEnabled(false);
        toggle->setBright(false);
    }
    const float x = m_visibleSize.width / 2 - 20 * m_fUIScale;
    // The sign of delta selects an end place, not a step: 74 leads to y = 0 and -74 to y = -74.
    // Repeating a call therefore does not push the panel further.
    const eng::Vec2 to(x, delta > 0 ? 0.0f : -static_cast<float>(std::abs(delta)));
    eng::NodeRef<eng::Button> ref =
        toggle ? toggle->ref<eng::Button>() : eng::NodeRef<eng::Button>();
    panel->runAction(
        eng::Sequence::make(eng::MoveTo::create(0.1f, to), eng::CallFunc::create([ref] {
                                if (eng::Button* b = ref.get()) {
                                    b->setTouchEnabled(true);
                                    b->setBright(true);
                                }
                            })));
}

// Fills in the count for each card value from 17 down to 3, making a label the first time and
// reusing it by tag later. Does nothing without a panel or an active counter.
void GameScene::updateNoteCard(int) {
    eng::Node* panel = getChildByName("notecardbg");
    if (panel == nullptr || !counterActive()) return;
    // Indexed directly by card value, hence 18 entries; 0 to 2 are not shown. A result other than
    // 0 leaves the old counts standing.
    int table[18] = {};
    if (ddzProject::GetMyCurrentCardsTable(table) != 0) return;
    for (int v = 17; v >= 3; --v) {
        auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(kNoteLabelTag + v));
        if (label == nullptr) {
            auto made = eng::Label::createWithSystemFont("0", "", 20);
            // Higher values stand further left, 31 units apart: 17 is at x = 55 and 3 at x = 489.
            made->setPosition(582.0f - 31 * v, 15);
            label = panel->add(std::move(made), 2, kNoteLabelTag + v);
        }
        label->setString(std::to_string(table[v]));
        // A value with no cards counted is hidden instead of showing 0, and its label stays for
        // the next refresh.
        label->setVisible(table[v] != 0);
    }
}
