// The hand and the plays drawn with the game's own pictures: what a player sees is what the
// nodes say. DDZ_HAND_SHOTS=<folder> keeps the screenshots for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/offscreen/offscreen_backend.h"
#include "engine/sprite/sprite.h"
#include "hand_fixture.h"

namespace {

class HandPicture : public HandTest {
protected:
    HandPicture() : HandTest(DDZ_TEST_RESOURCES) {
        auto bg = eng::Sprite::createWithSpriteFrameName("img_ddz_sence.png");
        bg->setPosition(480, 320);
        table->addChild(std::move(bg), -10);
        // The computer heads as the table builds them.
        for (const char* name : {"lpshake", "rpshake"}) {
            table->removeChildByName(name);
            auto head = eng::Sprite::createWithSpriteFrameName("img_ddz_txbg.png");
            head->setScale(0.7f);
            const bool left = name[0] == 'l';
            head->setAnchorPoint(eng::Vec2(left ? 0.0f : 1.0f, 1));
            head->setPosition(left ? 10 : 950, 640 - 38);
            table->addChild(std::move(head), 30, std::string(name));
        }
    }
    // Draws a frame and returns the colour at a design point (top-left pixel origin).
    eng::Color4B pixel(eng::Vec2 p) {
        eng::Director& d = eng::Director::getInstance();
        auto& backend = static_cast<eng::OffscreenBackend&>(d.backend());
        return backend.pixelAt(static_cast<int>(p.x), static_cast<int>(640 - p.y));
    }
    void shot(const char* name) {
        m_engine.frames(1);
        const char* keep = std::getenv("DDZ_HAND_SHOTS");
        const std::string folder = keep && *keep ? std::string(keep) : m_writable.str();
        EXPECT_TRUE(
            eng::Director::getInstance().saveScreenshot(folder + "/" + name + ".png").isOk());
    }
    static bool same(eng::Color4B a, eng::Color4B b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
};

}  // namespace

TEST_F(HandPicture, RaisedCardsStandOutAndPlaysLieAtTheirSeats) {
    humanLeads("3 4 5 6 7 8 9 10 J Q K A 2 N M 3 4", 1);
    revealHand();
    // The landlord takes the bottom cards.
    CardText bottom("(1,12) (1,5) (2,5)");
    for (int i = 0; i < 3; ++i) g->m_LordCards[i] = bottom.cards[i];
    setHand(1, "3 4 5 6 7 8 9 10 J Q K A 2 N M 3 4 (1,12) (1,5) (2,5)");
    table->ShowLordCard();
    table->showLRCount(0, 17, 0);
    table->showLRCount(2, 17, 0);
    m_engine.advance(1.1);
    tap(onCard(5));
    tap(onCard(6));
    ASSERT_EQ(raised(), "Q Q");
    shot("hand_raised");
    // Just above the lowered row: a raised card shows its face, a lowered one the table.
    const CardSprite* up = table->m_HandCards[5];
    const CardSprite* down = table->m_HandCards[9];
    const float top = 85 + 85.5f;
    EXPECT_FALSE(same(pixel(eng::Vec2(up->getPositionX() - 50, top + 10)),
                      pixel(eng::Vec2(down->getPositionX() - 50, top + 10))));

    table->GetPlayerCard();
    table->dealCard(2);
    CardText left("3 3 3 4 4 4 7 8"), right("9 10 J Q K");
    table->AIPlayRealCard(0, left.cards, left.count, 8);
    table->AIPlayRealCard(2, right.cards, right.count, 5);
    m_engine.advance(0.6);
    shot("plays");
    // Each seat's play covers its own part of the table.
    for (const CardSprite* c : {table->m_LeftOutCards.front(), table->m_RightOutCards.front(),
                                table->m_MyOutCards.front()}) {
        const eng::Vec2 p = c->getPosition();
        EXPECT_FALSE(same(pixel(p), pixel(eng::Vec2(p.x, p.y + 150))));
    }
}

TEST_F(HandPicture, EndgameOpenHands) {
    table->m_nModeId = 4010;
    setHand(0, "3 4 5 6 7 8 9 10 J Q");
    setHand(2, "3 4 5 6 7 8 9 10 J Q");
    setHand(1, "K K A A 2 2 N M");
    g->m_nCurrentLord = 1;
    table->PrintNowCards(0);
    shot("endgame");
    EXPECT_FALSE(same(pixel(eng::Vec2(220, 640 - 110)), pixel(eng::Vec2(480, 640 - 110))));
}
