/*
 * Drives the shop, the gift packs and the fortune-god and card-counter dialogs by taps and direct
 * calls, with the test playing the part of the payment host. A buy button or CallBuyGoods()
 * reaches ScriptedHost, which only notes the goods id; the test then reports the outcome through
 * purchase::orderSucceeded() or orderFailed(). A success is credited only while an order is open,
 * and only once. The tests then compare the player's inventory, the refresh_data notices, the
 * recorded sounds and the layers on the scene. The last test swaps in the desktop host and goes
 * through its confirmation panel.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogFactory/CasualPlayGift.h"
#include "DialogFactory/CsyBuyDialog.h"
#include "DialogFactory/CsyDialog.h"
#include "DialogFactory/FestivalGift.h"
#include "DialogFactory/GiftOffer.h"
#include "DialogFactory/GiftPack.h"
#include "DialogFactory/NewHandGift.h"
#include "DialogFactory/NoteCardDialog.h"
#include "DialogFactory/ShopDialog.h"
#include "DialogFactory/TimelimitGift.h"
#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "HttpData.h"
#include "PersonData.h"
#include "ddzProject.h"
#include "dialog_fixture.h"
#include "engine/audio/audio_engine.h"
#include "engine/event/notification.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "host_calls.h"
#include "platform/desktop_host.h"
#include "platform/host_app.h"
#include "purchase_flow.h"

namespace {

// A host whose payments are answered by the test: it only records what was asked.
class ScriptedHost : public platform::DesktopHost {
public:
    explicit ScriptedHost(std::vector<int>* asked) : m_asked(asked) {}
    void buyGoods(int goods) override { m_asked->push_back(goods); }

private:
    // Not owned: it points at the fixture's m_asked, so the host has to be dropped before that
    // vector is destroyed.
    std::vector<int>* m_asked;
};

// A snapshot to compare before and after a purchase. noteCard is in seconds, so seven more days
// add 604800; the three flags tell which packs count as bought.
struct Inventory {
    int gold, noteCard, fortune, guides;
    bool newPlayer, limited, festival;
};

class ShopTest : public DialogFixture {
protected:
    ShopTest() {
        PersonData::destroyInstance();  // the inventory of this test's fresh folder
        platform::setHost(std::make_unique<ScriptedHost>(&m_asked));
        // The observer is registered under this fixture's address, which the destructor uses to
        // remove it.
        eng::Director::getInstance().getNotificationCenter().addObserver(this, "refresh_data",
                                                                         [this] { ++m_refreshes; });
        HttpData::getInstance()->setIsShowBuy(true);
    }
    // The observer's lambda holds this fixture and the host points at m_asked, so both are let go
    // here, before the members are destroyed.
    ~ShopTest() override {
        eng::Director::getInstance().getNotificationCenter().removeAllObservers(this);
        platform::setHost(nullptr);
        PersonData::destroyInstance();
        HttpData::getInstance()->setIsShowBuy(true);
    }
    static Inventory inventory() {
        PersonData* p = PersonData::getInstance();
        UserInfo_st info{};
        ddzProject::manager_GetPlayerInfo(&info, 1);
        // The values follow the field order of Inventory, so a new or moved field must be changed
        // in both places.
        return {info.m_nGold,        p->getNoteCardIsUse(), p->getFortuneGod(),
                p->getCrarckGuide(), p->getBuyNewPlayer(),  p->getBuyLimited(),
                p->getBuyFestival()};
    }
    // Counts over the whole recorded list, which may hold calls from earlier steps. Callers
    // therefore take the count before and after and compare the difference.
    static int goldSounds() {
        const auto calls = eng::AudioEngine::getInstance().recordedCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.find("special_genbean") != std::string::npos;
        }));
    }
    bool toastShown() { return layer(ToastDialog::kLayerName) != nullptr; }
    // Swaps in an empty scene and runs two frames, so that a toast or dialog left from one step is
    // not mistaken for the result of the next.
    void clearScene() {
        eng::Director::getInstance().replaceScene(eng::Scene::create());
        frames(2);
    }
    void openShop(int tab) {
        ShopDialog::Show(counting(), tab);
        frames(1);
    }
    // Finds the scroll view through ShopDialog's static content nodes: 0 is gifts, 1 is coins and
    // anything else is props. Gives null when that node is not there.
    eng::Node* shopView(int tab) {
        eng::Node* content = tab == 0   ? ShopDialog::giftNode
                             : tab == 1 ? ShopDialog::coinNode
                                        : ShopDialog::propNode;
        return content ? content->getChildByTag(ShopDialog::kScrollTag) : nullptr;
    }
    // The goods of a tab's cards, by card tag.
    std::vector<int> goodsOnTab(int tab) {
        std::vector<int> goods;
        eng::Node* view = shopView(tab);
        if (view == nullptr) return goods;
        // Card tags start at 100 and keep their numbers when a card is bought, so a gap is skipped
        // rather than ending the walk. The buy button's own tag is the goods id.
        for (int t = 100; t < 108; ++t)
            if (eng::Node* card = view->getChildByTag(t))
                goods.push_back(card->getChildByName("buybtn")->getTag());
        return goods;
    }
    // Searches the cards for a child tagged with the goods id. Null means the tab does not offer
    // those goods, or the shop is not open.
    eng::Node* buyButtonOf(int tab, int goods) {
        eng::Node* view = shopView(tab);
        for (int t = 100; t < 108 && view; ++t)
            if (eng::Node* card = view->getChildByTag(t))
                if (eng::Node* b = card->getChildByTag(goods)) return b;
        return nullptr;
    }
    std::vector<int> m_asked;
    int m_refreshes = 0;
};

}  // namespace

TEST_F(ShopTest, EachGoodsIsCreditedOnceWhenTheHostConfirmsAndNotOtherwise) {
    // The numbers are what the goods add; the three pack flags are the state expected afterwards.
    // goldSound and refresh say whether exactly one sound and one refresh_data notice follow, or
    // none.
    struct Case {
        int goods;
        int gold, noteDays, fortune, guides;
        bool newPlayer, limited, festival;
        bool goldSound, refresh;
    };
    constexpr int kDay = 24 * 3600;
    // Goods 12, for example, add 100000 gold, two days of card counter (172800 seconds) and one
    // guide, and set no pack flag.
    const Case cases[] = {
        {1, 60000, 0, 0, 0, false, false, false, true, true},
        {2, 220000, 0, 0, 0, false, false, false, true, true},
        {3, 350000, 0, 0, 0, false, false, false, true, true},
        {4, 0, 7, 0, 0, false, false, false, false, false},
        {5, 0, 0, 1, 0, false, false, false, false, true},
        {6, 0, 0, 0, 3, false, false, false, false, true},
        {7, 2000, 0, 0, 0, true, false, false, true, true},
        {8, 500000, 0, 0, 0, false, true, false, true, true},
        {9, 400000, 7, 0, 0, false, false, true, true, true},
        {10, 220000, 0, 0, 0, false, false, false, true, true},
        {11, 122400, 0, 0, 0, false, false, false, true, true},
        {12, 100000, 2, 0, 1, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        clearScene();
        PersonData* person = PersonData::getInstance();
        // All three flags are cleared on each pass because goods 7, 8 and 9 each set one, and the
        // checks below look at the flags themselves, not at a change.
        person->setBuyNewPlayer(false);
        person->setBuyLimited(false);
        person->setBuyFestival(false);
        setGold(1000);
        const Inventory before = inventory();

        // A failed and a cancelled payment change nothing.
        m_asked.clear();
        CallBuyGoods(c.goods);
        ASSERT_EQ(m_asked, std::vector<int>{c.goods});
        // After a failure the same goods can be asked for again at once, as the next call does.
        purchase::orderFailed();
        EXPECT_TRUE(toastShown()) << "the failure is told";
        CallBuyGoods(c.goods);  // cancelled: the host never answers
        const Inventory unpaid = inventory();
        EXPECT_EQ(unpaid.gold, before.gold);
        EXPECT_EQ(unpaid.noteCard, before.noteCard);
        EXPECT_EQ(unpaid.fortune, before.fortune);
        EXPECT_EQ(m_refreshes, 0);
        // Takes away the failure toast, so that the toast check at the end can only see the one
        // from the success.
        clearScene();

        // Paid: credited once, however often the host repeats the success.
        const int sounds = goldSounds();
        // The order left unanswered above neither blocks this one nor adds to it: one success is
        // accepted and the second is refused.
        CallBuyGoods(c.goods);
        EXPECT_TRUE(purchase::orderSucceeded(c.goods));
        EXPECT_FALSE(purchase::orderSucceeded(c.goods)) << "a repeated report is not paid twice";
        const Inventory after = inventory();
        EXPECT_EQ(after.gold - before.gold, c.gold);
        // The counter is a time in seconds, so five seconds of slack are allowed instead of an
        // exact match.
        EXPECT_NEAR(after.noteCard - before.noteCard, c.noteDays * kDay, 5);
        EXPECT_EQ(after.fortune - before.fortune, c.fortune);
        EXPECT_EQ(after.guides - before.guides, c.guides);
        EXPECT_EQ(after.newPlayer, c.newPlayer);
        EXPECT_EQ(after.limited, c.limited);
        EXPECT_EQ(after.festival, c.festival);
        EXPECT_EQ(goldSounds() - sounds, c.goldSound ? 1 : 0);
        EXPECT_EQ(m_refreshes, c.refresh ? 1 : 0);
        EXPECT_TRUE(toastShown());
        // The next pass expects no refresh before its payment, so the count starts again from
        // zero.
        m_refreshes = 0;
    }
}

TEST_F(ShopTest, AGoodsIdOutOfRangeDeliversAndShowsNothing) {
    setGold(1000);
    // Goods ids run from 1 to 12. The values tried are the neighbours on both sides, a negative
    // one and a very large one.
    for (int goods : {0, -1, 13, 1 << 30}) {
        SCOPED_TRACE(goods);
        ShopDialog::Show(counting(), 1);
        frames(1);
        const int sounds = goldSounds();
        // An order for goods 1 is opened first, so that the refusals below come from the bad id
        // and not from the lack of an order.
        CallBuyGoods(1);
        EXPECT_FALSE(purchase::orderSucceeded(goods));
        EXPECT_FALSE(purchase::lateDelivery(goods));
        EXPECT_EQ(gold(), 1000);
        EXPECT_EQ(goldSounds(), sounds);
        EXPECT_EQ(m_refreshes, 0);
        EXPECT_FALSE(toastShown());
        EXPECT_EQ(m_calls, 0) << "the shop is not told";
        // The order is still open: the real answer is delivered.
        EXPECT_TRUE(purchase::orderSucceeded(1));
        // 1000 held plus the 60000 of goods 1.
        EXPECT_EQ(gold(), 61000);
        setGold(1000);
        m_refreshes = 0;
        m_calls = 0;
        clearScene();
    }
    EXPECT_FALSE(purchase::orderSucceeded(1)) << "no purchase open";
    EXPECT_EQ(gold(), 1000);

    // Told of unknown goods directly, the offer that asked stays open and its callback idle.
    TimelimitGift::Show(counting());
    frames(1);
    // This call goes past the purchase code straight to the dialogs, so it checks that they ignore
    // an unknown id on their own.
    ShopDialog::buySucceed(13);
    EXPECT_NE(layer(giftpack::kLayerName), nullptr);
    EXPECT_EQ(m_calls, 0);
}

TEST_F(ShopTest, TheShopBuysThroughItsCardsAndDropsBoughtPacks) {
    PersonData::getInstance()->setBuyFestival(false);  // the stored flag starts out set
    openShop(0);
    ASSERT_NE(layer(ShopDialog::kLayerName), nullptr);
    // The order follows the tags: goods 9 on card 100, 8 on 101, 12 on 102 and 7 on 103.
    EXPECT_EQ(goodsOnTab(0), (std::vector<int>{9, 8, 12, 7}));
    EXPECT_EQ(goodsOnTab(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(goodsOnTab(2), (std::vector<int>{4, 6, 5}));
    auto* gift = dynamic_cast<eng::ScrollView*>(shopView(0));
    // Each card takes 311 and there are 6 to spare, so four cards need 1250.
    EXPECT_FLOAT_EQ(gift->getInnerContainerSize().width, 4 * 311 + 6) << "four cards widen";

    // Buying the limited-time pack through its card: it goes and the rest close up.
    tap(centreOf(buyButtonOf(0, 8)));
    ASSERT_EQ(m_asked, std::vector<int>{8});
    EXPECT_TRUE(purchase::orderSucceeded(8));
    EXPECT_EQ(goodsOnTab(0), (std::vector<int>{9, 12, 7}));
    EXPECT_EQ(gift->getChildByTag(101), nullptr) << "the tag of the bought card is gone";
    // 467 is the second slot, which the bought card held. Card 102 moves into it but keeps its
    // tag.
    EXPECT_FLOAT_EQ(gift->getChildByTag(102)->getPositionX(), 311 + 6 + 150);
    // Three cards would need only 3 * 311 + 6 = 939, yet the container stays at 960.
    EXPECT_FLOAT_EQ(gift->getInnerContainerSize().width, 960);
    EXPECT_EQ(text(std::string(ShopDialog::kLayerName) + "/goldbox/money"), std::to_string(gold()));
    EXPECT_EQ(m_calls, 1) << "the shop's own callback ran";

    // The shine walks the cards present, skipping the missing tag, and wraps.
    std::vector<int> lit;
    // Cards 100, 102 and 103 are left, so a fourth call is needed to see the walk come round to
    // 102 again.
    for (int i = 0; i < 4; ++i) {
        ShopDialog::lightReduce(0);
        lit.push_back(ShopDialog::curRunIndex);
    }
    EXPECT_EQ(lit, (std::vector<int>{102, 103, 100, 102}));

    // The back button closes it; reopened, the bought pack is not offered.
    tapNode(std::string(ShopDialog::kLayerName) + "/" + ShopDialog::kBackButton);
    EXPECT_EQ(layer(ShopDialog::kLayerName), nullptr);
    // The same callback runs once for the purchase and once more for closing, which makes two.
    EXPECT_EQ(m_calls, 2);
    // The limited-time pack is already bought, so with these two flags only goods 12 remain, which
    // have no bought flag.
    PersonData::getInstance()->setBuyNewPlayer(true);
    PersonData::getInstance()->setBuyFestival(true);
    openShop(0);
    EXPECT_EQ(goodsOnTab(0), (std::vector<int>{12}));
    for (int i = 0; i < 3; ++i) {
        ShopDialog::lightReduce(0);
        EXPECT_EQ(ShopDialog::curRunIndex, 100) << "one card: the shine stays on it";
    }
}

TEST_F(ShopTest, TabsSwitchByTouchAndTheFortuneGodCardFollowsItsLevel) {
    openShop(2);
    // Reads the nodes afresh on each call, in the order gift, coin, prop, so the same check serves
    // before and after a switch.
    auto visible = [] {
        return std::vector<bool>{ShopDialog::giftNode->isVisible(),
                                 ShopDialog::coinNode->isVisible(),
                                 ShopDialog::propNode->isVisible()};
    };
    EXPECT_EQ(visible(), (std::vector<bool>{false, false, true}));
    const std::string tabs = std::string(ShopDialog::kLayerName) + "/";
    eng::Node* menu = layer(ShopDialog::kLayerName)->getChildByTag(ShopDialog::kTabMenuTag);
    ASSERT_NE(menu, nullptr);
    tap(centreOf(menu->getChildByName("tab1")));
    EXPECT_EQ(ShopDialog::selectInex, 1);
    EXPECT_EQ(visible(), (std::vector<bool>{false, true, false}));
    auto* caption =
        dynamic_cast<eng::Sprite*>(menu->getChildByName("tab1")->getChildByName("caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getSpriteFrame()->name, "img_sc_zi_jb01.png");
    // The mark of the chosen tab is a child of its button, so it must have moved: present under
    // tab1 and gone from tab2.
    EXPECT_NE(menu->getChildByName("tab1")->getChildByTag(ShopDialog::kSelectedTabTag), nullptr);
    EXPECT_EQ(menu->getChildByName("tab2")->getChildByTag(ShopDialog::kSelectedTabTag), nullptr);

    // Level 0 -> 1: the card stays, offering level 2 with the higher amounts.
    tap(centreOf(menu->getChildByName("tab2")));
    CallBuyGoods(5);
    EXPECT_TRUE(purchase::orderSucceeded(5));
    // The button is looked up after the order is credited, so that the checks read the card as it
    // now stands.
    eng::Node* card = buyButtonOf(2, 5);
    ASSERT_NE(card, nullptr);
    // The button hangs directly on the card, so its parent holds the level label and the text.
    card = card->getParent();
    EXPECT_EQ(dynamic_cast<eng::Label*>(card->getChildByTag(ShopDialog::kLevelTag))->getString(),
              "2");
    const std::string words = dynamic_cast<eng::Label*>(card->getChildByName("text"))->getString();
    EXPECT_NE(words.find("1000"), std::string::npos);
    EXPECT_NE(words.find("19999"), std::string::npos);
    // Level 1 -> 2: nothing more to buy.
    CallBuyGoods(5);
    EXPECT_TRUE(purchase::orderSucceeded(5));
    EXPECT_EQ(goodsOnTab(2), (std::vector<int>{4, 6}));
    EXPECT_EQ(PersonData::getInstance()->getFortuneGod(), 2);
}

TEST_F(ShopTest, OnlyTheCallbackOfTheDialogBeingClosedRuns) {
    // Counts runs of the cancelled dialog's callback and is checked after each later purchase,
    // since a callback left behind would run there.
    int stale = 0;
    TipsDialog::Show(
        "?", 24, [&](eng::Node*) { ++stale; }, 0);
    advance(0.3);
    backKey();  // cancelled: its callback must never run
    ASSERT_EQ(layer(TipsDialog::kLayerName), nullptr);

    CsyBuyDialog::Show();
    advance(0.3);
    tapNode(std::string(CsyBuyDialog::kLayerName) + "/" + CsyBuyDialog::kPanelName + "/" +
            giftpack::kBuyButton);
    ASSERT_EQ(m_asked, std::vector<int>{5});
    EXPECT_NE(layer(CsyBuyDialog::kLayerName), nullptr) << "open until the host answers";
    EXPECT_TRUE(purchase::orderSucceeded(5));
    EXPECT_EQ(layer(CsyBuyDialog::kLayerName), nullptr);
    EXPECT_EQ(stale, 0);

    // The card-counter offer's after-buy runs, and a tips dialog opened over it and closed
    // does not take its place.
    int afterBuy = 0, closed = 0;
    // The first callback is for a purchase and the second for closing without one. A purchase must
    // run the first alone, although it closes the dialog as well.
    NoteCardDialog::Show([&](eng::Node*) { ++afterBuy; }, [&](eng::Node*) { ++closed; });
    advance(0.3);
    tapNode(std::string(NoteCardDialog::kLayerName) + "/" + NoteCardDialog::kPanelName + "/" +
            giftpack::kBuyButton);
    // Only the last entry is compared, because the list still holds the fortune-god order from
    // above.
    EXPECT_EQ(m_asked.back(), 4);
    EXPECT_TRUE(purchase::orderSucceeded(4));
    EXPECT_EQ(afterBuy, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(layer(NoteCardDialog::kLayerName), nullptr);
    EXPECT_EQ(stale, 0);

    // Closed without buying: close runs, a late confirmation reaches nothing.
    NoteCardDialog::Show([&](eng::Node*) { ++afterBuy; }, [&](eng::Node*) { ++closed; });
    advance(0.3);
    backKey();
    EXPECT_EQ(closed, 1);
    // The order itself is still accepted and credited with the dialog gone; only the after-buy
    // callback must not run again.
    CallBuyGoods(4);
    EXPECT_TRUE(purchase::orderSucceeded(4));
    EXPECT_EQ(afterBuy, 1);
}

TEST_F(ShopTest, GiftPacksOfferTheirGoodsOrGoStraightToThePayment) {
    struct Case {
        const char* what;
        std::function<void(Dialog::Callback)> show;
        int goods;
    };
    const Case cases[] = {
        {"festival", FestivalGift::Show, 9},
        {"limited", TimelimitGift::Show, 8},
        {"new player", NewHandGift::Show, 7},
        {"happy play", CasualPlayGift::Show, 12},
    };
    // The buy button is looked up directly under the layer, but the close button inside the panel,
    // hence the two paths.
    const std::string buy = std::string(giftpack::kLayerName) + "/" + giftpack::kBuyButton;
    const std::string close = std::string(giftpack::kLayerName) + "/" + giftpack::kPanelName + "/" +
                              giftpack::kCloseButton;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_asked.clear();
        m_calls = 0;
        c.show(counting());
        c.show(counting());  // open-once
        advance(0.3);
        // Two calls to Show must leave a single layer on the scene, not two stacked ones.
        EXPECT_EQ(scene()->getChildrenCount(), 1u);
        tapNode(buy);
        ASSERT_EQ(m_asked, std::vector<int>{c.goods});
        EXPECT_TRUE(purchase::orderSucceeded(c.goods));
        EXPECT_EQ(m_calls, 1);
        EXPECT_EQ(layer(giftpack::kLayerName), nullptr);

        c.show(counting());
        advance(0.3);
        backKey();
        EXPECT_NE(layer(giftpack::kLayerName), nullptr) << "the back key does nothing";
        // Since the back key is ignored, the close button is the way out without buying.
        tapNode(close);
        EXPECT_EQ(layer(giftpack::kLayerName), nullptr);
        EXPECT_EQ(m_calls, 1) << "closing runs no callback";

        // With this switch off no dialog opens and Show asks the host at once. It is turned on
        // again below, because the next pass needs the dialog.
        HttpData::getInstance()->setIsShowBuy(false);
        c.show(counting());
        EXPECT_EQ(layer(giftpack::kLayerName), nullptr);
        EXPECT_EQ(m_asked.back(), c.goods) << "straight to the payment";
        HttpData::getInstance()->setIsShowBuy(true);
        clearScene();
    }
    // The result dialogs' offer: the limited-time pack, or the happy-play one once it is bought.
    m_asked.clear();
    // The loop above bought the limited-time pack, so its flag is cleared to get the first of the
    // two offers.
    PersonData::getInstance()->setBuyLimited(false);
    showGoldShortageGift();
    frames(1);
    tapNode(buy);
    PersonData::getInstance()->setBuyLimited(true);
    // The first order was never answered, so its offer is still open and has to go before the
    // second one is shown.
    clearScene();
    showGoldShortageGift();
    frames(1);
    tapNode(buy);
    EXPECT_EQ(m_asked, (std::vector<int>{8, 12}));
}

TEST_F(ShopTest, TheFortuneGodCollectsOnlyWhenTheCountdownEnds) {
    PersonData* p = PersonData::getInstance();
    p->buyFortuneGod();
    CsyDialog::Show(counting());
    advance(0.3);
    ASSERT_NE(CsyDialog::lqBtn, nullptr);
    EXPECT_FALSE(CsyDialog::lqBtn->isTouchEnabled()) << "dim while the countdown runs";
    const int before = gold();
    // A tap on the dim button must pay nothing, so the gold is compared with the amount read just
    // before.
    tap(centreOf(CsyDialog::lqBtn));
    EXPECT_EQ(gold(), before);
    // With 0 as the second argument the text changes but the button stays dim; the later call with
    // 1 lights it.
    CsyDialog::changeTime("09:59", 0);
    EXPECT_EQ(CsyDialog::minLb->getString(), "09:59");
    EXPECT_FALSE(CsyDialog::lqBtn->isTouchEnabled());
    CsyDialog::changeTime("00:00", 1);
    EXPECT_TRUE(CsyDialog::lqBtn->isTouchEnabled()) << "lit when the lobby reports the end";
    backKey();
    EXPECT_EQ(layer(CsyDialog::kLayerName), nullptr);
    EXPECT_EQ(m_calls, 1);
    CsyDialog::changeTime("00:01", 1);  // closed: nothing to reach
    // Closing must leave the static pointers null. A late countdown call would otherwise write to
    // a label that has been destroyed.
    EXPECT_EQ(CsyDialog::minLb, nullptr);
}

TEST_F(ShopTest, TheDesktopHostAsksThePlayerFirst) {
    platform::setHost(nullptr);  // the desktop host
    // The confirmation is installed through a static handler that outlasts this fixture, so the
    // test takes it out again at its end.
    purchase::useDesktopConfirmation();
    setGold(1000);
    openShop(1);
    const std::string confirm =
        std::string(purchase::kConfirmLayer) + "/" + purchase::kConfirmPanel + "/";
    tap(centreOf(buyButtonOf(1, 1)));
    advance(0.3);
    ASSERT_NE(layer(purchase::kConfirmLayer), nullptr);
    tapNode(confirm + purchase::kCancelButton);
    EXPECT_EQ(layer(purchase::kConfirmLayer), nullptr);
    EXPECT_EQ(gold(), 1000) << "cancelled: nothing paid, nothing given";
    tap(centreOf(buyButtonOf(1, 2)));
    advance(0.3);
    tapNode(confirm + purchase::kConfirmButton);
    // 1000 held plus the 220000 of goods 2. The cancelled order for goods 1 adds nothing to it.
    EXPECT_EQ(gold(), 221000);
    EXPECT_NE(layer(ShopDialog::kLayerName), nullptr) << "the shop stays";
    platform::DesktopHost::setPurchaseHandler(nullptr);
}
