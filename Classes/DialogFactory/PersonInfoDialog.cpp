/*
 * Builds the player's page with two tabs, personal data and owned items, and writes changes of
 * name and sex straight to PersonData. Show lays out the frame and both tab nodes once; after that
 * setBtnStatus just switches their visibility. Later updates come from outside the build:
 * setUserInfo takes the name editor's answer, and changePropInfo refreshes gold and items when the
 * shop reports back. Either may arrive after the page has closed, so the shared static pointers
 * are cleared on exit and tested before use. Names pass through cleanName before they are stored
 * here.
 */
#include "DialogFactory/PersonInfoDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/ShopDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/menu.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

// These point at nodes owned by the page's tree. They are null while the page is closed, and the
// exit handler in Show must clear each one.
eng::Node* PersonInfoDialog::perInfoNode = nullptr;
eng::Node* PersonInfoDialog::propNode = nullptr;
eng::MenuItem* PersonInfoDialog::perInfoMenuItem = nullptr;
eng::MenuItem* PersonInfoDialog::propMenuItem = nullptr;
bool PersonInfoDialog::isPerInfoSelected = false;
bool PersonInfoDialog::isPropSelected = false;
eng::MenuItem* PersonInfoDialog::maleMenuItem = nullptr;
eng::MenuItem* PersonInfoDialog::femaleMenuItem = nullptr;
eng::Sprite* PersonInfoDialog::maleIcon = nullptr;
eng::Sprite* PersonInfoDialog::femaleIcon = nullptr;
eng::Label* PersonInfoDialog::progressLb = nullptr;
eng::Label* PersonInfoDialog::moneyLb = nullptr;
// Starting values until Show stores the real layer size. height is the room left under the header,
// and both tabs are laid out from it.
float PersonInfoDialog::screenWidth = 960;
float PersonInfoDialog::screenHeight = 640;
float PersonInfoDialog::height = 0;

namespace {

eng::NodeRef<Dialog> s_layer;
Dialog::Callback s_callback;
const eng::Color3B kBrown(177, 119, 58);
const eng::Color3B kTitle(206, 103, 52);

// Turns a distance from the top edge into the engine's upward y: on a page 640 high, 15 from the
// top becomes 625. It depends on screenHeight, so Show sets that first.
eng::Vec2 topPos(float x, float y) { return eng::Vec2(x, PersonInfoDialog::screenHeight - y); }

// Null until showPerInfo has built the panel as well as after the page has closed, so callers test
// the result.
eng::Node* infoPanel() {
    return PersonInfoDialog::perInfoNode
               ? PersonInfoDialog::perInfoNode->getChildByName(PersonInfoDialog::kPanelName)
               : nullptr;
}

eng::Label* label(eng::Node* parent, const std::string& text, int size, eng::Color3B color,
                  eng::Vec2 at, const std::string& name, eng::Vec2 anchor = eng::Vec2(0, 0.5f)) {
    auto made = eng::Label::createWithSystemFont(text, "", static_cast<float>(size));
    made->setColor(color);
    made->setAnchorPoint(anchor);
    eng::Label* l = parent->add(std::move(made), 2, name);
    l->setPosition(at);
    return l;
}

// Taking the callback out before the close makes it run once, and leaves the slot free for a later
// Show.
void closePage() {
    Dialog* layer = s_layer.get();
    if (layer == nullptr) return;
    Dialog::Callback run = std::move(s_callback);
    s_callback = nullptr;
    layer->close();
    if (run) run(nullptr);
}

// The shop's callback needs no check of its own, because changePropInfo returns at once when this
// page has closed.
void openShop(int tab) {
    ShopDialog::Show([](eng::Node*) { PersonInfoDialog::changePropInfo(); }, tab);
}

int gold() { return std::max(0, PersonData::getInstance()->getGoldCount()); }

// Decodes one UTF-8 sequence at s[i]; its length, or 0 for an invalid one (overlong forms,
// surrogates and code points beyond U+10FFFF included).
size_t utf8Length(const std::string& s, size_t i, unsigned& cp) {
    // The cast to unsigned char matters: where char is signed, a byte such as 0xE4 would be
    // negative and fail every range test below.
    const auto b = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(i);
    size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // Lead bytes start at 0xC2 because 0xC0 and 0xC1 could only form overlong codes. Bytes
        // 0x80 to 0xBF are continuations and cannot start a character, so they end in the invalid
        // branch.
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For E4 BD A0 the lead gives 4, BD makes it 0x13D
        // and A0 makes it 0x4F60. When the function returns 0, cp may hold a partial value and
        // must not be used.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Two-byte forms need no test here, as a lead of 0xC2 or more already gives at least 0x80. E0
    // 80 80 passes the checks above but decodes to 0, so it is refused here as overlong.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    // For example ED A0 80 decodes to 0xD800, half of a UTF-16 pair and not a character.
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return n;
}

}  // namespace

// Cuts by characters, not bytes, so a multi-byte character is never split at the limit. The result
// is valid UTF-8 or empty.
std::string PersonInfoDialog::cleanName(const std::string& name) {
    std::string out;
    int chars = 0;
    // The index has no step in the loop header: each path through the body must advance it, by one
    // byte or by a whole character.
    for (size_t i = 0; i < name.size() && chars < kMaxNameChars;) {
        unsigned cp = 0;
        const size_t n = utf8Length(name, i, cp);
        if (n == 0) {  // a broken byte is dropped, the rest kept
            // Moving on by one byte lets decoding catch up at the next good lead byte: "A", 0xFF,
            // "B" becomes "AB".
            ++i;
            continue;
        }
        // Drops the control ranges 0x00 to 0x1F, 0x7F and 0x80 to 0x9F. Dropped characters do not
        // count towards the limit.
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
            out.append(name, i, n);
            ++chars;
        }
        i += n;
    }
    // Catches an empty result as well as one made of plain spaces. Spaces around other characters
    // are kept.
    if (out.find_first_not_of(' ') == std::string::npos) return "";
    return out;
}

// Takes seconds and leaves out parts that are zero. 90061 splits into 1 day, 1 hour and 1 minute,
// with the last second dropped; 7200 shows the hours alone.
std::string PersonInfoDialog::remainTime(int t) {
    if (t <= 0) return "";
    std::string text;
    const int days = t / 86400, hours = t % 86400 / 3600, minutes = t % 3600 / 60;
    if (days > 0) text += std::to_string(days) + YInternationWords::chineseWord("day");
    if (hours > 0) text += std::to_string(hours) + YInternationWords::chineseWord("hour");
    if (minutes > 0) text += std::to_string(minutes) + YInternationWords::chineseWord("minute");
    return text;
}

std::string PersonInfoDialog::getExpProgress(int progress, int cap) {
    std::string text = std::to_string(progress) + "/";
    // The cap is shortened to fit the bar, the progress never is. A cap of 1500 is written in
    // full, 5000 becomes 5 with the "qian" word and 20000 becomes 2 with the "wan" word. The
    // division drops any remainder.
    if (cap < 2000) return text + std::to_string(cap);
    if (cap < 20000)
        return text + std::to_string(cap / 1000) + YInternationWords::chineseWord("qian");
    return text + std::to_string(cap / 10000) + YInternationWords::chineseWord("wan");
}

// The order matters: the size fields come before the first topPos call, and the tab nodes and menu
// items before setBtnStatus. A call while the page is open is ignored together with its callback.
void PersonInfoDialog::Show(Dialog::Callback callback) {
    if (s_layer) return;
    Dialog* layer = Dialog::createLayer(kLayerName, 0);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    s_callback = std::move(callback);
    // Runs when the layer leaves, whichever way it was closed. Without it a late shop or editor
    // answer would reach nodes that no longer exist.
    layer->setOnExit([] {
        s_layer = eng::NodeRef<Dialog>();
        perInfoNode = propNode = nullptr;
        perInfoMenuItem = propMenuItem = maleMenuItem = femaleMenuItem = nullptr;
        maleIcon = femaleIcon = nullptr;
        progressLb = moneyLb = nullptr;
    });
    layer->makeModal(closePage);

    const eng::Size size = layer->getContentSize();
    screenWidth = size.width;
    screenHeight = size.height;
    dialogkit::sprite(layer, "img_ddz_tybg03.png", eng::Vec2(0, 0), eng::Vec2(0, 0), -2);
    dialogkit::sprite(layer, "img_ddz_tybg02.png", eng::Vec2(size.width / 2, size.height / 2 - 20),
                      eng::Vec2(0.5f, 0.5f), -1);
    eng::Sprite* header = dialogkit::sprite(layer, "img_ddz_tybg01.png", eng::Vec2(0, size.height),
                                            eng::Vec2(0, 1), 2);
    height = size.height - header->getContentSize().height;
    perInfoNode = layer->add(eng::Node::create(), 1, kInfoNodeName);
    propNode = layer->add(eng::Node::create(), 1, "propnode");

    dialogkit::pageBackButton(layer, topPos(15, 8), closePage);

    // The helper returns the amount label, so its parent is the box that takes the plus button.
    moneyLb = dialogkit::goldBox(layer, topPos(100, 15), gold());
    eng::Node* box = moneyLb->getParent();
    const eng::Size bs = box->getContentSize();
    dialogkit::button(box, "btn_normal_jia.png", "", [] {
        openShop(0);
    })->setPosition(bs.width - 10, bs.height / 2);

    auto menuMade = eng::Menu::create();
    eng::Menu* menu = layer->add(std::move(menuMade), 4, "tabs");
    // Creates one tab item and returns the pointer the menu hands back. The index is captured by
    // value because the press comes long after this call.
    auto tab = [menu](const char* name, float x, int index) {
        auto item = eng::MenuItem::create("btn_normal_sc_jb.png", "", [index](eng::MenuItem*) {
            AudioManager::getInstance()->btnSound();
            setBtnStatus(index);
        });
        item->setName(name);
        item->setAnchorPoint(eng::Vec2(0, 1));
        item->setPosition(topPos(x, 1));
        return menu->addItem(std::move(item));
    };
    perInfoMenuItem = tab("infotab", 670, 0);
    propMenuItem = tab("proptab", 814, 1);

    // The tabs can be selected while both nodes are still empty, since this just sets the nodes'
    // visibility and draws the tab pictures. The content added next follows its node.
    setBtnStatus(0);
    showProp();
    showPerInfo();
}

void PersonInfoDialog::setBtnStatus(int tab) {
    if (!s_layer || perInfoMenuItem == nullptr || propMenuItem == nullptr) return;
    isPerInfoSelected = tab == 0;
    isPropSelected = tab == 1;
    if (perInfoNode) perInfoNode->setVisible(isPerInfoSelected);
    if (propNode) propNode->setVisible(isPropSelected);
    Dialog* layer = s_layer.get();
    // The pictures of the previous selection are taken off by name first; without this each switch
    // would stack three more sprites on the layer.
    for (const char* n : {"tabpressed", "infocaption", "propcaption"}) layer->removeChildByName(n);
    const eng::Vec2 topLeft(0, 1);
    // The pressed picture has order 5 so that it covers the menu at 4, and the captions at 6 lie
    // above both. Both captions are redrawn because each has a selected and an unselected picture.
    if (isPerInfoSelected) {
        dialogkit::sprite(layer, "btn_pressed_sc_jb.png", topPos(670, 1), topLeft, 5)
            ->setName("tabpressed");
        dialogkit::sprite(layer, "img_text_grxx.png", topPos(690, 19), topLeft, 6)
            ->setName("infocaption");
        dialogkit::sprite(layer, "img_sc_zi_dj02.png", topPos(855, 22), topLeft, 6)
            ->setName("propcaption");
    } else {
        dialogkit::sprite(layer, "btn_pressed_sc_dj.png", topPos(814, 1), topLeft, 5)
            ->setName("tabpressed");
        dialogkit::sprite(layer, "img_text_grxx02.png", topPos(690, 22), topLeft, 6)
            ->setName("infocaption");
        dialogkit::sprite(layer, "img_sc_zi_dj01.png", topPos(855, 19), topLeft, 6)
            ->setName("propcaption");
    }
}

void PersonInfoDialog::showPerInfo() {
    if (perInfoNode == nullptr) return;
    PersonData* person = PersonData::getInstance();
    // Anchored by its top middle at height, so the panel hangs from the lower edge of the header.
    eng::Sprite* panel = dialogkit::sprite(
        perInfoNode, "img_grxx_bg.png", eng::Vec2(screenWidth / 2, height), eng::Vec2(0.5f, 1), 0);
    panel->setName(kPanelName);
    const eng::Vec2 left(0, 0.5f);
    dialogkit::sprite(panel, "img_grxx_bg02.png", eng::Vec2(600, 300), eng::Vec2(0.5f, 0.5f), 0)
        ->setName("decoration");
    dialogkit::sprite(panel, "img_grxx_txk.png", eng::Vec2(170, 380), eng::Vec2(0.5f, 0.5f), 1)
        ->setName(kPhotoName);

    dialogkit::sprite(panel, "img_text_nc.png", eng::Vec2(400, 420), left, 1);
    eng::Sprite* nameBox =
        dialogkit::sprite(panel, "img_grxx_mz_bg.png", eng::Vec2(480, 420), left, 1);
    nameBox->setName(kNameBox);
    label(nameBox, person->getName(), 22, eng::Color3B(90, 50, 20),
          eng::Vec2(12, nameBox->getContentSize().height / 2), kNameLabel);
    // The name is read at the press, not when the page is built, so a second edit starts from the
    // name saved by the first.
    eng::Button* edit = dialogkit::button(panel, "btn_normal_bj.png", "btn_pressed_bj.png", [] {
        CallEditUserInfo(PersonData::getInstance()->getName());
    });
    edit->setName(kEditButton);
    edit->setPosition(800, 420);

    dialogkit::sprite(panel, "img_text_xb.png", eng::Vec2(400, 329), left, 1);
    eng::Menu* sex = panel->add(eng::Menu::create(), 2, "sexmenu");
    // Makes one sex choice with its check mark and caption. The press passes force 0, so choosing
    // the sex already stored just sets the marks again.
    auto choice = [sex, left](const char* name, const char* text, float x, int male) {
        auto item = eng::MenuItem::create("img_grxx_xz_bg.png", "", [male](eng::MenuItem*) {
            AudioManager::getInstance()->btnSound();
            publicFunc(male, 0);
        });
        item->setName(name);
        item->setAnchorPoint(left);
        item->setPosition(x, 329);
        eng::MenuItem* added = sex->addItem(std::move(item));
        const eng::Size is = added->getContentSize();
        // publicFunc finds this child by its name to show or hide it. Both marks start visible
        // until the call at the end of showPerInfo.
        dialogkit::sprite(added, "img_grxx_xz.png", eng::Vec2(is.width / 2, is.height / 2))
            ->setName("mark");
        dialogkit::sprite(added, text, eng::Vec2(is.width + 6, is.height / 2), eng::Vec2(0, 0.5f));
        return added;
    };
    maleMenuItem = choice("male", "img_text_nan.png", 498, 1);
    femaleMenuItem = choice("female", "img_text_nv.png", 625, 0);

    dialogkit::sprite(panel, "img_text_jyz.png", eng::Vec2(400, 240), left, 1);
    eng::Sprite* barBg =
        dialogkit::sprite(panel, "img_grxx_djt_bg.png", eng::Vec2(480, 240), left, 1);
    barBg->setTag(kBarBgTag);
    int progress = 0, cap = 0;
    // getCH fills in the progress and the cap and returns the level. Experience below zero is read
    // as zero.
    PersonData::getCH(std::max(0, person->getExp()), progress, cap);
    const eng::Size bb = barBg->getContentSize();
    auto bar = eng::ProgressTimer::create("img_grxx_djt.png");
    // The midpoint on the left edge and a change rate along x alone make the bar grow from left to
    // right.
    bar->setMidpoint(eng::Vec2(0, 0.5f));
    bar->setBarChangeRate(eng::Vec2(1, 0));
    // A cap below 1 shows an empty bar and avoids a division by zero. 150 of 600 gives 25.
    bar->setPercentage(cap < 1 ? 0.0f
                               : 100.0f * static_cast<float>(progress) / static_cast<float>(cap));
    eng::ProgressTimer* b = barBg->add(std::move(bar), 1, "bar");
    b->setPosition(bb.width / 2, bb.height / 2);
    auto p = eng::Label::createWithSystemFont(getExpProgress(progress, cap), "", 20);
    p->setTag(kProgressTag);
    progressLb = barBg->add(std::move(p), 2);
    progressLb->setPosition(bb.width / 2, bb.height / 2);

    int dummy = 0, dummyCap = 0;
    // Asked again for the returned level that selects the title; the two outputs are not used
    // here.
    const int level = PersonData::getCH(std::max(0, person->getExp()), dummy, dummyCap);
    dialogkit::sprite(panel, "img_text_ch.png", eng::Vec2(110, 141), left, 1);
    label(panel, YInternationWords::getExpName(level), 24, kTitle, eng::Vec2(185, 141),
          kTitleLabel);

    const int games = std::max(0, ddzProject::getPlayGameCount(0));
    // games is raised to at least 0 first because clamp needs an upper bound no lower than its
    // lower one. Wins held within games keep the loss count below from going negative and the rate
    // within 100%.
    const int wins = std::clamp(ddzProject::getPlayGameCount(1), 0, games);
    char rate[32];
    // 7 wins in 12 hands print as 58.3%; with no hands played the rate is 0.0% and nothing is
    // divided.
    std::snprintf(rate, sizeof rate, "%.1f%%", games > 0 ? 100.0 * wins / games : 0.0);
    dialogkit::sprite(panel, "img_text_sl.png", eng::Vec2(730, 141), left, 1);
    label(panel, rate, 24, kTitle, eng::Vec2(804, 141), kRateLabel);
    dialogkit::sprite(panel, "img_text_zj.png", eng::Vec2(110, 70), left, 1);
    label(panel,
          std::to_string(wins) + YInternationWords::chineseWord("win") + "/" +
              std::to_string(games - wins) + YInternationWords::chineseWord("lose"),
          24, kTitle, eng::Vec2(185, 70), kRecordLabel);

    // Force is needed because the stored sex equals the one passed, and without it publicFunc
    // would return before drawing the first portrait.
    publicFunc(person->getSex() ? 1 : 0, 1);
}

// Sets the check marks, stores the sex and shows the matching portrait. A nonzero force skips the
// test for an unchanged value.
void PersonInfoDialog::publicFunc(int male, int force) {
    if (maleMenuItem == nullptr || femaleMenuItem == nullptr) return;
    const bool boy = male != 0;
    if (eng::Node* m = maleMenuItem->getChildByName("mark")) m->setVisible(boy);
    if (eng::Node* m = femaleMenuItem->getChildByName("mark")) m->setVisible(!boy);
    PersonData* person = PersonData::getInstance();
    if (force == 0 && person->getSex() == boy) return;
    person->setSex(boy);
    eng::Node* photo = infoPanel() ? infoPanel()->getChildByName(kPhotoName) : nullptr;
    if (photo == nullptr) return;
    const eng::Size ps = photo->getContentSize();
    // A reference to the static pointer, so a sprite created below is remembered. Each portrait is
    // made on first use; later switches just show one and hide the other.
    eng::Sprite*& icon = boy ? maleIcon : femaleIcon;
    if (icon == nullptr) {
        icon = dialogkit::sprite(photo, boy ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png",
                                 eng::Vec2(ps.width / 2, ps.height / 2), eng::Vec2(0.5f, 0.5f), 1,
                                 boy ? 1.42f : 1.45f);
        icon->setName(boy ? "maleicon" : "femaleicon");
    }
    icon->setVisible(true);
    if (eng::Sprite* other = boy ? femaleIcon : maleIcon) other->setVisible(false);
}

// Status 0 means an empty name and 1 a refused one; any other value delivers a name to store. With
// the page closed a usable name is saved without a toast, and every other answer is dropped.
void PersonInfoDialog::setUserInfo(std::string name, int status) {
    // An answer the store cannot keep as it is is cut to a valid name; nothing usable left
    // reads as an empty name, which keeps the old one.
    const std::string clean = cleanName(name);
    eng::Node* panel = infoPanel();
    if (!s_layer || panel == nullptr) {
        // The page closed before the editor answered: the player's new name is still kept.
        if (status != 0 && status != 1 && !clean.empty()) PersonData::getInstance()->setName(clean);
        return;
    }
    // Status 1 is left out here so that a refused name gets its own message below, even when
    // nothing of it survives cleaning.
    if (status == 0 || (status != 1 && clean.empty())) {
        ToastDialog::show(YInternationWords::getTips("nicknameempty"), 20);
        return;
    }
    if (status == 1) {
        ToastDialog::show(YInternationWords::getTips("nicknameerror"), 20);
        return;
    }
    // The label and the store receive the same cleaned text, so the page shows exactly the string
    // passed to setName.
    if (auto* l =
            dynamic_cast<eng::Label*>(panel->findByPath(std::string(kNameBox) + "/" + kNameLabel)))
        l->setString(clean);
    PersonData::getInstance()->setName(clean);
    ToastDialog::show(YInternationWords::getTips("nicknamesuccess"), 20);
}

// Builds three rows with empty texts and leaves their values to changePropInfo, so the first fill
// and later refreshes use the same code.
void PersonInfoDialog::showProp() {
    if (propNode == nullptr) return;
    auto made = eng::ListView::create();
    made->setTag(kPropListTag);
    // The 20 taken off is split by the position below into a gap of 10 under the list and 10 above
    // it.
    made->setContentSize(eng::Size(screenWidth, height - 20));
    made->setItemsMargin(12);
    made->setClippingEnabled(true);
    eng::ListView* list = propNode->add(std::move(made), 0);
    list->setAnchorPoint(eng::Vec2(0, 0));
    list->setPosition(0, 10);
    struct Row {
        const char* name;
        const char* picture;
        const char* caption;
        int goodsTab;
    };
    const Row rows[3] = {{"notecard", "img_sc_bg_jpq.png", "img_grxx_jpq.png", 2},
                         {"fortune", "img_sc_bg_cs.png", "img_sc_zi_csy.png", 2},
                         {"guide", "img_sc_bg_cjjn.png", "img_sc_zi_cjjn.png", 2}};
    for (const Row& r : rows) {
        auto bgMade = eng::Sprite::createWithSpriteFrameName("btn_normal_rw_bg03.png");
        const eng::Size rs = bgMade->getContentSize();
        auto container = eng::Layout::create(eng::Size(screenWidth, rs.height));
        // changePropInfo finds the row by this name and its labels through "rowbg", so those names
        // must match there.
        container->setName(r.name);
        eng::Sprite* bg = container->add(std::move(bgMade), 0, "rowbg");
        bg->setPosition(screenWidth / 2, rs.height / 2);
        eng::Sprite* frame =
            dialogkit::sprite(bg, "img_grxx_dj_bg.png", eng::Vec2(80, rs.height / 2));
        const eng::Size fs = frame->getContentSize();
        dialogkit::sprite(frame, r.picture, eng::Vec2(fs.width / 2, fs.height / 2),
                          eng::Vec2(0.5f, 0.5f), 0, 0.6f);
        dialogkit::sprite(bg, r.caption, eng::Vec2(150, rs.height / 2), eng::Vec2(0, 0.5f), 1);
        label(bg, "", 22, kBrown, eng::Vec2(420, rs.height / 2), "name")->setTag(1002);
        label(bg, "", 22, kBrown, eng::Vec2(460, rs.height / 2), "value")->setTag(1001);
        // Copied into a local because the button's handler outlives both the loop variable and the
        // rows array.
        const int tab = r.goodsTab;
        eng::Button* buy = Dialog::addCaptionButton(
            bg, "btn_normal_huang_little.png", "btn_pressed_huang_little.png", "img_zi_buy.png",
            [tab] { openShop(tab); }, false, "img_zi_buy01.png");
        buy->setName("buybtn");
        buy->setPosition(rs.width - 110, rs.height / 2);
        list->pushBackCustomItem(std::move(container));
    }
    changePropInfo();
}

// Rereads gold and item data after a build or a shop visit. The gold is updated before the list is
// looked for, so a missing list does not hold it back.
void PersonInfoDialog::changePropInfo() {
    if (!s_layer) return;
    if (moneyLb) moneyLb->setString(PersonData::changeGoldToString(gold()));
    auto* list =
        propNode ? dynamic_cast<eng::ListView*>(propNode->getChildByTag(kPropListTag)) : nullptr;
    if (list == nullptr) return;
    PersonData* person = PersonData::getInstance();
    // Both outputs are set on every call, to null if the row or label is missing, so a pointer
    // from the row before cannot be used by mistake.
    auto labels = [list](const char* row, eng::Label*& name, eng::Label*& value) -> eng::Node* {
        eng::Node* bg = list->findByPath(std::string(row) + "/rowbg");
        name = bg ? dynamic_cast<eng::Label*>(bg->getChildByName("name")) : nullptr;
        value = bg ? dynamic_cast<eng::Label*>(bg->getChildByName("value")) : nullptr;
        return bg;
    };
    eng::Label *name = nullptr, *value = nullptr;
    // Captures by reference and so acts on the row looked up last. Both labels must have been
    // tested before it is called.
    auto notCount = [&] {
        name->setString(YInternationWords::chineseWord("notCount"));
        value->setVisible(false);
    };
    if (labels("notecard", name, value) && name && value) {
        const int t = person->getNoteCardIsUse();
        if (t > 0) {
            name->setString(YInternationWords::chineseWord("ts"));
            value->setString(remainTime(t));
            value->setVisible(true);
            // The value follows its caption, whose width depends on the word set above. The
            // caption starts at 420, so at 66 wide the value moves to 506.
            value->setPositionX(420 + name->getContentSize().width + 20);
        } else {
            notCount();
        }
    }
    if (eng::Node* bg = labels("fortune", name, value); bg && name && value) {
        const int level = person->getFortuneGod();
        if (level > 0) {
            name->setString(YInternationWords::chineseWord("dj"));
            value->setString(std::to_string(level));
            value->setVisible(true);
        } else {
            notCount();
        }
        // The offer stays open at level 0 and 1 and its button is hidden from level 2 on. It is
        // set both ways so that a refresh can bring it back.
        if (eng::Node* buy = bg->getChildByName("buybtn")) buy->setVisible(level <= 1);
    }
    // Unlike the rows above, a count of zero is shown as a number here.
    if (labels("guide", name, value) && name && value) {
        name->setString(YInternationWords::chineseWord("sl"));
        value->setString(std::to_string(person->getCrarckGuide()));
        value->setVisible(true);
    }
}
