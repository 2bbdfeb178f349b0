#pragma once
// The lobby ("mainlayer"): the player's name, avatar and gold, the fortune god with its
// countdown, the three mode cards and their lists (standard rooms, wildcard rooms, endgame
// levels), quick play, the sign-in, missions and shop buttons, the gift-pack and more-games
// buttons, and the daily pop-ups at entry. Entering a room or a level replaces the lobby with
// the table; the table comes back with a new lobby. The pages the lobby opens are reached
// through LobbyPages.h. Game thread only.

#include <functional>
#include <memory>
#include <string>

#include "LobbyPages.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class Label;
class Sprite;
class Widget;
}  // namespace eng

class MainScene : public eng::Layer {
public:
    // view 0 the main view, 1 the standard rooms, 2 the wildcard rooms, 3 the endgame levels.
    static std::unique_ptr<eng::Scene> createScene(int view);
    static std::unique_ptr<MainScene> create(int view);
    bool init(int view);
    void onExit() override;

    // The running lobby, or null.
    static MainScene* running();
    // Shows the more-games button again (the host's more-games page closed).
    static void showMoreGameBtn();

    // Room ids of a list and a button tag, and of an endgame level (4010 outside 2..10).
    static int getNormalRoomID(const std::string& mode, int type);
    static int getCrackRoomID(int level);
    // Gold in words for the room limits ("8" + "qian"); 25000 stays in digits.
    static std::string changeGoldToString(int n);

    void refreshData();
    void refreshGold();
    void redTipMission();
    static void setRedTipState(eng::Node* node, bool show);
    void setGameTitle(int title);

    void happyClick();
    void perverseClick();
    void endingClick();
    // Back to the main view: 1, or 0 when it was already showing.
    int backToMain();

    // 1 when the room was entered.
    int enterRoom(const std::string& mode, int type, int showTip);
    void quickPlayGame();
    // -1 locked; 1 open (checkOnly) or entered / asked.
    int endingPlay(const std::string& mode, int level, int checkOnly);
    void roomTip(int kind, int flag);
    void jumpToScene(int arg);
    void limitRoom(int type, const std::string& mode, eng::Node* list, bool pressed);
    // The gift offer at entry; whether it opened a pack.
    bool showBox();

    // The fortune god's display.
    void changeFortuneState(int t);
    void timeReduceUI();
    void timeReduce(float dt);
    static std::string timeToString(int seconds);

    // Which view shows: 0 main, 1 standard rooms, 2 wildcard rooms, 3 endgame levels.
    int currentView() const;
    // How the list draws a level: 0 locked, 1 open, 2 passed (-1 before the list is built).
    int levelLook(int level) const { return (level >= 1 && level <= 10) ? m_levelLook[level] : -1; }
    // Whether a room or level has been entered (the lobby is on its way out).
    bool isLeaving() const { return m_bLeaving; }

    static constexpr const char* kLayerName = "mainlayer";
    static constexpr const char* kHappy = "DDZ_HAPPLY_GAME";
    static constexpr const char* kLaizi = "DDZ_LAIZI_GAME";
    static constexpr const char* kCrack = "DDZ_CRACK_GAME";
    static constexpr const char* kQuickPlay = "QUICK_PLAY_BTN";
    // The key of the day (yyyymmdd, local) the entry pop-ups were last offered.
    static constexpr const char* kPopupDayKey = "LOBBY_POPUP_DAY";
    static constexpr float kPopupDelay = 0.3f;
    static constexpr int kBrokeGold = 500;

private:
    eng::Vec2 topPos(float x, float y) const;
    eng::Vec2 getPosByMiddle(eng::Vec2 p) const;
    void buildTop();
    void buildMiddle();
    void buildBottom();
    void buildMoreGame();
    void buildListeners();
    void entryPopups();
    void brokeGoldTip();
    void pubicPart(eng::Node* list);
    void endingType();
    void showList(const char* name);
    eng::Node* middle() const;
    eng::Node* top() const;
    // A button of the lobby: sound and action on touch-ended. A page button opens its page
    // through open; when the page is not available it has the disabled look, and a tap that
    // opens nothing answers with the "not yet" toast.
    eng::Button* addButton(eng::Node* parent, const std::string& normal, const std::string& pressed,
                           std::function<void()> action, const std::string& name = std::string());
    eng::Button* addPageButton(eng::Node* parent, const std::string& normal,
                               const std::string& pressed, LobbyPage page,
                               std::function<bool()> open, const std::string& name = std::string());
    void pageNotReady(LobbyPage page);
    int modeCardAt(eng::Vec2 world) const;
    void clickCard(int card);

    eng::Size m_visible;
    float m_ui = 1.0f;
    int m_nLoginDays = 0;
    int m_nPressedCard = 0;
    bool m_bLeaving = false;
    eng::Label* m_countdown = nullptr;
    int m_levelLook[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
