#pragma once
// The lobby's pages on the offscreen backend: the lobby fixture (generated resources, a fresh
// record, a manual calendar, input through the window's queue) with a host that records what
// the pages ask of it.

#include <string>
#include <vector>

#include "DialogFactory/Dialog.h"
#include "DialogFactory/LoginDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "engine/audio/audio_engine.h"
#include "engine/sprite/sprite.h"
#include "engine/storage/user_storage.h"
#include "engine/text/label.h"
#include "engine/ui/menu.h"
#include "engine/ui/widget.h"
#include "host_calls.h"
#include "lobby_fixture.h"

// What the pages asked the host for.
struct HostLog {
    std::vector<std::string> edits;   // names handed to the name editor
    std::vector<std::string> toasts;  // the host's own toasts
    int phones = 0;
    int stopVibrator = 0;
    int startVibrator = 0;
};

class PagesHost : public platform::DesktopHost {
public:
    explicit PagesHost(HostLog* log) : m_log(log) {}
    void showSetUserInfo(const std::string& name) override { m_log->edits.push_back(name); }
    void showToast(const std::string& text) override { m_log->toasts.push_back(text); }
    void callPhone() override { ++m_log->phones; }
    void stopVibrator() override { ++m_log->stopVibrator; }
    void startVibrator(int) override { ++m_log->startVibrator; }
    std::string getVersionName() override { return "2.4.1"; }
    void showExitDialog() override { ++exitDialogs; }
    int exitDialogs = 0;

private:
    HostLog* m_log;
};

class PagesFixture : public LobbyFixture {
protected:
    PagesFixture() {
        auto host = std::make_unique<PagesHost>(&m_hostLog);
        m_pagesHost = host.get();
        platform::setHost(std::move(host));
        // The page backgrounds come with the loading screen's own sheet.
        EXPECT_TRUE(eng::Director::getInstance()
                        .getSpriteFrameCache()
                        .addSpriteFramesWithFile("helpBg.plist")
                        .isOk());
    }

    // A new run of the game in the same folder: preferences and record read again.
    void restart() {
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        frame();
        eng::UserStorage::destroyInstance();
        PersonData::destroyInstance();
        ddzProject::Init(m_writable.str().c_str());
        PersonData::getInstance()->setUIScale(1.0f);
    }
    // The next calendar day, in a new run.
    void nextDay(int days = 1) {
        m_clock.clock.advance(int64_t(days) * 24 * 3600);
        restart();
    }
    std::string labelText(eng::Node* n) {
        auto* label = dynamic_cast<eng::Label*>(n);
        return label ? label->getString() : "(none)";
    }
    std::string frameOf(eng::Node* n) {
        auto* sprite = dynamic_cast<eng::Sprite*>(n);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->name : "(none)";
    }
    eng::Node* path(const std::string& p) { return scene() ? scene()->findByPath(p) : nullptr; }
    // How many recorded audio calls contain text.
    static int audioCalls(const std::string& text) {
        int n = 0;
        for (const std::string& c : eng::AudioEngine::getInstance().recordedCalls())
            n += c.find(text) != std::string::npos;
        return n;
    }
    // Two full taps queued for the same frame.
    void doubleTapInOneFrame(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        const eng::Vec2 p = centreOf(n);
        eng::Director& d = eng::Director::getInstance();
        d.queueTouch(eng::TouchPhase::Began, p);
        d.queueTouch(eng::TouchPhase::Ended, p);
        d.queueTouch(eng::TouchPhase::Began, p);
        d.queueTouch(eng::TouchPhase::Ended, p);
        frame();
    }
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 6) {
        eng::Director& d = eng::Director::getInstance();
        d.queueTouch(eng::TouchPhase::Began, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            d.queueTouch(eng::TouchPhase::Moved, from + (to - from) * t);
            frame();
        }
        d.queueTouch(eng::TouchPhase::Ended, to);
        frame();
    }
    // Closes whatever dialogs are open (the day's offers that follow the sign-in), front first,
    // with the back key or, for the offers that ignore it, their close button.
    void closeDialogs() {
        advance(0.5);  // an offer pops in before it takes taps
        for (int i = 0; i < 4; ++i) {
            Dialog* front = Dialog::frontDialog();
            if (front == nullptr) return;
            if (eng::Node* close = front->findByPath("giftbg/closebtn"))
                tapNode(close);
            else
                backKey();
            advance(0.3);
        }
    }
    // Lets an open toast leave.
    void waitToast() { advance(6.0); }

    HostLog m_hostLog;
    PagesHost* m_pagesHost = nullptr;
};
