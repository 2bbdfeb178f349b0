// The card node: pictures, raise and lower, highlight, wildcard faces and the landlord mark.
#include <gtest/gtest.h>

#include "GameScene/CardSprite.h"
#include "engine/sprite/sprite.h"
#include "hand_fixture.h"

namespace {

std::string faceName(const CardSprite* c) {
    const auto& frame = c->getCardFace()->getSpriteFrame();
    // A card without a frame gives an empty name, so a comparison fails instead of dereferencing
    // null.
    return frame ? frame->name : std::string();
}

}  // namespace

TEST(CardSprite, PictureNames) {
    struct Case {
        int suit, value, wild;
        const char* name;
    };
    // A wildcard rank matching the value wins even over an unknown suit: {9, 7, 7} gives
    // laizi7.png while {7, 5, 0} gives nothing. Rank 0 means no wildcard, so {6, 0, 0} is still
    // the card back although its value equals it.
    const Case cases[] = {
        {0, 3, 0, "tao3.png"},    {1, 14, 0, "xin14.png"},
        {2, 15, 0, "mei15.png"},  {3, 10, 0, "fang10.png"},
        {4, 17, 0, "wang17.png"}, {5, 9, 0, "laizi9.png"},
        {6, 0, 0, "bg0.png"},     {2, 7, 7, "laizi7.png"},  // the wildcard rank wins
        {2, 8, 7, "mei8.png"},    {7, 5, 0, ""},
        {-1, 5, 0, ""},           {9, 7, 7, "laizi7.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.suit) + "," + std::to_string(c.value));
        EXPECT_EQ(CardSprite::getCardPicName(c.suit, c.value, c.wild), c.name);
    }
}

TEST_F(HandTest, RaiseAndLowerIgnoreAMovingCard) {
    CardSprite* c = table->add(CardSprite::create(1, 9, 0), 0);
    c->setPosition(300, 85);
    // Set first so that the raise can be seen clearing it, both the flag and the overlay.
    c->setBecomeGray(true);
    ASSERT_TRUE(c->getCardFace()->getParent() == c);
    ASSERT_TRUE(c->getChildByName(CardSprite::kGrayName)->isVisible());

    c->CardUp();
    EXPECT_TRUE(c->isSelected());
    EXPECT_FALSE(c->isBecomeGray());
    EXPECT_FALSE(c->getChildByName(CardSprite::kGrayName)->isVisible());
    // Still moving: a lower right away is ignored and the card ends raised.
    c->CardDown();
    EXPECT_TRUE(c->isSelected());
    m_engine.advance(0.2);
    // Raised by 20 from 85.
    EXPECT_FLOAT_EQ(c->getPositionY(), 105);
    c->CardUp();  // already raised: nothing
    // No running action means the second raise started no move that would lift the card to 125.
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    c->CardDown();
    m_engine.advance(0.2);
    EXPECT_FALSE(c->isSelected());
    EXPECT_FLOAT_EQ(c->getPositionY(), 85);
}

TEST_F(HandTest, FacesFollowTheCardsInformation) {
    CardSprite* c = table->add(CardSprite::create(2, 7, 0), 0);
    EXPECT_EQ(faceName(c), "mei7.png");
    c->changeToLaiziCard(8);  // another rank: nothing
    EXPECT_EQ(faceName(c), "mei7.png");
    c->changeToLaiziCard(7);
    EXPECT_EQ(faceName(c), "laizi7.png");
    // Takes value then suit, the reverse of create(), which takes suit then value.
    c->setCardInfo(12, 5);  // a wildcard standing for a queen
    EXPECT_EQ(faceName(c), "laizi12.png");
    EXPECT_EQ(c->getCardValue(), 12);
    EXPECT_EQ(c->getCardColor(), 5);

    EXPECT_FALSE(c->isLordImgShown());
    c->showLordImg(false);
    // Hiding a mark that was never shown must not create its node.
    EXPECT_EQ(c->getCardFace()->getChildByTag(CardSprite::kLordMarkTag), nullptr);
    c->showLordImg(true);
    c->showLordImg(true);
    EXPECT_TRUE(c->isLordImgShown());
    // Showing the mark twice must reuse the one child rather than stack a second.
    EXPECT_EQ(c->getCardFace()->getChildrenCount(), 1u);
    c->showLordImg(false);
    EXPECT_FALSE(c->isLordImgShown());

    // An unknown suit still yields a usable card node with a face, only without a picture.
    CardSprite* bad = table->add(CardSprite::create(8, 7, 0), 0);
    EXPECT_FALSE(bad->getCardFace()->hasPicture());
}
