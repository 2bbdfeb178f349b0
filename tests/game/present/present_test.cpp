// The table's presentation, on the offscreen backend and the virtual clock.
#include <array>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "AppMain.h"
#include "AudioManager.h"
#include "Shake.h"
#include "WriteLog.h"
#include "engine/anim/armature.h"
#include "engine/audio/audio_engine.h"
#include "engine/text/label.h"
#include "platform/desktop_host.h"
#include "platform/host_app.h"
#include "table_fixture.h"

namespace {

// A host that keeps the vibration calls and reports a battery the test chooses.
class RecordingHost : public platform::DesktopHost {
public:
    std::string getPowerPercent() override { return battery; }
    void startVibrator(int ms) override { vibrations.push_back(ms); }
    void stopVibrator() override { ++stops; }
    std::string battery = "100";
    std::vector<int> vibrations;
    int stops = 0;
};

class PresentTest : public TableFixture {
protected:
    PresentTest() {
        auto host = std::make_unique<RecordingHost>();
        m_host = host.get();
        platform::setHost(std::move(host));
        AudioManager::getInstance()->resetForTests();
    }
    ~PresentTest() override {
        GameScene::setWallClock(nullptr);
        platform::setHost(nullptr);
    }

    long soundCalls(const std::string& needle) const {
        long n = 0;
        for (const std::string& line : eng::AudioEngine::getInstance().recordedCalls())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }
    // Opens a room, lets the hosted table run until the play turns have begun, and stops its
    // tick there so that only the test acts.
    void openAtPlay(int room) {
        GameScene::setAutoPlay(true);
        open(room);
        ASSERT_TRUE(runUntil([this] { return table() && table()->m_nState == STATE_PLAY; }, 90));
        table()->resetUpdateState(true);
        table()->setState(STATE_IDLE);
        advance(3.5);  // the last play's effects are over
    }
    eng::Label* barLabel(const char* name) {
        eng::Node* bar = table()->roomBarPicture();
        return bar ? dynamic_cast<eng::Label*>(bar->getChildByName(name)) : nullptr;
    }
    static std::vector<CCard> cardsOf(std::initializer_list<int> values) {
        std::vector<CCard> out;
        int suit = 0;
        for (int v : values) {
            CCard c{};
            c.m_nValue = static_cast<decltype(c.m_nValue)>(v);
            c.m_nSuit = static_cast<decltype(c.m_nSuit)>(v >= 16 ? 4 : suit++ % 4);
            out.push_back(c);
        }
        return out;
    }

    RecordingHost* m_host = nullptr;
};

}  // namespace

// Every animated play type starts its animation and its voice, and the animation's node is
// gone once it is over; the bomb also shakes the table back to its place and vibrates.
TEST_F(PresentTest, EachPlayStartsItsAnimationAndSoundAndCleansUp) {
    openAtPlay(1010);
    GameScene* t = table();
    PersonData::getInstance()->setShake(true);
    struct Case {
        int type;
        std::vector<CCard> cards;
        const char* animation;
        const char* voice;
        const char* effect;  // "" for none
    };
    const Case cases[] = {
        {CardsType::SingeS, cardsOf({7, 6, 5, 4, 3}), "fla_shunzi", "men_shunzi", ""},
        {CardsType::DoubleS, cardsOf({5, 5, 4, 4, 3, 3}), "fla_liandui", "men_liandui", ""},
        {CardsType::ThreeS, cardsOf({4, 4, 4, 3, 3, 3}), "fla_feiji", "men_feiji", "special_plane"},
        {CardsType::ThreeD, cardsOf({4, 4, 4, 3, 3, 3, 7, 8}), "fla_feiji", "men_feiji",
         "special_plane"},
        {CardsType::Bomb, cardsOf({9, 9, 9, 9}), "fla_zadan", "men_zhadan", "special_bomb"},
        {CardsType::KingBomb, cardsOf({17, 16}), "fla_huojian", "men_huojian", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        const long voices = soundCalls(c.voice);
        const long effects = *c.effect ? soundCalls(c.effect) : 0;
        const eng::Vec2 home = t->getPosition();
        std::vector<CCard> cards = c.cards;
        t->playCardSound(0, c.type, cards.data(), 1);
        eng::Node* ani = t->getChildByName(c.animation);
        // The straight and the pair sequence start theirs with the layout of the play.
        if (ani == nullptr) ani = t->playCardAni(0, c.type, eng::Vec2(480, 300));
        ASSERT_NE(ani, nullptr);
        auto* armature = dynamic_cast<eng::Armature*>(ani);
        ASSERT_NE(armature, nullptr);
        EXPECT_TRUE(armature->isPlaying());
        eng::NodeRef<eng::Node> ref = ani->ref<eng::Node>();
        EXPECT_EQ(soundCalls(c.voice), voices + 1);
        advance(0.5);
        if (*c.effect) {
            EXPECT_GT(soundCalls(c.effect), effects);
        }
        advance(GameScene::kPlayAniSeconds);
        EXPECT_EQ(ref.get(), nullptr) << "animation node left on the table";
        EXPECT_EQ(t->getPosition(), home);
    }
    // The bomb's burst vibrates once (the rocket's vibration comes with its landed cards).
    EXPECT_EQ(m_host->vibrations, std::vector<int>{600});
}

// Outside input to the hub, a missing animation, a second start on one node, and a table left
// while its animations run: nothing breaks, and a missing animation is logged once.
TEST_F(PresentTest, BadInputToTheHubIsHarmless) {
    gametest::TempDir logs;
    SetWriteLogFolder(logs.str().c_str());
    openAtPlay(1010);
    GameScene* t = table();
    std::vector<CCard> cards = cardsOf({9, 9, 9, 9});
    for (int seat : {-1, 3, 1000}) {
        EXPECT_EQ(t->playCardAni(seat, CardsType::Bomb, eng::Vec2()), nullptr);
        EXPECT_EQ(t->playBombAni(seat), nullptr);
        t->playCardSound(seat, CardsType::Bomb, cards.data(), 1);
        t->showCardMul(seat);
    }
    for (int type : {-5, 0, 1, 9, 12, 15, 99})
        EXPECT_EQ(t->playCardAni(1, type, eng::Vec2()), nullptr);
    t->playCardSound(1, 42, cards.data(), 7);
    t->playCardSound(1, CardsType::Single, nullptr, 1);

    EXPECT_FALSE(t->ensureAni("fla_nosuch"));
    EXPECT_FALSE(t->ensureAni("fla_nosuch"));
    eng::Node* empty = t->buildAndPlayAni("fla_nosuch", 1000, eng::Vec2(), "play", t, true, 1);
    ASSERT_NE(empty, nullptr);

    eng::Node* rocket = t->playCardAni(2, CardsType::KingBomb, eng::Vec2());
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(dynamic_cast<eng::Armature*>(rocket)->play("play"));
    EXPECT_FALSE(dynamic_cast<eng::Armature*>(rocket)->play("nosuch"));
    frame();
    t->playBombAni(1);
    t->layerShake(0.4f);
    t->layerShake(0.4f);
    frame();
    // Left mid-animation: the next scene replaces the table.
    eng::Director::getInstance().runWithScene(eng::Scene::create());
    advance(4);
    FlushWriteLog();
    std::ifstream in(logs.path() / "ddzlogfile.log");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    size_t lines = 0;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);)
        if (line.find("fla_nosuch") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u) << text;
    SetWriteLogFolder(nullptr);
}

// Over whole hosted hands the room bar's multiple, whenever it changes, shows the match's
// multiple, and it has caught up when each hand ends; the turn marker is on the seat whose
// turn it is; the card counter shows the opponents' cards; the losers' cards are revealed.
TEST_F(PresentTest, WholeHandsKeepTheDisplayTrue) {
    PersonData::getInstance()->BuyNoteCard(3);
    GameScene::setAutoPlay(true);
    std::vector<int> winners;
    // Enough gold for the room after every hand, so the table never sends the player away.
    auto keepGold = [] { ddzProject::manager_DataEntryTryGold(int64_t{20000} - gold()); };
    keepGold();
    GameScene::setHandResultHook([&](int, int winner, int) {
        winners.push_back(winner);
        keepGold();
    });
    open(1010);
    std::string shown = "1";
    int changes = 0, markerChecks = 0, counterChecks = 0, reveals = 0;
    size_t seenResults = 0;
    auto heads = [this](int seat) { return table()->headOf(seat); };
    auto check = [&] {
        GameScene* t = table();
        if (t == nullptr) return;
        eng::Label* mul = barLabel("beishu");
        ASSERT_NE(mul, nullptr);
        if (mul->getString() != shown) {
            shown = mul->getString();
            ++changes;
            EXPECT_EQ(shown, std::to_string(ddzProject::GetCurrentMultiples()));
        }
        if (t->m_nState == STATE_PLAY && t->m_nTurnSeat == ddzProject::GetWhoCurrentPlay()) {
            const int current = t->m_nTurnSeat;
            const int third = (current + 1) % 3;
            eng::Node* ring = heads(current)->getChildByName("cur_play_focus");
            ASSERT_NE(ring, nullptr);
            EXPECT_TRUE(ring->isVisible());
            if (eng::Node* other = heads(third)->getChildByName("cur_play_focus")) {
                EXPECT_FALSE(other->isVisible()) << "seat " << third;
            }
            ++markerChecks;
            if (eng::Node* panel = t->getChildByName("notecardbg")) {
                std::array<int, 18> unseen{};
                for (int seat : {0, 2})
                    for (const auto& card : matchHand(seat)) ++unseen[card.second];
                for (int v = 3; v <= 17; ++v) {
                    auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(2000 + v));
                    ASSERT_NE(label, nullptr) << v;
                    EXPECT_EQ(label->getString(), std::to_string(unseen[v])) << v;
                    EXPECT_EQ(label->isVisible(), unseen[v] != 0) << v;
                }
                ++counterChecks;
            }
        }
        if (winners.size() > seenResults) {
            seenResults = winners.size();
            // The result comes after the cleanup that revealed the losers' hands.
            const int w = winners.back();
            EXPECT_EQ(shown, std::to_string(ddzProject::GetCurrentMultiples()));
            if (w == 1 || w == 2) {
                EXPECT_EQ(nodeCards(t->m_LeftOutCards), matchHand(0));
            }
            if (w == 1 || w == 0) {
                EXPECT_EQ(nodeCards(t->m_RightOutCards), matchHand(2));
            }
            ++reveals;
        }
    };
    ASSERT_TRUE(runUntil([&] { return winners.size() >= 3; }, 900, check));
    EXPECT_GT(changes, 0);
    EXPECT_GT(markerChecks, 0);
    EXPECT_GT(counterChecks, 0);
    EXPECT_EQ(reveals, 3);
}

// The toggle swaps the bars; the clock runs only while the tool bar is down and follows the
// clock through midnight; the battery shows the host's number.
TEST_F(PresentTest, TopBarsClockAndBattery) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 24;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 57;
    local.tm_isdst = -1;
    std::time_t now = std::mktime(&local);
    GameScene::setWallClock([&now] { return now; });
    m_host->battery = "57";
    open(1010);
    GameScene* t = table();
    const eng::Size vs = eng::Director::getInstance().getVisibleSize();
    ASSERT_EQ(t->m_bRoomBarShown, 1);
    tap("topdownbtn");
    EXPECT_FALSE(t->m_pRoomBar->isVisible()) << "the room bar goes at once";
    advance(0.3);
    EXPECT_EQ(t->m_bRoomBarShown, 0);
    EXPECT_EQ(t->m_pRoomBar->getPosition(), eng::Vec2(vs.width / 2, vs.height + 67));
    EXPECT_TRUE(t->m_pToolBar->isVisible());
    EXPECT_FALSE(t->m_pRoomBar->isVisible());
    EXPECT_EQ(t->m_pToolBar->getPosition(), eng::Vec2(vs.width / 2, vs.height));
    EXPECT_EQ(t->m_pClockLabel->getString(), "23:59");
    EXPECT_EQ(t->m_pBatteryLabel->getString(), "57:");
    now += 5;
    m_host->battery = "12";
    advance(5.1);
    EXPECT_EQ(t->m_pClockLabel->getString(), "00:00");
    EXPECT_EQ(t->m_pBatteryLabel->getString(), "12:");

    tap("topdownbtn");
    advance(0.3);
    EXPECT_EQ(t->m_bRoomBarShown, 1);
    EXPECT_TRUE(t->m_pRoomBar->isVisible());
    EXPECT_FALSE(t->m_pToolBar->isVisible());
    EXPECT_EQ(t->m_pRoomBar->getPosition(), eng::Vec2(vs.width / 2, vs.height));
    now += 3600;
    advance(6);
    EXPECT_EQ(t->m_pClockLabel->getString(), "00:00") << "the hidden clock is not refreshed";
}

TEST(ClockAndBatteryText, Formats) {
    const std::pair<std::pair<int, int>, const char*> clocks[] = {{{9, 5}, "09:05"},
                                                                  {{12, 30}, "12:30"},
                                                                  {{0, 0}, "00:00"},
                                                                  {{23, 59}, "23:59"},
                                                                  {{7, 40}, "07:40"}};
    for (const auto& c : clocks)
        EXPECT_EQ(GameScene::clockText(c.first.first, c.first.second), c.second);
    const std::pair<const char*, int> batteries[] = {
        {"100", 100}, {"57", 57},   {"57%", 57},         {"0", 0}, {"", 0}, {"abc", 0},
        {"-5", 0},    {"250", 100}, {"99999999999", 100}};
    for (const auto& b : batteries)
        EXPECT_EQ(GameScene::batteryPercent(b.first), b.second) << b.first;
}

// The bomb's one-shot track plays once however many bombs follow, and when it has played out
// the table's own track comes back at the next tick (not the lobby's).
TEST_F(PresentTest, BombTrackGivesWayToTheTablesTrack) {
    openAtPlay(1010);
    GameScene* t = table();
    t->resetUpdateState(false);  // the tick, without a turn to run
    const long tracks = soundCalls("special_exciting");
    const long table = soundCalls("mg_bg");
    t->playBombAni(0);
    advance(0.5);
    t->playBombAni(2);
    advance(0.5);
    EXPECT_EQ(soundCalls("special_exciting"), tracks + 1);
    EXPECT_TRUE(AudioManager::getInstance()->getIsPlayBomb());
    advance(2.5);
    EXPECT_EQ(soundCalls("mg_bg"), table) << "the bomb track is still playing";
    eng::AudioEngine::getInstance().finishMusicForTest();
    advance(1.1);
    EXPECT_EQ(soundCalls("mg_bg"), table + 1);
    EXPECT_EQ(soundCalls("dt_bg"), 0) << "the lobby's track is not the table's";
    EXPECT_FALSE(AudioManager::getInstance()->getIsPlayBomb());
}

// A second multiple while the first still pops in the middle takes over that label and starts
// it again; one that comes after the first has set off flies on its own. Each lands with the
// match's multiple in the room bar.
TEST_F(PresentTest, FlyingMultipleIsReusedOnlyBeforeItSetsOff) {
    openAtPlay(1010);
    GameScene* t = table();
    auto flying = [t] {
        int n = 0;
        for (const auto& child : t->getChildren())
            if (child->getName().rfind("showmul", 0) == 0) ++n;
        return n;
    };
    t->showCardMul(0);
    advance(0.5);
    t->showCardMul(2);
    EXPECT_EQ(flying(), 1);
    advance(1.5);  // the restarted label sets off 1.4 s after its restart
    t->showCardMul(1);
    EXPECT_EQ(flying(), 2);
    EXPECT_TRUE(runUntil([&] { return flying() == 0; }, 5));
    EXPECT_EQ(barLabel("beishu")->getString(), std::to_string(ddzProject::GetCurrentMultiples()));
}

// Every step of a shake stays within its strengths around the starting place, and the node is
// back there when the shake finishes and when it is stopped half-way.
TEST(ShakeAction, StaysWithinItsStrengthsAndGoesBackHome) {
    for (bool stopEarly : {false, true}) {
        SCOPED_TRACE(stopEarly ? "stopped" : "finished");
        auto node = eng::Node::create();
        node->setPosition(100, 200);
        auto shake = Shake::create(0.4f, 3, 10);
        shake->startWithTarget(node.get());
        bool moved = false;
        for (int i = 1; i < 10; ++i) {
            shake->update(i / 10.0f);
            const eng::Vec2 p = node->getPosition();
            EXPECT_GE(p.x, 97);
            EXPECT_LT(p.x, 103);
            EXPECT_GE(p.y, 190);
            EXPECT_LT(p.y, 210);
            moved = moved || p != eng::Vec2(100, 200);
            if (stopEarly && i == 5) break;
        }
        EXPECT_TRUE(moved);
        if (stopEarly) {
            shake->stop();
        } else {
            shake->update(1);
        }
        EXPECT_EQ(node->getPosition(), eng::Vec2(100, 200));
    }
}

// The contact sheets carry a picture of the table at each of its moments.
TEST(TableMoments, EveryMomentIsDrawn) {
    gametest::TempDir out;
    std::vector<std::string> args = {"ddz-game",           "--headless",  "--contact-sheets",
                                     out.str() + "/pages", "--resources", DDZ_TEST_RESOURCES};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(ddzGameMain(static_cast<int>(argv.size()), argv.data()), 0);
    for (const char* moment :
         {"bidding", "straight", "pair_sequence", "plane", "bomb", "rocket", "spring", "hosting",
          "losers_cards", "wildcard_room", "endgame_level"}) {
        const auto path = out.path() / "pages" / (std::string("table_") + moment + ".png");
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(path, ec), 1000u) << moment;
    }
}

// The bomb's burst asks the host to vibrate only while the player allows vibration.
TEST_F(PresentTest, VibrationFollowsThePreference) {
    openAtPlay(1010);
    for (bool allowed : {false, true}) {
        PersonData::getInstance()->setShake(allowed);
        m_host->vibrations.clear();
        table()->playBombAni(1);
        advance(0.5);
        EXPECT_EQ(m_host->vibrations, allowed ? std::vector<int>{600} : std::vector<int>{});
    }
}
