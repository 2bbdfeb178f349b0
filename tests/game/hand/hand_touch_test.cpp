// Touch selection through the window's input path: tap, drag across, completion of a marked
// selection, double tap on the table, the hint, and the times the hand ignores touches.
#include <gtest/gtest.h>

#include "engine/sprite/sprite.h"
#include "engine/ui/widget.h"
#include "hand_fixture.h"

namespace {

// Seventeen cards without a straight of five or a pair sequence among them.
constexpr const char* kLoose = "3 3 5 5 7 7 9 9 J J K K 2 2 N M A";

}  // namespace

TEST_F(HandTest, TapRaisesAndLowersOneCardWithinAFrame) {
    humanLeads(kLoose);
    revealHand();
    const float base = table->m_HandCards[4]->getPositionY();
    touch(eng::TouchPhase::Began, onCard(4));
    EXPECT_TRUE(table->m_HandCards[4]->isBecomeGray());
    touch(eng::TouchPhase::Ended, onCard(4));
    // The frame that delivered the release starts the raise; the next one shows it moving.
    EXPECT_TRUE(table->m_HandCards[4]->isSelected());
    m_engine.frames(1);
    EXPECT_GT(table->m_HandCards[4]->getPositionY(), base);
    m_engine.advance(0.2);
    EXPECT_EQ(raised(), "A");
    EXPECT_EQ(names(table->m_SelectCards), "A");
    tap(onCard(4));
    EXPECT_EQ(raised(), "");
    EXPECT_TRUE(table->m_SelectCards.empty());
}

TEST_F(HandTest, DragSelectsExactlyTheCardsUnderThePath) {
    humanLeads(kLoose);
    revealHand();
    // Left to right and right to left over five cards: nothing completes a set of five,
    // so exactly the five are raised.
    drag(onCard(2), onCard(6));
    EXPECT_EQ(raised(), "2 2 A K K");
    drag(onCard(6), onCard(2));  // the same cards again: all lowered
    EXPECT_EQ(raised(), "");
    // A drag that goes on beyond the window keeps what it covered on the hand.
    touch(eng::TouchPhase::Began, onCard(10));
    touch(eng::TouchPhase::Moved, onCard(12));
    touch(eng::TouchPhase::Moved, eng::Vec2(2000, -50));
    touch(eng::TouchPhase::Ended, eng::Vec2(2000, -50));
    m_engine.advance(0.2);
    EXPECT_EQ(raised(), "9 7 7");
    for (const CardSprite* c : table->m_HandCards) EXPECT_FALSE(c->isBecomeGray());
}

TEST_F(HandTest, MarkedCardsCompleteIntoAPlay) {
    // Leading with 5 to 10 in hand: marking the 5 and then the 6 raises the straight 5..10.
    humanLeads("3 4 5 6 7 8 9 10 K K 2 2 N M A Q 3");
    revealHand();
    auto index = [&](int value) {
        for (size_t i = 0; i < table->m_HandCards.size(); ++i)
            if (table->m_HandCards[i]->getCardValue() == value) return static_cast<int>(i);
        return -1;
    };
    tap(onCard(index(5)));
    EXPECT_EQ(raised(), "5");
    tap(onCard(index(6)));
    EXPECT_EQ(raised(), "10 9 8 7 6 5");
    EXPECT_EQ(names(table->m_SelectCards), "10 9 8 7 6 5");

    // Six raised: a further tap only toggles.
    tap(onCard(index(3)));
    EXPECT_EQ(raised(), "10 9 8 7 6 5 3");

    // A raised pair plus a third card of the value: the trio, not anything longer.
    table->resetPos();
    m_engine.advance(0.2);
    humanLeads("3 4 5 6 7 8 9 10 K K 2 2 N M A K 3");
    table->clearCardNodes();
    revealHand();
    tap(onCard(index(13)));
    tap(onCard(index(13) + 1));
    EXPECT_EQ(raised(), "K K");
    tap(onCard(index(13) + 2));
    EXPECT_EQ(raised(), "K K K");
}

TEST_F(HandTest, HintCyclesThroughTheBeatingPlays) {
    setHand(1, "9 9 4 4 4 4 N M 3 6 8 J Q");
    g->m_nCurrentLord = 0;
    g->m_nCurrentPlayer = 1;
    // The left seat has just played a pair of 5s.
    CGame_Base rules;
    CardText pair("5 5");
    g->m_currentPlayCardsType = CardsType::Double;
    g->m_currentPlayCardsCount = 2;
    g->m_currentPlayCardsMaxValue = rules.CarculateCardsValue(CardsType::Double, 2, pair.cards, 0);
    revealHand();
    tap(onCard(0));  // something raised that no hint contains
    const char* expected[] = {"9 9", "4 4 4 4", "M N", "9 9"};
    for (const char* want : expected) {
        SCOPED_TRACE(want);
        EXPECT_GT(table->PlayerPromptCards(), 0);
        m_engine.advance(0.2);
        EXPECT_EQ(raised(), want);
        EXPECT_EQ(names(table->m_SelectCards), want);
    }
}

TEST_F(HandTest, HintWithNothingToProposeChangesNothing) {
    setHand(1, "3 4 6 8");
    g->m_nCurrentLord = 0;
    g->m_nCurrentPlayer = 1;
    CGame_Base rules;
    CardText pair("2 2");
    g->m_currentPlayCardsType = CardsType::Double;
    g->m_currentPlayCardsCount = 2;
    g->m_currentPlayCardsMaxValue = rules.CarculateCardsValue(CardsType::Double, 2, pair.cards, 0);
    revealHand();
    tap(onCard(1));
    EXPECT_EQ(table->PlayerPromptCards(), 0);
    EXPECT_EQ(raised(), "6");
    EXPECT_EQ(names(table->m_SelectCards), "6");
}

TEST_F(HandTest, DoubleTapOnTheTableLowersEverything) {
    humanLeads(kLoose);
    revealHand();
    tap(onCard(0));
    tap(onCard(16));
    ASSERT_EQ(raised(), "M 3");
    const eng::Vec2 empty(480, 500);
    // Taps far apart do nothing.
    tap(empty);
    m_engine.advance(0.4);
    tap(empty);
    m_engine.advance(0.4);
    EXPECT_EQ(raised(), "M 3");
    // Two quick taps lower every raised card.
    touch(eng::TouchPhase::Began, empty);
    touch(eng::TouchPhase::Ended, empty);
    m_engine.advance(0.1);
    tap(empty);
    EXPECT_EQ(raised(), "");
    EXPECT_TRUE(table->m_SelectCards.empty());
}

TEST_F(HandTest, TheFootOfALoweredCardUnderARaisedOne) {
    humanLeads(kLoose);
    revealHand();
    tap(onCard(5));
    ASSERT_EQ(raised(), "K");
    // Inside card 5's old place, low down: card 4 shows there now, card 6 further right.
    const CardSprite* four = table->m_HandCards[4];
    const float bottom = four->getPositionY() - 85;
    EXPECT_EQ(table->findCard(eng::Vec2(four->getPositionX() + 10, bottom + 5)), 4);
    EXPECT_EQ(table->findCard(eng::Vec2(four->getPositionX() + 60, bottom + 5)), 6);
    EXPECT_EQ(table->findCard(eng::Vec2(four->getPositionX() + 10, bottom + 30)), 5);
    // Outside the hand.
    EXPECT_EQ(table->findCard(eng::Vec2(20, 85)), -1);
    EXPECT_EQ(table->findCard(eng::Vec2(480, 300)), -1);
}

TEST_F(HandTest, TapsOutsideAndBlockedTouchesChangeNothing) {
    humanLeads(kLoose);
    revealHand();
    tap(onCard(3));
    ASSERT_EQ(raised(), "2");
    // Apart enough not to count as a double tap.
    for (eng::Vec2 p : {eng::Vec2(5, 5), eng::Vec2(955, 635), eng::Vec2(480, 320)}) {
        tap(p);
        m_engine.advance(0.4);
    }
    EXPECT_EQ(raised(), "2");

    auto hostedOrBanner = [&](bool hosted) {
        table->m_bHosting = hosted ? 1 : 0;
        eng::Node* banner = table->getChildByName("ybqshake");
        if (!hosted && banner == nullptr)
            banner = table->addChild(eng::Node::create(), 50, std::string("ybqshake"));
        tap(onCard(3));
        tap(onCard(8));
        drag(onCard(9), onCard(13));
        // The double tap on the table is ignored as well.
        tap(eng::Vec2(480, 500));
        tap(eng::Vec2(480, 500));
        EXPECT_EQ(raised(), "2");
        table->m_bHosting = 0;
        if (banner != nullptr) banner->setVisible(false);
    };
    hostedOrBanner(true);
    hostedOrBanner(false);
    // With the banner hidden again the hand answers.
    tap(onCard(8));
    EXPECT_EQ(raised(), "2 J");
}

TEST_F(HandTest, PlayButtonFollowsTheSelection) {
    humanLeads(kLoose);
    revealHand();
    auto button = eng::Button::create("", "", "");
    eng::Widget* play = table->add(std::move(button), 40, "playcardbtn");
    eng::Node* caption = play->add(eng::Sprite::create(), 1, 101);
    play->setEnabled(false);
    tap(onCard(2));
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(play->isBright());
    EXPECT_EQ(caption->getColor().r, 255) << "the caption lit with its button";
    tap(onCard(2));
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FALSE(play->isBright());
    EXPECT_LT(caption->getColor().r, 255) << "the caption greyed with its button";

    // The automatic play takes the lowest card, once however often it is asked.
    table->ForcePlayCard();
    table->ForcePlayCard();
    EXPECT_EQ(names(table->m_SelectCards), "3");
    table->dealCard(1);
    EXPECT_EQ(names(table->m_MyOutCards), "3");
    EXPECT_EQ(table->m_HandCards.size(), 16u);
}

TEST_F(HandTest, CardsNotYetDealtCannotBeTouched) {
    humanLeads("3 4 5 6 7 8 9 10 J Q K A 2 2 N M 3");
    table->ShowUserCard(1);
    // The hidden cards wait at the layer's origin until the reveal places them.
    touch(eng::TouchPhase::Began, eng::Vec2(5, 5));
    touch(eng::TouchPhase::Ended, eng::Vec2(5, 5));
    EXPECT_EQ(raised(), "");
    // A card already shown can be raised while the rest are still coming.
    m_engine.advance(0.3);
    ASSERT_FALSE(table->m_HandCards[10]->isVisible());
    CardSprite* first = table->m_HandCards[0];
    touch(eng::TouchPhase::Began, onCard(0));
    touch(eng::TouchPhase::Ended, onCard(0));
    m_engine.advance(3);
    EXPECT_EQ(first->isSelected(), first->getPositionY() == 105)
        << "raised exactly when it stands raised";
    EXPECT_FLOAT_EQ(first->getPositionX(), 112);
}
