#pragma once
// The table: one hand after another between the human (seat 1) and the two computer seats.
// The flow, the play turns, hosting and the hand end are in GameScene.cpp and
// GameScene_Play.cpp; the card nodes, the hand layout and touch selection in
// GameScene_Hand.cpp. The scene reaches the match only through ddzProject.h.

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Card.h"
#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

class CardSprite;
namespace eng {
class Button;
class Widget;
class Label;
class ProgressTimer;
class Sprite;
struct Touch;
class Event;
}  // namespace eng

// Value of m_nState.
enum GameState : int32_t {
    STATE_IDLE = 0,       // no timed turn is running; the tick does nothing
    STATE_CALL_LORD = 1,  // bidding: call landlord, then grab landlord
    STATE_DOUBLE = 2,     // the three doubling decisions after the landlord is known
    STATE_PLAY = 3,       // play turns
};

// The hand's wildcard rank (0 when the hand has none), set at every hand start.
extern int s_nLaiziValue;

class GameScene : public eng::Layer {
public:
    static constexpr const char* kLayerName = "PLAY_GAME_LAYER";

    // ---- Creation and entry (GameScene.cpp) -------------------------------------------
    // arg above 99: a room id; 99 or below: an endgame level number.
    static std::unique_ptr<eng::Scene> createScene(int arg);
    static std::unique_ptr<GameScene> create(int arg);

    // ---- Table flow and play turns (GameScene.cpp, GameScene_Play.cpp) -----------------
    bool init(int arg);
    void onExit() override;

    // The one-second tick and the state machine.
    void updateState(float dt);
    void setState(GameState state) { m_nState = state; }
    // Always unschedules the tick; stop false schedules it again (first tick 1.0 s later).
    void resetUpdateState(bool stop);
    // 1 or 2 (ticks a computer seat waits).
    static int getRandTime();
    // Shows, updates (seconds > 0) or hides (0) a seat's timer badge; the human's badge is
    // moved to position.
    void setTimer(unsigned short seconds, int seat, eng::Vec2 position = eng::Vec2());
    // Writes n into every visible timer badge.
    void showTime(int n);
    // Centre of the human's timer (index 0) or button index 1..count in the button row.
    eng::Vec2 getUserTimerPos(int index, int count) const;
    // Endgame level number 1..10 -> its mode id (4010 for anything outside 2..10).
    static int getCrackID(int level);
    bool inEndgameMode() const;

    // Hand start, room entry check, deal, bidding and doubling.
    void NewGameStart2();
    int GoldNotEnough();
    void shuffCardAction();
    void shuffCardMoveAction();
    void CallLord();
    void CallLordManage();
    void callLandlord();
    int AICallLord(int seat);
    int CallLordEnd(int c);
    void playerCallEnd(int c, const std::string& other, eng::Node* parent, int kind);
    void shuffLordCards();
    int EnoughColdCallDoulbe(int seat);
    void PlayerCallDouble();
    void doubleGold();
    void AICallDouble(int seat);
    int CallDoubleEnd();
    void refreshDate();
    void dealCardSoundState(float dt);
    void doubleClickState(float dt);
    void doKeyListener();

    // Play turns, hosting, the hand end, the endgame clock, leaving and pausing.
    void SetWhoPlayCard();
    void PlayCardManage();
    void PlayerPlayCards();
    void playCardFunc();
    void playerPlayEnd(eng::Node* parent);
    void GreaterFunc();
    void NotCardPlay(int show);
    int MyPlayGames(int play);
    int selectLaiType(int n, CCard* cards, int t, int wanted);
    void AIPlayCards(int seat);
    void hostingPlayCard();
    void playerTimeOut();
    void PlayerHosting(int on);
    int gamgeEnd();
    void showBox();
    // The gift-pack offer after a hand; the shop fills it in.
    void offerGiftPack();
    void timeReduceEndingUI(int seconds);
    void timeReduceEnding(float dt);
    void endingPackPressed();
    void backMainScene();
    void pauseAndResumeGame(bool pause);

    // Whether the running hand was stopped by the endgame clock.
    bool isHandLostOnTime() const { return m_bLostOnTime; }
    // Whether a hand is being played (dealt and not yet over, not stopped on time).
    bool isHandRunning() const;

    // Unattended play: every hand of the table starts hosted (the command line's autoplay).
    static void setAutoPlay(bool on) { s_bAutoPlay = on; }
    static bool isAutoPlay() { return s_bAutoPlay; }
    // Told once per hand result: the mode id, the winner seat (-1: an endgame level lost on
    // time) and the human's score (gold won or lost; 0 in the endgame levels).
    using HandResultHook = std::function<void(int modeId, int winner, int humanScore)>;
    static void setHandResultHook(HandResultHook hook) { s_handResultHook = std::move(hook); }

    // ---- Table presentation (GameScene_UI.cpp) --------------------------------------------
    void loadAni();
    void loadOneAni(const std::string& name);
    eng::Node* buildAndPlayAni(const std::string& name, int order, eng::Vec2 position,
                               const std::string& animation, eng::Node* parent, bool autoRemove,
                               float scale);
    void showUI();
    void bottomUI();
    void playersInfo();
    void tdDialog();
    void topDownFunc();
    void switchFunc();
    // A design point (960 x 640) converted to the visible area.
    eng::Vec2 getPosByMiddle(eng::Vec2 p) const;
    // x from the left, dy from the top.
    eng::Vec2 Pos(int x, int dy) const;
    eng::Vec2 getPostionOfWord(int kind, int seat) const;
    void headIconEx(int seat, int role);
    void changeAIInfo(int seat);
    void showEvScore();
    void showPlayerGold(int seat);
    void showCallInfo(int seat, int kind, int sex);
    void showText(int seat, int kind, eng::Vec2 position);
    void hideText(int seat);
    void createPlayFocus(int seat);
    void hidePlayFocus(int current, int seat, eng::Node* head);
    void showCardMul(int seat);
    void playCardSound(int seat, int type, CCard* cards, int sex);
    void showLandlordCard(int mode);
    void selectLaiZiCardValue();
    void showLoseCard(int winner);
    void turnOver(int seat, CCard* cards);
    void noteCards(int mode);
    void updateNoteCard(int mode);
    // The card-counter offer was pressed: the shop's dialog, the table paused meanwhile.
    void noteCardOfferPressed();
    void endingPack();
    void stopVibrator();
    // Head node of a seat ("lpshake", "cpshake", "rpshake").
    eng::Node* headOf(int seat) const;
    // The room bar picture (tag 101) and the tool bar picture (tag 100).
    eng::Node* roomBarPicture() const;
    eng::Node* toolBarPicture() const;

    // ---- Presentation (GameScene_Present.cpp) ----------------------------------------------
    // How long a play's animation stays before it removes itself, whatever its length.
    static constexpr float kPlayAniSeconds = 3.0f;
    // The animation of a play (straight, pair sequence, planes, bomb, rocket) for a seat; p is
    // where the play lies (used by the straight and the pair sequence). The node, or null for
    // a play without animation, a seat outside 0..2 or an animation that cannot be loaded.
    eng::Node* playCardAni(int seat, int type, eng::Vec2 p);
    // The bomb flies from the seat to the middle, bursts, shakes the table and vibrates.
    eng::Node* playBombAni(int seat);
    // Loads an animation once; false (logged once per name) when its files are missing.
    bool ensureAni(const std::string& name);
    void layerShake(float seconds);
    // Once the one-shot bomb track has played out, the table's own track plays again.
    void bombMusicReturn();
    void startVibrator(int ms);
    void showSystemTimeAndBattery(int mode);
    void systemTimeAndBatteryChange(float dt);
    void timeToString();
    // Starts (refreshing now) or stops the 5-second clock and battery refresh.
    void clockUpdates(bool on);
    // "09:05" for 9 h 5 min.
    static std::string clockText(int hours, int minutes);
    // The leading digits of the host's battery text as a percentage 0..100 (0 without digits).
    static int batteryPercent(const std::string& text);
    void noteCardInit();
    void noteNoteCardMoveAction(int delta);
    void refreshNoteDate();
    // The local clock the tool bar shows (tests set a fixed one); empty: the system clock.
    using WallClock = std::function<std::time_t()>;
    static void setWallClock(WallClock clock);
    // Whether the card-counter panel is slid open (kept for the whole run).
    static bool isNoteCardOpen();
    static void setNoteCardOpen(bool open);
    // The room bar's four bottom-card slots of a wildcard hand (the fourth is the wildcard).
    static constexpr float kFourSlotX0 = 142;
    static constexpr float kFourSlotStep = 38;
    static constexpr float kFourSlotScale = 0.28f;
    eng::Label* m_pClockLabel = nullptr;
    eng::Label* m_pBatteryLabel = nullptr;
    eng::Node* m_pBatteryFrame = nullptr;
    eng::ProgressTimer* m_pBatteryBar = nullptr;

    // ---- Hand display and touch selection (GameScene_Hand.cpp) -------------------------
    // Orders a hand left to right: higher value first, equal values by suit code.
    static bool SortCard2(const CardSprite* a, const CardSprite* b);
    // Hand geometry for n cards: which 0 the centre x of the first card, 1 the step.
    float getCardShowPos(int n, int which) const;
    // The one-touch listener of the table (swallows every touch it gets).
    void initListener();

    // The deal's reveal of the human's hand (who 1) and the computer badges' count (who 0).
    void ShowUserCard(int who);
    void ShowCard(int who);
    // The bottom cards join the landlord's display.
    void ShowLordCard();
    // mode 1: the bottom cards join the landlord; 0: the endgame levels' open hands.
    void PrintNowCards(int mode);
    // Wildcard picture on the human's wildcards, which move to the left end.
    void changeLaiZiCard();
    // The human's raised cards go to the table and the hand closes up.
    void dealCard(int type);
    void remainCard();
    // Lays a play of `list` on the table for a seat (the human's nodes leave the hand).
    void playCardAction(int seat, int type, std::vector<CardSprite*> list);
    // A computer play made into nodes and laid on the table.
    void AIPlayRealCard(int seat, CCard* cards, int count, int type);
    // Gives the wildcard nodes of `list` the values they play as; the façade's type code
    // result, -1 when it refuses the play. Wildcards that keep their own rank stay as they
    // are.
    int LaiziCardsChange(int seat, int n, CCard* cards, int type,
                         const std::vector<CardSprite*>& list);
    // Trios and fours first, then the kickers (the list is expected sorted by SortCard2).
    std::vector<CardSprite*> sortOtherTypeCard(int type, const std::vector<CardSprite*>& list);
    // Removes a seat's last play from the table.
    void deletePlayCard(int seat);
    // Takes a computer play out of that seat's open hand (endgame levels).
    void endingShowLR(int seat, CCard* cards, int count);
    // Card-count badge of computer seat 0 or 2: n, or n added to what it shows when add != 0.
    void showLRCount(int seat, int n, int add);
    // Seats 0..3: the badge shows the seat's count (only 0 and 2 have one); 4 or more hides
    // both badges.
    void showCardCount(int seat);
    // Removes every card node of the last hand (the hand start calls it).
    void clearCardNodes();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    void move(eng::Vec2 point);
    // Index in m_HandCards of the card under a world point, or -1.
    int findCard(eng::Vec2 point) const;
    void touchEndControl();
    void doulbeClick();
    void resetPos();
    // m_SelectCards = the raised cards in hand order.
    void GetPlayerCard();
    // Appends the lowest card to m_SelectCards.
    void ForcePlayCard();
    // The hint button: raises the façade's next hint; its card count (0: nothing changed).
    int PlayerPromptCards();
    void changePlayBtnStatus();
    // Enabled and bright together, the caption greyed with the button.
    static void setButtonLit(eng::Widget* button, bool lit);
    // Whether the hand ignores touches now (hosted, or the can't-beat banner is up).
    bool isHandTouchBlocked() const;

    bool m_bTouchOnCard = false;
    eng::Vec2 m_touchStart;
    eng::Vec2 m_touchCurrent;
    std::vector<CardSprite*> m_LeftOpenCards;   // endgame levels: seat 0's open hand
    std::vector<CardSprite*> m_RightOpenCards;  // endgame levels: seat 2's open hand

    // ---- Fields shared by the flow and the hand display ---------------------------------
    int32_t m_nState = STATE_IDLE;
    int32_t m_nTurnSeat = -1;
    int32_t m_nFirstCaller = -1;
    int32_t m_bFirstCalled = -1;
    int32_t m_nCalledFlag = -1;
    int32_t m_nDecisionCount = 0;
    int32_t m_nCountDown = 0;
    int32_t m_nAIDelay = 0;
    int32_t m_nLeftDoubleDelay = 0;
    int32_t m_nRightDoubleDelay = 0;
    int32_t m_bDoubleStarted = 0;
    int8_t m_bHosting = 0;
    int8_t m_bHintLock = 0;
    int8_t m_bDoubleTapArmed = 0;
    int32_t m_nLeftWarned = 0;
    int32_t m_nRightWarned = 0;
    int32_t m_nModeId = 0;
    int32_t m_nCrackLevel = -1;
    int32_t m_nEndingTime = 0;
    int32_t m_nRoomBaseScore = 0;
    float m_fUIScale = 1.0f;
    int32_t m_nLeftSex = 0;
    int32_t m_nRightSex = 0;
    int32_t m_nMySex = 0;
    int32_t m_ShuffleMoveActionCount = 0;
    std::vector<eng::Sprite*> m_DeckSprites;  // the 42 face-down sprites of the deal

    // Card-node lists: non-owning, the nodes belong to the scene graph.
    std::vector<CardSprite*> m_HandCards;  // the human's hand, left to right
    std::vector<CardSprite*> m_SelectCards;
    std::vector<CardSprite*> m_LeftOutCards;
    std::vector<CardSprite*> m_RightOutCards;
    std::vector<CardSprite*> m_MyOutCards;
    int32_t m_nRevealedCards = 0;  // human-reveal counter of the deal
    int32_t m_nPendingSlides = 0;

    // ---- Fields of the flow and the presentation ------------------------------------------
    eng::Size m_visibleSize;
    int8_t m_bRoomBarShown = 1;
    eng::Node* m_pToolBar = nullptr;      // holds the tool bar picture (tag 100)
    eng::Node* m_pRoomBar = nullptr;      // holds the room bar picture (tag 101)
    eng::Node* m_pOpenHands = nullptr;    // the endgame open hands
    bool m_bLostOnTime = false;           // the endgame clock stopped this hand
    bool m_bHandDealt = false;            // a hand was started and is not yet settled
    int32_t m_nTurnsTaken = 0;            // bidding turns the table itself has run this hand
    bool m_bMyDoubleDone = false;         // the human's doubling decision is in

private:
    static bool s_bAutoPlay;
    static HandResultHook s_handResultHook;
    void finishEndgame(int won);
    void stopHandOnTime();
    void chooserPicked();
    void removeNamed(const std::string& name);
    eng::Node* buildHostingPanel();
    eng::Button* makeButton(const std::string& name, const std::string& colour,
                            const std::string& caption, eng::Vec2 pos,
                            std::function<void(eng::Button*)> onEnded);
    std::vector<std::vector<CCard>> m_chooserOptions;
};
