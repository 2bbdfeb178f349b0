/*
 * Boots the game on an offscreen 960x640 backend, opens tables with automatic play on, and saves a
 * PNG of each staged situation. run() advances time in fixed 1/60 s steps, so a picture depends on
 * counted seconds and not on the speed of the machine. openAtPlay() brings a table to its play
 * turns and freezes it; the moment lambda then stages an action, steps for a given time, takes the
 * picture and lets the effects fade before the next one. A failed moment clears a shared flag, and
 * the later ones still run.
 */
#include "TableMoments.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "AppDelegate.h"
#include "GameScene/GameScene.h"
#include "Loading.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "ddzProject.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"
#include "engine/scene/scene.h"
#include "engine/sprite/texture.h"

namespace fs = std::filesystem;

namespace contact {
namespace {

constexpr double kFrame = 1.0 / 60;

// Texture loads on the worker take real time while this loop counts virtual time, so pending loads
// are waited for before a step; otherwise the frame in which a texture turns up could differ
// between runs. run(0.25) comes to about 15 steps.
void run(double seconds) {
    eng::Director& d = eng::Director::getInstance();
    for (double t = 0; t < seconds; t += kFrame) {
        if (d.getTextureCache().pendingAsyncLoads() > 0) d.getTextureCache().waitForWorker();
        d.stepFrame(kFrame);
    }
}

// Looks the table up afresh, because stepping the director can replace the running scene and leave
// an older pointer stale. The result is null when no scene runs, or when the named child is
// missing or of another type, as dynamic_cast passes null through.
GameScene* table() {
    eng::Scene* s = eng::Director::getInstance().getRunningScene();
    return s ? dynamic_cast<GameScene*>(s->getChildByName(GameScene::kLayerName)) : nullptr;
}

// Opens the table for a room id or level number and lets hosting play until the play turns
// begin; then stops the table's tick so that only the moments below act.
GameScene* openAtPlay(int arg) {
    eng::Director::getInstance().runWithScene(GameScene::createScene(arg));
    // Polls every quarter second for at most 120 virtual seconds, which is 480 polls, and then
    // gives up with null. A table flagged as lost on time is not accepted even in the play state.
    for (double t = 0; t < 120; t += 0.25) {
        run(0.25);
        GameScene* g = table();
        if (g != nullptr && g->m_nState == STATE_PLAY && !g->m_bLostOnTime) {
            run(3.5);  // the last play's effects are over
            g = table();
            if (g == nullptr) return nullptr;
            g->resetUpdateState(true);
            g->setState(STATE_IDLE);
            g->PlayerHosting(0);
            return g;
        }
    }
    return nullptr;
}

bool shot(const std::string& outDir, const std::string& name) {
    eng::Director& d = eng::Director::getInstance();
    // renderTableMoments turns off drawing during steps, so the scene has to be drawn here or the
    // saved image would not show the current state.
    d.drawScene();
    const std::string path = (fs::path(outDir) / ("table_" + name + ".png")).string();
    const eng::Status st = d.saveScreenshot(path);
    if (!st.isOk()) {
        std::fprintf(stderr, "ddz-game: %s: %s\n", path.c_str(), st.message().c_str());
        return false;
    }
    std::printf("contact sheet %s (960x640)\n", path.c_str());
    return true;
}

// Suits go round 0 to 3 for values below 16, so {5, 5, 4, 4, 3, 3} gets suits 0, 1, 2, 3, 0, 1 and
// equal values next to each other differ in suit. Values from 16 up get suit 4 and do not advance
// the counter.
std::vector<CCard> cards(std::initializer_list<int> values) {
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

}  // namespace

int renderTableMoments(const std::string& outDir) {
    const std::string writable = (fs::path(outDir) / "writable").string() + "/";
    eng::FileUtils::createDirectory(writable);
    eng::FileUtils::getInstance().setWritablePath(writable);
    SetWriteLogFolder((writable + "log").c_str());
    // Starts from a new director, so that the offscreen backend is chosen before the app launches
    // on it.
    eng::Director::destroyInstance();
    eng::Director& d = eng::Director::getInstance();
    if (!d.useBackend(eng::BackendKind::Offscreen, 960, 640).isOk()) return 1;
    d.setDrawEveryFrame(false);
    AppDelegate app;
    app.initGLContextAttrs();
    // The lobby comes after loading; the tables are opened from there.
    if (!app.applicationDidFinishLaunching()) return 1;
    run(8);
    // Passes the difference to 50000, not the total: a record with 3000 gold passes 47000, one
    // with 60000 passes -10000.
    ddzProject::manager_DataEntryTryGold(int64_t{50000} -
                                         PersonData::getInstance()->getGoldCount());
    GameScene::setAutoPlay(true);

    bool ok = true;
    // Without a table the moment counts as failed and its action is skipped. The table is looked
    // up again after the picture, since the pointer from before run() may no longer hold.
    auto moment = [&](const std::string& name, const std::function<void(GameScene&)>& act,
                      double wait) {
        GameScene* g = table();
        if (g == nullptr) {
            ok = false;
            return;
        }
        act(*g);
        run(wait);
        // shot() stands left of the && so that the picture is still taken after an earlier moment
        // has failed.
        ok = shot(outDir, name) && ok;
        if (GameScene* after = table()) after->hideText(-1);
        run(3.5);  // the effects remove themselves
    };

    GameScene* g = openAtPlay(1010);
    if (g == nullptr) {
        std::fprintf(stderr, "ddz-game: the table did not reach its play turns\n");
        ok = false;
    } else {
        const int sex = 1;
        moment(
            "bidding",
            [&](GameScene& t) {
                for (int seat : {0, 1, 2}) t.deletePlayCard(seat);
                t.showCallInfo(0, 1, sex);
                t.showCallInfo(2, 3, 0);
                t.showCallInfo(1, 2, sex);
            },
            0.4);
        moment(
            "straight",
            [&](GameScene& t) {
                std::vector<CCard> c = cards({7, 6, 5, 4, 3});
                t.playCardSound(1, CardsType::SingeS, c.data(), sex);
                t.playCardAni(1, CardsType::SingeS, eng::Vec2(480, 300));
            },
            0.5);
        moment(
            "pair_sequence",
            [&](GameScene& t) {
                std::vector<CCard> c = cards({5, 5, 4, 4, 3, 3});
                t.playCardSound(0, CardsType::DoubleS, c.data(), sex);
                t.playCardAni(0, CardsType::DoubleS, eng::Vec2(300, 420));
            },
            0.5);
        moment(
            "plane",
            [&](GameScene& t) {
                std::vector<CCard> c = cards({4, 4, 4, 3, 3, 3});
                t.playCardSound(2, CardsType::ThreeS, c.data(), sex);
            },
            0.67);
        moment(
            "bomb",
            [&](GameScene& t) {
                std::vector<CCard> c = cards({9, 9, 9, 9});
                t.playCardSound(0, CardsType::Bomb, c.data(), sex);
            },
            0.75);
        moment(
            "rocket",
            [&](GameScene& t) {
                std::vector<CCard> c = cards({17, 16});
                t.playCardSound(2, CardsType::KingBomb, c.data(), sex);
            },
            0.6);
        moment(
            "spring",
            [&](GameScene& t) {
                t.showCardMul(1);
                t.playCardAni(1, -1, eng::Vec2());
                t.loadOneAni("fla_chuntian");
                t.buildAndPlayAni("fla_chuntian", 1000, t.getPosByMiddle(eng::Vec2(474, 318)),
                                  "play", &t, true, t.m_fUIScale);
            },
            1.0);
        moment(
            "hosting", [&](GameScene& t) { t.PlayerHosting(1); }, 0.1);
        moment(
            "losers_cards",
            [&](GameScene& t) {
                // Switches off the hosting that the previous moment switched on, so these two
                // depend on their order.
                t.PlayerHosting(0);
                for (int seat : {0, 2}) t.deletePlayCard(seat);
                t.showLoseCard(1);
            },
            0.1);
    }
    // Opening another table replaces the running scene, so g from above must not be used from here
    // on. The empty action leaves the newly opened table as it is for the picture.
    if (openAtPlay(8001) != nullptr) {
        moment(
            "wildcard_room", [](GameScene&) {}, 0.1);
    } else {
        ok = false;
    }
    if (openAtPlay(1) != nullptr) {
        moment(
            "endgame_level", [](GameScene&) {}, 0.1);
    } else {
        ok = false;
    }
    // Puts the process-wide settings back for whatever runs next. The reference d is dead once the
    // director is destroyed.
    GameScene::setAutoPlay(false);
    Loading::nextScene() = nullptr;
    eng::Director::destroyInstance();
    SetWriteLogFolder(nullptr);
    return ok ? 0 : 1;
}

}  // namespace contact
