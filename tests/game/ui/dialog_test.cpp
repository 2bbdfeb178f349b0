/*
 * Opens tips dialogs, bare dialog layers and toasts on the fixture's scene, then taps or presses
 * back as a player would and checks what is left of the layers, the callback count and the host
 * handlers. Dialogs are found again by node name after each step, so a null lookup means closed.
 * Several tests replace the whole scene, since the shared callback and the open flags must be
 * reset on that path as well as on a normal close.
 */
#include "DialogFactory/Dialog.h"

#include <gtest/gtest.h>

#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "YInternationWords.h"
#include "desktop_prompts.h"
#include "engine/director/director.h"
#include "engine/text/label.h"
#include "engine/event/event.h"
#include "engine/sprite/sprite.h"
#include "platform/desktop_host.h"
#include "platform/host_app.h"
#include "ui_fixture.h"

namespace {

class DialogTest : public UiFixture {
protected:
    // The handlers are static and outlive the test, while the purchase one holds a reference to a
    // local variable. Clearing them here also covers a test that an ASSERT ends early.
    ~DialogTest() override {
        platform::DesktopHost::setPurchaseHandler(nullptr);
        platform::DesktopHost::setExitHandler(nullptr);
        platform::DesktopHost::setToastHandler(nullptr);
    }
    eng::Node* tips() { return scene()->getChildByName("TIPS_LAYER"); }
    // Null passes down from the layer to the panel to the button, so a lookup on a closed dialog
    // gives null instead of crashing.
    eng::Node* panel() { return tips() ? tips()->getChildByName("TIPS_BG") : nullptr; }
    eng::Node* button(const char* name) {
        return panel() ? panel()->getChildByName(name) : nullptr;
    }
    Dialog::Callback counting() {
        return [this](eng::Node*) { ++m_calls; };
    }
    int m_calls = 0;
};

}  // namespace

TEST_F(DialogTest, TipsTypesShowOneOrTwoButtons) {
    struct Case {
        int type;
        bool cancel;
        float confirmX;  // mock-up x of the confirm button
        const char* caption;
    };
    const Case cases[] = {{0, true, 539, "img_ddz_zi_qd.png"},
                          {1, false, 410, "img_ddz_zi_qd.png"},
                          {2, true, 539, "img_zi_buy.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TipsDialog::Show("text", 24, nullptr, c.type);
        m_engine.frames(1);
        ASSERT_NE(panel(), nullptr);
        ASSERT_NE(button("confirm"), nullptr);
        EXPECT_EQ(button("cancel") != nullptr, c.cancel);
        const eng::Vec2 p = button("confirm")->getPosition();
        // The mock-up measures from the screen's left edge, the node from the panel's, so kLeft is
        // taken off.
        EXPECT_FLOAT_EQ(p.x, c.confirmX - TipsDialog::kLeft);
        // The mock-up's y runs downwards: 371 - kTop is the distance below the panel's top, and
        // taking it from the panel height of 338 gives the y from the bottom.
        EXPECT_FLOAT_EQ(p.y, TipsDialog::kTop - 371 + 338);
        const auto* caption =
            dynamic_cast<eng::Sprite*>(button("confirm")->getChildByName("caption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getSpriteFrame()->name, c.caption);
        EXPECT_EQ(panel()->getChildByName("price") != nullptr, c.type == 2);
        EXPECT_EQ(static_cast<int>(tips()->getOpacity()), 125);
        // The layer must go before the next round, or the lookups by name could find this round's
        // dialog.
        scene()->removeChildByName("TIPS_LAYER");
        m_engine.frames(1);
    }
}

// The counter stays at 0 through cancel and back and reaches 1 only in the last round, so one
// count covers all three ways out.
TEST_F(DialogTest, ConfirmRunsTheCallbackButCancelAndBackDoNot) {
    TipsDialog::Show("sure?", 24, counting(), 0);
    m_engine.advance(0.3);  // after the pop-in
    tap(centreOf(button("cancel")));
    EXPECT_EQ(tips(), nullptr);
    EXPECT_EQ(m_calls, 0);

    TipsDialog::Show("sure?", 24, counting(), 0);
    m_engine.advance(0.3);
    backKey();
    EXPECT_EQ(tips(), nullptr);
    EXPECT_EQ(m_calls, 0);

    TipsDialog::Show("sure?", 24, counting(), 1);
    m_engine.advance(0.3);
    tap(centreOf(button("confirm")));
    EXPECT_EQ(tips(), nullptr);
    EXPECT_EQ(m_calls, 1);
}

TEST_F(DialogTest, ThePurchaseConfirmationAsksTheHostAndStaysOpen) {
    int bought = 0;
    platform::DesktopHost::setPurchaseHandler([&](int goods) { bought = goods; });
    TipsDialog::Show("counter", 24, counting(), 2);
    m_engine.advance(0.3);
    tap(centreOf(button("confirm")));
    // Type 2 sends confirm to the host's purchase handler instead of the callback, so the goods
    // number arrives while m_calls stays 0.
    EXPECT_EQ(bought, 4);
    EXPECT_NE(tips(), nullptr);
    EXPECT_EQ(m_calls, 0);
}

TEST_F(DialogTest, OnADesktopTheGameAsksBeforeItEndsAndShowsTheHostsToast) {
    desktopprompt::install();
    platform::DesktopHost host;
    eng::Director& director = eng::Director::getInstance();
    // The host's question appears as a tips dialog with the usual node names, so the fixture's
    // lookups work on it.
    host.showExitDialog();
    m_engine.advance(0.3);
    ASSERT_NE(button("cancel"), nullptr);
    const auto* message = dynamic_cast<eng::Label*>(panel()->getChildByName("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), YInternationWords::getTips(desktopprompt::kExitQuestion));
    tap(centreOf(button("cancel")));
    EXPECT_EQ(tips(), nullptr);
    EXPECT_FALSE(director.isEndRequested()) << "cancel keeps playing";

    host.showExitDialog();
    host.showExitDialog();  // asked twice: one question
    m_engine.advance(0.3);
    tap(centreOf(button("confirm")));
    // This also proves there was one question: a second layer of the same name would still be
    // found after the first one closed.
    EXPECT_EQ(tips(), nullptr);
    EXPECT_TRUE(director.isEndRequested());

    host.showToast("paid");
    m_engine.frames(1);
    EXPECT_NE(scene()->getChildByName(ToastDialog::kLayerName), nullptr);
}

TEST_F(DialogTest, TheDialogIsModalAndTheBackKeyStopsAtIt) {
    int below = 0;
    int keysBelow = 0;
    auto touch = eng::TouchListener::create();
    // Returning true claims the touch; the counter shows whether it got past the dialog at all.
    touch->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++below;
        return true;
    };
    scene()->addEventListener(std::move(touch));
    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [&](eng::KeyCode, eng::Event*) { ++keysBelow; };
    scene()->addEventListener(std::move(keys));

    TipsDialog::Show("modal", 24, nullptr, 1);
    m_engine.advance(0.3);
    // The point lies near the screen corner, away from the buttons, yet the dialog must still
    // swallow the touch.
    tap(eng::Vec2(10, 10));
    EXPECT_EQ(below, 0);
    // This key press closes the dialog and must be used up by it, so the scene's listener hears
    // nothing.
    backKey();
    EXPECT_EQ(keysBelow, 0);
    tap(eng::Vec2(10, 10));
    // The count of 1 also shows that the listener worked all along, so the zero above came from
    // the dialog blocking it.
    EXPECT_EQ(below, 1) << "once closed, the scene gets its touches again";
}

TEST_F(DialogTest, TheSharedSlotNeverReachesAClosedDialog) {
    TipsDialog::Show("first", 24, counting(), 0);
    m_engine.advance(0.3);
    EXPECT_TRUE(Dialog::hasSharedCallback());
    tap(centreOf(button("cancel")));
    // Cancel has emptied the slot, so this call must do nothing; a callback left behind would
    // raise m_calls to 1.
    Dialog::doCallback();  // e.g. a purchase confirmed after the dialog closed
    EXPECT_EQ(m_calls, 0);

    TipsDialog::Show("second", 24, counting(), 0);
    m_engine.frames(1);
    Dialog::doCallback();
    EXPECT_EQ(m_calls, 1) << "while open the slot works";
    // A scene change takes the dialog away without any close path.
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    // The replaced scene needs frames to run before its layers are gone and the slot is cleared.
    m_engine.frames(2);
    EXPECT_FALSE(Dialog::hasSharedCallback());
    Dialog::doCallback();
    EXPECT_EQ(m_calls, 1);
}

TEST_F(DialogTest, OpenOnceFlagsAreClearedWhenTheLayerLeavesTheScene) {
    bool open = false;
    // The layer keeps the flag's address and writes to it when it leaves, so the flag has to
    // outlive the layer.
    Dialog* d = Dialog::createLayer("setlayer", 150, &open);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(open);
    d->close();
    // No frame runs between close and this check: the flag must drop at once, so that the dialog
    // can be reopened straight away.
    EXPECT_FALSE(open);

    ASSERT_NE(Dialog::createLayer("setlayer", 150, &open), nullptr);
    // The flag is still true from the call above, so the second request is refused with null and
    // adds no layer.
    EXPECT_EQ(Dialog::createLayer("setlayer", 150, &open), nullptr) << "opened twice quickly";
    m_engine.frames(1);
    int layers = 0;
    for (eng::Node* child : scene()->getChildren()) layers += child->getName() == "setlayer";
    EXPECT_EQ(layers, 1);
    EXPECT_TRUE(open);
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    m_engine.frames(2);
    EXPECT_FALSE(open) << "a scene change must not leave the dialog unopenable";
}

TEST_F(DialogTest, AToastShowsAboveAnOpenDialogWithoutBlockingIt) {
    TipsDialog::Show("question", 24, counting(), 1);
    m_engine.advance(0.3);
    ToastDialog::show("done", 20);
    m_engine.frames(1);
    eng::Node* toast = scene()->getChildByName(ToastDialog::kLayerName);
    ASSERT_NE(toast, nullptr);
    const auto& order = scene()->getChildren();
    EXPECT_EQ(order.back(), toast) << "drawn last, above the dialog";
    EXPECT_EQ(toast->getLocalZOrder(), 1000);

    eng::Node* banner = toast->getChildByName("banner");
    // The banner frame is 60 high, so it starts at 640 + 60 = 700; the 6 allows for the slide of
    // the frame that has already run.
    EXPECT_GT(banner->getPositionY(), 640 + 60 - 6) << "starts just above the top edge";
    m_engine.advance(0.5);
    EXPECT_NEAR(banner->getPositionY(), 640, 0.5f) << "slid down by its own height";

    // The toast is the topmost node here, so the tap reaches the button only if the toast lets
    // touches through.
    tap(centreOf(button("confirm")));
    EXPECT_EQ(m_calls, 1) << "the dialog's button still works under the toast";

    m_engine.advance(3.0);
    EXPECT_EQ(scene()->getChildByName(ToastDialog::kLayerName), nullptr) << "gone by itself";
}
