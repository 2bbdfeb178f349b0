#pragma once
// A running scene on the offscreen backend with every generated sprite sheet loaded and the
// match facade initialised in a fresh folder; taps, drags and keys go through the window's
// input path, time through the virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DialogFactory/Dialog.h"
#include "DialogFactory/ResultValues.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "game_test_support.h"

class DialogFixture : public ::testing::Test {
protected:
    // The frame is drawn small by default (the logic tests look at nodes, not pixels); the
    // screenshots ask for the full 960 x 640.
    explicit DialogFixture(int widthPx = 240, int heightPx = 160);
    ~DialogFixture() override;

    eng::Scene* scene() { return eng::Director::getInstance().getRunningScene(); }
    eng::Node* layer(const std::string& name) { return scene()->getChildByName(name); }
    // A node by a "/" path from the running scene ("detaillayer/detailbg/continuebtn").
    eng::Node* node(const std::string& path) { return scene()->findByPath(path); }
    void tap(eng::Vec2 p);
    // Taps the centre of a node (fails the test when it is missing).
    void tapNode(const std::string& path);
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 6);
    void backKey();
    void advance(double seconds) { m_engine.advance(seconds); }
    void frames(int n) { m_engine.frames(n); }
    static eng::Vec2 centreOf(const eng::Node* n);
    // The text of a label at a path, "" when it is missing or not a label.
    std::string text(const std::string& path);
    // The frame name of a sprite at a path.
    std::string frame(const std::string& path);
    // Whether the running scene is the lobby.
    bool inLobby();
    // The human's gold through the facade.
    int gold();
    void setGold(int amount);

    // A lost hand in room 1010 as the table would pass it: base 100, landlord on the left.
    static ResultValues lostHand(int myScore = -300);
    static ResultValues wonHand(int myScore = 300);

    Dialog::Callback counting() {
        return [this](eng::Node*) { ++m_calls; };
    }
    int m_calls = 0;

    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
};

// Dialogs drawn by the offscreen renderer over the table's background and saved as pictures;
// DDZ_DIALOG_SHOTS names a folder to keep them in for a person to look at.
class DialogShotsFixture : public DialogFixture {
protected:
    DialogShotsFixture() : DialogFixture(960, 640) {}
    void SetUp() override;
    // Opens a dialog, lets it settle and saves the frame; then starts a fresh scene.
    void shoot(const std::string& name, const std::function<void()>& open, double settle = 0.5);
    gametest::TempDir m_out;
};
