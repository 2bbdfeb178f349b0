/*
 * Builds a full-screen page of three tabs of goods cards and keeps it in step with what the player
 * owns. Show creates the layer and sizes first, then the three tab contents, and selects a tab
 * last, because the cards are placed from screenHeight and height, and the shine needs cards to
 * light. A press on a buy button only passes its goods number to CallBuyGoods; the result comes
 * back through buySucceed, which finds the card by that number and removes or rewrites it. All
 * state is static and shared by these functions, and the layer's exit handler clears the node
 * pointers, the layer reference and the callback.
 */
#include "DialogFactory/ShopDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/menu.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

int ShopDialog::selectInex = -1;
int ShopDialog::curRunIndex = -1;
// The mock-up size serves as the default until Show replaces both values with the layer's real
// size; topPos and addCard read screenHeight, so Show must set it before placing anything.
float ShopDialog::screenWidth = 960;
float ShopDialog::screenHeight = 640;
float ShopDialog::height = 0;
eng::Node* ShopDialog::coinNode = nullptr;
eng::Node* ShopDialog::propNode = nullptr;
eng::Node* ShopDialog::giftNode = nullptr;
eng::Label* ShopDialog::moneyLb = nullptr;

namespace {

bool s_open = false;
// Empty while the page is closed. Functions that start from shopLayer() return at once then, so a
// late call does not reach nodes that are gone.
eng::NodeRef<Dialog> s_layer;
Dialog::Callback s_callback;  // the caller's, run by the back button

const eng::Color3B kBrown(128, 78, 53);
// Cards carry the tags 100 to 107, the range cardsOf searches; a ninth card in one tab would be
// neither laid out, lit nor found by goods number. The fullest tab has four.
constexpr int kMaxCards = 8;  // tags 100.. of one tab
constexpr float kTabStep = 144;
// The two lights start 183 points apart and both end at 445. At 600 points per second the first
// needs 514 / 600, about 0.86 s, and the second 697 / 600, about 1.16 s, so both finish within the
// 2 s before the next card's turn.
constexpr float kLightStartA = -69;
constexpr float kLightStartB = -252;
constexpr float kLightEnd = 445;
constexpr float kLightSpeed = 600;  // points per second

Dialog* shopLayer() { return s_layer.get(); }

// Maps a tab number to its content node. The result is null for the unselected state -1 and while
// the page is closed; viewOf and cardsOf pass that null on as no view and no cards.
eng::Node* tabNode(int tab) {
    switch (tab) {
        case 0:
            return ShopDialog::giftNode;
        case 1:
            return ShopDialog::coinNode;
        case 2:
            return ShopDialog::propNode;
        default:
            return nullptr;
    }
}

// The scroll tag 101 is also the tag of a second card, but the two are looked up on different
// parents: the scroll view on the tab content, the cards on the scroll view.
eng::ScrollView* viewOf(eng::Node* content) {
    return content ? dynamic_cast<eng::ScrollView*>(content->getChildByTag(ShopDialog::kScrollTag))
                   : nullptr;
}

// The cards of a view by tag, in tag order (a bought pack leaves a gap).
std::vector<eng::Node*> cardsOf(eng::Node* view) {
    std::vector<eng::Node*> cards;
    if (view == nullptr) return cards;
    for (int i = 0; i < kMaxCards; ++i)
        if (eng::Node* card = view->getChildByTag(ShopDialog::kFirstCardTag + i))
            cards.push_back(card);
    return cards;
}

// Finds a card through its buy button, the direct child whose tag is the goods number. Other tags
// put on a card's children must stay clear of the goods numbers 1 to 12, as kLevelTag with 201
// does.
eng::Node* cardOfGoods(eng::Node* view, int goods) {
    for (eng::Node* card : cardsOf(view))
        if (card->getChildByTag(goods) != nullptr) return card;
    return nullptr;
}

// Puts the card's left edge at 311 * slot + 6, so slots 0, 1 and 2 begin at 6, 317 and 628. Half
// the scaled width is added because the position is that of the card's centre; the scale must
// therefore be set before this call.
void cardX(eng::Node* card, int slot) {
    const float w = card->getContentSize().width * card->getScaleX();
    card->setPositionX(ShopDialog::kCardStep * static_cast<float>(slot) + 6 + w / 2);
}

// Takes the level already owned and describes the one on sale: owning level 1 gives the figures
// 1000 and 19999, while level 0 gives 500 and 9999.
std::string fortuneText(int level) {
    return YInternationWords::getShopExplain(51) + std::to_string(level == 1 ? 1000 : 500) +
           YInternationWords::getShopExplain(52) + std::to_string(level == 1 ? 19999 : 9999) +
           YInternationWords::chineseWord("coin");
}

struct CardLook {
    int goods;
    std::string picture;  // the goods' picture
    std::string caption;  // its name, or "" for the gold amounts
    std::string amount;   // gold tab: the amount drawn in digits
    std::string price;    // in the price digits (":" is the decimal point)
    std::string text;     // the explanation under the name
};

// One goods card with its buy button (tag = goods) and its shine, added to the view.
eng::Node* addCard(eng::ScrollView* view, int index, const CardLook& look) {
    const float ui = dialogkit::uiScale();
    auto made = eng::Sprite::createWithSpriteFrameName("btn_normal_sc_bg05.png");
    made->setOpacity(225);
    made->setScale(ui);
    made->setTag(ShopDialog::kFirstCardTag + index);
    eng::Sprite* card = view->addContentAs<eng::Sprite>(std::move(made), index);
    card->setPositionY(ShopDialog::screenHeight / 2 - 10 / ui);
    cardX(card, index);
    // The unscaled size: children are placed in the card's own coordinates, and the card's scale
    // then applies to them as well.
    const eng::Size cs = card->getContentSize();

    dialogkit::sprite(card, look.picture, eng::Vec2(cs.width / 2, cs.height - 110),
                      eng::Vec2(0.5f, 0.5f), 1);
    if (!look.caption.empty()) {
        dialogkit::sprite(card, look.caption, eng::Vec2(cs.width / 2, 150), eng::Vec2(0.5f, 0.5f),
                          1)
            ->setName("caption");
    } else {
        // The amount is centred 30 points left of the middle to leave room for the coin word,
        // which starts 4 points after the last digit whatever the amount's length.
        eng::Label* amount =
            dialogkit::charMap(card, "img_sc_zi_nub.png", 21, 29, '0', look.amount,
                               eng::Vec2(cs.width / 2 - 30, 150), eng::Vec2(0.5f, 0.5f), 1);
        amount->setName("amount");
        dialogkit::sprite(
            card, "img_sc_zi_jb.png",
            eng::Vec2(amount->getPositionX() + amount->getContentSize().width / 2 + 4, 150),
            eng::Vec2(0, 0.5f), 1);
    }
    auto text = eng::Label::createWithSystemFont(look.text, "", 20, eng::Size(cs.width - 36, 56),
                                                 eng::TextHAlign::Center, eng::TextVAlign::Center);
    text->setColor(kBrown);
    card->add(std::move(text), 1, "text")->setPosition(cs.width / 2, 104);

    auto made_button = eng::Button::create("btn_normal_yellow.png", "btn_pressed_yellow.png", "");
    made_button->setTag(look.goods);
    eng::Button* buy = card->add(std::move(made_button), 2);
    buy->setName("buybtn");
    buy->setTouchEnabled(true);
    buy->setPosition(cs.width / 2, 44);
    const eng::Size bs = buy->getContentSize();
    // The price ends 4 points left of the button's middle and the currency picture begins at the
    // middle, so they meet for one digit or several. The digit strip starts at '0', and ':'
    // follows '9' in the character set, so \"0:1\" takes its point from the glyph right after the
    // nine.
    eng::Label* price =
        dialogkit::charMap(buy, "img_sc_yuan_nub.png", 25, 32, '0', look.price,
                           eng::Vec2(bs.width / 2 - 4, bs.height / 2), eng::Vec2(1, 0.5f), 1);
    price->setName("price");
    dialogkit::sprite(buy, "img_sc_zi_yuan.png", eng::Vec2(bs.width / 2, bs.height / 2),
                      eng::Vec2(0, 0.5f), 1);
    // The listener outlives the look it was built from, so it captures a copy of the goods number.
    // The card pointer holds because the button that keeps the listener is the card's child.
    const int goods = look.goods;
    buy->addTouchEventListener([card, goods](eng::Widget*, eng::TouchEventType type) {
        switch (type) {
            case eng::TouchEventType::Began:
                card->setSpriteFrame("btn_pressed_sc_bg05.png");
                break;
            case eng::TouchEventType::Moved:
                break;
            case eng::TouchEventType::Canceled:
                card->setSpriteFrame("btn_normal_sc_bg05.png");
                break;
            case eng::TouchEventType::Ended:
                // The normal frame is restored before the host is asked, because a confirmed
                // purchase can remove this card through buySucceed. A cancelled touch restores the
                // frame too but buys nothing.
                card->setSpriteFrame("btn_normal_sc_bg05.png");
                AudioManager::getInstance()->btnSound();
                CallBuyGoods(goods);
                break;
        }
    });

    // The shine: two light sprites clipped to the card, parked left of it until their turn.
    auto stencil = eng::Sprite::createWithSpriteFrameName("btn_normal_sc_bg05.png");
    stencil->setAnchorPoint(eng::Vec2(0, 0));
    eng::ClippingNode* clip = card->add(eng::ClippingNode::create(std::move(stencil)), 3, "shine");
    clip->setContentSize(cs);
    const float lights[2] = {kLightStartA, kLightStartB};
    for (int k = 0; k < 2; ++k) {
        eng::Sprite* light =
            dialogkit::sprite(clip, "shop_light.png", eng::Vec2(lights[k], cs.height / 2));
        light->setName("light" + std::to_string(k));
        light->setOpacity(160);
    }
    return card;
}

// Creates one tab's content with a scroll view as wide as the mock-up and stores the node in the
// given static pointer. The content starts hidden; showShopTab makes the selected one visible.
eng::ScrollView* addTabContent(Dialog* layer, eng::Node** slot, const std::string& name) {
    eng::Node* content = layer->add(eng::Node::create(), 1, name);
    *slot = content;
    content->setVisible(false);
    auto view = eng::ScrollView::create();
    view->setDirection(eng::ScrollDirection::Horizontal);
    view->setBounceEnabled(true);
    view->setContentSize(eng::Size(960, ShopDialog::height));
    view->setInnerContainerSize(eng::Size(960, ShopDialog::height));
    view->setTag(ShopDialog::kScrollTag);
    eng::ScrollView* added = content->add(std::move(view), 0);
    added->setAnchorPoint(eng::Vec2(0, 0));
    added->setPosition(0, 0);
    return added;
}

void closeShop() {
    Dialog* layer = shopLayer();
    if (layer == nullptr) return;
    // The callback is copied before closing because the layer's exit handler clears s_callback. It
    // runs after close(), and an empty one is skipped.
    Dialog::Callback run = s_callback;
    layer->close();
    if (run) run(nullptr);
}

}  // namespace

// Turns a distance from the top into a height from the bottom: with a screenHeight of 640,
// topPos(15, 8) is (15, 632).
eng::Vec2 ShopDialog::topPos(float x, float y) { return eng::Vec2(x, screenHeight - y); }

void ShopDialog::Show(Dialog::Callback callback, int tab) {
    if (s_open) {
        // Open: only the callback changes.
        s_callback = callback;
        if (Dialog* layer = shopLayer()) Dialog::setSharedCallback(std::move(callback), layer);
        return;
    }
    Dialog* layer = Dialog::createLayer(kLayerName, 125, &s_open);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    s_callback = callback;
    Dialog::setSharedCallback(std::move(callback), layer);
    // The tab pointers and the gold label belong to nodes of this layer, so they are cleared
    // together when it leaves the scene. setBuyCount and tabNode rely on finding null afterwards.
    layer->setOnExit([] {
        coinNode = propNode = giftNode = nullptr;
        moneyLb = nullptr;
        s_layer = eng::NodeRef<Dialog>();
        s_callback = nullptr;
    });
    layer->makeModal(closeShop);

    const eng::Size size = layer->getContentSize();
    screenWidth = size.width;
    screenHeight = size.height;
    dialogkit::sprite(layer, "img_ddz_tybg03.png", eng::Vec2(0, 0), eng::Vec2(0, 0), -2);
    dialogkit::sprite(layer, "img_ddz_tybg02.png", eng::Vec2(size.width / 2, size.height / 2 - 20),
                      eng::Vec2(0.5f, 0.5f), -1);
    eng::Sprite* header = dialogkit::sprite(layer, "img_ddz_tybg01.png", eng::Vec2(0, size.height),
                                            eng::Vec2(0, 1), 2);
    // What the header leaves free; addTabContent uses it as the scroll view's height, so it must
    // be known before the three tabs are built.
    height = size.height - header->getContentSize().height;

    dialogkit::pageBackButton(layer, topPos(15, 8), closeShop);

    // A negative balance is shown as 0, here and in setBuyCount.
    moneyLb = dialogkit::goldBox(layer, topPos(100, 15),
                                 std::max(0, PersonData::getInstance()->getGoldCount()));
    dialogkit::sprite(layer, "img_sc_bg07.png", topPos(392, 41), eng::Vec2(0.5f, 0.5f), 3);
    // The goods shelf behind the cards.
    dialogkit::sprite(layer, "img_sc_bg06.png", eng::Vec2(size.width / 2, size.height / 2 - 10),
                      eng::Vec2(0.5f, 0.5f), 0)
        ->setName("shelf");

    showCoin();
    showProp();
    showGift();
    // The selection survives from the last opening. Without this reset, reopening on the same tab
    // would make touchShopTab return early, leaving the contents hidden and the tab menu unbuilt.
    // A tab outside 0 to 2 falls back to 0.
    selectInex = -1;
    touchShopTab(tab < 0 || tab > 2 ? 0 : tab);
}

// Builds the tab menu on the first call and afterwards only redraws it for selectInex. The items
// themselves are kept, so the item whose press led here is not destroyed during its own callback.
void ShopDialog::showShopTab() {
    Dialog* layer = shopLayer();
    if (layer == nullptr) return;
    auto* menu = dynamic_cast<eng::Menu*>(layer->getChildByTag(kTabMenuTag));
    if (menu == nullptr) {
        auto made = eng::Menu::create();
        made->setTag(kTabMenuTag);
        menu = layer->add(std::move(made), 4);
        // The tabs start at 526, 670 and 814; with a width of 144 the last one ends at 958 of the
        // 960 points.
        static const float kX[3] = {526, 526 + kTabStep, 526 + 2 * kTabStep};
        for (int i = 0; i < 3; ++i) {
            auto item = eng::MenuItem::create("btn_normal_sc_jb.png", "",
                                              [i](eng::MenuItem*) { touchShopTab(i); });
            item->setName("tab" + std::to_string(i));
            item->setAnchorPoint(eng::Vec2(0, 1));
            // Narrowed to the 144 points between the tabs, so the last ends on the screen.
            item->setScale(kTabStep / item->getContentSize().width);
            item->setPosition(topPos(kX[i], 11));
            menu->addItem(std::move(item));
        }
    }
    // Per tab: the caption when selected, and otherwise.
    static const char* const kCaption[3][2] = {{"img_sc_zi_lb01.png", "img_sc_zi_lb02.png"},
                                               {"img_sc_zi_jb01.png", "img_sc_zi_jb02.png"},
                                               {"img_sc_zi_dj01.png", "img_sc_zi_dj02.png"}};
    for (int i = 0; i < 3; ++i) {
        eng::Node* item = menu->getChildByName("tab" + std::to_string(i));
        if (item == nullptr) continue;
        const bool selected = i == selectInex;
        const eng::Size is = item->getContentSize();
        // The old caption and highlight are removed first, otherwise each change of tab would
        // stack another pair on the item. The highlight goes in at order 1, below the caption at
        // order 2.
        item->removeChildByName("caption");
        item->removeChildByTag(kSelectedTabTag);
        if (selected) {
            dialogkit::sprite(item, i == 2 ? "btn_pressed_sc_dj.png" : "btn_pressed_sc_jb.png",
                              eng::Vec2(is.width / 2, is.height / 2), eng::Vec2(0.5f, 0.5f), 1)
                ->setTag(kSelectedTabTag);
        }
        dialogkit::sprite(item, kCaption[i][selected ? 0 : 1],
                          eng::Vec2(is.width / 2, is.height / 2), eng::Vec2(0.5f, 0.5f), 2)
            ->setName("caption");
    }
    for (int i = 0; i < 3; ++i)
        if (eng::Node* content = tabNode(i)) content->setVisible(i == selectInex);
}

void ShopDialog::touchShopTab(int tab) {
    if (tab == selectInex || tab < 0 || tab > 2) return;
    // The selection must be stored before showLight, since lightReduce takes its cards from the
    // tab in selectInex. Pressing the selected tab again returns above and so does not restart the
    // shine.
    selectInex = tab;
    showLight(tab);
    showShopTab();
}

void ShopDialog::showCoin() {
    Dialog* layer = shopLayer();
    if (layer == nullptr) return;
    eng::ScrollView* view = addTabContent(layer, &coinNode, "coin");
    static const char* const kAmount[3] = {"60000", "220000", "350000"};
    static const char* const kPrice[3] = {"6", "20", "30"};
    for (int i = 0; i < 3; ++i) {
        // Goods number, picture and explanation all follow from i: the second card is goods 2 with
        // picture img_sc_jinbi02.png, 220000 gold and a price of 20. The empty caption makes
        // addCard draw the amount instead.
        addCard(view, i,
                {i + 1, "img_sc_jinbi0" + std::to_string(i + 1) + ".png", "", kAmount[i], kPrice[i],
                 YInternationWords::getShopExplain(i + 1)});
    }
}

void ShopDialog::showProp() {
    Dialog* layer = shopLayer();
    if (layer == nullptr) return;
    eng::ScrollView* view = addTabContent(layer, &propNode, "prop");
    addCard(view, 0,
            {4, "img_sc_bg_jpq.png", "img_sc_zi_jpq.png", "", "6",
             YInternationWords::getShopExplain(4)});
    addCard(view, 1,
            {6, "img_sc_bg_cjjn.png", "img_sc_zi_cjjn.png", "", "5",
             YInternationWords::getShopExplain(6)});
    // This card comes last, so leaving it out or removing it later opens no gap. Three cards end
    // their slots at 3 * 311 + 6 = 939, which fits the initial 960, so no new layout is needed
    // here.
    const int level = PersonData::getInstance()->getFortuneGod();
    if (level >= 2) return;  // nothing more to buy
    eng::Node* card = addCard(
        view, 2, {5, "img_sc_bg_cs.png", "img_sc_zi_csy.png", "", "15", fortuneText(level)});
    // A little further in than the mock-up: the frame of the card is wider here.
    dialogkit::sprite(card, "ui_img_ddz_csy_zi_lv.png", eng::Vec2(205, 322), eng::Vec2(0.5f, 0.5f),
                      1);
    // Shows the level on sale, one above the level owned. The tag lets propHide find and raise the
    // number after a purchase.
    dialogkit::charMap(card, "img_ddz_nb_time.png", 23, 30, '0', std::to_string(level + 1),
                       eng::Vec2(233, 322), eng::Vec2(0, 0.5f), 1, 0.8f)
        ->setTag(kLevelTag);
}

void ShopDialog::showGift() {
    Dialog* layer = shopLayer();
    if (layer == nullptr) return;
    eng::ScrollView* view = addTabContent(layer, &giftNode, "gift");
    PersonData* person = PersonData::getInstance();
    // Counts only the packs added, so the tags run on without a gap whichever one-time packs are
    // already owned. Goods 12 is offered regardless of earlier purchases.
    int index = 0;
    if (!person->getBuyFestival())
        addCard(view, index++,
                {9, "img_sc_bg_jrdlb.png", "img_sc_zi_jrdlb.png", "", "20",
                 YInternationWords::getShopExplain(9)});
    if (!person->getBuyLimited())
        addCard(view, index++,
                {8, "img_sc_bg_xsdlb.png", "img_sc_zi_xsdlb.png", "", "25",
                 YInternationWords::getShopExplain(8)});
    addCard(view, index++,
            {12, "img_sc_bg_cwdlb.png", "img_sc_zi_cwdlb.png", "", "10",
             YInternationWords::getShopExplain(12)});
    if (!person->getBuyNewPlayer())
        addCard(view, index++,
                {7, "img_sc_bg_xslb.png", "img_sc_zi_xslb.png", "", "0:1",
                 YInternationWords::getShopExplain(7)});
    // All four packs need more than the initial width, so the content has to be widened once they
    // are in.
    refreshPos(view);
}

void ShopDialog::refreshPos(eng::Node* view) {
    auto* scroll = dynamic_cast<eng::ScrollView*>(view);
    const std::vector<eng::Node*> cards = cardsOf(view);
    // Slots are counted afresh from the cards present: if tag 101 was removed, tags 100, 102 and
    // 103 move to slots 0, 1 and 2. Four cards give a content width of 4 * 311 + 6 = 1250, three
    // go back to 960.
    for (size_t slot = 0; slot < cards.size(); ++slot) cardX(cards[slot], static_cast<int>(slot));
    if (scroll != nullptr) {
        const float width =
            cards.size() > 3 ? kCardStep * static_cast<float>(cards.size()) + 6 : 960;
        scroll->setInnerContainerSize(eng::Size(width, scroll->getContentSize().height));
    }
}

void ShopDialog::setBuyCount() {
    if (shopLayer() == nullptr || moneyLb == nullptr) return;
    moneyLb->setString(
        PersonData::changeGoldToString(std::max(0, PersonData::getInstance()->getGoldCount())));
}

void ShopDialog::propHide(eng::Node* view, int goods) {
    eng::Node* card = cardOfGoods(view, goods);
    if (card == nullptr) return;
    // Reads the level after the purchase was credited. At 1 the card stays and offers level 2 with
    // its higher figures; from 2 on there is nothing left to sell and it is removed.
    const int level = PersonData::getInstance()->getFortuneGod();
    if (level >= 2) {
        card->removeFromParent();
        refreshPos(view);
        return;
    }
    if (auto* next = dynamic_cast<eng::Label*>(card->getChildByTag(kLevelTag)))
        next->setString(std::to_string(level + 1));
    if (auto* text = dynamic_cast<eng::Label*>(card->getChildByName("text")))
        text->setString(fortuneText(level));
}

void ShopDialog::giftHide(eng::Node* view, int goods) {
    eng::Node* card = cardOfGoods(view, goods);
    if (card == nullptr) return;
    card->removeFromParent();
    refreshPos(view);
}

void ShopDialog::showLight(int tab) {
    Dialog* layer = shopLayer();
    if (layer == nullptr || tabNode(tab) == nullptr) return;
    // One below the first card tag, so the next step picks the lowest tag present. The direct call
    // lights it at once instead of after 2 s, and unscheduling first keeps a single timer when
    // tabs change.
    curRunIndex = kFirstCardTag - 1;
    layer->unschedule("shine");
    lightReduce(0);
    layer->schedule([](float dt) { lightReduce(dt); }, "shine", kShineSeconds);
}

void ShopDialog::lightReduce(float) {
    if (shopLayer() == nullptr) return;
    const std::vector<eng::Node*> cards = cardsOf(viewOf(tabNode(selectInex)));
    if (cards.empty()) return;
    // The next present card after the last one lit, wrapping over those present.
    eng::Node* next = cards.front();
    // Comparing tags instead of positions tolerates removed cards: after 100 the next of 100, 102
    // and 103 is 102, and after 103 nothing is greater, so the front card chosen above stands.
    for (eng::Node* card : cards) {
        if (card->getTag() > curRunIndex) {
            next = card;
            break;
        }
    }
    curRunIndex = next->getTag();
    eng::Node* clip = next->getChildByName("shine");
    if (clip == nullptr) return;
    const float starts[2] = {kLightStartA, kLightStartB};
    for (int k = 0; k < 2; ++k) {
        eng::Node* light = clip->getChildByName("light" + std::to_string(k));
        if (light == nullptr) continue;
        // A card's lights rest at the end point after their run, so they are stopped and put back
        // at the start. Each duration comes from its own distance, which keeps both at one speed
        // and their gap constant.
        light->stopAllActions();
        light->setPositionX(starts[k]);
        const float seconds = (kLightEnd - starts[k]) / kLightSpeed;
        light->runAction(eng::MoveTo::create(seconds, eng::Vec2(kLightEnd, light->getPositionY())));
    }
}

void ShopDialog::buySucceed(int goods) {
    if (goods < 1 || goods > 12) return;  // nothing of ours was bought
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr) return;
    // Dialogs are found by layer name in the running scene; a missing layer or a node of another
    // type both give null and count as not open.
    auto open = [scene](const char* name) {
        return dynamic_cast<Dialog*>(scene->getChildByName(name));
    };
    // The dialog that asked, first match wins; only its own callback runs.
    if (Dialog* d = open("csylayer")) {
        // The callback runs while the dialog is still open, and the return keeps a purchase from
        // also reaching the dialogs checked further down.
        Dialog::doCallbackOf(d);
        d->close();
        return;
    }
    if (open("luckfliplayer") != nullptr) return;  // it delivers its flips itself
    for (const char* name : {"notecardlayer", "endingpacklayer", "giftlayer"}) {
        if (Dialog* d = open(name)) {
            Dialog::doCallbackOf(d);
            d->close();
            return;
        }
    }
    Dialog* shop = open(kLayerName);
    if (shop == nullptr) return;
    // The shop stays open, unlike the offers above. Gold and cards are brought up to date before
    // the callback runs, so it finds the page in its new state. Gold amounts and goods 4, 6 and 12
    // can be bought again, so their cards are left alone.
    setBuyCount();
    if (goods == 5) propHide(viewOf(propNode), goods);
    if (goods == 7 || goods == 8 || goods == 9) giftHide(viewOf(giftNode), goods);
    Dialog::doCallbackOf(shop);
}
