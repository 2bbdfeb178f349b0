// The human's hand on the table (order, layout, the deal's reveal, the bottom cards, the
// wildcards), plays laid on the table, the endgame levels' open hands and the card badges.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "hand_fixture.h"

namespace {

constexpr const char* kSeventeen = "3 4 5 6 7 8 9 10 J Q K A 2 N M 3 4";

std::string faceName(const CardSprite* c) {
    const auto& frame = c->getCardFace()->getSpriteFrame();
    return frame ? frame->name : std::string();
}

int visibleCount(const std::vector<CardSprite*>& cards) {
    int n = 0;
    for (const CardSprite* c : cards) n += c->isVisible() ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(HandTest, HandGeometry) {
    struct Case {
        int n;
        float first, step;
    };
    const Case cases[] = {
        {1, 480, 46},
        {17, 112, 46},
        {18, 89, 46},
        {19, 68, (960 - 136) / 18.0f},
        {20, 68, (960 - 136) / 19.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_FLOAT_EQ(table->getCardShowPos(c.n, 0), c.first);
        EXPECT_FLOAT_EQ(table->getCardShowPos(c.n, 1), c.step);
    }
    // Long hands spread edge to edge whatever their size.
    for (int n : {19, 20})
        EXPECT_FLOAT_EQ(table->getCardShowPos(n, 0) + (n - 1) * table->getCardShowPos(n, 1),
                        960 - 68);
}

TEST_F(HandTest, DealRevealsTheHandFromTheCentreInDisplayOrder) {
    setHand(1, kSeventeen);
    table->ShowUserCard(1);
    // The first two cards appear together; the rest one at a time.
    EXPECT_EQ(visibleCount(table->m_HandCards), 2);
    table->ShowUserCard(1);  // a second start while a step runs changes nothing
    ASSERT_EQ(table->m_HandCards.size(), 17u);
    m_engine.advance(0.5);
    const int halfway = visibleCount(table->m_HandCards);
    EXPECT_GT(halfway, 2);
    EXPECT_LT(halfway, 17);
    m_engine.advance(2.5);
    EXPECT_EQ(visibleCount(table->m_HandCards), 17);
    EXPECT_EQ(names(table->m_HandCards), "M N 2 A K Q J 10 9 8 7 6 5 4 4 3 3");
    // Equal values by suit code.
    EXPECT_LT(table->m_HandCards[13]->getCardColor(), table->m_HandCards[14]->getCardColor());
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(table->m_HandCards[i]->getPositionX(), 112 + 46.0f * i);
        EXPECT_FLOAT_EQ(table->m_HandCards[i]->getPositionY(), 85);
        EXPECT_EQ(table->m_HandCards[i]->getLocalZOrder(), i);
    }
}

TEST_F(HandTest, BottomCardsJoinTheLandlordsHand) {
    setHand(1, kSeventeen);
    revealHand();
    // The landlord's hand now holds the bottom cards too.
    CardText bottom("(2,5) (2,9) (3,9)");
    for (int i = 0; i < 3; ++i) g->m_LordCards[i] = bottom.cards[i];
    setHand(1, "3 4 5 6 7 8 9 10 J Q K A 2 N M 3 4 (2,5) (2,9) (3,9)");
    g->m_nCurrentLord = 1;
    table->m_HandCards[3]->CardUp();  // a raised card drops with the new layout
    table->PrintNowCards(1);

    ASSERT_EQ(table->m_HandCards.size(), 20u);
    EXPECT_EQ(names(table->m_HandCards), "M N 2 A K Q J 10 9 9 9 8 7 6 5 5 4 4 3 3");
    const float step = static_cast<int>((960 - 136) / 19.0f);
    int lifted = 0;
    for (int i = 0; i < 20; ++i) {
        const CardSprite* c = table->m_HandCards[i];
        EXPECT_FLOAT_EQ(c->getPositionX(), 68 + i * step) << i;
        EXPECT_FALSE(c->isSelected());
        if (c->getPositionY() == 100) ++lifted;
    }
    EXPECT_EQ(lifted, 3) << "the three new cards stand 15 higher at first";
    EXPECT_TRUE(table->m_SelectCards.empty());
    EXPECT_TRUE(table->m_HandCards.back()->isLordImgShown());
    m_engine.advance(1.1);
    for (const CardSprite* c : table->m_HandCards) EXPECT_FLOAT_EQ(c->getPositionY(), 85);
    // Told twice, the hand still shows each card once.
    table->ShowLordCard();
    EXPECT_EQ(names(table->m_HandCards), "M N 2 A K Q J 10 9 9 9 8 7 6 5 5 4 4 3 3");

    // A computer landlord: its badge shows the 20 cards instead.
    setHand(2, "3 4 5 6 7 8 9 10 J Q K A 2 3 4 5 6 7 8 9");
    g->m_nCurrentLord = 2;
    table->ShowLordCard();
    EXPECT_EQ(table->m_HandCards.size(), 20u);
    auto* label =
        dynamic_cast<eng::Label*>(table->findByPath("rpshake/BG_CARD_COUNT")->getChildByTag(101));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "20");
}

TEST_F(HandTest, WildcardsMoveToTheLeftWithTheirPicture) {
    setHand(1, "3 4 7 9 10 7 K 7 A 2 5 6 8 J Q 3 4");
    revealHand();
    g->m_nCurrentLord = 1;
    table->m_HandCards.back()->showLordImg(true);
    table->m_HandCards[1]->showLordImg(true);  // a wildcard never keeps the mark
    s_nLaiziValue = 7;
    table->changeLaiZiCard();
    EXPECT_EQ(names(table->m_HandCards), "7 7 7 2 A K Q J 10 9 8 6 5 4 4 3 3");
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        const CardSprite* c = table->m_HandCards[i];
        EXPECT_EQ(faceName(c) == "laizi7.png", i < 3);
        EXPECT_FLOAT_EQ(c->getPositionX(), 112 + 46.0f * i);
        EXPECT_EQ(c->getLocalZOrder(), i);
        EXPECT_EQ(c->isLordImgShown(), i == 16);
    }
}

TEST_F(HandTest, HumanTrioWithSingleFansOutAndTheHandClosesUp) {
    setHand(1, "3 4 5 6 Q Q Q 8 9 10 J K A 2 N M 4");
    revealHand();
    g->m_nCurrentLord = 1;
    // Raise Q Q Q and the 5, the kicker first.
    for (CardSprite* c : table->m_HandCards)
        if (c->getCardValue() == 12 || c->getCardValue() == 5) c->CardUp();
    m_engine.advance(0.2);
    table->GetPlayerCard();
    ASSERT_EQ(names(table->m_SelectCards), "Q Q Q 5");
    table->dealCard(4);

    EXPECT_EQ(table->m_HandCards.size(), 13u);
    EXPECT_TRUE(table->m_SelectCards.empty());
    for (int i = 0; i < 13; ++i)
        EXPECT_FLOAT_EQ(table->m_HandCards[i]->getPositionX(), 204 + 46.0f * i) << i;
    EXPECT_TRUE(table->m_HandCards.back()->isLordImgShown());

    const std::vector<CardSprite*> out = table->m_MyOutCards;
    ASSERT_EQ(names(out), "Q Q Q 5");
    // The last card lands first, big and faint; the others wait hidden.
    EXPECT_TRUE(out[3]->isVisible());
    EXPECT_FALSE(out[0]->isVisible());
    EXPECT_FLOAT_EQ(out[3]->getCardFace()->getScale(), 1.8f);
    EXPECT_TRUE(out[3]->isLordImgShown());
    m_engine.advance(0.6);
    const float e = 0.7f, f = 46 * e, w = 126 * e;
    const int d = 80;
    const float o = (960 - (static_cast<int>(f * 3 + w) + d)) / 2.0f;
    const float rot[] = {-10, 0, 10};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(out[i]->isVisible());
        const float a = i == 3 ? 0.9f : 0.5f;
        EXPECT_NEAR(out[i]->getPositionX(), o + i * f + w * a + (i == 3 ? d : 0), 0.01);
        EXPECT_NEAR(out[i]->getPositionY(), i == 2 ? 252 : 255, 0.01);
        if (i < 3) {
            EXPECT_NEAR(out[i]->getRotation(), rot[i], 0.01);
        }
        EXPECT_GE(out[i]->getLocalZOrder(), 230);
    }
    EXPECT_EQ(out[3]->getCardFace()->getOpacity(), 255);
    EXPECT_NEAR(out[3]->getCardFace()->getScale(), e, 1e-4);

    table->deletePlayCard(1);
    EXPECT_TRUE(table->m_MyOutCards.empty());
    m_engine.frames(1);
}

TEST_F(HandTest, ComputerPlaysLieAtTheirSeat) {
    struct Case {
        int seat;
        const char* cards;
        int type;
        float firstX;
    };
    // Seat 0 from x 190, seat 2 ending 190 from the right edge.
    const float e = 0.6f, f = 46 * e, w = 126 * e;
    const Case cases[] = {
        {0, "8 8", 2, 190 + 0.5f * w},
        {2, "8 8", 2, 960 - 190 - static_cast<int>(f + w) + 0.5f * w},
        {2, "3 4 5 6 7", 5, 960 - 190 - static_cast<int>(4 * f + w) + 0.5f * w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        CardText t(c.cards);
        table->AIPlayRealCard(c.seat, t.cards, t.count, c.type);
        m_engine.advance(0.6);
        const auto& out = c.seat == 0 ? table->m_LeftOutCards : table->m_RightOutCards;
        ASSERT_EQ(static_cast<int>(out.size()), t.count);
        // Highest card on the left; the lowest, last, is anchored further right.
        float lo = 1e9f, hi = -1e9f;
        for (const CardSprite* n : out) {
            lo = std::min(lo, n->getPositionX());
            hi = std::max(hi, n->getPositionX());
            EXPECT_NEAR(n->getPositionY(), 640 - 155, 0.01);
        }
        EXPECT_NEAR(lo, c.firstX, 0.01);
        EXPECT_NEAR(hi - lo, (t.count - 1) * f + 0.4f * w, 0.01);
        table->deletePlayCard(c.seat);
        EXPECT_TRUE(out.empty());
    }
    // Nodes of other seats are never made.
    CardText t("9");
    table->AIPlayRealCard(1, t.cards, 1, 1);
    EXPECT_TRUE(table->m_MyOutCards.empty());
}

TEST_F(HandTest, WildcardsTakeOnlyTheValuesTheySubstitute) {
    struct Case {
        int wild;
        const char* cards;
        int type;
        int result;
        const char* shown;  // the nodes afterwards, in play order; (5,v) plays as v
    };
    const Case cases[] = {
        {9, "3 3 (0,9)", 3, 0, "3 3 (5,3)"},
        {9, "4 5 6 8 (0,9)", 5, 0, "4 5 6 8 (5,7)"},
        // Four wildcards as a bomb keep their own rank.
        {7, "(0,7) (1,7) (2,7) (3,7)", 10, 0, "7 7 7 7"},
        // One natural card and four wildcards: a trio of 5s and a pair of the wildcards.
        {7, "5 (0,7) (1,7) (2,7) (3,7)", 12, 0, "5 (5,5) (5,5) 7 7"},
        // Trio run 3-4 with the two wildcards as wings.
        {9, "3 3 3 4 4 4 (0,9) (1,9)", 8, 0, "3 3 3 4 4 4 9 9"},
        // Refused: nothing changes.
        {7, "(0,7) (1,7) (2,7) (3,7)", 12, -1, "7 7 7 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        s_nLaiziValue = c.wild;
        g->m_current_laiziValue = c.wild;
        CardText t(c.cards);
        std::vector<CardSprite*> list;
        for (int i = 0; i < t.count; ++i)
            list.push_back(
                table->add(CardSprite::create(t.cards[i].m_nSuit, t.cards[i].m_nValue, c.wild), 0));
        EXPECT_EQ(table->LaiziCardsChange(0, t.count, t.cards, c.type, list), c.result);
        std::string shown;
        for (const CardSprite* n : list) {
            if (!shown.empty()) shown += ' ';
            shown += n->getCardColor() == 5 ? "(5," + std::to_string(n->getCardValue()) + ")"
                                            : cardtext::name({0, n->getCardValue()});
            const auto& frame = n->getCardFace()->getSpriteFrame();
            if (n->getCardColor() == 5 || n->getCardValue() == c.wild) {
                ASSERT_TRUE(frame);
                EXPECT_EQ(frame->name, "laizi" + std::to_string(n->getCardValue()) + ".png");
            }
        }
        EXPECT_EQ(shown, c.shown);
        for (CardSprite* n : list) n->removeFromParent();
    }
}

TEST_F(HandTest, EndgameHandsLieOpen) {
    table->m_nModeId = 4010;
    setHand(0, "3 4 5 6");
    setHand(2, "7 8 9");
    setHand(1, "10 J Q K A");
    g->m_nCurrentLord = 1;
    table->PrintNowCards(0);

    ASSERT_EQ(table->m_LeftOpenCards.size(), 4u);
    ASSERT_EQ(table->m_RightOpenCards.size(), 3u);
    for (int i = 0; i < 4; ++i) {
        const CardSprite* c = table->m_LeftOpenCards[i];
        EXPECT_FLOAT_EQ(c->getPositionX(), 215 + 15.0f * i);
        EXPECT_FLOAT_EQ(c->getPositionY(), 640 - 102);
        EXPECT_FLOAT_EQ(c->getScale(), 0.4f);
        EXPECT_EQ(c->getLocalZOrder(), i);
    }
    EXPECT_FLOAT_EQ(table->m_RightOpenCards[2]->getPositionX(), 755 - 30);
    EXPECT_EQ(table->m_RightOpenCards[2]->getLocalZOrder(), 18);
    // The human's hand reads highest first.
    EXPECT_EQ(names(table->m_HandCards), "A K Q J 10");
    EXPECT_FLOAT_EQ(table->m_HandCards[0]->getPositionX(), table->getCardShowPos(5, 0));
    auto badge = [&](const char* head) {
        return dynamic_cast<eng::Label*>(
                   table->findByPath(std::string(head) + "/BG_CARD_COUNT")->getChildByTag(101))
            ->getString();
    };
    EXPECT_EQ(badge("lpshake"), "4");
    EXPECT_EQ(badge("rpshake"), "3");

    // A computer play leaves its open hand, which closes up.
    CardText played("4 5");
    table->endingShowLR(0, played.cards, played.count);
    ASSERT_EQ(names(table->m_LeftOpenCards), "3 6");
    EXPECT_FLOAT_EQ(table->m_LeftOpenCards[1]->getPositionX(), 217 + 13);
    EXPECT_FLOAT_EQ(table->m_LeftOpenCards[1]->getPositionY(), 640 - 100);

    // A computer play on the table is smaller in the levels.
    table->AIPlayRealCard(2, played.cards, played.count, 2);
    // The 4 lands first (the lowest card is last on the table).
    EXPECT_FLOAT_EQ(table->m_RightOutCards.front()->getCardFace()->getScale(), 1.2f);
    m_engine.advance(0.6);
    EXPECT_NEAR(table->m_RightOutCards.front()->getPositionY(), 640 - 175, 0.01);
    EXPECT_FLOAT_EQ(table->m_RightOutCards.back()->getScale(), 0.4f);

    table->clearCardNodes();
    EXPECT_TRUE(table->m_LeftOpenCards.empty());
    EXPECT_TRUE(table->m_HandCards.empty());
    EXPECT_TRUE(table->m_RightOutCards.empty());
}

TEST_F(HandTest, CardCountBadges) {
    auto label = [&](const char* head) -> eng::Label* {
        eng::Node* badge = table->findByPath(std::string(head) + "/BG_CARD_COUNT");
        return badge ? dynamic_cast<eng::Label*>(badge->getChildByTag(101)) : nullptr;
    };
    // Seats 1 and 3 have no badge: nothing is made or changed.
    table->showCardCount(1);
    table->showCardCount(3);
    EXPECT_EQ(label("lpshake"), nullptr);
    EXPECT_EQ(label("rpshake"), nullptr);

    // The deal: 4 when the cards gather, one more per pass, never beyond 17.
    table->showLRCount(0, 4, 0);
    table->showLRCount(2, 4, 0);
    for (int pass = 0; pass < 14; ++pass) table->ShowUserCard(0);
    EXPECT_EQ(label("lpshake")->getString(), "17");
    EXPECT_EQ(label("rpshake")->getString(), "17");
    EXPECT_TRUE(table->findByPath("lpshake/BG_CARD_COUNT")->isVisible());

    setHand(0, "3 4 5");
    table->showCardCount(0);
    EXPECT_EQ(label("lpshake")->getString(), "3");
    table->showCardCount(1);
    table->showCardCount(3);
    EXPECT_EQ(label("lpshake")->getString(), "3");
    EXPECT_EQ(label("rpshake")->getString(), "17");
    table->showCardCount(4);
    EXPECT_FALSE(table->findByPath("lpshake/BG_CARD_COUNT")->isVisible());
    EXPECT_FALSE(table->findByPath("rpshake/BG_CARD_COUNT")->isVisible());
}

TEST_F(HandTest, RocketShakesTheTableAndPutsItBack) {
    CardText rocket("N M");
    table->AIPlayRealCard(2, rocket.cards, rocket.count, 11);
    m_engine.advance(0.25);                                    // the last card has landed
    table->AIPlayRealCard(0, rocket.cards, rocket.count, 11);  // a second one mid-shake
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        m_engine.frames(1);
        moved = moved || table->getPositionY() != 0;
        EXPECT_EQ(table->getPositionX(), 0);
    }
    EXPECT_TRUE(moved);
    m_engine.advance(1.0);
    EXPECT_EQ(table->getPosition().x, 0);
    EXPECT_EQ(table->getPosition().y, 0);
}

TEST_F(HandTest, ACardStillMovingTakesItsNewPlaceAfterAPlay) {
    setHand(1, kSeventeen);
    revealHand();
    CardSprite* played = table->m_HandCards[0];
    CardSprite* rising = table->m_HandCards[10];
    CardSprite* sinking = table->m_HandCards[12];
    played->CardUp();
    sinking->CardUp();
    m_engine.advance(0.2);
    rising->CardUp();
    sinking->CardDown();
    table->m_SelectCards = {played};
    table->dealCard(1);  // while the other two are still moving
    m_engine.advance(0.3);
    const float first = table->getCardShowPos(16, 0);
    EXPECT_FLOAT_EQ(rising->getPositionX(), first + 9 * 46.0f);
    EXPECT_FLOAT_EQ(rising->getPositionY(), 105);
    EXPECT_TRUE(rising->isSelected());
    EXPECT_FLOAT_EQ(sinking->getPositionX(), first + 11 * 46.0f);
    EXPECT_FLOAT_EQ(sinking->getPositionY(), 85);
}
