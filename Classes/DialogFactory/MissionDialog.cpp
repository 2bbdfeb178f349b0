/*
 * Builds a scrolling page of reward rows from the player's stored data and the match engine's task
 * states, and settles a reward when its button is pressed. Show creates the layer, the header and
 * the list, then ShowMission picks the rows and addMission draws them. A press runs collect, which
 * asks the source again, removes a spent row and, for a chain task, has ShowMission fill the gap.
 * Rows are found by their id tag in the live list, and list() goes through s_layer, so that
 * reference must be set before a row is added.
 */
#include "DialogFactory/MissionDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/ShopDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "MainScene.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

// Null while the page is closed: Show sets it and the layer's exit handler clears it, which is why
// showGold tests it first.
eng::Label* MissionDialog::moneyLb = nullptr;
int MissionDialog::missionCount = 0;

namespace {

eng::NodeRef<Dialog> s_layer;
Dialog::Callback s_callback;

// The id array has room for the longest chain and shorter ones are padded with zeros, so loops
// must stop at count. That also keeps id 0 from matching a chain.
struct Chain {
    int ids[5];
    int count;
    int counter;  // getPlayGameCount's argument
    int icon;
};
// In the order the page lists them: hands today, wins today, hands in all, wins in all.
constexpr Chain kChains[4] = {
    {{703, 704}, 2, 2, 1},
    {{701, 702, 705}, 3, 3, 1},
    {{755, 756, 757, 758, 759}, 5, 0, 2},
    {{751, 752, 753, 754}, 4, 1, 2},
};

eng::ListView* list() {
    Dialog* layer = s_layer.get();
    return layer ? dynamic_cast<eng::ListView*>(layer->getChildByTag(MissionDialog::kListTag))
                 : nullptr;
}

// Searches by the tag addMission puts on the row's outer container. Null when the page is closed
// or the row has been removed.
eng::Widget* rowOf(int id) {
    eng::ListView* l = list();
    if (l == nullptr) return nullptr;
    for (eng::Widget* item : l->getItems())
        if (item->getTag() == id) return item;
    return nullptr;
}

// The path follows the nesting made in addMission: container, then "rowbg", then the button. A
// change of either name there must be made here too.
eng::Button* buttonOf(int id) {
    eng::Widget* row = rowOf(id);
    return row ? dynamic_cast<eng::Button*>(
                     row->findByPath(std::string("rowbg/") + MissionDialog::kButtonName))
               : nullptr;
}

// The caption is a separate picture on the button, so it has to be swapped by hand to grey along
// with it. A null button is accepted, because the row may be gone.
void setCollectEnabled(eng::Button* b, bool on) {
    if (b == nullptr) return;
    b->setEnabled(on);
    b->setTouchEnabled(on);
    b->setBright(on);
    if (auto* caption = dynamic_cast<eng::Sprite*>(b->getChildByName("caption")))
        caption->setSpriteFrame(on ? "img_rw_zi_lq.png" : "img_rw_zi_lq_hui.png");
}

void removeRow(int id) {
    eng::ListView* l = list();
    eng::Widget* row = rowOf(id);
    if (l && row) l->removeItem(l->getIndex(row));
}

int gold() { return std::max(0, PersonData::getInstance()->getGoldCount()); }

void showGold() {
    if (MissionDialog::moneyLb)
        MissionDialog::moneyLb->setString(PersonData::changeGoldToString(gold()));
}

// The relief row follows one rule wherever it is drawn: collectable below 500 gold.
void refreshRelief() {
    if (rowOf(1) == nullptr) return;
    setCollectEnabled(buttonOf(1), MissionDialog::reliefOpen());
}

void toast(const std::string& text) { ToastDialog::show(text, 20); }

std::string rewardText(int reward) {
    return YInternationWords::getTips("finishrenwu") + std::to_string(reward) +
           YInternationWords::getTips("coin");
}

// The callback is moved out before the layer closes, so it runs once, after the close, and a
// callback stored by a later Show is not overwritten here.
void closePage() {
    Dialog* layer = s_layer.get();
    if (layer == nullptr) return;
    Dialog::Callback run = std::move(s_callback);
    s_callback = nullptr;
    layer->close();
    if (run) run(nullptr);
}

int progressOf(int chain) { return ddzProject::getPlayGameCount(kChains[chain].counter); }

}  // namespace

int MissionDialog::chainOf(int id) {
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < kChains[c].count; ++k)
            if (kChains[c].ids[k] == id) return c;
    return -1;
}

// Ids 2 and 3 have target 1 because their stored state is 0 before the feat and 1 once it is
// earned.
int MissionDialog::targetOf(int id) {
    if (id == 1) return kReliefGold;
    if (id == 2 || id == 3) return 1;
    return chainOf(id) >= 0 ? ddzProject::GetRenWuPlayCount(id) : 0;
}

int MissionDialog::rewardOf(int id) {
    if (id == 1) return kReliefReward;
    if (id == 2) return 1000;
    if (id == 3) return 500;
    return chainOf(id) >= 0 ? ddzProject::GetRenWuGold(id) : 0;
}

bool MissionDialog::reliefOpen() {
    return PersonData::getInstance()->getBrokeGold() < kReliefPerDay &&
           PersonData::getInstance()->getGoldCount() < kReliefGold;
}

// A call while the page is open returns at once and drops the new callback; the first one stays in
// force.
void MissionDialog::Show(Dialog::Callback callback) {
    if (s_layer) return;
    missionCount = 0;
    Dialog* layer = Dialog::createLayer(kLayerName, 125);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    s_callback = std::move(callback);
    // Clearing the label here matters for the shop: its callback can call showGold after this page
    // has gone, and must then find null.
    layer->setOnExit([] {
        s_layer = eng::NodeRef<Dialog>();
        moneyLb = nullptr;
    });
    layer->makeModal(closePage);

    const eng::Size size = layer->getContentSize();
    auto topPos = [size](float x, float y) { return eng::Vec2(x, size.height - y); };
    dialogkit::sprite(layer, "img_ddz_tybg03.png", eng::Vec2(0, 0), eng::Vec2(0, 0), -2);
    dialogkit::sprite(layer, "img_ddz_tybg02.png", eng::Vec2(size.width / 2, size.height / 2 - 20),
                      eng::Vec2(0.5f, 0.5f), -1);
    eng::Sprite* header = dialogkit::sprite(layer, "img_ddz_tybg01.png", eng::Vec2(0, size.height),
                                            eng::Vec2(0, 1), 2);
    dialogkit::pageBackButton(layer, topPos(15, 8), closePage);

    // goldBox returns the amount label, so the box that carries the plus button is reached as its
    // parent.
    moneyLb = dialogkit::goldBox(layer, topPos(671, 15), gold());
    eng::Node* box = moneyLb->getParent();
    const eng::Size bs = box->getContentSize();
    eng::Button* plus = dialogkit::button(
        box, "btn_normal_jia.png", "", [] { ShopDialog::Show([](eng::Node*) { showGold(); }, 0); });
    plus->setName(kPlusButton);
    plus->setPosition(bs.width - 10, bs.height / 2);

    auto made = eng::ListView::create();
    // list() finds the list by this tag, and the list must be in the layer before ShowMission
    // below, or no row is added.
    made->setTag(kListTag);
    made->setBounceEnabled(true);
    // The 8 taken off here is the bottom gap set below. With a page 640 high and a header of 90
    // the list is 542 high and starts at 8, so its top meets the header's lower edge at 550.
    made->setContentSize(eng::Size(960, size.height - header->getContentSize().height - 8));
    made->setClippingEnabled(true);
    eng::ListView* l = layer->add(std::move(made), 1);
    l->setAnchorPoint(eng::Vec2(0, 0));
    l->setPosition(0, 8);

    ShowMission(-1, 0);
}

bool MissionDialog::ShowMission(int index, int claimedId) {
    if (list() == nullptr) return false;
    PersonData* person = PersonData::getInstance();
    int at = index;
    // The position moves on after each row so that several rows inserted at one index keep their
    // order; -1 stays -1 and goes on appending.
    auto add = [&at](int id, int icon, int progress) {
        addMission(id, icon, progress, at);
        if (at >= 0) ++at;
    };
    if (claimedId == 0) {
        // A fixed row is left out once it is spent: the relief at its daily limit, the other two
        // when their state has reached 2, the value collect writes.
        if (person->getBrokeGold() < kReliefPerDay) add(1, 3, gold());
        if (person->getFirstPassEndGame() <= 1) add(2, 4, person->getFirstPassEndGame());
        if (person->getFirstGetLuck() < 2) add(3, 4, person->getFirstGetLuck());
    }
    // With claimedId 0 this is -1, but the loop then skips no chain. A nonzero id outside the
    // chains matches none, so nothing is added and the result is false.
    const int claimedChain = chainOf(claimedId);
    bool added = false;
    for (int c = 0; c < 4; ++c) {
        if (claimedId != 0 && c != claimedChain) continue;
        for (int k = 0; k < kChains[c].count; ++k) {
            const int id = kChains[c].ids[k];
            // State 2 marks a claimed task. If 701 is at 2 and 702 is not, the chain shows 702 and
            // the break stops there; a chain with all its tasks at 2 gets no row.
            if (ddzProject::manager_GetddzRenWuTry(id) == 2) continue;
            add(id, kChains[c].icon, progressOf(c));
            added = true;
            break;
        }
    }
    return added;
}

void MissionDialog::addMission(int id, int iconType, int progress, int index) {
    eng::ListView* l = list();
    if (l == nullptr || ((id < 1 || id > 3) && chainOf(id) < 0)) return;
    const int target = targetOf(id);
    const int reward = rewardOf(id);
    // Counts the rows drawn since the page was opened; removing a row does not lower it.
    ++missionCount;

    // The background is created before its container because the container's height comes from the
    // picture.
    auto bgMade = eng::Sprite::createWithSpriteFrameName("btn_normal_rw_bg03.png");
    const eng::Size rs = bgMade->getContentSize();
    auto container = eng::Layout::create(eng::Size(l->getContentSize().width, rs.height));
    container->setTag(id);
    eng::Sprite* bg = container->add(std::move(bgMade), 0, "rowbg");
    bg->setTag(id);
    bg->setPosition(l->getContentSize().width / 2, rs.height / 2);

    // The strip's top stays at least 2 under the row's top edge: a row 120 high puts it at 118,
    // not 127.
    eng::Sprite* strip =
        dialogkit::sprite(bg, "img_rw_bg02.png", eng::Vec2(149, std::min(127.0f, rs.height - 2)),
                          eng::Vec2(0, 1), 1);  // the mock-up's row is taller than ours
    const eng::Size ss = strip->getContentSize();
    auto name = eng::Label::createWithSystemFont(YInternationWords::getMissonName(id), "", 30);
    name->setColor(eng::Color3B(255, 228, 124));
    name->setAnchorPoint(eng::Vec2(0, 0.5f));
    eng::Label* n = strip->add(std::move(name), 1, "name");
    n->setPosition(10, ss.height / 2);
    // The fixed rows show no counter, as their progress is a gold amount or a plain yes or no.
    if (id > 3) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", progress, target);
        auto p = eng::Label::createWithSystemFont(text, "", 20);
        p->setColor(eng::Color3B(200, 39, 39));
        p->setAnchorPoint(eng::Vec2(0, 0.5f));
        strip->add(std::move(p), 1, kProgressName)
            ->setPosition(n->getPositionX() + n->getContentSize().width + 20, ss.height / 2);
    }

    std::string explain;
    if (id == 1) {
        explain = YInternationWords::getMissonExplain(1) + std::to_string(kReliefReward) +
                  YInternationWords::getTips("coin") + YInternationWords::getTips("rwsm1_2") +
                  std::to_string(kReliefPerDay) + YInternationWords::getTips("times");
    } else {
        explain = YInternationWords::getMissonExplain(id) +
                  YInternationWords::getTips("renwuaward") + std::to_string(reward) +
                  YInternationWords::getTips("coin");
    }
    // Wrapped short of the row's button.
    auto e = eng::Label::createWithSystemFont(explain, "", 20, eng::Size(rs.width - 160 - 220, 0),
                                              eng::TextHAlign::Left, eng::TextVAlign::Top);
    e->setColor(eng::Color3B(177, 119, 58));
    e->setAnchorPoint(eng::Vec2(0, 1));
    bg->add(std::move(e), 1, "explain")->setPosition(160, rs.height - 63);

    dialogkit::sprite(bg, "img_rw_rwjl0" + std::to_string(iconType) + ".png",
                      eng::Vec2(27, rs.height / 2), eng::Vec2(0, 0.5f), 1);

    // The relief and lucky flip rows have no game to send the player to, so they get a collect
    // button even when it must be grey. Other rows get one when the target is met: a task at 3 of
    // 5 gets the play button, at 5 of 5 the collect button. The choice is made once, when the row
    // is drawn.
    const bool collectRow = id == 1 || id == 3 || progress >= target;
    eng::Button* b = nullptr;
    if (collectRow) {
        b = Dialog::addCaptionButton(
            bg, "btn_normal_huang_little.png", "btn_pressed_huang_little.png", "img_rw_zi_lq.png",
            [id] { collect(id); }, false, "img_rw_zi_lq.png");
        b->loadTextureDisabled("btn_normal_hui_little.png");
    } else {
        b = Dialog::addCaptionButton(bg, "btn_normal_blun_little.png",
                                     "btn_pressed_blun_little.png", "img_rw_zi_qwyx.png",
                                     [id] { playGame(id == 2 ? 1 : 0); });
    }
    b->setName(kButtonName);
    b->setTag(id);
    b->setLocalZOrder(2);
    b->setPosition(rs.width - 130, rs.height / 2);
    if (eng::Node* caption = b->getChildByName("caption")) caption->setScale(0.8f);
    // The row is not in the list yet, so buttonOf could not find this button and it is passed
    // directly. The relief needs its own test because its condition runs the other way: gold must
    // be under the target, not at or above it.
    if (collectRow) setCollectEnabled(b, id == 1 ? reliefOpen() : progress >= target);

    if (index < 0)
        l->pushBackCustomItem(std::move(container));
    else
        l->insertCustomItem(std::move(container), static_cast<size_t>(index));
}

// Fixed rewards are checked, paid and marked here. Chain tasks go through manager_GetddzRenWuUsed,
// and this function adds no gold for them itself. A refusal returns early, before the shared
// refresh at the end.
void MissionDialog::collect(int id) {
    PersonData* person = PersonData::getInstance();
    AudioManager* audio = AudioManager::getInstance();
    if (id >= 1 && id <= 3) {
        // The source is asked again: a press that reached a spent reward grants nothing.
        if (id == 1) {
            if (!reliefOpen()) return;
            person->addGoldCount(kReliefReward);
            person->setBrokeGold(person->getBrokeGold() + 1);
            // The count is read back after the increment. The first relief leaves the row in
            // place, greyed if the new gold is 500 or more; the second reaches the limit and
            // removes it.
            if (person->getBrokeGold() >= kReliefPerDay)
                removeRow(1);
            else
                refreshRelief();
        } else {
            // Exactly 1 is required: 0 is not earned yet and 2 has been paid. The state is moved
            // to 2 before the gold is added, so a repeated press fails this test.
            const bool earned =
                id == 2 ? person->getFirstPassEndGame() == 1 : person->getFirstGetLuck() == 1;
            if (!earned) return;
            if (id == 2)
                person->setFirstPassEndGame(2);
            else
                person->setFirstGetLuck(2);
            person->addGoldCount(rewardOf(id));
            removeRow(id);
        }
        audio->goldSound();
        toast(rewardText(rewardOf(id)));
    } else {
        eng::Widget* row = rowOf(id);
        // Only the page's own tasks: other ids the engine knows (the endgame levels' first-win
        // rewards) are paid by the table, never from here.
        if (chainOf(id) < 0 || ddzProject::manager_GetddzRenWuUsed(id) == -1) {
            CallShowToast(YInternationWords::getTips("failrenwu"));
            return;
        }
        eng::ListView* l = list();
        std::string text = rewardText(rewardOf(id));
        if (l != nullptr && row != nullptr) {
            setCollectEnabled(buttonOf(id), false);
            // The index has to be read while the row is still in the list. If 701 sat at index 3,
            // its successor 702 is inserted at 3 and the rows below keep their places.
            const size_t at = l->getIndex(row);
            removeRow(id);
            // False means the chain has no unclaimed task left, so the message stays without the
            // new-task ending. The toast waits for this answer so that one message carries both
            // parts.
            if (ShowMission(static_cast<int>(at), id))
                text += YInternationWords::getTips("newMission");
        }
        toast(text);
        audio->goldSound();
    }
    // Any reward can close the relief. A player with 300 gold who collects 1000 now has 1300, so
    // the relief button must turn grey.
    refreshRelief();
    showGold();
}

// Does nothing when no lobby is running.
void MissionDialog::playGame(int endgame) {
    MainScene* lobby = MainScene::running();
    if (lobby == nullptr) return;
    if (endgame == 1)
        lobby->endingPlay("", 1, 0);
    else
        lobby->quickPlayGame();
}

// Works without the page being open, since it reads the same sources as the rows and not the rows
// themselves. For chain tasks state 0 counts as ready to collect, and each id of a chain is asked,
// not just the one on show.
bool MissionDialog::haveMissionCompelete() {
    PersonData* person = PersonData::getInstance();
    if (reliefOpen()) return true;
    if (person->getFirstPassEndGame() == 1 || person->getFirstGetLuck() == 1) return true;
    for (const Chain& c : kChains)
        for (int k = 0; k < c.count; ++k)
            if (ddzProject::manager_GetddzRenWuTry(c.ids[k]) == 0) return true;
    return false;
}
