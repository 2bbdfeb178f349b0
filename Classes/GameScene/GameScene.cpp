// Creation and entry, the one-second tick, the deal, bidding and doubling.
#include "GameScene/GameScene.h"

#include <cmath>
#include <cstdlib>

#include "AudioManager.h"
#include "DialogFactory/ToastDialog.h"
#include "GameScene/CardSprite.h"
#include "MainScene.h"
#include "MyRand.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/event/event.h"
#include "engine/event/notification.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"

// Read from ddzProject at the start of each hand. A value above 0 makes CallDoubleEnd go to the
// wildcard selection instead of straight to play.
int s_nLaiziValue = 0;
bool GameScene::s_bAutoPlay = false;
GameScene::HandResultHook GameScene::s_handResultHook;

namespace {

constexpr const char* kTickKey = "updateState";
constexpr int kDeckSize = 42;
// The two repeating deal actions carry these tags so that each can stop itself from inside its own
// callback.
constexpr int kDealTag = 2088;
constexpr int kDealPassTag = 2089;

// setTimer and showTime find a seat's clock by this name, so both must build it here; seat 1 gives
// "GAME_TIMER1".
std::string timerName(int seat) { return "GAME_TIMER" + std::to_string(seat); }

// Leaves the table for the lobby with a toast on the lobby. The scene changes at the start of
// the next frame, so the toast waits one frame more to land on the incoming scene.
void toLobbyWithToast(int view, const std::string& tipKey, bool tip) {
    eng::Director& director = eng::Director::getInstance();
    director.replaceScene(MainScene::createScene(view));
    if (!tip) return;
    const std::string text = YInternationWords::getTips(tipKey);
    director.runOnGameThread([text] {
        eng::Director::getInstance().runOnGameThread([text] { ToastDialog::show(text, 20); });
    });
}

}  // namespace

// ---- Creation and entry ------------------------------------------------------------------

std::unique_ptr<eng::Scene> GameScene::createScene(int arg) {
    auto scene = eng::Scene::create();
    // When the layer cannot be created the scene is still returned, just without a table in it.
    if (auto layer = create(arg)) scene->addChild(std::move(layer), 0, kLayerName);
    return scene;
}

std::unique_ptr<GameScene> GameScene::create(int arg) {
    auto layer = std::make_unique<GameScene>();
    if (!layer->init(arg)) return nullptr;
    return layer;
}

// Levels 2 to 10 index the table, so level 2 gives 4020 and level 10 gives 4100. Level 1 and
// anything out of range fall back to 4010.
int GameScene::getCrackID(int level) {
    static constexpr int16_t kIds[9] = {4020, 4030, 4040, 4050, 4060, 4070, 4080, 4090, 4100};
    if (level >= 2 && level <= 10) return kIds[level - 2];
    return 4010;
}

// One unsigned comparison tests both ends of 4010..4100. A mode below the range, such as 1010,
// gives a negative difference that wraps to a huge number and fails.
bool GameScene::inEndgameMode() const { return static_cast<unsigned>(m_nModeId - 4010) <= 90u; }

// A hand counts as running from the moment NewGame has dealt it until it is lost on time or
// CheckCurrentPlayEnd stops being negative.
bool GameScene::isHandRunning() const {
    return m_bHandDealt && !m_bLostOnTime && ddzProject::CheckCurrentPlayEnd() < 0;
}

bool GameScene::init(int arg) {
    if (!eng::Layer::init()) return false;
    m_visibleSize = eng::Director::getInstance().getVisibleSize();
    // The argument has two meanings. Above 99 it is a mode id, such as 1010, and the level is -1;
    // otherwise it is an endgame level, so 5 becomes mode 4050.
    if (arg > 99) {
        m_nModeId = arg;
        m_nCrackLevel = -1;
    } else {
        m_nCrackLevel = arg;
        m_nModeId = getCrackID(arg);
    }
    m_fUIScale = PersonData::getInstance()->getUIScale();

    loadAni();
    showUI();
    initListener();
    doKeyListener();

    m_nState = STATE_IDLE;
    noteCardInit();
    // The callback captures this, so onExit has to remove the observer before the layer goes away.
    eng::Director::getInstance().getNotificationCenter().addObserver(this, "refresh_data",
                                                                     [this] { refreshDate(); });
    // The first hand starts one second after the table is built. The key is among those
    // NewGameStart2 unschedules, so a hand started earlier by another path cancels this one.
    scheduleOnce([this](float) { NewGameStart2(); }, 1.0f, "NewGameStart2");
    return true;
}

void GameScene::onExit() {
    eng::Layer::onExit();
    eng::Director::getInstance().getNotificationCenter().removeAllObservers(this);
}

void GameScene::refreshDate() {
    // The table is looked up by name in the running scene, so a refresh that arrives while another
    // scene is showing changes nothing.
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    if (running == nullptr) return;
    auto* table = dynamic_cast<GameScene*>(running->getChildByName(kLayerName));
    if (table != nullptr) table->showPlayerGold(1);
}

void GameScene::doKeyListener() {
    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [this](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::Back) backMainScene();
    };
    addEventListener(std::move(keys));
}

// ---- The tick ---------------------------------------------------------------------------

int GameScene::getRandTime() { return 1 + static_cast<int>(GetMyRand() & 1); }

void GameScene::resetUpdateState(bool stop) {
    // The old tick is removed first, so calling this while the tick already runs restarts it and
    // never leaves two. With stop set, nothing is scheduled again.
    unschedule(kTickKey);
    if (!stop) schedule([this](float dt) { updateState(dt); }, kTickKey, 1.0f);
}

// Drives the hand once a second. It lowers the countdown, waits out a computer's thinking delay,
// then acts according to m_nState. A branch that returns skips the time-out check at the end; one
// that breaks means the human may still be deciding.
void GameScene::updateState(float) {
    AudioManager::getInstance()->bgSoundIsPlaying(true);
    // The sound call above comes before this test, so it is also made on idle ticks.
    if (m_nState == STATE_IDLE) return;
    if (m_nCountDown > 0) {
        --m_nCountDown;
        showTime(m_nCountDown);
    }
    // A delay of 2 drops to 1 and returns on the first tick, then drops to 0 on the second and
    // lets the computer act. A delay of 1 therefore acts on the very next tick.
    if (m_nAIDelay > 0) {
        --m_nAIDelay;
        if (m_nAIDelay > 0) return;
    }
    switch (m_nState) {
        case STATE_CALL_LORD:
            if (m_nTurnSeat != 1) {
                const int seat = m_nTurnSeat;
                const int r = AICallLord(seat);
                // The clock is hidden before CallLordEnd, which may hand the turn to the next
                // seat. A result of 0 means bidding goes on and CallLordManage has to set up that
                // seat.
                setTimer(0, seat);
                if (CallLordEnd(r) == 0) CallLordManage();
                return;
            }
            break;
        case STATE_DOUBLE:
            // m_bDoubleStarted goes from 0 (not begun) to 1 (waiting for decisions) here, and to 2
            // in CallDoubleEnd. The first tick of the phase only sets it up; computers decide on
            // later ticks.
            if (m_bDoubleStarted == 0) {
                m_nCountDown = 10;
                m_nLeftDoubleDelay = getRandTime();
                m_bDoubleStarted = 1;
                m_nDecisionCount = 0;
                // The right seat takes whichever of 1 and 2 the left did not get, so the two
                // computers never decide on the same tick.
                m_nRightDoubleDelay = m_nLeftDoubleDelay == 2 ? 1 : 2;
                for (int seat = 0; seat < 3; ++seat) {
                    if (seat == 1) {
                        PlayerCallDouble();
                    } else if (EnoughColdCallDoulbe(seat) != 0) {
                        // A seat that may not double counts as decided at once, and its delay of
                        // -1 keeps the later ticks from asking it. Without this count the phase
                        // would wait for a third decision that never comes.
                        ++m_nDecisionCount;
                        (seat == 0 ? m_nLeftDoubleDelay : m_nRightDoubleDelay) = -1;
                    } else {
                        setTimer(10, seat);
                    }
                }
                // Both computers may be skipped and the human decided at once.
                CallDoubleEnd();
            } else {
                for (int seat : {0, 2}) {
                    int& delay = seat == 0 ? m_nLeftDoubleDelay : m_nRightDoubleDelay;
                    // Only a positive delay is lowered, so a seat marked -1 is passed over. A
                    // delay of 1 reaches 0 in this tick, the seat decides, and -1 then stops it
                    // from deciding again.
                    if (delay > 0) --delay;
                    if (delay == 0) {
                        setTimer(0, seat);
                        AICallDouble(seat);
                        delay = -1;
                    }
                }
                if (CallDoubleEnd() == 1) WriteLog("671\n");
            }
            // CallDoubleEnd sets the state to idle when the third decision is in, and the time-out
            // below must not run for a phase that is over.
            if (m_nState != STATE_DOUBLE) return;
            break;
        case STATE_PLAY: {
            const int s = ddzProject::GetWhoCurrentPlay();
            // ddzProject knows whose turn it really is, and m_nTurnSeat is the table's copy. When
            // they differ, PlayCardManage is called and AIPlayCards is left for a later tick.
            if (s != m_nTurnSeat) {
                PlayCardManage();
            } else if (s == 0 || s == 2) {
                AIPlayCards(s);
                PlayCardManage();
            }
            // The state is read again because the calls above can change it. Only the human's own
            // turn goes on to the time-out check.
            if (m_nState != STATE_PLAY || m_nTurnSeat != 1) return;
            break;
        }
        default:
            return;
    }
    // The turn timer: only the human's turn can run out (computers act first).
    if (m_nCountDown <= 0) {
        // Reached with the countdown at 0 while the human is bidding, doubling or playing. The
        // warning sound below covers the last ticks, 5 down to 1, and is left out while a "ybqbtn"
        // child exists.
        playerTimeOut();
    } else if (m_nCountDown <= 5 && getChildByName("ybqbtn") == nullptr) {
        AudioManager::getInstance()->timeDownSound();
    }
}

// ---- Timers and the button row -----------------------------------------------------------

void GameScene::setTimer(unsigned short seconds, int seat, eng::Vec2 position) {
    // Clocks are created on first use and afterwards only hidden, so 0 seconds for a seat that
    // never had one does nothing.
    eng::Node* badge = getChildByName(timerName(seat));
    if (seconds == 0) {
        if (badge != nullptr) badge->setVisible(false);
        return;
    }
    if (badge == nullptr) {
        auto clock = eng::Sprite::createWithSpriteFrameName("img_ddz_naozhong.png");
        clock->setScale(m_fUIScale);
        const eng::Size cs = clock->getContentSize();
        auto digits = eng::Label::createWithCharMap("img_ddz_nb_time.png", 23, 30, '0', "");
        digits->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        digits->setPosition(cs.width / 2, cs.height / 2 - 4);
        clock->addChild(std::move(digits), 1, 101);
        badge = addChild(std::move(clock), 500, timerName(seat));
        // A side seat's clock is placed once, when it is made, and ignores the position argument.
        // The human's clock is moved on every call that shows it, because the button row beside it
        // changes width.
        if (seat != 1) badge->setPosition(getPostionOfWord(0, seat));
    }
    if (seat == 1) badge->setPosition(position);
    if (auto* digits = dynamic_cast<eng::Label*>(badge->getChildByTag(101)))
        digits->setString(std::to_string(seconds));
    badge->setVisible(true);
}

// All visible clocks get the same number, since there is one countdown for the table. Hidden
// clocks are left alone, and a negative count shows as 0.
void GameScene::showTime(int n) {
    for (int seat = 0; seat < 3; ++seat) {
        eng::Node* badge = getChildByName(timerName(seat));
        if (badge == nullptr || !badge->isVisible()) continue;
        if (auto* digits = dynamic_cast<eng::Label*>(badge->getChildByTag(101)))
            digits->setString(std::to_string(n < 0 ? 0 : n));
    }
}

// Centres the human's clock and buttons as one row. Index 0 is the clock, and 1 upwards are the
// buttons from left to right. At scale 1 and width 1280 with two buttons, T is 75, B is 155 and x0
// is 427, which puts the buttons at 504 and 774 and the clock between them at 639.
eng::Vec2 GameScene::getUserTimerPos(int index, int count) const {
    const int T = static_cast<int>(m_fUIScale * 75);
    const int B = static_cast<int>(m_fUIScale * 155);
    const int W = static_cast<int>(m_visibleSize.width);
    const float y = m_fUIScale * 230;
    int x0 = 0;
    int x = 0;
    if (count <= 1) {
        x0 = (W - B) / 2;
        x = index == 0 ? x0 - 10 - T / 2 : x0 + B / 2;
    } else if (count == 2) {
        x0 = (W - (2 * B + 40 + T)) / 2;
        const int xs[3] = {x0 + B + 20 + T / 2, x0 + B / 2, x0 + B + 40 + T + B / 2};
        // An index outside the row falls back to the clock's place, so the array is never read out
        // of range.
        x = xs[index < 0 || index > 2 ? 0 : index];
    } else {
        x0 = (W - (3 * B + 45 + T)) / 2;
        const int xs[4] = {x0 + B + 15 + T / 2, x0 + B / 2, x0 + B + 30 + T + B / 2,
                           x0 + 2 * B + 45 + T + B / 2};
        // With three buttons the clock stands after the first one. At scale 1 and width 1280, x0
        // is 347, the buttons are at 424, 684 and 854, and the clock is at 554.
        x = xs[index < 0 || index > 3 ? 0 : index];
    }
    return eng::Vec2(static_cast<float>(x), y);
}

void GameScene::removeNamed(const std::string& name) {
    if (eng::Node* n = getChildByName(name)) n->removeFromParent();
}

eng::Button* GameScene::makeButton(const std::string& name, const std::string& colour,
                                   const std::string& caption, eng::Vec2 pos,
                                   std::function<void(eng::Button*)> onEnded) {
    // An older button of the same name goes first. Lookups by name would otherwise find only one
    // of the two and leave the other on the table.
    removeNamed(name);
    auto button =
        eng::Button::create("btn_normal_" + colour + ".png", "btn_pressed_" + colour + ".png");
    button->setScale(m_fUIScale);
    button->setPosition(pos);
    const eng::Size size = button->getContentSize();
    auto text = eng::Sprite::createWithSpriteFrameName(caption);
    text->setPosition(size.width / 2, size.height / 2);
    button->addChild(std::move(text), 1, 101);
    eng::Button* raw = add(std::move(button), 400, name);
    // The listener keeps a plain pointer to the button it belongs to and reacts only to Ended, so
    // a press that is cancelled does nothing.
    raw->addTouchEventListener([raw, onEnded](eng::Widget*, eng::TouchEventType type) {
        if (type == eng::TouchEventType::Ended && onEnded) onEnded(raw);
    });
    return raw;
}

// ---- Starting a hand ------------------------------------------------------------------------

int GameScene::GoldNotEnough() {
    WriteLog("Call Function1 : %s\n", "GoldNotEnough");
    // The result is 1 when a hand may start and 0 when the player is being sent to the lobby.
    // Endgame levels skip the gold limits altogether.
    if (inEndgameMode()) return 1;
    eng::Director& director = eng::Director::getInstance();
    const int g = PersonData::getInstance()->getGoldCount();
    // Idle state and a stopped tick come first, because the scene changes only at the next frame
    // and the table must not act until then. It returns 0 so that callers can pass the result
    // straight on.
    auto toLobby = [&](bool tip) {
        m_nState = STATE_IDLE;
        resetUpdateState(true);
        toLobbyWithToast(0, "jbbz", tip);
        return 0;
    };
    // Below 500 gold no other room is tried. The toast appears only when getBrokeGold is above 1.
    if (g < 500) return toLobby(PersonData::getInstance()->getBrokeGold() > 1);

    // Both limits are inclusive. A negative maximum means no upper limit, while a maximum of 0
    // admits nobody. With a minimum of 2000 and a maximum of -1, exactly 2000 gold is enough.
    auto admits = [g](int mode, int* base) {
        ddzModeToDoCheckInfo info{};
        ddzProject::getGameInfo(mode, &info);
        if (base != nullptr) *base = info.m_nBaseScore;
        return g >= info.m_nMinGold &&
               (info.m_nMaxGold < 0 || (info.m_nMaxGold >= 1 && g <= info.m_nMaxGold));
    };
    // The call also stores the room's base score, which the difen label and the doubling threshold
    // use later.
    if (admits(m_nModeId, &m_nRoomBaseScore)) return 1;

    static constexpr int kClassic[] = {1010, 1020, 1030, 1040};
    static constexpr int kWild[] = {8001, 8002};
    // A mode outside both families leaves size at 0, so the loop below does not run and the player
    // goes to the lobby.
    const int* family = nullptr;
    int size = 0;
    if (m_nModeId >= 1010 && m_nModeId <= 1040) {
        family = kClassic;
        size = 4;
    } else if (m_nModeId == 8001 || m_nModeId == 8002) {
        family = kWild;
        size = 2;
    }
    for (int i = 0; i < size; ++i) {
        const int mode = family[i];
        int base = 0;
        // Each candidate writes its score to a local first, so m_nRoomBaseScore changes only
        // together with the mode. The first admitting room in table order wins.
        if (mode == m_nModeId || !admits(mode, &base)) continue;
        m_nModeId = mode;
        m_nRoomBaseScore = base;
        ToastDialog::show(YInternationWords::getTips("goldNotEnough"), 20);
        const std::string frame = "img_guanka_" + std::to_string(mode) + ".png";
        eng::Node* bar = roomBarPicture();
        if (auto* picture =
                bar ? dynamic_cast<eng::Sprite*>(bar->getChildByName("GUNKANAME")) : nullptr) {
            // The room is switched even when its name picture is not loaded; the old picture then
            // simply stays.
            if (director.getSpriteFrameCache().hasSpriteFrame(frame))
                picture->setSpriteFrame(frame);
        }
        return 1;
    }
    return toLobby(true);
}

// Starts every hand, including the redeal after nobody has called. Pending work is stopped first,
// then gold and mode are checked, then ddzProject deals, and only after that are the table's nodes
// and counters reset. Endgame levels go straight to play; other modes go on to the shuffle, the
// deal and bidding.
void GameScene::NewGameStart2() {
    WriteLog("GameScene::NewGameStart2\n");
    // Whatever the last hand still had pending (its deal, a delayed play, a phase change)
    // ends here, so a hand started twice never runs two deals or two turns at once.
    stopAllActions();
    // Scheduled callbacks are separate from actions, so stopAllActions does not reach them and
    // each key has to be named. A new delayed step of a hand needs its key here too.
    for (const char* key : {"hostingPlayCard", "lastCard", "PlayerCallDouble", "CallDoubleEnd",
                            "landlordDecided", "notOneCallLord", "NewGameStart2"})
        unschedule(key);
    resetUpdateState(true);
    // Both flags are cleared before the checks that may leave, so isHandRunning is false on the
    // way to the lobby.
    m_bLostOnTime = false;
    m_bHandDealt = false;
    if (GoldNotEnough() == 0) return;

    AudioManager* audio = AudioManager::getInstance();
    unschedule("checkBombMusicState");
    audio->setIsPlayBomb(false);
    audio->playBgSound(1);

    if (ddzProject::manager_SetCurrentPlayMode(m_nModeId) != 0) {
        // A mode the record refuses (a closed level, or too little gold for its fee): no
        // hand is dealt; the player goes back to the lobby's endgame list.
        WriteLog("NewGameStart2: mode %d refused\n", m_nModeId);
        m_nState = STATE_IDLE;
        resetUpdateState(true);
        unschedule("timeReduceEnding");
        toLobbyWithToast(inEndgameMode() ? 3 : 0, "jbbz", true);
        return;
    }
    // This has to come before the wildcard value, the landlord and the cards are read below, since
    // those belong to the new hand.
    ddzProject::NewGame();
    m_bHandDealt = true;

    showEvScore();
    clearCardNodes();
    for (int seat = 0; seat < 3; ++seat) {
        headIconEx(seat, 0);
        setTimer(0, seat);
        hideText(seat);
    }
    for (eng::Sprite* s : m_DeckSprites) s->removeFromParent();
    // The vector holds plain pointers to nodes owned by the scene, so it must be emptied as soon
    // as they are removed.
    m_DeckSprites.clear();
    removeNamed("ybqshake");
    noteCards(0);

    m_bHosting = 0;
    m_nCountDown = m_nAIDelay = 0;
    m_bHintLock = m_bDoubleTapArmed = 0;
    m_nLeftDoubleDelay = m_nRightDoubleDelay = 0;
    m_bDoubleStarted = 0;
    m_bMyDoubleDone = false;
    m_nTurnsTaken = 0;
    s_nLaiziValue = ddzProject::GetLaiziCardsValue();
    if (s_bAutoPlay) PlayerHosting(1);

    if (inEndgameMode()) {
        // The level's deal has made the human the landlord already.
        const int lord = ddzProject::CheckisDecideLord();
        for (int seat = 0; seat < 3; ++seat) headIconEx(seat, seat == lord ? -1 : 0);
        PrintNowCards(0);
        endingPack();
        if (eng::Node* bar = roomBarPicture()) {
            bar->removeChildByTag(10);
            if (auto* level = dynamic_cast<eng::Label*>(bar->getChildByTag(20)))
                level->setString(std::to_string(m_nCrackLevel < 1 ? 1 : m_nCrackLevel));
        }
        timeReduceEndingUI(90);
        SetWhoPlayCard();
        return;
    }
    showLandlordCard(0);
    if (eng::Node* bar = roomBarPicture()) {
        if (auto* mul = dynamic_cast<eng::Label*>(bar->getChildByName("beishu")))
            mul->setString("1");
        if (auto* base = dynamic_cast<eng::Label*>(bar->getChildByName("difen")))
            base->setString(std::to_string(m_nRoomBaseScore));
    }
    // Here -1 means "nobody yet". CallLord picks a first caller only while m_nTurnSeat is -1, and
    // m_nCalledFlag stays -1 until some seat calls.
    m_nFirstCaller = m_nTurnSeat = m_bFirstCalled = m_nCalledFlag = -1;
    m_nDecisionCount = m_nLeftWarned = m_nRightWarned = 0;
    m_nRevealedCards = 0;
    m_nPendingSlides = 0;
    shuffCardAction();
}

// ---- The deal ----------------------------------------------------------------------------

void GameScene::shuffCardAction() {
    // Lays out 42 card backs and reveals them one by one, then slides them together into a pile.
    // The last card to arrive starts shuffCardMoveAction.
    m_ShuffleMoveActionCount = 0;
    const float W = m_visibleSize.width, H = m_visibleSize.height;
    const float s = m_fUIScale * 0.65f;
    const float w = 126 * s, h = 171 * s;
    // Centres the row in the band between 264 scaled points from the bottom and 67 points from the
    // top. At scale 1 and height 720 that gives 458.5.
    const float y = 264 * m_fUIScale + (H - 264 * m_fUIScale - 67 - h) / 2 + h / 2;
    for (int i = 0; i < kDeckSize; ++i) {
        auto card = eng::Sprite::createWithSpriteFrameName("bg0.png");
        card->setScale(s);
        // The 42 cards lie 8 points apart and so span 328, which is why 328 is taken off the
        // width. At width 1280 they run from 476 to 804 around the centre at 640.
        card->setPosition((W - 328 - w) / 2 + w / 2 + 8 * i, y);
        card->setVisible(i < 2);
        m_DeckSprites.push_back(add(std::move(card), i));
    }
    // Cards 0 and 1 are visible from the start, so the first step raises the count to 2 and
    // reveals card 2.
    m_ShuffleMoveActionCount = 1;
    auto step = eng::CallFunc::create([this] {
        ++m_ShuffleMoveActionCount;
        if (m_ShuffleMoveActionCount < kDeckSize) {
            m_DeckSprites[m_ShuffleMoveActionCount]->setVisible(true);
            return;
        }
        // The count now equals 42, the number of cards about to slide, and is reused to count them
        // down. Each arrival takes one off, so only the last one reaches 0 and goes on.
        stopActionByTag(kDealTag);
        const float cx = m_visibleSize.width / 2;
        for (eng::Sprite* card : m_DeckSprites) {
            const eng::Vec2 p = card->getPosition();
            card->runAction(eng::Sequence::make(
                eng::MoveTo::create(std::fabs(p.x - cx) / 650, eng::Vec2(cx, p.y)),
                eng::CallFunc::create([this] {
                    if (--m_ShuffleMoveActionCount != 0) return;
                    showLRCount(0, 4, 0);
                    showLRCount(2, 4, 0);
                    shuffCardMoveAction();
                })));
        }
    });
    auto repeat = eng::RepeatForever::create(
        eng::Sequence::make(eng::DelayTime::create(0.01f), std::move(step)));
    repeat->setTag(kDealTag);
    runAction(std::move(repeat));
}

// Every 0.12 seconds one card flies to each seat, in the order 0, 1, 2. Thirteen passes send off
// cards 0 to 38, and the last three stay as the landlord's cards.
void GameScene::shuffCardMoveAction() {
    m_ShuffleMoveActionCount = 0;
    const float W = m_visibleSize.width;
    bool soundStarted = false;
    // The lambda is mutable so that its own copy of soundStarted keeps its value between passes,
    // and the dealing sound is started once.
    auto pass = eng::CallFunc::create([this, W, soundStarted]() mutable {
        for (int seat = 0; seat < 3; ++seat) {
            if (m_ShuffleMoveActionCount >= static_cast<int>(m_DeckSprites.size())) return;
            const int index = m_ShuffleMoveActionCount;
            eng::Sprite* card = m_DeckSprites[index];
            card->setOpacity(168);
            eng::Vec2 target;
            if (seat == 1) {
                target = eng::Vec2(W / 2, 171 * m_fUIScale + 20);
            } else {
                // Side targets are shifted 60 points towards the middle of the table, to the right
                // for seat 0 and to the left for seat 2.
                target = getPostionOfWord(2, seat) + eng::Vec2(seat == 0 ? 60.f : -60.f, -20.f);
                if (seat == 0 && !soundStarted) {
                    AudioManager::getInstance()->dealCardSound();
                    soundStarted = true;
                }
            }
            const float distance = (target - card->getPosition()).length();
            card->runAction(
                eng::Sequence::make(eng::Spawn::make(eng::MoveTo::create(distance / 2200, target),
                                                     eng::FadeTo::create(distance / 2200, 0)),
                                    eng::CallFunc::create([this, seat, index] {
                                        // The human's cards have indexes 1, 4, 7 and so on, so the
                                        // limit of 2 lets only the first of them call
                                        // ShowUserCard(1). Each card of seat 0 calls
                                        // ShowUserCard(0), and seat 2 calls nothing.
                                        if (seat == 1 && index <= 2) ShowUserCard(1);
                                        if (seat == 0) ShowUserCard(0);
                                    }),
                                    // Hidden, not removed: m_DeckSprites keeps pointing at live
                                    // nodes until the deal has ended (or a new hand clears it).
                                    eng::Hide::create()));
            ++m_ShuffleMoveActionCount;
        }
        // 42 less 3 is 39, reached at the end of the thirteenth pass. Stopping the repeat then
        // keeps the bottom cards from being dealt.
        if (m_ShuffleMoveActionCount < kDeckSize - 3) return;
        stopActionByTag(kDealPassTag);
        // The three bottom cards stay: the outer two spread apart. The dealt ones go once
        // their flights are over.
        for (auto it = m_DeckSprites.begin(); it != m_DeckSprites.end() - 3; ++it) {
            eng::Sprite* flown = *it;
            flown->runAction(
                eng::Sequence::make(eng::DelayTime::create(0.5f), eng::RemoveSelf::create()));
        }
        // From here on the vector holds just the three bottom cards, at 0 to 2, as shuffLordCards
        // expects. The flown sprites remove themselves and nothing in the vector points at them
        // any more.
        m_DeckSprites.erase(m_DeckSprites.begin(), m_DeckSprites.end() - 3);
        const float shift = 126 + 20 * m_fUIScale;
        eng::Sprite* left = m_DeckSprites[0];
        eng::Sprite* right = m_DeckSprites[2];
        left->runAction(eng::MoveBy::create(0.2f, eng::Vec2(-shift, 0)));
        // Only the right card's sequence carries the call, so bidding begins once, 0.3 seconds
        // after the cards start to spread.
        right->runAction(eng::Sequence::make(eng::MoveBy::create(0.2f, eng::Vec2(shift, 0)),
                                             eng::DelayTime::create(0.1f),
                                             eng::CallFunc::create([this] { CallLord(); })));
    });
    auto repeat = eng::RepeatForever::create(
        eng::Sequence::make(eng::DelayTime::create(0.12f), std::move(pass)));
    repeat->setTag(kDealPassTag);
    runAction(std::move(repeat));
}

// ---- Bidding -----------------------------------------------------------------------------

void GameScene::CallLord() {
    WriteLog("GameScene::CallLord\n");
    // The first caller is chosen only when there is no landlord and no seat has the turn yet.
    if (ddzProject::CheckisDecideLord() == -1 && m_nTurnSeat == -1) {
        m_nTurnSeat = m_nFirstCaller = ddzProject::GetGrabLandlordFrist();
        CallLordManage();
    }
    m_nState = STATE_CALL_LORD;
    resetUpdateState(false);
}

void GameScene::CallLordManage() {
    WriteLog("GameScene::CallLordManage %d\n", m_nTurnSeat);
    // Each turn gets a fresh countdown of 10. The human gets buttons, while a computer gets a
    // delay of 1 or 2 ticks, after which updateState bids for it.
    m_nCountDown = 10;
    createPlayFocus(m_nTurnSeat);
    if (m_nTurnSeat == 1) {
        callLandlord();
    } else {
        m_nAIDelay = getRandTime();
        setTimer(10, m_nTurnSeat);
    }
}

int GameScene::AICallLord(int seat) {
    const int r = ddzProject::GetAICallLord(seat);
    WriteLog("AICallLord = %d, ret = %d\n", seat, r);
    const int sex = seat == 2 ? m_nRightSex : m_nLeftSex;
    // Picks the message before the flag below changes. While nobody has called it is 0 or 1,
    // afterwards 2 or 3. The first seat to call therefore shows 1, and a later seat that also bids
    // shows 3.
    showCallInfo(seat, m_nCalledFlag <= 0 ? (r == 1) : 2 + (r == 1), sex);
    if (m_nCalledFlag == -1 && r == 1) m_nCalledFlag = 1;
    return r;
}

void GameScene::callLandlord() {
    setTimer(10, 1, getUserTimerPos(0, 2));
    // Until some seat has called, the human is offered to call; after that, to grab. The button
    // names differ between the two cases, and playerCallEnd removes buttons by those names.
    const bool calling = m_nCalledFlag == -1;
    const std::string no = calling ? "bjdzbtn" : "bqdzbtn";
    const std::string yes = calling ? "jdzbtn" : "qdzbtn";
    auto choose = [this, no, yes](int c) {
        AudioManager::getInstance()->btnSound();
        // A bid reaches the match once: a second press in the same frame finds no turn.
        if (m_nState != STATE_CALL_LORD || m_nTurnSeat != 1) return;
        ddzProject::SetMyGrabLandlord(c);
        removeNamed(c == 0 ? no : yes);
        playerCallEnd(c, c == 0 ? yes : no, this, 0);
    };
    makeButton(no, "huang_little", calling ? "img_zi_bujiao.png" : "img_zi_buqiang.png",
               getUserTimerPos(1, 2), [choose](eng::Button*) { choose(0); });
    makeButton(yes, "blun_little", calling ? "img_zi_jiaodizhu.png" : "img_zi_qiangdizhu.png",
               getUserTimerPos(2, 2), [choose](eng::Button*) { choose(1); });
}

// Ends the human's bid (kind 0) or doubling decision (kinds 1 and 2), whether it came from a
// button or from a delayed call. The parameter other names the button that was not pressed, and c
// is 1 for a yes.
void GameScene::playerCallEnd(int c, const std::string& other, eng::Node* parent, int kind) {
    if (parent != nullptr) {
        if (eng::Node* n = parent->getChildByName(other)) n->removeFromParent();
        // The handler of "jbbbtn" does not remove its own button, so that happens here.
        if (c == 1) {
            if (eng::Node* n = parent->getChildByName("qdzbtn")) n->removeFromParent();
            if (eng::Node* n = parent->getChildByName("jbbbtn")) n->removeFromParent();
        }
    }
    setTimer(0, 1);
    if (kind == 0) {
        showCallInfo(1, m_nCalledFlag <= 0 ? (c != 0) : 2 + (c != 0), m_nMySex);
        if (m_nCalledFlag == -1 && c != 0) m_nCalledFlag = 1;
        if (CallLordEnd(c) == 0) {
            // Bidding goes on, so the tick is restarted before the next seat is set up.
            resetUpdateState(false);
            CallLordManage();
        }
        return;
    }
    // The human's doubling decision is counted once per hand. A second count could bring the total
    // to three while a computer has still to decide.
    if (m_bMyDoubleDone) return;
    m_bMyDoubleDone = true;
    // Message 4 is a refusal and 5 a doubling. Kind 2 shows neither; PlayerCallDouble uses it when
    // the human was not given the choice.
    if (kind == 1) showCallInfo(1, 4 + (c != 0), m_nMySex);
    ++m_nDecisionCount;
    CallDoubleEnd();
}

// Closes one bidding turn. It returns 1 when bidding is over, with or without a landlord, and 0
// when m_nTurnSeat has moved on and the caller must set up that seat.
int GameScene::CallLordEnd(int c) {
    WriteLog("GameScene::CallLordEnd %d\n", c);
    ++m_nTurnsTaken;
    if (ddzProject::CheckisDecideLord() != -1) {
        // Idle keeps the tick from asking another seat while the bottom cards are being turned
        // over.
        m_nState = STATE_IDLE;
        shuffLordCards();
        return 1;
    }
    // m_nDecisionCount is raised at the end of each turn that continues, so it is 0 only during
    // the first turn of the bidding.
    if (m_nDecisionCount == 0 && m_nTurnSeat == m_nFirstCaller && c == 1) m_bFirstCalled = 1;
    m_nTurnSeat = (m_nTurnSeat + 1) % 3;
    // The facade's -1 means both "still bidding" and "nobody called": the table's own count
    // of turns tells them apart. Three turns without a call end the bidding; a fourth turn
    // without a landlord cannot happen and is treated the same, so bidding never loops.
    const bool nobody = (m_nTurnsTaken >= 3 && m_nCalledFlag == -1) || m_nTurnsTaken >= 4;
    if (nobody) {
        m_nState = STATE_IDLE;
        resetUpdateState(true);
        // The tick is already stopped, so this callback alone carries the game on. It clears the
        // deck, ends hosting and then starts a complete new hand, with the gold check included.
        scheduleOnce(
            [this](float) {
                for (eng::Sprite* s : m_DeckSprites) s->removeFromParent();
                m_DeckSprites.clear();
                ToastDialog::show(YInternationWords::getTips("notOneCallLord"), 20);
                noteCards(1);
                PlayerHosting(0);
                NewGameStart2();
                createPlayFocus(-1);
            },
            0.5f, "notOneCallLord");
        return 1;
    }
    ++m_nDecisionCount;
    return 0;
}

// ---- Landlord decided ----------------------------------------------------------------------

void GameScene::shuffLordCards() {
    CCard* bottom = nullptr;
    ddzProject::GetLandlordCards(&bottom);
    const int n = static_cast<int>(m_DeckSprites.size());
    for (int k = 0; k < n && k < 3; ++k) {
        eng::Sprite* card = m_DeckSprites[k];
        std::string face = "bg0.png";
        // Without card data from ddzProject the sprites keep showing the back, and the rest of the
        // animation runs as usual.
        if (bottom != nullptr)
            face = CardSprite::getCardPicName(bottom[k].m_nSuit, bottom[k].m_nValue, 0);
        std::vector<eng::ActionPtr> steps;
        steps.push_back(eng::DelayTime::create((k + 1) * 0.15f));
        steps.push_back(eng::OrbitFlip::create(0.15f, 0, 90));
        // The picture is swapped between the two halves of the flip, when the card is seen
        // edge-on.
        steps.push_back(eng::CallFunc::create([card, face] { card->setSpriteFrame(face); }));
        steps.push_back(eng::OrbitFlip::create(0.15f, 270, 90));
        // Only the last card handled carries the gathering step, so it runs once, after that card
        // has turned, even if there are fewer than three.
        if (k == n - 1 || k == 2) {
            steps.push_back(eng::DelayTime::create(0.5f));
            steps.push_back(eng::CallFunc::create([this] {
                // Gathering: the three fly to the room bar and shrink.
                const float H = m_visibleSize.height;
                // The deal left the outer cards 146 points from the middle at scale 1. These
                // offsets bring them to -46, 25 and 96 from the centre, an even spacing of 71.
                const float xs[3] = {100, 25, -50};
                for (int i = 0; i < static_cast<int>(m_DeckSprites.size()); ++i) {
                    eng::Sprite* s = m_DeckSprites[i];
                    const eng::Vec2 target(s->getPositionX() + xs[i], H - 97);
                    const float t = (target - s->getPosition()).length() / 600;
                    std::vector<eng::ActionPtr> fly;
                    fly.push_back(eng::Spawn::make(eng::MoveTo::create(t, target),
                                                   eng::ScaleTo::create(t, 0.45f)));
                    // The first card alone reports its arrival, so showLandlordCard(1) is called
                    // once.
                    if (i == 0)
                        fly.push_back(eng::CallFunc::create([this] { showLandlordCard(1); }));
                    fly.push_back(eng::RemoveSelf::create());
                    s->runAction(eng::Sequence::create(std::move(fly)));
                }
                // The flying sprites remove themselves at the end, so their pointers are dropped
                // now.
                m_DeckSprites.clear();
            }));
        }
        card->runAction(eng::Sequence::create(std::move(steps)));
    }
    // With no sprites there is no animation to wait for, and the next step is called directly.
    if (n == 0) showLandlordCard(1);
}

// ---- Doubling -----------------------------------------------------------------------------

int GameScene::EnoughColdCallDoulbe(int seat) {
    // Tells whether a seat may double. 0 means yes, 3 means the seat itself is short of gold or
    // out of range, and 1 or 2 means the other side is short.
    int gold[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
        UserInfo_st info{};
        ddzProject::manager_GetPlayerInfo(&info, s);
        gold[s] = info.m_nGold;
    }
    int t = 0;
    if (m_nModeId == 1010) {
        t = 2000;
    } else if (m_nModeId == 8001) {
        t = 3200;
    } else {
        // Rooms without a fixed amount scale the requirement with the stakes: a base score of 100
        // at a multiple of 3 asks for 2400.
        t = m_nRoomBaseScore * 8 * ddzProject::GetCurrentMultiples();
    }
    if (seat < 0 || seat > 2) return 3;
    if (gold[seat] < t) return 3;
    const int lord = ddzProject::CheckisDecideLord();
    if (seat == lord) {
        // The landlord plays against both farmers, so the result is the number of them who are
        // short, from 0 to 2. A farmer looks only at the landlord's gold.
        int shortFarmers = 0;
        for (int s = 0; s < 3; ++s)
            if (s != lord && gold[s] < t) ++shortFarmers;
        return shortFarmers;
    }
    return (lord >= 0 && lord <= 2 && gold[lord] < t) ? 1 : 0;
}

void GameScene::AICallDouble(int seat) {
    const int r = ddzProject::DecisionCallDouble(seat);
    WriteLog("AICallDouble = %d, ret =%d\n", seat, r);
    showCallInfo(seat, 4 + (r == 1), seat == 2 ? m_nRightSex : m_nLeftSex);
    ++m_nDecisionCount;
}

// Offers the human the doubling buttons, or decides "no" after one second when the hand is hosted
// or gold is short. Either way the decision arrives through playerCallEnd, which adds it to the
// count.
void GameScene::PlayerCallDouble() {
    WriteLog("GameScene::PlayerCallDouble\n");
    const int e = EnoughColdCallDoulbe(1);
    if (!m_bHosting && e == 0) {
        doubleGold();
        return;
    }
    if (!m_bHosting && (e == 3 || e == 1)) {
        ToastDialog::show(YInternationWords::getTips(e == 3 ? "goldNotEnoughCallDouble"
                                                            : "goldNotEnoughCallDouble2"),
                          20);
    }
    // A hosted hand still shows the refusal (kind 1). When gold is short nothing is shown (kind
    // 2).
    const int kind = m_bHosting ? 1 : 2;
    scheduleOnce([this, kind](float) { playerCallEnd(0, "jbbbtn", this, kind); }, 1.0f,
                 "PlayerCallDouble");
}

void GameScene::doubleGold() {
    setTimer(10, 1, getUserTimerPos(0, 2));
    makeButton("bjbbbtn", "huang_little", "img_zi_bujiabei.png", getUserTimerPos(1, 2),
               [this](eng::Button* b) {
                   AudioManager::getInstance()->btnSound();
                   // The parent is read before the button leaves it, because playerCallEnd needs
                   // it to find the other button.
                   eng::Node* parent = b->getParent();
                   b->removeFromParent();
                   playerCallEnd(0, "jbbbtn", parent, 1);
               });
    makeButton("jbbbtn", "huang_little", "img_zi_jiabei_btn.png", getUserTimerPos(2, 2),
               [this](eng::Button* b) {
                   AudioManager::getInstance()->btnSound();
                   eng::Node* parent = b->getParent();
                   // Only a yes is reported to ddzProject, as 2, where a bid passes 0 or 1.
                   ddzProject::SetMyGrabLandlord(2);
                   playerCallEnd(1, "bjbbbtn", parent, 1);
               });
}

// Ends the doubling phase once all three seats have decided, whoever was last. It returns 1 only
// for the call that closes the phase, and 0 while decisions are missing or after it has closed.
int GameScene::CallDoubleEnd() {
    // Once the phase has ended a late decision (a time-out racing a press) changes nothing.
    if (m_nDecisionCount <= 2 || m_bDoubleStarted == 2) return 0;
    m_bDoubleStarted = 2;
    const int lord = ddzProject::CheckisDecideLord();
    createPlayFocus(lord);
    // The tick stays off and the state idle for the half second until play begins, so no countdown
    // or computer turn runs in between.
    resetUpdateState(true);
    m_nState = STATE_IDLE;
    m_nTurnSeat = -1;
    m_nDecisionCount = 3;
    scheduleOnce(
        [this](float) {
            if (s_nLaiziValue > 0) {
                selectLaiZiCardValue();
            } else {
                SetWhoPlayCard();
            }
        },
        0.5f, "CallDoubleEnd");
    return 1;
}

// A timer callback that releases the hint lock; the elapsed time is not used.
void GameScene::dealCardSoundState(float) { m_bHintLock = 0; }

// Clears the armed state, so a tap after this no longer counts as the second of a pair.
void GameScene::doubleClickState(float) { m_bDoubleTapArmed = 0; }
