/*
 * Tests the chooser that appears when one selection of cards can be read as several play types,
 * then the default button of several dialogs. Show receives parallel arrays of types, cards and
 * counts; the tests find the resulting rows by node path, tap or drag them, and compare selectType
 * and the number of callbacks in m_calls. Time has to be advanced after opening, for the dialog to
 * pop in, and after a choice, because the callback comes later than the tap.
 */
#include "DialogFactory/CardTypeSel.h"
#include "DialogFactory/DetialDialog.h"
#include "DialogFactory/EndTipDialog.h"
#include "DialogFactory/EndingOver.h"
#include "DialogFactory/EndingPackDialog.h"
#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/PlayOrderDialog.h"
#include "dialog_fixture.h"
#include "engine/event/event.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/scroll_view.h"

namespace {

class CardTypeTest : public DialogFixture {
protected:
    static std::string row(int i) {
        return std::string("cardtypesellayer/cardtypeselbg/typelist/") + CardTypeSel::kRowName +
               std::to_string(i) + "/cards";
    }
    // Gives null when the row is missing or is not a scroll view, which the tests use to check
    // that a row was built.
    eng::ScrollView* rowView(int i) { return dynamic_cast<eng::ScrollView*>(node(row(i))); }
    // Lists the picture names in child order, with "" for a sprite that has no frame, so the size
    // still equals the number of cards. The row must exist before this is called.
    std::vector<std::string> faces(int i) {
        std::vector<std::string> out;
        for (eng::Node* n : rowView(i)->getInnerContainer()->getChildren()) {
            const auto& f = dynamic_cast<eng::Sprite*>(n)->getSpriteFrame();
            out.push_back(f ? f->name : "");
        }
        return out;
    }
};

// Three 5s and a wildcard read two ways: a trio with a single (the wildcard as a 6) or a bomb
// (the wildcard as a 5).
const int kTypes[] = {4, 10};
// The first number of a card selects the picture's prefix and the second is its value: {0, 5}
// shows as tao5.png and {5, 6} as laizi6.png. The remaining places of each row are zero-filled, so
// kCounts has to say that only four are real.
const CCard kReadings[2][kMaxHandCards] = {{{0, 5}, {1, 5}, {2, 5}, {5, 6}},
                                           {{0, 5}, {1, 5}, {2, 5}, {5, 5}}};
const int kCounts[] = {4, 4};

}  // namespace

TEST_F(CardTypeTest, TwoReadingsOfAWildcardSelectionAndTheChoice) {
    CardTypeSel::Show(2, kTypes, kReadings, kCounts, counting());
    EXPECT_EQ(CardTypeSel::selectType, -1);
    advance(0.3);
    ASSERT_NE(rowView(0), nullptr);
    ASSERT_NE(rowView(1), nullptr);
    EXPECT_EQ(rowView(0)->getLocalZOrder(), 4) << "the row carries its play type";
    EXPECT_EQ(rowView(1)->getLocalZOrder(), 10);
    EXPECT_EQ(faces(0),
              (std::vector<std::string>{"tao5.png", "xin5.png", "mei5.png", "laizi6.png"}));
    EXPECT_EQ(faces(1),
              (std::vector<std::string>{"tao5.png", "xin5.png", "mei5.png", "laizi5.png"}));
    // Same values stand 20 apart, a new value 55.
    const auto cards = rowView(0)->getInnerContainer()->getChildren();
    // The first card stands at 27, the third two steps of 20 further at 67, and the 6 follows
    // after a step of 55 at 122.
    EXPECT_FLOAT_EQ(cards[0]->getPositionX(), 27);
    EXPECT_FLOAT_EQ(cards[2]->getPositionX(), 67);
    EXPECT_FLOAT_EQ(cards[3]->getPositionX(), 122);

    // The second row is chosen so that the result, 10, differs from the first row's 4. If the
    // later tap on the first row counted, selectType would change or the callback would run twice.
    tap(centreOf(rowView(1)));
    EXPECT_EQ(CardTypeSel::selectType, 10);
    EXPECT_EQ(m_calls, 0) << "the choice is taken a moment later";
    tap(centreOf(rowView(0)));  // a second tap in that moment changes nothing
    advance(0.15);
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ(CardTypeSel::selectType, 10);
    EXPECT_EQ(layer(CardTypeSel::kLayerName), nullptr);
}

TEST_F(CardTypeTest, ATwentyCardReadingShowsEveryCardAndScrollingIsNoChoice) {
    CCard readings[1][kMaxHandCards];
    // Makes ten pairs with values 3 to 12, alternating between two prefixes. The last card, k =
    // 19, is {1, 12}, which is the xin12.png expected below.
    for (int k = 0; k < kMaxHandCards; ++k) readings[0][k] = CCard{k % 2, 3 + k / 2};
    const int types[] = {7};
    const int counts[] = {kMaxHandCards};
    CardTypeSel::Show(1, types, readings, counts, counting());
    advance(0.3);
    ASSERT_NE(rowView(0), nullptr);
    ASSERT_EQ(faces(0).size(), 20u);
    EXPECT_EQ(faces(0).back(), "xin12.png");
    // 10 pairs: 27 + 10 x 20 + 9 x 55 for the last card, 30 beyond it.
    EXPECT_FLOAT_EQ(rowView(0)->getInnerContainerSize().width, 27 + 200 + 495 + 30);

    const eng::Vec2 c = centreOf(rowView(0));
    // The drag starts and ends like a tap but moves 150 to the left, so it must scroll without
    // choosing. The tap afterwards shows that the row still accepts a choice once it has been
    // scrolled.
    drag(c, c + eng::Vec2(-150, 0));
    advance(0.3);
    EXPECT_LT(rowView(0)->getInnerContainerPosition().x, -20) << "the row moved";
    EXPECT_EQ(CardTypeSel::selectType, -1) << "a drag along the row scrolls it";
    EXPECT_EQ(m_calls, 0);
    tap(centreOf(rowView(0)));
    advance(0.15);
    EXPECT_EQ(CardTypeSel::selectType, 7);
    EXPECT_EQ(m_calls, 1);
}

TEST_F(CardTypeTest, TheBackKeyPassesToTheTableAndBadInputBuildsNothing) {
    // This listener stands in for the table's own: the count shows that the key got past the
    // chooser, and the next check that the chooser stayed open.
    int keys = 0;
    auto listener = eng::KeyboardListener::create();
    listener->onKeyReleased = [&](eng::KeyCode, eng::Event*) { ++keys; };
    scene()->addEventListener(std::move(listener));
    CardTypeSel::Show(2, kTypes, kReadings, kCounts, counting());
    advance(0.3);
    backKey();
    EXPECT_EQ(keys, 1);
    EXPECT_NE(layer(CardTypeSel::kLayerName), nullptr);
    // The open chooser is removed first; otherwise the check that bad input builds no layer would
    // find this one.
    scene()->removeChildByName(CardTypeSel::kLayerName);
    frames(1);

    CardTypeSel::Show(0, kTypes, kReadings, kCounts, counting());
    CardTypeSel::Show(1, kTypes, kReadings, nullptr, counting());
    frames(1);
    EXPECT_EQ(layer(CardTypeSel::kLayerName), nullptr);
    // 99 is cut to 20 and -3 is raised to 0. Twenty cards can be read here because each row of
    // kReadings has kMaxHandCards places, most of them zero-filled.
    const int tooMany[] = {99, -3};
    CardTypeSel::Show(2, kTypes, kReadings, tooMany, counting());
    advance(0.3);
    EXPECT_EQ(faces(0).size(), 20u) << "counts are held to a hand's size";
    EXPECT_TRUE(faces(1).empty());
}

// Unattended play takes each dialog's default: the choice that carries the game on.
TEST_F(CardTypeTest, EachDialogHasADefaultThatCarriesPlayOn) {
    setGold(5000);
    std::vector<std::string> opened;  // what a verbose run reports
    // The observer holds a reference to the local list, so it has to be cleared before this test
    // ends.
    Dialog::setOpenObserver([&](const std::string& name) { opened.push_back(name); });
    struct Case {
        const char* what;
        std::function<void(Dialog::Callback)> open;
    };
    // Each entry passes the counting callback in the place of the action its default should
    // trigger, and null for any other callback. A count of exactly 1 therefore shows that the
    // right button was pressed, and only once.
    const Case cases[] = {
        {"result overlay: next hand",
         [](Dialog::Callback cb) { GameOverDialog::Show(lostHand(), cb); }},
        {"details: continue", [](Dialog::Callback cb) { DetialDialog::Show(lostHand(), cb); }},
        {"endgame result: play again",
         [](Dialog::Callback cb) { EndingOver::Show(0, 4010, cb, nullptr); }},
        {"entry tip: confirm", [](Dialog::Callback cb) { EndTipDialog::Show(cb); }},
        {"walkthrough: close", [](Dialog::Callback cb) { PlayOrderDialog::Show(2, cb); }},
        {"purchase: close", [](Dialog::Callback cb) { EndingPackDialog::Show(nullptr, cb); }},
        {"type chooser: first reading",
         [](Dialog::Callback cb) { CardTypeSel::Show(2, kTypes, kReadings, kCounts, cb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_calls = 0;
        c.open(counting());
        frames(1);
        // Pressing is refused only while the opening animation runs, so the refusal is checked
        // only if the front dialog still has running actions after one frame.
        if (Dialog::frontDialog()->getNumberOfRunningActions() != 0) {
            EXPECT_FALSE(Dialog::pressDefault()) << "not while it pops in";
        }
        advance(0.3);
        EXPECT_TRUE(Dialog::pressDefault());
        frames(2);
        // The chooser reports its choice a moment late, so this extra time is needed before the
        // calls are counted.
        advance(0.15);
        EXPECT_EQ(m_calls, 1);
        EXPECT_EQ(Dialog::frontDialog(), nullptr);
    }
    // The chooser is the last case, so its default, the first reading of type 4, is what
    // selectType still holds here.
    EXPECT_EQ(CardTypeSel::selectType, 4);
    EXPECT_FALSE(Dialog::pressDefault()) << "nothing to press";
    Dialog::setOpenObserver(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"gameoverlayer", "detaillayer", "endingoverlayer",
                                                "exitlayer", "playorderlayer", "endingpacklayer",
                                                "cardtypesellayer"}));
}
