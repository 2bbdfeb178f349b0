/*
 * Starts an engine on temporary folders, writes the sprite sheets that buttons, tips panels and
 * toasts ask for, loads them and runs an empty scene. Tests derive from it and drive input through
 * tap() and backKey(), which queue events and then run frames so that they are delivered.
 */
#pragma once
// A running scene on the null backend with the frames the dialogs and buttons use.

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame.h"
#include "game_test_support.h"

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : m_engine(m_res.str(), m_writable.str(), false, true) {
        gametest::writeSheet(
            m_res.path() / "ui", "buttons",
            {"btn_normal_huang_little.png", "btn_pressed_huang_little.png",
             "btn_normal_blun_little.png", "btn_pressed_blun_little.png", "img_ddz_zi_qd.png",
             "img_ddz_zi_qd01.png", "img_ddz_zi_qx.png", "img_ddz_zi_qx01.png", "img_zi_buy.png",
             "img_zi_buy01.png", "btn_normal_lzc_dzp.png"},
            155, 60);
        // Layout checks depend on these sizes: the panel height of 338 and the banner height of 60
        // appear in the dialog tests.
        gametest::writeSheet(m_res.path() / "ui", "panels", {"img_ddz_fhtk_bg.png"}, 704, 338);
        gametest::writeSheet(m_res.path() / "ui", "banner", {"img_tips_bg.png"}, 560, 60);
        eng::SpriteFrameCache& frames = eng::Director::getInstance().getSpriteFrameCache();
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        for (const char* sheet : {"buttons.plist", "panels.plist", "banner.plist"})
            EXPECT_TRUE(frames.addSpriteFramesWithFile(sheet).isOk()) << sheet;
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        m_engine.frames(1);
    }
    // Looked up on each call, since tests replace the scene.
    eng::Scene* scene() { return eng::Director::getInstance().getRunningScene(); }
    // A full tap (press, then release) at a design point.
    void tap(eng::Vec2 p, double holdSeconds = 0.05) {
        eng::Director& d = eng::Director::getInstance();
        d.queueTouch(eng::TouchPhase::Began, p);
        // This frame delivers the press before the hold time starts.
        m_engine.frames(1);
        m_engine.advance(holdSeconds);
        d.queueTouch(eng::TouchPhase::Ended, p);
        m_engine.frames(1);
    }
    void backKey() {
        eng::Director& d = eng::Director::getInstance();
        d.queueKey(eng::KeyCode::Back, true);
        d.queueKey(eng::KeyCode::Back, false);
        m_engine.frames(1);
    }
    static eng::Vec2 centreOf(const eng::Node* n) { return gametest::centreOf(n); }

    // Members are built in this order, and m_engine needs both folder paths, so it must stay last.
    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
};
