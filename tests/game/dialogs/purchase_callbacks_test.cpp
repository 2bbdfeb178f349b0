// The host's purchase and switch callbacks as the game takes them: goods delivered, the
// refresh notification, the gold sound and the toasts; nothing for goods the game never sold.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "DialogFactory/LuckFlipDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "GameHostCallbacks.h"
#include "HttpData.h"
#include "PersonData.h"
#include "dialog_fixture.h"
#include "engine/audio/audio_engine.h"
#include "engine/event/notification.h"
#include "engine/text/label.h"
#include "host_calls.h"
#include "platform/analytics.h"
#include "platform/desktop_host.h"
#include "platform/game_thread_queue.h"
#include "platform/host_callbacks.h"

namespace {

namespace cb = platform::hostcb;

// What one callback did, seen from outside.
struct Seen {
    int gold = 0;
    int refreshes = 0;
    int goldSounds = 0;
    std::vector<std::string> toasts;
    int chargeSuccesses = 0;
};

// Everything touched here is process-wide (notification centre, HttpData, the static lucky flip
// count, the registered callbacks), so constructor and destructor both put it back; otherwise one
// test's purchase or switches would show up in the next.
class PurchaseCallbacksTest : public DialogFixture {
protected:
    PurchaseCallbacksTest() {
        // around() reads the results straight after the callback without running a frame, so the
        // host callbacks have to do their work on this thread.
        platform::GameThreadQueue::instance().bindToCurrentThread();
        cb::resetForTests();
        cb::gameStarted(&GameHostCallbacks::instance());
        eng::Director::getInstance().getNotificationCenter().addObserver(
            this, "refresh_data", [this] { ++m_refreshes; });
        LuckFlipDialog::m_additionalCount = 0;
    }
    ~PurchaseCallbacksTest() override {
        // The observer's lambda captures this, so it must go before the fixture does; a later
        // refresh_data would otherwise write to a destroyed object.
        eng::Director::getInstance().getNotificationCenter().removeAllObservers(this);
        cb::resetForTests();
        HttpData::getInstance()->resetToDefaults();
        LuckFlipDialog::m_additionalCount = 0;
    }

    // Runs one callback and reports what changed.
    Seen around(const std::function<void()>& call) {
        const int goldBefore = gold();
        const int refreshBefore = m_refreshes;
        const size_t soundsBefore = goldSoundCount();
        // Only children from this index on are searched for toasts, which relies on new layers
        // standing behind the existing ones in the child list.
        const size_t layersBefore = scene()->getChildrenCount();
        // Events are cleared rather than counted from a baseline, so whatever a preceding
        // CallBuyGoods recorded is left out, and a test may read this call's own events once
        // around() returns.
        platform::analytics::clearRecentEvents();
        call();
        Seen s;
        s.gold = gold() - goldBefore;
        s.refreshes = m_refreshes - refreshBefore;
        s.goldSounds = static_cast<int>(goldSoundCount() - soundsBefore);
        const auto children = scene()->getChildren();
        for (size_t i = layersBefore; i < children.size(); ++i) {
            if (children[i]->getName() != ToastDialog::kLayerName) continue;
            auto* label = dynamic_cast<eng::Label*>(children[i]->findByPath("banner/text"));
            // A toast whose label can't be found is kept as "?", so it still counts and fails a
            // text comparison instead of vanishing.
            s.toasts.push_back(label ? label->getString() : "?");
        }
        for (const auto& e : platform::analytics::recentEvents())
            if (e.rfind("charge_success\t", 0) == 0) ++s.chargeSuccesses;
        // Comes after the measuring, so nothing that happens while the toasts leave is counted,
        // and the next call doesn't start with old toasts on the scene.
        advance(4);  // the toasts leave
        return s;
    }
    static size_t goldSoundCount() {
        size_t n = 0;
        // The recorded calls are never cleared here, so the total only has meaning as a difference
        // between two readings.
        for (const auto& c : eng::AudioEngine::getInstance().recordedCalls())
            if (c.find("special_genbean") != std::string::npos) ++n;
        return n;
    }
    int m_refreshes = 0;
};

}  // namespace

TEST_F(PurchaseCallbacksTest, EachPaidGoodsIdDeliversItsGoods) {
    PersonData* p = PersonData::getInstance();
    // Goods 10 shows this value in its sum: 220000 + 600 = 220600.
    LuckFlipDialog::m_additionalCount = 600;
    struct Case {
        int goods;
        int gold;
        bool refresh;
        bool sound;
        std::function<bool()> props;  // checked after the delivery
    };
    // Read once before the loop, so the rows build on each other: goods 6 brings the count to
    // guides + 3, and goods 12 adds one more to reach guides + 4. Moving or dropping either row
    // changes the other's expectation.
    const int guides = p->getCrarckGuide();
    const Case cases[] = {
        {1, 60000, true, true, nullptr},
        {2, 220000, true, true, nullptr},
        {3, 350000, true, true, nullptr},
        {4, 0, false, false, [&] { return p->getNoteCardIsUse() > 0; }},
        {5, 0, true, false, [&] { return p->getFortuneGod() == 1; }},
        {6, 0, true, false, [&] { return p->getCrarckGuide() == guides + 3; }},
        {7, 2000, true, true, [&] { return p->getBuyNewPlayer(); }},
        {8, 500000, true, true, [&] { return p->getBuyLimited(); }},
        {9, 400000, true, true, [&] { return p->getBuyFestival(); }},
        {10, 220600, true, true, nullptr},  // plus the last lucky flip's base below 2000
        {11, 122400, true, true, nullptr},
        {12, 100000, true, true, [&] { return p->getCrarckGuide() == guides + 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("goods " + std::to_string(c.goods));
        // Each success needs a purchase of its own to settle; a success repeated without one
        // delivers no gold.
        CallBuyGoods(c.goods);
        const std::string order = hostcalls::pendingOrderId();
        const Seen s = around([&] { cb::orderSuccess(c.goods); });
        EXPECT_EQ(s.gold, c.gold);
        EXPECT_EQ(s.refreshes, c.refresh ? 1 : 0);
        EXPECT_EQ(s.goldSounds, c.sound ? 1 : 0);
        EXPECT_EQ(s.toasts, std::vector<std::string>{GameHostCallbacks::kPaidToast});
        EXPECT_EQ(s.chargeSuccesses, 1);
        // Rows with nullptr hold an empty function, and calling that would throw.
        if (c.props) {
            EXPECT_TRUE(c.props());
        }
    }
}

TEST_F(PurchaseCallbacksTest, GoodsTheGameNeverSoldDeliverNothingAndShowNothing) {
    // The sold ids run from 1 to 12, so 0 and 13 are the nearest misses, while INT_MIN and INT_MAX
    // would expose a range check that overflows.
    for (int goods : {0, 13, -1, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE("goods " + std::to_string(goods));
        // Each lambda has its own type, so both are wrapped in std::function to give the braced
        // list a single element type.
        for (const auto& call : {std::function<void()>([&] { cb::orderSuccess(goods); }),
                                 std::function<void()>([&] { cb::wxBudanSuccess(goods); })}) {
            const Seen s = around(call);
            EXPECT_EQ(s.gold, 0);
            EXPECT_EQ(s.refreshes, 0);
            EXPECT_EQ(s.goldSounds, 0);
            EXPECT_TRUE(s.toasts.empty());
            EXPECT_EQ(s.chargeSuccesses, 0);
        }
    }
}

TEST_F(PurchaseCallbacksTest, LateDeliveryFailureAndARepeatedSuccess) {
    // A late delivery: the goods and the gold sound (for the card counter too), no toast, no
    // charge report; the card counter still posts no refresh.
    Seen s = around([] { cb::wxBudanSuccess(4); });
    EXPECT_EQ(s.goldSounds, 1);
    EXPECT_EQ(s.refreshes, 0);
    EXPECT_TRUE(s.toasts.empty());
    EXPECT_EQ(s.chargeSuccesses, 0);
    EXPECT_GT(PersonData::getInstance()->getNoteCardIsUse(), 0);

    s = around([] { cb::orderFailed(); });
    EXPECT_EQ(s.gold, 0);
    EXPECT_EQ(s.toasts, std::vector<std::string>{GameHostCallbacks::kFailedToast});

    // The host's report is not matched against the pending goods id, but it settles the one
    // pending purchase: it is reported with the order id of the last purchase, and the same
    // success arriving again delivers nothing more.
    CallBuyGoods(1);
    CallBuyGoods(1);
    // Taken before the success arrives, because that success settles the pending purchase.
    const std::string second = hostcalls::pendingOrderId();
    platform::analytics::clearRecentEvents();
    s = around([] { cb::orderSuccess(1); });
    EXPECT_EQ(s.gold, 60000);
    // Has to be read before the next around(), which clears the events.
    const auto events = platform::analytics::recentEvents();
    // Stops the test here if the list is empty, since back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "charge_success\t" + second);
    s = around([] { cb::orderSuccess(1); });
    EXPECT_EQ(s.gold, 0);
}

TEST_F(PurchaseCallbacksTest, SwitchListsOfEveryLength) {
    HttpData* d = HttpData::getInstance();
    struct Case {
        const char* name;
        std::vector<std::int32_t> list;
        bool taken;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"nine", std::vector<std::int32_t>(9, 1), false},
        {"ten zeros", std::vector<std::int32_t>(10, 0), true},
        {"twelve, the first ten read", {1, 0, 7, 0, 2, 0, 3, 4, 5, 6, 99, 99}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a list taken in an earlier row would leave its values behind and make the
        // result depend on the row order.
        d->resetToDefaults();
        const Seen s = around([&] { cb::dealParamList(c.list); });
        EXPECT_EQ(d->getIsReturn(), c.taken);
        EXPECT_EQ(s.refreshes, c.taken ? 1 : 0);
        if (!c.taken) {
            EXPECT_TRUE(d->getIsShowGold()) << "the defaults stay";
            // This is the check that reveals a partly read list: nine ones would have set the
            // value to 1 instead of the default 2.
            EXPECT_EQ(d->getIsShowStart(), 2);
            continue;
        }
        // Indexes 0, 1, 3 and 5 are read as zero or non-zero, the rest keep their number. In the
        // twelve-entry row those numbers are 7, 2, 3, 4, 5 and 6, all different, so two swapped
        // fields can't pass; the trailing 99s must appear nowhere.
        const auto& v = c.list;
        EXPECT_EQ(d->getIsShowKey(), v[0] != 0);
        EXPECT_EQ(d->getIsShowGold(), v[1] != 0);
        EXPECT_EQ(d->getIsShowStart(), v[2]);
        EXPECT_EQ(d->getIsShowIcon(), v[3] != 0);
        EXPECT_EQ(d->getIsShowEnd(), v[4]) << "index 4 is the end-of-hand offer";
        EXPECT_EQ(d->getIsShowBuy(), v[5] != 0) << "index 5 is the buy switch";
        EXPECT_EQ(d->getIsShowRecmd(), v[6]);
        EXPECT_EQ(d->getIsShowFen(), v[7]);
        EXPECT_EQ(d->getIsShowJieRi(), v[8]);
        EXPECT_EQ(d->getIsShowQrnz(), v[9]);
    }
}

TEST_F(PurchaseCallbacksTest, NameEditorPaymentChannelNewPlayerPackAndSound) {
    PersonData* p = PersonData::getInstance();
    p->setName("before");
    const std::string emoji = "\xE5\xBC\xA0\xF0\x9F\x98\x80";
    // The same text is refused with 0 and 1 and taken with 2 below, so the second argument
    // decides, not the name.
    cb::showUserEdit(emoji, 0);
    cb::showUserEdit(emoji, 1);
    EXPECT_EQ(p->getName(), "before") << "an empty or invalid name is not taken";
    // About a million characters: the refusal must hold at this length too.
    cb::showUserEdit(std::string(1 << 20, 'x'), 1);
    EXPECT_EQ(p->getName(), "before");
    cb::showUserEdit(emoji, 2);
    EXPECT_EQ(p->getName(), emoji);

    // Starts from the opposite value so that the 1 can only come from mmInit; the new player pack
    // is cleared before dxInit for the same reason.
    p->setPayType(false);
    cb::mmInit();
    EXPECT_EQ(p->getPayType(), 1);
    p->setBuyNewPlayer(false);
    cb::dxInit();
    EXPECT_TRUE(p->getBuyNewPlayer());

    cb::stopSound();
    const auto calls = eng::AudioEngine::getInstance().recordedCalls();
    // With fewer than two calls, size() - 2 would wrap round to a huge index.
    ASSERT_GE(calls.size(), 2u);
    // Music stops first, then the effects. Only the beginning of each entry is compared, so
    // anything recorded after the name doesn't matter.
    EXPECT_EQ(calls[calls.size() - 2].rfind("stopBackgroundMusic", 0), 0u) << calls[calls.size() - 2];
    EXPECT_EQ(calls.back().rfind("stopAllEffects", 0), 0u) << calls.back();
}
