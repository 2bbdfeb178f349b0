// Buttons, menus, sliders, scroll and list views driven by touches.

#include "app/demo_assets.h"
#include "engine_fixture.h"

using namespace eng;

// Drives the widgets through the event dispatcher, as a finger would, and checks the events,
// states and positions that result. SetUp writes the demo pictures, loads their sprite sheet and
// starts a scene whose layer holds the widgets under test. Positions are in points with y growing
// upwards, so the touch coordinates follow from each widget's centre or corner plus the offset of
// any scrolled container. Time advances only where a test calls step(), which keeps scroll
// positions fixed between touches.
class Widgets : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(ddzdemo::writeDemoAssets(tmp() + "res", ""));
        FileUtils::getInstance().setResourceRoots({tmp() + "res"});
        ASSERT_TRUE(
            director().getSpriteFrameCache().addSpriteFramesWithFile("ui/demo.plist").isOk());
        m_layer = runScene();
    }
    void touch(TouchPhase p, Vec2 at) { director().getEventDispatcher().dispatchTouch(p, at); }
    // Set by SetUp from runScene(); nothing here deletes it.
    Layer* m_layer = nullptr;
};

TEST_F(Widgets, ButtonsEndInsideOrCancelAndShowTheirPressedFrame) {
    Button* b = m_layer->add(Button::create("demo_btn_normal.png", "demo_btn_pressed.png", ""));
    b->setPosition(200, 200);  // 160 × 60 about the middle
    EXPECT_EQ(b->getContentSize(), Size(160, 60));
    std::vector<TouchEventType> seen;
    b->addTouchEventListener([&](Widget*, TouchEventType t) { seen.push_back(t); });
    // The button covers x 120..280 and y 170..230, so (400, 200) is outside it and (150, 180)
    // inside.
    touch(TouchPhase::Began, Vec2(200, 200));
    EXPECT_EQ(b->shownState(), 1);
    touch(TouchPhase::Moved, Vec2(400, 200));  // finger leaves: normal frame
    EXPECT_EQ(b->shownState(), 0);
    touch(TouchPhase::Ended, Vec2(400, 200));
    touch(TouchPhase::Began, Vec2(150, 180));
    touch(TouchPhase::Ended, Vec2(151, 180));
    using T = TouchEventType;
    // The first release happens outside and therefore ends in Canceled rather than Ended.
    EXPECT_EQ(seen, (std::vector<T>{T::Began, T::Moved, T::Canceled, T::Began, T::Ended}));

    // Disabled or untouchable buttons let the touch through; not bright draws grey.
    seen.clear();
    b->setBright(false);
    EXPECT_TRUE(b->isDrawnGrey());
    b->setTouchEnabled(false);
    touch(TouchPhase::Began, Vec2(200, 200));
    touch(TouchPhase::Ended, Vec2(200, 200));
    // Touch is switched back on first, so that the second tap is stopped by setEnabled(false)
    // alone.
    b->setTouchEnabled(true);
    b->setEnabled(false);
    touch(TouchPhase::Began, Vec2(200, 200));
    touch(TouchPhase::Ended, Vec2(200, 200));
    EXPECT_TRUE(seen.empty());
}

TEST_F(Widgets, AButtonMayRemoveItselfInItsHandler) {
    Button* b = m_layer->add(Button::create("demo_btn_normal.png"));
    b->setPosition(100, 100);
    b->addTouchEventListener([](Widget* w, TouchEventType t) {
        // The button leaves its parent while its own touch is still being dispatched, so the code
        // that called the handler must cope with losing its target.
        if (t == TouchEventType::Ended) w->removeFromParent();
    });
    touch(TouchPhase::Began, Vec2(100, 100));
    touch(TouchPhase::Ended, Vec2(100, 100));
    step(0);
    EXPECT_EQ(m_layer->getChildrenCount(), 0u);
}

// A subclass that hooks the touch calls and still gets the base handling.
class Special : public Button {
public:
    bool onTouchBegan(Touch* t, Event* e) override {
        ++hooks;
        // The base decides whether the touch is claimed. Its answer must be returned unchanged,
        // and the shrink runs only for a claimed touch.
        const bool claimed = Button::onTouchBegan(t, e);
        if (claimed) runAction(ScaleTo::create(0.1f, 0.9f));
        return claimed;
    }
    void onTouchEnded(Touch* t, Event* e) override {
        ++hooks;
        // The base call is what reports Ended to the listener; without it the count in the test
        // would stay 0.
        Button::onTouchEnded(t, e);
        runAction(ScaleTo::create(0.1f, 1.0f));
    }
    // Counts calls of both overrides, so one press and release gives 2.
    int hooks = 0;
};

TEST_F(Widgets, SubclassedButtonsOverrideTheTouchHooks) {
    auto s = std::make_unique<Special>();
    s->loadTextures("demo_btn_normal.png", "demo_btn_pressed.png", "");
    Special* b = m_layer->add(std::move(s));
    b->setPosition(300, 300);
    int ended = 0;
    b->addTouchEventListener(
        [&](Widget*, TouchEventType t) { ended += t == TouchEventType::Ended; });
    touch(TouchPhase::Began, Vec2(300, 300));
    // The step is as long as the ScaleTo, so the scale has reached its end value when it is
    // checked.
    step(0.1);
    EXPECT_FLOAT_EQ(b->getScale(), 0.9f);
    touch(TouchPhase::Ended, Vec2(300, 300));
    step(0.1);
    EXPECT_EQ(b->hooks, 2);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
}

TEST_F(Widgets, MenuItemsCallBackOnReleaseAndStaySelectedWhenAsked) {
    Menu* menu = m_layer->add(Menu::create(), 0, 3001);
    std::vector<int> picked;
    for (int i = 0; i < 3; ++i) {
        MenuItem* item =
            menu->addItem(MenuItem::create("demo_btn_normal.png", "demo_btn_pressed.png",
                                           [&picked, i](MenuItem*) { picked.push_back(i); }));
        // Centres are at x 100, 300 and 500; with pictures 160 wide the items do not overlap.
        item->setPosition(100 + 200 * i, 500);
        item->setName("tab" + std::to_string(i));
    }
    auto* tab1 = static_cast<MenuItem*>(menu->getChildByName("tab1"));
    // Selected by code, not by touch, to stand for the current tab.
    tab1->selected();
    touch(TouchPhase::Began, Vec2(500, 500));
    touch(TouchPhase::Ended, Vec2(500, 500));
    touch(TouchPhase::Began, Vec2(300, 500));
    touch(TouchPhase::Ended, Vec2(800, 500));  // released elsewhere: no call
    EXPECT_EQ(picked, (std::vector<int>{2}));
    EXPECT_TRUE(tab1->isSelected());  // a press of another item leaves the sticky state
    EXPECT_FALSE(static_cast<MenuItem*>(menu->getChildByName("tab2"))->isSelected());
}

TEST_F(Widgets, SlidersReportPercentAndTheirRelease) {
    auto s = Slider::create();
    s->loadBarTexture("demo_bar_bg.png");
    s->loadProgressBarTexture("demo_bar_fill.png");
    s->loadSlidBallTextures("demo_thumb.png");
    Slider* sl = m_layer->add(std::move(s));
    sl->setPosition(480, 320);  // track x 330..630
    std::vector<SliderEventType> events;
    sl->addEventListener([&](Slider*, SliderEventType t) { events.push_back(t); });
    // The track is 300 long, so 75 points from its left end is 25 percent.
    touch(TouchPhase::Began, Vec2(330 + 75, 320));
    EXPECT_EQ(sl->getPercent(), 25);
    // 900 lies beyond the track's end at 630, so the value stops at 100 while the drag goes on.
    touch(TouchPhase::Moved, Vec2(900, 320));
    EXPECT_EQ(sl->getPercent(), 100);
    touch(TouchPhase::Ended, Vec2(900, 320));
    EXPECT_EQ(events.back(), SliderEventType::SlideBallUp);
    sl->setPercent(150);
    EXPECT_EQ(sl->getPercent(), 100);
}

TEST_F(Widgets, ListsLayOutItemsAndADragCancelsAPressedRow) {
    ListView* list = m_layer->add(ListView::create(), 0, 2);
    list->setContentSize(Size(200, 100));
    list->setPosition(100, 100);  // view y 100..200
    Button* pressed = nullptr;
    int rowEnded = 0;
    for (int i = 0; i < 5; ++i) {
        auto row = Layout::create(Size(200, 50));
        row->setTag(10 + i);
        auto b = Button::create("demo_btn_normal.png");
        b->setPosition(100, 25);
        b->addTouchEventListener(
            [&](Widget*, TouchEventType t) { rowEnded += t == TouchEventType::Ended; });
        // add() takes the button over and hands back a plain pointer, which stays usable after the
        // row itself is moved into the list.
        Button* raw = row->add(std::move(b));
        if (i == 0) pressed = raw;
        list->pushBackCustomItem(std::move(row));
    }
    // Five rows of 50 make 250. Row 0 sits at 250 − 50 = 200 because y grows upwards.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 250));
    EXPECT_EQ(list->getItem(0)->getPositionY(), 200);  // first row at the top
    EXPECT_EQ(list->getInnerContainer()->getChildByTag(12), list->getItem(2));
    // The offset 100 − 250 = −150 aligns the top of the content with the top of the view. Row 0
    // then spans y 150..200 on screen, and its button's centre is at (200, 175).
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -150));

    // A tap on the first row's button presses it.
    touch(TouchPhase::Began, Vec2(200, 175));
    touch(TouchPhase::Ended, Vec2(200, 175));
    EXPECT_EQ(rowEnded, 1);
    // A drag beyond a few points scrolls and cancels the press.
    touch(TouchPhase::Began, Vec2(200, 175));
    touch(TouchPhase::Moved, Vec2(200, 185));
    touch(TouchPhase::Moved, Vec2(200, 235));
    EXPECT_FALSE(pressed->isHighlighted());
    // The whole way from the first touch counts, 235 − 175 = 60, including the part that was
    // needed to start the drag.
    EXPECT_NEAR(list->getInnerContainerPosition().y, -150 + 60, 1e-3);
    touch(TouchPhase::Ended, Vec2(200, 235));
    EXPECT_EQ(rowEnded, 1);
    EXPECT_TRUE(list->isScrolling());
    // Rows scrolled out of the view do not take touches.
    touch(TouchPhase::Began, Vec2(200, 80));
    // With the offset now −90, row 3 spans y 60..110 on screen and its button lies under (200,
    // 80). The point is below the view's lower edge at 100, so the tap must not reach it.
    touch(TouchPhase::Ended, Vec2(200, 80));
    EXPECT_EQ(rowEnded, 1);

    list->insertCustomItem(Layout::create(Size(200, 30)), 0);
    // Index 5 is the last of six items after the insertion, a row of 50. What remains is 30 + 4 ×
    // 50 = 230.
    list->removeItem(5);
    EXPECT_EQ(list->getItems().size(), 5u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 230));
}

TEST_F(Widgets, NestedViewsHandTheDragToTheViewOfItsDirection) {
    // A vertical list of horizontal rows, each row holding buttons.
    auto outer = ScrollView::create();
    outer->setDirection(ScrollDirection::Vertical);
    outer->setContentSize(Size(300, 100));
    outer->setInnerContainerSize(Size(300, 300));
    outer->setPosition(100, 100);
    ScrollView* v = m_layer->add(std::move(outer));
    auto row = ScrollView::create();
    row->setDirection(ScrollDirection::Horizontal);
    row->setContentSize(Size(300, 100));
    row->setInnerContainerSize(Size(900, 100));
    row->setPosition(0, 200);  // the top row is what the view shows first
    Button* b = row->add(Button::create("demo_btn_normal.png"));
    // With the outer offset at −200 the row starts at y 100 on screen, which puts the button's
    // centre at (200, 150), where both drags begin.
    b->setPosition(100, 50);
    ScrollView* r =
        v->add(std::move(row), 7, 55);   // z is readable: the game keeps a play type there
    EXPECT_EQ(v->getChildByTag(55), r);  // look-ups search the inner container
    EXPECT_EQ(r->getLocalZOrder(), 7);
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -200));

    touch(TouchPhase::Began, Vec2(200, 150));
    EXPECT_TRUE(b->isHighlighted());
    touch(TouchPhase::Moved, Vec2(140, 150));  // sideways: the row scrolls
    EXPECT_FALSE(b->isHighlighted());
    // The finger moved from x 200 to 140, and the row's content follows by −60.
    EXPECT_NEAR(r->getInnerContainerPosition().x, -60, 1e-3);
    touch(TouchPhase::Ended, Vec2(140, 150));

    // The row is still shifted by −60, so the button now covers x 60..220 and this touch starts on
    // it again.
    touch(TouchPhase::Began, Vec2(200, 150));
    touch(TouchPhase::Moved, Vec2(200, 190));  // upwards: the outer list scrolls
    touch(TouchPhase::Moved, Vec2(200, 200));
    // The finger rose by 50 in all, taking the list from −200 to −150.
    EXPECT_NEAR(v->getInnerContainerPosition().y, -150, 1e-3);
    touch(TouchPhase::Ended, Vec2(200, 200));
}
