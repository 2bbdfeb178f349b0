// The lobby over days and runs: the entry pop-ups once a day, the fortune god's countdown
// across midnight and a clock set back, damaged preferences, the back key, the pages that are
// not part of the game yet, the shop and pack buttons, and a whole round from the lobby
// through two hands and back.
#include <filesystem>

#include "AudioManager.h"
#include "DialogFactory/CsyBuyDialog.h"
#include "DialogFactory/CsyDialog.h"
#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/ShopDialog.h"
#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "engine/audio/audio_engine.h"
#include "engine/event/notification.h"
#include "engine/storage/user_storage.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "lobby_fixture.h"
#include "prefs_store.h"
#include "purchase_flow.h"

namespace {

std::string labelText(eng::Node* n) {
    auto* label = dynamic_cast<eng::Label*>(n);
    return label ? label->getString() : "(none)";
}

}  // namespace

class LobbyDays : public LobbyFixture {
protected:
    // A new run of the game in the same folder: preferences and record read again.
    void restart() {
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        frame();
        eng::UserStorage::destroyInstance();
        PersonData::destroyInstance();
        ddzProject::Init(m_writable.str().c_str());
        PersonData::getInstance()->setUIScale(1.0f);
    }
    bool storeDot() {
        eng::Node* dot = at("bottomnode/STORE_BTN");
        return dot && dot->getChildByTag(101) && dot->getChildByTag(101)->isVisible();
    }
    eng::Node* godBox() { return at("topnode/SHAKE_NAME"); }
    std::string countdown() {
        eng::Node* box = godBox();
        eng::Node* digits = box ? box->getChildByTag(3) : nullptr;
        return box && box->isVisible() && digits && digits->isVisible() ? labelText(digits)
                                                                        : "(hidden)";
    }
    bool collectShown() {
        eng::Node* box = godBox();
        eng::Node* image = box ? box->getChildByTag(4) : nullptr;
        return box && box->isVisible() && image && image->isVisible();
    }
    // Moves the calendar and the frames on together, one second at a time.
    void live(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            m_clock.clock.advance(1);
            advance(1.0);
        }
    }
};

// The sign-in offer and the gift offer come at the first lobby of a day only: not when the
// table brings the player back, not in a second run that day; the next day they come again.
TEST_F(LobbyDays, EntryPopUpsOncePerDay) {
    HttpData::getInstance()->setIsShowStart(1);  // every start offers the limited-time pack
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(0), 0) << "a new player's sign-in is open";
    openLobby();
    advance(0.5);
    EXPECT_EQ(pagesAsked(LobbyPage::SignIn), 1);
    EXPECT_EQ(pagesAsked(LobbyPage::TimelimitGift), 1) << "the offer that follows the sign-in";
    EXPECT_TRUE(storeDot());

    openLobby();  // back from the table
    advance(0.5);
    restart();  // a second run the same day
    openLobby();
    advance(0.5);
    EXPECT_EQ(pagesAsked(LobbyPage::SignIn), 1);
    EXPECT_EQ(pagesAsked(LobbyPage::TimelimitGift), 1);
    EXPECT_FALSE(storeDot());

    m_clock.clock.advance(24 * 3600);
    restart();
    openLobby();
    advance(0.5);
    EXPECT_EQ(pagesAsked(LobbyPage::SignIn), 2);
    EXPECT_EQ(pagesAsked(LobbyPage::TimelimitGift), 2);
}

// Broke at entry: the tip once the day's offers are made, at most while the counter allows.
TEST_F(LobbyDays, BrokeGoldTipAfterTheOffers) {
    openLobby();
    advance(0.5);
    EXPECT_FALSE(hasLayer(TipsDialog::kLayerName)) << "the first lobby makes the day's offers";
    setGold(300);
    openLobby();
    advance(0.5);
    EXPECT_TRUE(hasLayer(TipsDialog::kLayerName));
    PersonData::getInstance()->setBrokeGold(2);
    openLobby();
    advance(0.5);
    EXPECT_FALSE(hasLayer(TipsDialog::kLayerName));
}

// The countdown to the next collection runs on the calendar; across midnight the rest of
// yesterday's gold is ready at once; collecting it once pays once; a clock set back shows
// nothing to collect and pays nothing.
TEST_F(LobbyDays, FortuneGodAcrossMidnightAndAClockSetBack) {
    openLobby();
    EXPECT_FALSE(godBox()->isVisible()) << "no fortune god: no box";
    auto* godButton = dynamic_cast<eng::Button*>(at("topnode/GOD_BTN"));
    ASSERT_NE(godButton, nullptr);
    EXPECT_TRUE(godButton->isBright()) << "its dialogs open";

    m_clock.clock.set(m_clock.clock.at(2026, 3, 10, 23, 55));
    ASSERT_EQ(PersonData::getInstance()->buyFortuneGod(), 1);
    openLobby();
    EXPECT_EQ(countdown(), "10:00");
    live(3);
    EXPECT_EQ(countdown(), "09:57");
    live(297);  // to 00:00 of the next day
    EXPECT_TRUE(collectShown()) << "a new day: yesterday's gold is there at once";
    EXPECT_EQ(countdown(), "(hidden)");

    const int before = gold();
    const int paid = PersonData::getInstance()->getCanGetGold(1);
    EXPECT_EQ(paid, 9999);
    EXPECT_EQ(gold(), before + paid);
    eng::Director::getInstance().getNotificationCenter().postNotification("refresh_data");
    frame();
    EXPECT_EQ(countdown(), "10:00");
    EXPECT_EQ(PersonData::getInstance()->getCanGetGold(1), 500) << "nothing to collect yet";
    EXPECT_EQ(gold(), before + paid) << "not paid twice";

    // The clock goes back before the last collection: nothing today, the tick stops.
    m_clock.clock.advance(-2 * 3600);
    live(1);
    EXPECT_FALSE(godBox()->isVisible());
    advance(0.5);
    tapNode(at("topnode/GOD_BTN"));
    EXPECT_TRUE(hasLayer(ToastDialog::kLayerName)) << "today's gold is gone";
    EXPECT_EQ(gold(), before + paid);
    live(5);
    EXPECT_FALSE(godBox()->isVisible());
}

// Preferences that cannot be read as stored: a text where a number is kept, an empty file,
// a folder where the file should be. The lobby comes up and quick play works.
TEST_F(LobbyDays, DamagedPreferences) {
    const std::filesystem::path store = m_writable.path() / "UserDefault.sqlite";
    enum class Damage { TextForNumber, EmptyFile, Folder };
    for (Damage damage : {Damage::TextForNumber, Damage::EmptyFile, Damage::Folder}) {
        SCOPED_TRACE(int(damage));
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        frame();
        eng::UserStorage::destroyInstance();
        PersonData::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(store, ec);
        if (damage == Damage::TextForNumber) {
            prefs::setString("LAST_PALY_GAME", "wildcard");
            prefs::setString("RUNTIME_KEY", "many");
            prefs::setString(MainScene::kPopupDayKey, "today");
            prefs::setString("Fortune_Data", "x");
            eng::UserStorage::destroyInstance();
        } else if (damage == Damage::EmptyFile) {
            gametest::writeFile(store, "");
        } else {
            std::filesystem::create_directories(store / "inside");
        }
        PersonData::destroyInstance();
        PersonData::getInstance()->setUIScale(1.0f);
        setGold(7000);
        openLobby();
        advance(0.5);
        ASSERT_NE(lobby(), nullptr);
        tap(MainScene::kQuickPlay);
        frame();
        EXPECT_EQ(tableMode(), 1010);
    }
}

// The back key: in a list it goes back to the main view; on the main view it asks the host to
// confirm leaving; with a dialog open it closes the dialog only.
TEST_F(LobbyDays, BackKeyAsksBeforeLeaving) {
    openLobby(2);
    advance(0.5);
    backKey();
    EXPECT_EQ(lobby()->currentView(), 0);
    EXPECT_EQ(m_host.exitDialog, 0);
    backKey();
    EXPECT_EQ(m_host.exitDialog, 1);
    EXPECT_NE(lobby(), nullptr) << "the host decides";

    setGold(90000);
    lobby()->happyClick();
    tapNode(at(std::string(MainScene::kHappy) + "/ROOM1"));
    ASSERT_TRUE(hasLayer(TipsDialog::kLayerName));
    backKey();
    EXPECT_FALSE(hasLayer(TipsDialog::kLayerName));
    EXPECT_EQ(lobby()->currentView(), 1) << "the dialog took the key";
    EXPECT_EQ(m_host.exitDialog, 1);
}

// The pages that are not part of the game yet: their buttons are drawn grey, and a tap says so
// with a toast instead of doing nothing.
TEST_F(LobbyDays, MissingPagesAreGreyAndSaySo) {
    openLobby();
    advance(0.5);
    struct Case {
        const char* path;
        LobbyPage page;
    };
    const Case cases[] = {
        {"topnode/HELP_BTN", LobbyPage::Help},
        {"topnode/SET_BTN", LobbyPage::Settings},
        {"middlenode/myphotoshake/myphoto", LobbyPage::Profile},
        {"bottomnode/SIGN_BTN", LobbyPage::SignIn},
        {"bottomnode/MISSION_BTN", LobbyPage::Missions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* button = dynamic_cast<eng::Button*>(at(c.path));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->isBright());
        const int asked = pagesAsked(c.page);
        tapNode(button);
        EXPECT_TRUE(hasLayer(ToastDialog::kLayerName));
        EXPECT_EQ(lobby()->currentView(), 0);
        EXPECT_EQ(pagesAsked(c.page), asked + 1) << "the page's own function was asked";
        advance(6.0);  // the toast leaves
    }
}

// The shop, the packs and the fortune god open from their buttons; a pack bought from its
// button takes the button away; an open fortune-god dialog follows the lobby's countdown.
TEST_F(LobbyDays, ShopPacksAndFortuneGodOpenFromTheirButtons) {
    HttpData::getInstance()->setIsShowIcon(1);  // the pack buttons
    struct Case {
        const char* path;
        LobbyPage page;
        const char* layer;
    };
    const Case cases[] = {
        {"topnode/coinshake/GOLD_PLUS_BTN", LobbyPage::Shop, ShopDialog::kLayerName},
        {"bottomnode/STORE_BTN", LobbyPage::Shop, ShopDialog::kLayerName},
        {"middlenode/LIMIT_BAG_BTN", LobbyPage::TimelimitGift, "giftlayer"},
        {"middlenode/NEWPLAYER_BAG_BTN", LobbyPage::NewHandGift, "giftlayer"},
        {"topnode/GOD_BTN", LobbyPage::FortuneGodBuy, CsyBuyDialog::kLayerName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        openLobby();
        advance(0.5);
        while (eng::Node* d = Dialog::frontDialog()) d->removeFromParent();  // the day's offers
        frame();
        auto* button = dynamic_cast<eng::Button*>(at(c.path));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isBright());
        const int asked = pagesAsked(c.page);
        tapNode(button);
        EXPECT_TRUE(hasLayer(c.layer));
        EXPECT_EQ(pagesAsked(c.page), asked + 1);
        if (c.page == LobbyPage::Shop) {
            EXPECT_EQ(ShopDialog::selectInex, 0) << "the packs tab";
        }
    }

    // Bought from its button: the pack is credited and its button goes.
    openLobby();
    advance(0.5);
    while (eng::Node* d = Dialog::frontDialog()) d->removeFromParent();
    frame();
    tapNode(at("middlenode/NEWPLAYER_BAG_BTN"));
    advance(0.3);
    tapNode(scene()->findByPath("giftlayer/buybtn"));
    ASSERT_EQ(m_host.bought.back(), 7);
    EXPECT_TRUE(purchase::orderSucceeded(7));
    frame();
    EXPECT_FALSE(hasLayer("giftlayer"));
    EXPECT_EQ(at("middlenode/NEWPLAYER_BAG_BTN"), nullptr);

    // The fortune god's dialog shows the lobby's countdown.
    ASSERT_EQ(PersonData::getInstance()->buyFortuneGod(), 1);
    openLobby();
    advance(0.5);
    while (eng::Node* d = Dialog::frontDialog()) d->removeFromParent();
    frame();
    tapNode(at("topnode/GOD_BTN"));
    ASSERT_TRUE(hasLayer(CsyDialog::kLayerName));
    live(2);
    ASSERT_NE(CsyDialog::minLb, nullptr);
    EXPECT_EQ(CsyDialog::minLb->getString(), countdown());
}

// The more-games button follows the remote switch; the host's page hides it until it closes.
TEST_F(LobbyDays, MoreGamesButtonFollowsTheSwitch) {
    openLobby();
    EXPECT_EQ(at("MORE_GAME_BTN"), nullptr);
    HttpData::getInstance()->setIsShowRecmd(1);
    openLobby();
    advance(0.5);
    tapNode(at("MORE_GAME_BTN"));
    EXPECT_EQ(m_host.moreGameDialog, 1);
    EXPECT_FALSE(at("MORE_GAME_BTN")->isVisible());
    MainScene::showMoreGameBtn();
    EXPECT_TRUE(at("MORE_GAME_BTN")->isVisible());
}

// The whole round: lobby, quick play, a hand, its result, the next hand, its result, back to
// the lobby; the record on disk is the one in memory at every lobby.
TEST_F(LobbyDays, LobbyHandResultNextHandAndBack) {
    GameScene::setAutoPlay(true);
    int results = 0;
    GameScene::setHandResultHook([&](int, int, int) { ++results; });
    setGold(7000);
    openLobby();
    advance(0.5);
    const int plays = ddzProject::getPlayGameCount(0);
    tap(MainScene::kQuickPlay);
    frame();
    ASSERT_EQ(tableMode(), 1010);
    ASSERT_TRUE(runUntil([&] { return hasLayer(GameOverDialog::kLayerName); }, 600));
    EXPECT_EQ(results, 1);
    advance(0.5);
    tap(GameOverDialog::kNextButton);
    ASSERT_TRUE(
        runUntil([&] { return results == 2 && hasLayer(GameOverDialog::kLayerName); }, 600));
    advance(0.5);
    tap(GameOverDialog::kBackButton);
    ASSERT_TRUE(runUntil([&] { return lobby() != nullptr; }, 5));
    EXPECT_EQ(ddzProject::getPlayGameCount(0), plays + 2);
    EXPECT_EQ(lobby()->currentView(), 0);
    advance(0.5);
    EXPECT_EQ(labelText(at("topnode/coinshake/mainscoreshow")),
              PersonData::changeGoldToString(gold()));
}

// Every control sounds once on touch-ended: the mode cards and quick play too, which call
// their actions without a sound of their own; the back buttons with the back sound. The lobby
// music starts with the lobby, and entering a room clears the bomb track's flag.
TEST_F(LobbyDays, EveryTapSoundsOnce) {
    auto count = [](const std::string& name) {
        int n = 0;
        for (const std::string& call : eng::AudioEngine::getInstance().recordedCalls())
            n += call.rfind("playEffect ", 0) == 0 && call.size() >= name.size() &&
                 call.compare(call.size() - name.size(), name.size(), name) == 0;
        return n;
    };
    auto music = [] {
        int n = 0;
        for (const std::string& call : eng::AudioEngine::getInstance().recordedCalls())
            n += call.find("playBackgroundMusic") == 0 &&
                 call.find("dt_bg.mp3 loop") != std::string::npos;
        return n;
    };
    setGold(7000);
    openLobby();
    EXPECT_EQ(music(), 1);
    advance(0.5);
    struct Step {
        const char* node;
        const char* sound;
        int view;  // the view afterwards
    };
    const Step steps[] = {
        {"ROOM_BTN1", "btn_sound.mp3", 1},
        {"BACK_BTN", "btn_back_sound.mp3", 0},
        {"ROOM_BTN3", "btn_sound.mp3", 3},
        {"BACK_BTN", "btn_back_sound.mp3", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.node);
        const int before = count(s.sound);
        const int clicks = count("btn_sound.mp3") + count("btn_back_sound.mp3");
        tap(s.node);
        EXPECT_EQ(count(s.sound), before + 1);
        EXPECT_EQ(count("btn_sound.mp3") + count("btn_back_sound.mp3"), clicks + 1);
        EXPECT_EQ(lobby()->currentView(), s.view);
    }
    AudioManager::getInstance()->setIsPlayBomb(true);
    const int before = count("btn_sound.mp3");
    tap(MainScene::kQuickPlay);
    frame();
    EXPECT_EQ(count("btn_sound.mp3"), before + 1);
    EXPECT_EQ(tableMode(), 1010);
    EXPECT_FALSE(AudioManager::getInstance()->getIsPlayBomb());
}
