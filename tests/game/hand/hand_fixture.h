#pragma once
// A table layer on the offscreen backend with card pictures, a started match in room 1010,
// and helpers that put known cards into the hands and touch the table through the window's
// input path.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameScene/CardSprite.h"
#include "GameScene/GameScene.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "card_text.h"
#include "ddzProject.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame.h"
#include "game_test_support.h"

class HandTest : public ::testing::Test {
protected:
    // With a resource root, the game's own sheets from it; else small one-colour sheets.
    explicit HandTest(const std::string& resourceRoot = std::string())
        : m_engine(resourceRoot.empty() ? m_res.str() : resourceRoot, m_writable.str(), true,
                   true) {
        eng::SpriteFrameCache& cache = eng::Director::getInstance().getSpriteFrameCache();
        if (resourceRoot.empty()) {
            std::vector<std::string> frames;
            const char* suits[] = {"tao", "xin", "mei", "fang", "laizi"};
            for (const char* s : suits)
                for (int v = 3; v <= 15; ++v) frames.push_back(s + std::to_string(v) + ".png");
            for (const char* f : {"wang16.png", "wang17.png", "bg0.png", "bg1.png",
                                  "img_kp_hui.png", "img_dp_bm.png"})
                frames.push_back(f);
            gametest::writeSheet(m_res.path() / "ui", "cards", frames, 126, 171);
            gametest::writeSheet(m_res.path() / "ui", "digits", {"img_difen_nub.png"}, 170, 21);
            EXPECT_TRUE(cache.addSpriteFramesWithFile("cards.plist").isOk());
            EXPECT_TRUE(cache.addSpriteFramesWithFile("digits.plist").isOk());
        } else {
            for (const auto& entry :
                 std::filesystem::directory_iterator(std::filesystem::path(resourceRoot) / "ui")) {
                if (entry.path().extension() != ".plist") continue;
                EXPECT_TRUE(cache.addSpriteFramesWithFile(entry.path().filename().string()).isOk());
            }
        }

        auto scene = eng::Scene::create();
        table = scene->add(std::make_unique<GameScene>(), 0, GameScene::kLayerName);
        eng::Director::getInstance().runWithScene(std::move(scene));
        table->initListener();
        for (const char* head : {"lpshake", "rpshake"})
            table->addChild(eng::Node::create(), 5, std::string(head));
        m_engine.frames(1);

        EXPECT_EQ(ddzProject::manager_SetCurrentPlayMode(1010), 0);
        EXPECT_EQ(ddzProject::NewGame(), 0);
        g = ddzProject::currentGame();
        s_nLaiziValue = 0;
        g->m_current_laiziValue = 0;
    }
    ~HandTest() override { s_nLaiziValue = 0; }

    // Puts the cards of a text into a seat's hand.
    void setHand(int seat, const char* text) {
        CardText t(text);
        ::PlayingCards* h = g->GetSeatCards(seat);
        h->m_nCardsCount = static_cast<signed char>(t.count);
        for (int i = 0; i < t.count; ++i) h->m_Cards[i] = t.cards[i];
        h->m_nLaiziValue = g->m_current_laiziValue;
        h->FlushCardsTable();
    }
    // The human holds `text` and leads against an empty table (landlord `lord`).
    void humanLeads(const char* text, int lord = 1) {
        setHand(1, text);
        g->m_nCurrentLord = lord;
        g->m_nCurrentPlayer = 1;
        g->m_currentPlayCardsType = -1;
        g->m_currentPlayCardsMaxValue = -1;
        g->m_currentPlayCardsCount = 0;
    }
    // Reveals the human's hand as the deal does and waits for the reveal to end.
    void revealHand() {
        table->ShowUserCard(1);
        m_engine.advance(3);
    }

    static std::string names(const std::vector<CardSprite*>& cards) {
        std::string out;
        for (const CardSprite* c : cards) {
            if (!out.empty()) out += ' ';
            out += cardtext::name(CCard{c->getCardColor(), c->getCardValue()});
        }
        return out;
    }
    std::string raised() const {
        std::vector<CardSprite*> up;
        for (CardSprite* c : table->m_HandCards)
            if (c->isSelected()) up.push_back(c);
        return names(up);
    }
    // A point on the part of hand card i that no neighbour covers.
    eng::Vec2 onCard(int i) const {
        const CardSprite* c = table->m_HandCards.at(i);
        return eng::Vec2(c->getPositionX() - 63 * c->getScale() + 20, c->getPositionY());
    }

    void touch(eng::TouchPhase phase, eng::Vec2 p) {
        eng::Director::getInstance().queueTouch(phase, p);
        m_engine.frames(1);
    }
    // Press and release, then let the raise finish.
    void tap(eng::Vec2 p) {
        touch(eng::TouchPhase::Began, p);
        touch(eng::TouchPhase::Ended, p);
        m_engine.advance(0.2);
    }
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 8) {
        touch(eng::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            touch(eng::TouchPhase::Moved, from + (to - from) * (float(i) / steps));
        touch(eng::TouchPhase::Ended, to);
        m_engine.advance(0.2);
    }

    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
    GameScene* table = nullptr;
    SingleGame* g = nullptr;
};
