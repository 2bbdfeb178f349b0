/*
 * Plays a special button on a running scene and samples its scale while time passes: at rest,
 * after a quick tap, under a long press and when a touch misses. The tests tell the current scale,
 * which the animations move, from the logical one read with getCurScale. They also look up the
 * schedules "funAct" and "long" by name to see whether breathing or the hold timer is running.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HSpecialButton.h"
#include "ui_fixture.h"

namespace {

class SpecialButtonTest : public UiFixture {
protected:
    HSpecialButton* makeButton(float scale) {
        auto b =
            HSpecialButton::create("btn_normal_huang_little.png", "btn_pressed_huang_little.png",
                                   "", scale, eng::TextureResType::Frame);
        HSpecialButton* button = scene()->add(std::move(b));
        button->setPosition(480, 320);
        button->addTouchEventListener([this](eng::Widget*, eng::TouchEventType t) {
            if (t == eng::TouchEventType::Ended) ++m_ended;
        });
        return button;
    }
    int m_ended = 0;
};

constexpr float kEps = 1e-3f;

}  // namespace

TEST_F(SpecialButtonTest, BreathesAroundItsScaleWithATwoSecondPeriod) {
    HSpecialButton* b = makeButton(0.8f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f) << "the first breath brings a new button to its scale";
    m_engine.advance(1.0);
    EXPECT_NEAR(b->getScaleX(), 0.75f, kEps);
    EXPECT_NEAR(b->getScaleY(), 0.8f, kEps);
    // Both start outside the possible range, so the first sample replaces them.
    float low = 10, high = 0;
    for (int i = 0; i < 240; ++i) {  // two more periods, sampled each frame
        m_engine.frames(1);
        low = std::min(low, b->getScaleX());
        high = std::max(high, b->getScaleX());
        ASSERT_NEAR(b->getScaleY(), 0.8f, kEps) << "the height never breathes";
    }
    EXPECT_NEAR(low, 0.75f, 0.01f);
    EXPECT_NEAR(high, 0.85f, 0.01f);
    EXPECT_TRUE(b->isScheduled("funAct"));
}

TEST_F(SpecialButtonTest, AQuickTapWobblesWithoutShrinking) {
    HSpecialButton* b = makeButton(0.8f);
    // The first breath starts at scale 1.0; waiting it out keeps it from mixing with the wobble
    // sampled below.
    m_engine.advance(3.0);
    tap(centreOf(b), 0.1);
    EXPECT_EQ(m_ended, 1);
    float low = 10;
    for (int i = 0; i < 40; ++i) {
        m_engine.frames(1);
        low = std::min(low, std::min(b->getScaleX(), b->getScaleY()));
    }
    EXPECT_FLOAT_EQ(b->getCurScale(), 0.8f);
    // A hold would bring the scale to 0.8 * 0.8 = 0.64, while the wobble only reaches 0.8 - 0.1 =
    // 0.7, so the minimum tells the two apart.
    EXPECT_GT(low, 0.8f * 0.8f) << "never down to 80 %";
    EXPECT_NEAR(low, 0.7f, 0.02f) << "the jelly dips 0.1 below the centre";
}

TEST_F(SpecialButtonTest, AHoldShrinksToEightyPercentAndTheReleaseRestoresTheRestingScale) {
    HSpecialButton* b = makeButton(0.8f);
    m_engine.advance(3.0);
    eng::Director& d = eng::Director::getInstance();
    const eng::Vec2 at = centreOf(b);
    // Press and release are queued by hand, as tap() leaves no room for checks while the finger is
    // down.
    d.queueTouch(eng::TouchPhase::Began, at);
    m_engine.frames(1);
    EXPECT_TRUE(b->isScheduled("long"));
    m_engine.advance(0.25);
    EXPECT_FLOAT_EQ(b->getCurScale(), 0.8f * 0.8f);
    m_engine.advance(0.5);  // the jelly settles on the shrunk scale
    EXPECT_NEAR(b->getScaleY(), 0.64f, kEps);
    d.queueTouch(eng::TouchPhase::Ended, at);
    m_engine.frames(1);
    EXPECT_EQ(m_ended, 1);
    EXPECT_FLOAT_EQ(b->getCurScale(), b->getKeepScale());
    m_engine.advance(0.5);
    // The height is compared because breathing, already back, moves only the width.
    EXPECT_NEAR(b->getScaleY(), 0.8f, kEps);
    EXPECT_TRUE(b->isScheduled("funAct")) << "breathing again";
}

TEST_F(SpecialButtonTest, ATouchOutsideIsNotTaken) {
    HSpecialButton* b = makeButton(1.0f);
    tap(eng::Vec2(20, 20));
    EXPECT_FALSE(b->isScheduled("long"));
    EXPECT_EQ(m_ended, 0);
    EXPECT_FLOAT_EQ(b->getCurScale(), 1.0f);
}
