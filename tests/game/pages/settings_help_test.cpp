// The settings dialog from the lobby and the table: each switch changes what plays at once
// and survives a restart; a release snaps to on or off; damaged preferences. The help page:
// its tabs, the service call and the back key.
#include "AudioManager.h"
#include "ChangeNodePosLayer.h"
#include "DialogFactory/HelpDialog.h"
#include "DialogFactory/SetDialog.h"
#include "engine/ui/slider.h"
#include "pages_fixture.h"
#include "prefs_store.h"

namespace {

class Settings : public PagesFixture {
protected:
    eng::Slider* slider(const char* name) {
        return dynamic_cast<eng::Slider*>(path(std::string("setlayer/setbg/") + name));
    }
    // Drags a slider's thumb from where it rests to percent of its track and lets go.
    void slideTo(const char* name, int percent) {
        eng::Slider* s = slider(name);
        ASSERT_NE(s, nullptr) << name;
        const eng::Size size = s->getContentSize();
        auto at = [&](int p) {
            return s->convertToWorldSpace(
                eng::Vec2(size.width * float(p) / 100.0f, size.height / 2));
        };
        drag(at(s->getPercent()), at(percent));
    }
    void openSettingsFromLobby() {
        closeDialogs();  // the day's offers
        tap("SET_BTN");
        advance(0.5);
        ASSERT_TRUE(hasLayer(SetDialog::kLayerName));
    }
};

}  // namespace

TEST_F(Settings, EachSwitchChangesWhatPlaysAndSurvivesARestart) {
    openLobby();
    advance(0.5);
    EXPECT_GT(audioCalls("dt_bg.mp3"), 0) << "the lobby's music";
    openSettingsFromLobby();
    EXPECT_EQ(labelText(path("setlayer/setbg/version")), "2.4.1");
    for (const char* s :
         {SetDialog::kMusicSlider, SetDialog::kEffectSlider, SetDialog::kShakeSlider})
        EXPECT_EQ(slider(s)->getPercent(), SetDialog::kOn) << s;

    slideTo(SetDialog::kMusicSlider, 60);  // not far enough to stay on
    EXPECT_EQ(slider(SetDialog::kMusicSlider)->getPercent(), SetDialog::kOff);
    EXPECT_FALSE(AudioManager::getInstance()->getIsBgMusicOn());
    EXPECT_GT(audioCalls("stopBackgroundMusic"), 0);
    slideTo(SetDialog::kEffectSlider, 5);
    EXPECT_FALSE(AudioManager::getInstance()->getIsEffectOn());
    const int stops = m_hostLog.stopVibrator;
    slideTo(SetDialog::kShakeSlider, 0);
    EXPECT_FALSE(PersonData::getInstance()->getShake());
    EXPECT_EQ(m_hostLog.stopVibrator, stops + 1);
    backKey();
    EXPECT_FALSE(hasLayer(SetDialog::kLayerName));

    restart();
    EXPECT_FALSE(PersonData::getInstance()->getPlayMusic());
    EXPECT_FALSE(PersonData::getInstance()->getPlayEffect());
    EXPECT_FALSE(PersonData::getInstance()->getShake());
    EXPECT_FALSE(AudioManager::getInstance()->getIsBgMusicOn());
    const int music = audioCalls("playBackgroundMusic");
    const int effects = audioCalls("playEffect");
    openLobby();
    advance(0.5);
    tap("HELP_BTN");  // a button: no sound when the effects are off
    backKey();
    openSettingsFromLobby();
    EXPECT_EQ(slider(SetDialog::kMusicSlider)->getPercent(), SetDialog::kOff);
    EXPECT_EQ(audioCalls("playBackgroundMusic"), music) << "no music after music off";
    EXPECT_EQ(audioCalls("playEffect"), effects) << "no effects after effects off";

    // Music on again from the lobby: the lobby's track starts at the release.
    slideTo(SetDialog::kMusicSlider, 100);
    EXPECT_EQ(slider(SetDialog::kMusicSlider)->getPercent(), SetDialog::kOn);
    EXPECT_TRUE(PersonData::getInstance()->getPlayMusic());
    EXPECT_EQ(audioCalls("playBackgroundMusic"), music + 1);
    EXPECT_GT(audioCalls("dt_bg.mp3"), 0);
    // A tap on the thumb that moves nothing changes nothing.
    eng::Slider* s = slider(SetDialog::kMusicSlider);
    tapAt(s->convertToWorldSpace(
        eng::Vec2(s->getContentSize().width * 0.83f, s->getContentSize().height / 2)));
    EXPECT_EQ(s->getPercent(), SetDialog::kOn);
    EXPECT_EQ(audioCalls("playBackgroundMusic"), music + 1);
}

TEST_F(Settings, TheTablesToolBarOpensItAndItsMusicIsTheTables) {
    AudioManager::getInstance()->setIsBgMusicOn(false);
    PersonData::getInstance()->setPlayMusic(false);
    setGold(20000);
    openLobby();
    advance(0.5);
    tap(MainScene::kQuickPlay);
    frame();
    ASSERT_NE(table(), nullptr);
    eng::Node* bar = table()->getChildByName("TOOL_BAR");
    eng::Node* picture = bar ? bar->getChildByTag(100) : nullptr;
    eng::Node* button = picture ? picture->getChildByName("setbtn") : nullptr;
    ASSERT_NE(button, nullptr);
    table()->switchFunc();  // the tool bar comes down
    advance(1.0);
    tapNode(button);
    advance(0.5);
    ASSERT_TRUE(hasLayer(SetDialog::kLayerName));
    const int tableMusic = audioCalls("mg_bg.mp3");
    slideTo(SetDialog::kMusicSlider, 95);
    EXPECT_EQ(audioCalls("mg_bg.mp3"), tableMusic + 1);
    tap(SetDialog::kCloseButton);
    EXPECT_FALSE(hasLayer(SetDialog::kLayerName));
    EXPECT_NE(table(), nullptr) << "the table plays on";
}

// Preferences of the wrong type or a damaged store: the pages open with their defaults and a
// switch set afterwards is kept.
TEST_F(Settings, DamagedPreferences) {
    eng::Director::getInstance().runWithScene(eng::Scene::create());
    frame();
    prefs::setString("music_key", "loud");
    prefs::setString("shake_key", "yes");
    prefs::setString("sex_key", "\xFF");
    prefs::setInt("NAME_INFO", 7);
    prefs::setString("BROKE_GOLD", "x");
    restart();
    openLobby();
    advance(0.5);
    openSettingsFromLobby();
    slideTo(SetDialog::kShakeSlider, 0);
    closeDialogs();
    tap("myphoto");
    frame();
    EXPECT_TRUE(hasLayer("personinfolayer"));
    backKey();
    tap("MISSION_BTN");
    frame();
    EXPECT_TRUE(hasLayer("missonlayer"));
    backKey();
    restart();
    EXPECT_FALSE(PersonData::getInstance()->getShake());
}

TEST_F(Settings, HelpPagesThroughAndCloseWithTheBackKey) {
    openLobby();
    advance(0.5);
    tap("HELP_BTN");
    frame();
    ASSERT_TRUE(HelpDialog::isOpen());
    EXPECT_EQ(HelpDialog::selectInex, 0);
    struct Tab {
        int index;
        const char* caption;
    };
    const Tab tabs[] = {
        {1, "img_bz_zi_yxgz.png"}, {2, "img_bz_zi_kf.png"}, {0, "img_bz_zi_cjwt.png"}};
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.index);
        tap("tab" + std::to_string(t.index));
        EXPECT_EQ(HelpDialog::selectInex, t.index);
        EXPECT_EQ(HelpDialog::issueNode->isVisible(), t.index == 0);
        EXPECT_EQ(HelpDialog::ruleNode->isVisible(), t.index == 1);
        EXPECT_EQ(HelpDialog::serviceNode->isVisible(), t.index == 2);
        EXPECT_EQ(frameOf(path("helplayer/helpbg/tabs/tab" + std::to_string(t.index) + "/caption")),
                  t.caption);
    }
    tap("tab2");
    tap(HelpDialog::kCallButton);
    EXPECT_EQ(m_hostLog.phones, 1);
    backKey();
    EXPECT_FALSE(HelpDialog::isOpen());
    EXPECT_FALSE(hasLayer(HelpDialog::kLayerName));
    EXPECT_EQ(m_pagesHost->exitDialogs, 0) << "the key closed the page only";
    tap("HELP_BTN");
    frame();
    EXPECT_EQ(HelpDialog::selectInex, 0) << "each opening starts on the questions";
}

// The node-placing aid: a drag moves its target and reports the mock-up point; the back key
// removes the aid and leaves the node where it was put.
TEST_F(Settings, NodePlacingAidMovesItsTargetAndReports) {
    openLobby();
    advance(0.5);
    closeDialogs();
    eng::Node* target = find("SET_BTN");
    ASSERT_NE(target, nullptr);
    const eng::Vec2 start = target->getPosition();
    ASSERT_NE(ChangeNodePosLayer::attach(target), nullptr);
    const eng::Vec2 from = centreOf(target);
    drag(from, from + eng::Vec2(-40, -30));
    EXPECT_NEAR(target->getPositionX(), start.x - 40, 0.5);
    EXPECT_NEAR(target->getPositionY(), start.y - 30, 0.5);
    auto* aid =
        dynamic_cast<ChangeNodePosLayer*>(scene()->getChildByName(ChangeNodePosLayer::kLayerName));
    ASSERT_NE(aid, nullptr);
    const eng::Vec2 m = ChangeNodePosLayer::mockupPoint(target);
    EXPECT_NE(aid->lastReport().find(std::to_string(int(m.y + 0.5f))), std::string::npos)
        << aid->lastReport();
    backKey();
    EXPECT_FALSE(hasLayer(ChangeNodePosLayer::kLayerName));
    EXPECT_NEAR(target->getPositionX(), start.x - 40, 0.5);
    EXPECT_EQ(ChangeNodePosLayer::attach(nullptr), nullptr);
}
