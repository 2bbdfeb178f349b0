/*
 * Builds the help page and switches its three texts by visibility. Show() makes the layer, records
 * its size for topPos(), adds the backdrop, gold box and panel, fills three content nodes stacked
 * on one spot and then calls showHelpTab(), which marks the tab in selectInex and shows its node.
 * The static node pointers are set by Show() and cleared by the layer's exit handler, so code that
 * can run later, such as the shop's callback, has to test them. close() ends the page and runs the
 * caller's callback last.
 */
#include "DialogFactory/HelpDialog.h"

#include <algorithm>
#include <string>

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/ShopDialog.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "host_calls.h"

int HelpDialog::selectInex = 0;
eng::Node* HelpDialog::issueNode = nullptr;
eng::Node* HelpDialog::ruleNode = nullptr;
eng::Node* HelpDialog::serviceNode = nullptr;
eng::Label* HelpDialog::moneyLb = nullptr;
float HelpDialog::screenWidth = 960;
float HelpDialog::screenHeight = 640;

namespace {

bool s_open = false;
// Emptied by the exit handler; panel() and close() take an empty ref to mean that no page is up.
eng::NodeRef<Dialog> s_layer;
Dialog::Callback s_callback;
constexpr float kContentWidth = 620;  // the text frame, inside its border
constexpr float kContentHeight = 420;

// Turns a distance from the top of the screen into the engine's upward y: with a height of 640,
// topPos(15, 8) is (15, 632). It reads screenHeight, so Show() must store the layer's size before
// the first call.
eng::Vec2 topPos(float x, float y) { return eng::Vec2(x, HelpDialog::screenHeight - y); }

eng::Node* panel() {
    Dialog* layer = s_layer.get();
    return layer ? layer->getChildByName(HelpDialog::kPanelName) : nullptr;
}

// A negative balance is shown as 0.
int gold() { return std::max(0, PersonData::getInstance()->getGoldCount()); }

// Headed paragraphs, heading then body, top to bottom in a bouncing vertical scroll view.
void fillText(eng::Node* content, const char* const (*keys)[2], int count) {
    // Two passes are needed: a wrapped label's height is known only once it exists, and the first
    // y depends on the sum of all heights. The first pass creates and measures, the second places
    // from the top down.
    auto made = eng::ScrollView::create();
    made->setDirection(eng::ScrollDirection::Vertical);
    made->setBounceEnabled(true);
    made->setContentSize(eng::Size(kContentWidth, kContentHeight));
    eng::ScrollView* view = content->add(std::move(made), 0, "scroll");
    view->setAnchorPoint(eng::Vec2(0, 0));
    std::vector<eng::Label*> lines;
    float total = 0;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 2; ++k) {
            // A height of 0 leaves the label free to grow with its wrapped text; the 20 taken off
            // the width is the margin of 10 on either side.
            auto l = eng::Label::createWithSystemFont(YInternationWords::chineseWord(keys[i][k]),
                                                      "", 20, eng::Size(kContentWidth - 20, 0),
                                                      eng::TextHAlign::Left, eng::TextVAlign::Top);
            l->setColor(eng::Color3B(177, 119, 58));
            l->setAnchorPoint(eng::Vec2(0, 1));
            eng::Label* added = view->addContentAs<eng::Label>(std::move(l), 0);
            added->setName(keys[i][k]);
            // The gap is 4 after a heading and 16 after a body. The placing loop below must use
            // the same gaps, or the text no longer fits the inner height. A heading 24 high with a
            // body 96 high adds 24 + 4 + 96 + 16 = 140.
            total += added->getContentSize().height + (k == 1 ? 16 : 4);
            lines.push_back(added);
        }
    }
    // Never less than the frame's height, so that a short text starts at the top of the frame: a
    // total of 140 still gives 420, and the first heading's top edge sits at y = 420.
    const float inner = std::max(kContentHeight, total);
    view->setInnerContainerSize(eng::Size(kContentWidth, inner));
    float y = inner;
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i]->setPosition(10, y);
        // Headings and bodies alternate in lines, so an odd index is a body, matching k == 1
        // above.
        y -= lines[i]->getContentSize().height + (i % 2 == 1 ? 16 : 4);
    }
}

}  // namespace

bool HelpDialog::isOpen() { return s_open && s_layer; }

void HelpDialog::close() {
    Dialog* layer = s_layer.get();
    if (layer == nullptr) return;
    // Taken out and cleared before anything else runs: a second close() finds no callback to
    // repeat, and a callback that opens the page again can store a new one without losing it here.
    Dialog::Callback run = std::move(s_callback);
    s_callback = nullptr;
    layer->close();
    if (run) run(nullptr);
}

void HelpDialog::Show(Dialog::Callback callback) {
    // When no layer comes back, the callback is dropped without being run and the statics stay as
    // they were.
    Dialog* layer = Dialog::createLayer(kLayerName, 125, &s_open);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    s_callback = std::move(callback);
    // The node pointers are raw and would dangle once the layer's nodes are gone.
    layer->setOnExit([] {
        s_layer = eng::NodeRef<Dialog>();
        issueNode = ruleNode = serviceNode = nullptr;
        moneyLb = nullptr;
    });
    layer->makeModal(close);

    const eng::Size size = layer->getContentSize();
    // Has to come before the first topPos() call, which the back button below makes.
    screenWidth = size.width;
    screenHeight = size.height;
    dialogkit::sprite(layer, "img_ddz_tybg03.png", eng::Vec2(0, 0), eng::Vec2(0, 0), -2);
    dialogkit::sprite(layer, "img_ddz_tybg02.png", eng::Vec2(size.width / 2, size.height / 2 - 20),
                      eng::Vec2(0.5f, 0.5f), -1);
    dialogkit::sprite(layer, "img_ddz_tybg01.png", eng::Vec2(0, size.height), eng::Vec2(0, 1), 2);
    dialogkit::pageBackButton(layer, topPos(15, 8), close);

    moneyLb = dialogkit::goldBox(layer, topPos(100, 15), gold());
    // goldBox() returns the label inside the box; the plus button belongs to the box itself, near
    // its right end.
    eng::Node* box = moneyLb->getParent();
    const eng::Size bs = box->getContentSize();
    dialogkit::button(box, "btn_normal_jia.png", "", [] {
        ShopDialog::Show(
            [](eng::Node*) {
                // The page may have closed while the shop was open.
                if (moneyLb) moneyLb->setString(PersonData::changeGoldToString(gold()));
            },
            0);
    })->setPosition(bs.width - 10, bs.height / 2);

    eng::Sprite* bg =
        dialogkit::sprite(layer, "img_bz_bg.png", eng::Vec2(size.width / 2, size.height / 2 - 51),
                          eng::Vec2(0.5f, 0.5f), 0);
    bg->setName(kPanelName);
    // Takes positions measured on the full-screen mock-up, whose panel starts at kLeft, kTop, and
    // gives them relative to the panel.
    auto at = [bg](float x, float y) { return Dialog::middlePos(bg, kLeft, kTop, x, y); };
    dialogkit::sprite(bg, "img_bz_bg02.png", at(49, 111), eng::Vec2(0, 1), 0)->setName("tabframe");
    dialogkit::sprite(bg, "img_bz_bg01.png", at(249, 111), eng::Vec2(0, 1), 0)
        ->setName("textframe");

    const float w = kContentWidth;
    issueNode = bg->add(eng::Node::create(), 1, "issue");
    ruleNode = bg->add(eng::Node::create(), 1, "rule");
    serviceNode = bg->add(eng::Node::create(), 1, "service");
    // All three share one origin, the lower left corner of the text area, because the scroll views
    // are anchored at (0, 0) and extend upwards from it.
    for (eng::Node* n : {issueNode, ruleNode, serviceNode}) n->setPosition(at(259, 541));
    showIssue(w);
    showRule(w);
    showService(w);
    // Statics outlive the page, so the tab chosen at the last opening is reset before the tabs are
    // drawn.
    selectInex = 0;
    showHelpTab();
}

void HelpDialog::showHelpTab() {
    eng::Node* bg = panel();
    if (bg == nullptr) return;
    auto* menu = dynamic_cast<eng::Menu*>(bg->getChildByName("tabs"));
    if (menu == nullptr) {
        menu = bg->add(eng::Menu::create(), 2, "tabs");
        for (int i = 0; i < 3; ++i) {
            // A tap stores its index and calls back into this function, which then finds the menu
            // and only redraws. The index is captured by value, since the loop variable is gone by
            // then.
            auto item = eng::MenuItem::create("btn_normal_sc_jb.png", "", [i](eng::MenuItem*) {
                AudioManager::getInstance()->btnSound();
                selectInex = i;
                showHelpTab();
            });
            item->setName("tab" + std::to_string(i));
            // The tabs stand 90 apart, at 161, 251 and 341 from the mock-up's top.
            item->setPosition(Dialog::middlePos(bg, kLeft, kTop, 139, 161 + 90.0f * i));
            menu->addItem(std::move(item));
        }
    }
    // Per tab: the caption when selected, and otherwise.
    static const char* const kCaption[3][2] = {{"img_bz_zi_cjwt.png", "img_bz_zi_cjwt01.png"},
                                               {"img_bz_zi_yxgz.png", "img_bz_zi_yxgz01.png"},
                                               {"img_bz_zi_kf.png", "img_bz_zi_kf01.png"}};
    for (int i = 0; i < 3; ++i) {
        eng::Node* item = menu->getChildByName("tab" + std::to_string(i));
        if (item == nullptr) continue;
        const bool selected = i == selectInex;
        const eng::Size is = item->getContentSize();
        // Both overlays are removed from each tab and rebuilt, so repeated calls don't pile up
        // sprites and the tab selected before loses its pressed picture.
        item->removeChildByName("caption");
        item->removeChildByName("pressed");
        if (selected)
            dialogkit::sprite(item, i == 2 ? "btn_pressed_sc_dj.png" : "btn_pressed_sc_jb.png",
                              eng::Vec2(is.width / 2, is.height / 2), eng::Vec2(0.5f, 0.5f), 1)
                ->setName("pressed");
        // Drawn at order 2, above the pressed picture at order 1, which would otherwise cover the
        // caption.
        dialogkit::sprite(item, kCaption[i][selected ? 0 : 1],
                          eng::Vec2(is.width / 2, is.height / 2), eng::Vec2(0.5f, 0.5f), 2)
            ->setName("caption");
    }
    if (issueNode) issueNode->setVisible(selectInex == 0);
    if (ruleNode) ruleNode->setVisible(selectInex == 1);
    if (serviceNode) serviceNode->setVisible(selectInex == 2);
}

void HelpDialog::showIssue(float) {
    // Each pair holds the word keys of a heading and its body; fillText() also uses them as label
    // names. The width argument is ignored in favour of kContentWidth. Every call adds another
    // scroll view to the node, so call it once per opening, as Show() does.
    static const char* const kKeys[3][2] = {
        {"issueName1", "issue1"}, {"issueName2", "issue2"}, {"issueName3", "issue3"}};
    if (issueNode) fillText(issueNode, kKeys, 3);
}

void HelpDialog::showRule(float) {
    static const char* const kKeys[3][2] = {{"playRuleName", "playRule"},
                                            {"cardTypeName", "cardType"},
                                            {"accountDataName", "accountData"}};
    if (ruleNode) fillText(ruleNode, kKeys, 3);
}

void HelpDialog::showService(float width) {
    if (serviceNode == nullptr) return;
    // Positions here count from the node's lower left corner, with y upwards: one contact row at
    // 330, the divider at 260, the second row at 190 and the call button at 80. With the width of
    // 620 that Show() passes, the centre is 310.
    const float cx = width / 2;
    const eng::Vec2 left(0, 0.5f);
    dialogkit::sprite(serviceNode, "img_kf_qq.png", eng::Vec2(60, 330), left);
    dialogkit::sprite(serviceNode, "img_kf_qq_nub.png", eng::Vec2(260, 330), left);
    dialogkit::sprite(serviceNode, "img_sc_hua01.png", eng::Vec2(cx, 260));
    dialogkit::sprite(serviceNode, "img_kf_dh.png", eng::Vec2(60, 190), left);
    dialogkit::sprite(serviceNode, "img_kf_dh_nub01.png", eng::Vec2(260, 190), left);
    eng::Button* call = dialogkit::button(serviceNode, "btn_normal_kfdh.png",
                                          "btn_pressed_kfdh.png", [] { CallPhone(); });
    call->setName(kCallButton);
    call->setPosition(cx, 80);
}
