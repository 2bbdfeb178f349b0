#pragma once
// The table on the offscreen backend with the generated resources, a fresh record in a
// temporary folder and the virtual clock. Input goes through the director's queue, the path
// the window feeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameScene/CardSprite.h"
#include "GameScene/GameScene.h"
#include "Loading.h"
#include "PersonData.h"
#include "SingleGame.h"
#include "ddzProject.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame.h"
#include "game_test_support.h"
#include "input_script.h"

class TableFixture : public ::testing::Test {
protected:
    TableFixture() : m_engine(DDZ_TEST_RESOURCES, m_writable.str(), true, true) {
        // Only the frames a test looks at are drawn.
        eng::Director::getInstance().setDrawEveryFrame(false);
        PersonData::getInstance()->setUIScale(1.0f);
        eng::SpriteFrameCache& frames = eng::Director::getInstance().getSpriteFrameCache();
        for (const std::string& sheet : Loading::sheetNames())
            EXPECT_TRUE(frames.addSpriteFramesWithFile(sheet + ".plist").isOk()) << sheet;
        GameScene::setAutoPlay(false);
        GameScene::setHandResultHook(nullptr);
    }
    ~TableFixture() override {
        GameScene::setAutoPlay(false);
        GameScene::setHandResultHook(nullptr);
    }

    // Opens the table for a room id or an endgame level number and runs one frame.
    void open(int arg) {
        eng::Director::getInstance().runWithScene(GameScene::createScene(arg));
        m_engine.frames(1);
    }
    // Opens every endgame level in the record (a new player has only the first).
    static void openAllLevels() {
        for (int id = 4010; id <= 4100; id += 10)
            ddzProject::currentGame()->SetOpenAndClosePlayMode(id, 1);
    }

    eng::Scene* scene() { return eng::Director::getInstance().getRunningScene(); }
    GameScene* table() {
        eng::Scene* s = scene();
        return s ? dynamic_cast<GameScene*>(s->getChildByName(GameScene::kLayerName)) : nullptr;
    }
    eng::Node* find(const std::string& name) { return findNodeForScript(scene(), name); }
    bool visible(const std::string& name) {
        eng::Node* n = find(name);
        return n != nullptr && n->isVisibleInTree();
    }
    static eng::Vec2 centreOf(const eng::Node* n) { return gametest::centreOf(n); }

    void frame() { m_engine.frames(1); }
    void advance(double seconds) { m_engine.advance(seconds); }
    // A press and a release one frame later.
    void tapAt(eng::Vec2 p) { m_engine.tapAt(p); }
    void tap(const std::string& name) {
        eng::Node* n = find(name);
        ASSERT_NE(n, nullptr) << "no node " << name;
        tapAt(centreOf(n));
    }
    void key(eng::KeyCode code, int times = 1) {
        eng::Director& d = eng::Director::getInstance();
        for (int i = 0; i < times; ++i) {
            d.queueKey(code, true);
            d.queueKey(code, false);
        }
        frame();
    }
    // Runs frames until pred holds (true) or maxSeconds of virtual time pass (false); check
    // runs after every frame.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds,
                  const std::function<void()>& check = {}) {
        const long frames = long(maxSeconds * 60);
        for (long i = 0; i < frames; ++i) {
            if (pred()) return true;
            frame();
            if (check) check();
            if (::testing::Test::HasFatalFailure()) return false;
        }
        return pred();
    }

    static int gold() { return PersonData::getInstance()->getGoldCount(); }
    static int playCount() { return ddzProject::getPlayGameCount(0); }
    // The record in memory and the row on disk, in the stored text form.
    static std::string recordInMemory() { return recordTextOf(*ddzProject::currentGame()); }
    static std::string recordOnDisk() {
        Manage_PlayUserInfo stored;
        if (stored.MyFlushSqliteDataToThis() != 0) return "(unreadable)";
        return recordTextOf(stored);
    }
    static std::string recordTextOf(Manage_PlayUserInfo& record) {
        char text[1024];
        if (record.GetFlushDatatoSqlitedbSQL(text, sizeof text, kSqlRecordText,
                                             kRecordBuildVersion) != 0)
            return std::string();
        return text;
    }

    // The cards of a seat's hand in the match, as (suit, value) pairs, sorted.
    static std::vector<std::pair<int, int>> matchHand(int seat) {
        CCard* hands[3] = {nullptr, nullptr, nullptr};
        ddzProject::GetCards(&hands[0], &hands[1], &hands[2]);
        std::vector<std::pair<int, int>> out;
        const int n = ddzProject::GetCardsCount(seat);
        for (int i = 0; i < n && hands[seat] != nullptr; ++i)
            out.emplace_back(hands[seat][i].m_nSuit, hands[seat][i].m_nValue);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::pair<int, int>> nodeCards(const std::vector<CardSprite*>& nodes) {
        std::vector<std::pair<int, int>> out;
        for (const CardSprite* c : nodes) out.emplace_back(c->getCardColor(), c->getCardValue());
        std::sort(out.begin(), out.end());
        return out;
    }

    gametest::FixedDeals m_deals;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
};
