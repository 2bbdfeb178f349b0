// The human's hand and the plays on the table: layout, the reveal during the deal, and touch
// selection.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "AudioManager.h"
#include "GameScene/CardSprite.h"
#include "GameScene/GameScene.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/anim/armature.h"
#include "engine/director/director.h"
#include "engine/event/event.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

namespace {

// Card size at scale 1. The hand layout, the plays on the table and the hit test in findCard all
// work from these two numbers, so changing them moves the picture and the touch areas together.
constexpr float kCardWidth = 126;
constexpr float kCardHeight = 171;
// Distance between the centres of neighbouring hand cards: a covered card shows a strip 46 wide
// out of its 126. Plays on the table use the same step multiplied by their scale.
constexpr float kHandStep = 46;
// The reveal during the deal: each new card 23 to the right, the hand sliding 23 left.
constexpr float kRevealStep = 23;
// Plays on the table draw above the hand (whose cards use child orders 0..19).
constexpr int kTableZ = 230;
constexpr int kBadgeLabelTag = 101;
constexpr const char* kBadgeName = "BG_CARD_COUNT";

eng::Size visibleSize() { return eng::Director::getInstance().getVisibleSize(); }

// The unsigned cast folds both bounds into one comparison: the range is 4010 to 4100, and an id
// below 4010 wraps to a huge number and fails, as 4009 does.
bool isEndgameMode(int modeId) { return static_cast<unsigned>(modeId - 4010) <= 90u; }

// A seat other than 0 gets the right head's name, so callers must rule out seat 1 first.
const char* headName(int seat) { return seat == 0 ? "lpshake" : "rpshake"; }

// Where a play lies: left edge o, step f, card width w, height y, total width t, and the
// extra gap of a trio's kicker (0 for other plays).
struct PlayLayout {
    // The total width t already includes kickerGap, so a play with a kicker is centred or
    // right-aligned with the gap counted in.
    float o, f, w, y;
    int t, kickerGap;
};

// After the last card has landed: every card moves to its place, a trio fanned with its
// kickers apart.
void spreadPlay(const std::vector<eng::NodeRef<CardSprite>>& refs, const PlayLayout& at) {
    const int n = static_cast<int>(refs.size());
    // A single card's target would be o + 0.9 * w, which is the start position playCardAction gave
    // it, so there is nothing to move.
    if (n < 2) return;
    for (int i = 0; i < n; ++i) {
        // This runs from a callback after the landing animation, when a card may no longer be
        // there; the reference then yields null and the card is skipped.
        CardSprite* c = refs[i].get();
        if (c == nullptr) continue;
        c->setVisible(true);
        // The last card is placed by a point at 0.9 of its width, matching the (0.9, 0.5) handed
        // to its landing animation; the others are placed by their centre.
        const float a = i == n - 1 ? 0.9f : 0.5f;
        eng::Vec2 to(at.o + i * at.f + at.w * a, at.y);
        std::vector<eng::ActionPtr> moves;
        // Relies on sortOtherTypeCard having put the trio at indexes 0 to 2: the outer two tilt by
        // 10 degrees each way, and from index 3 on the cards shift right by the gap.
        if (at.kickerGap > 0) {
            if (i == 0) moves.push_back(eng::RotateTo::create(0.2f, -10));
            if (i == 2) {
                moves.push_back(eng::RotateTo::create(0.2f, 10));
                to.y -= 3;
            }
            if (i >= 3) to.x += at.kickerGap;
        }
        moves.push_back(eng::MoveTo::create(0.2f, to));
        c->runAction(eng::Spawn::create(std::move(moves)));
    }
}

}  // namespace

// Two cards equal in value and suit compare false both ways, as the standard sorts require; with
// stable_sort they then keep the order they came in.
bool GameScene::SortCard2(const CardSprite* a, const CardSprite* b) {
    if (a->getCardValue() != b->getCardValue()) return a->getCardValue() > b->getCardValue();
    return a->getCardColor() < b->getCardColor();
}

// Example at width 960: 17 cards span 16 * 46 + 126 = 862, so the first centre is 49 + 63 = 112.
// With 20 cards the step becomes 824 / 19, about 43.4.
float GameScene::getCardShowPos(int n, int which) const {
    const float w = visibleSize().width;
    // Avoids a negative card count in the formula; an empty hand is treated as one card, whose
    // centre is the middle of the screen.
    if (n < 1) n = 1;
    if (n <= 18) {
        if (which == 1) return kHandStep;
        return (w - ((n - 1) * kHandStep + kCardWidth)) / 2 + kCardWidth / 2;
    }
    // 19 and 20 cards no longer fit at the normal step: spread them over the width.
    if (which == 1) return (w - 10 - kCardWidth) / (n - 1);
    // Half a card (63) plus 5, half of the margin of 10 that the step leaves out. The last card
    // therefore ends 5 before the right edge.
    return 68;
}

// ---- the deal -------------------------------------------------------------------------

void GameScene::ShowUserCard(int who) {
    // With who 1 this is the head of the reveal loop: it builds the nodes once, then ShowCard(1)
    // shows one card and calls back here when the slides end, until the counter reaches the hand's
    // size. Any other value is one counting pass for the computer badges.
    if (who != 1) {
        ShowCard(0);
        return;
    }
    const int n = ddzProject::GetCardsCount(1);
    if (n <= 0) return;
    // A reveal step is already under way; it calls back here when its slides end.
    if (m_nPendingSlides > 0) return;
    // The whole hand is out, so the call turns into a badge pass. The loop's own last callback
    // also ends here.
    if (m_nRevealedCards >= n) {
        ShowCard(0);
        return;
    }
    // Both tests are needed to build the nodes once per hand: the counter is still 0 before the
    // first card shows, and a filled list means the nodes exist. clearCardNodes resets both for
    // the next hand.
    if (m_nRevealedCards == 0 && m_HandCards.empty()) {
        CCard* left = nullptr;
        CCard* centre = nullptr;
        CCard* right = nullptr;
        ddzProject::GetCards(&left, &centre, &right);
        if (centre == nullptr) return;
        for (int i = 0; i < n && i < kMaxHandCards; ++i) {
            // The cards are made with 0 as wildcard value, so this step sets no wildcard;
            // changeLaiZiCard puts that picture on later. They stay hidden until ShowCard reaches
            // them.
            auto card = CardSprite::create(centre[i].m_nSuit, centre[i].m_nValue, 0);
            card->setVisible(false);
            card->setScale(m_fUIScale);
            m_HandCards.push_back(add(std::move(card), i));
        }
        // The nodes were added in the façade's order, so after sorting their child orders are
        // written again. Otherwise a card could be drawn over its right neighbour.
        std::stable_sort(m_HandCards.begin(), m_HandCards.end(), SortCard2);
        for (size_t i = 0; i < m_HandCards.size(); ++i)
            m_HandCards[i]->setLocalZOrder(static_cast<int>(i));
    }
    ShowCard(1);
}

void GameScene::ShowCard(int who) {
    if (who != 1) {
        // One dealing pass: one more card on each computer badge, up to 17.
        for (int seat : {0, 2}) {
            eng::Node* head = getChildByName(headName(seat));
            eng::Node* badge = head ? head->getChildByName(kBadgeName) : nullptr;
            auto* label =
                badge ? dynamic_cast<eng::Label*>(badge->getChildByTag(kBadgeLabelTag)) : nullptr;
            // A hidden badge must be skipped here, because showLRCount would make it visible
            // again.
            if (label == nullptr || !badge->isVisible()) continue;
            if (std::atoi(label->getString().c_str()) <= 16) showLRCount(seat, 1, 1);
        }
        return;
    }
    // The counter is used as an index below. The node list can be shorter than the façade's count,
    // since building stops at kMaxHandCards.
    if (m_nRevealedCards < 0 || m_nRevealedCards >= static_cast<int>(m_HandCards.size())) return;
    CardSprite* card = m_HandCards[m_nRevealedCards];
    // The new card goes 23 right of the last one and the older ones then slide 23 left, which
    // gives the step of 46 and keeps the row centred. At width 960: 480; then 457 and 503; then
    // 434, 480 and 526. After 17 cards the first stands at 112, the place getCardShowPos gives.
    const float x = m_nRevealedCards == 0
                        ? visibleSize().width / 2
                        : m_HandCards[m_nRevealedCards - 1]->getPositionX() + kRevealStep;
    card->setPosition(x, m_fUIScale * CardSprite::kHandY);
    card->setVisible(true);
    m_nPendingSlides = 0;
    // The first card has no older card to slide, so no callback would come to continue the reveal;
    // the next step is started directly.
    if (m_nRevealedCards < 1) {
        // The first two cards appear together.
        ++m_nRevealedCards;
        ShowUserCard(1);
        return;
    }
    for (int i = 0; i < m_nRevealedCards; ++i) {
        // Counts the slides of this step. While it is above 0, ShowUserCard ignores further calls,
        // so a step cannot start on top of another.
        ++m_nPendingSlides;
        m_HandCards[i]->runAction(
            eng::Sequence::make(eng::MoveBy::create(0.02f, eng::Vec2(-kRevealStep, 0)),
                                eng::DelayTime::create(0.06f), eng::CallFunc::create([this] {
                                    // Each older card runs this callback, but the one that brings
                                    // the count to 0 alone moves the counter on. That keeps it at
                                    // one new card per step, about 0.08 s apart.
                                    if (--m_nPendingSlides < 1) {
                                        m_nPendingSlides = 0;
                                        ++m_nRevealedCards;
                                        ShowUserCard(1);
                                    }
                                })));
    }
}

// Creates the badge on first use and afterwards finds it by name below the seat's head, so no
// pointer to it is kept. A badge hidden by showCardCount becomes visible again here.
void GameScene::showLRCount(int seat, int n, int add) {
    if (seat != 0 && seat != 2) return;
    eng::Node* head = getChildByName(headName(seat));
    if (head == nullptr) return;
    eng::Node* badge = head->getChildByName(kBadgeName);
    if (badge == nullptr) {
        auto pic = eng::Sprite::createWithSpriteFrameName("img_dp_bm.png");
        pic->setScale(1.42f);
        // The left badge mirrors the right one, so the left seat's timer leaves it in view.
        const float headWidth = head->getContentSize().width;
        pic->setPosition(seat == 0 ? eng::Vec2(headWidth + 45, 35) : eng::Vec2(-45, 35));
        badge = head->add(std::move(pic), 10, kBadgeName);
        // The text starts as "0", so an adding call on a fresh badge gives n itself.
        auto label = eng::Label::createWithCharMap("img_difen_nub.png", 17, 21, '0', "0");
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const eng::Size s = badge->getContentSize();
        label->setPosition(s.width / 2, s.height / 2);
        badge->add(std::move(label), 0, kBadgeLabelTag);
    }
    badge->setVisible(true);
    auto* label = dynamic_cast<eng::Label*>(badge->getChildByTag(kBadgeLabelTag));
    if (label == nullptr) return;
    // The number on the label is the stored count when adding: 16 shown with n = 1 becomes 17.
    // With add 0 the old text is ignored.
    const int shown = add != 0 ? std::atoi(label->getString().c_str()) + n : n;
    label->setString(std::to_string(shown));
}

void GameScene::showCardCount(int seat) {
    if (seat < 0) return;
    if (seat <= 3) {
        // Only the computer seats 0 and 2 have a badge; 1 and 3 leave everything as it is.
        showLRCount(seat, ddzProject::GetCardsCount(seat), 0);
        return;
    }
    // The badges are hidden and not removed, so their labels keep the last number until
    // showLRCount sets it again.
    for (int s : {0, 2}) {
        eng::Node* head = getChildByName(headName(s));
        eng::Node* badge = head ? head->getChildByName(kBadgeName) : nullptr;
        if (badge != nullptr) badge->setVisible(false);
    }
}

// ---- the human's hand -------------------------------------------------------------------

namespace {

// Every hand card at its place for the hand's size, lowered, visible, child order = index.
void layOutHand(GameScene& scene, const std::vector<CardSprite*>& hand) {
    // Drops every raise without touching m_SelectCards, so the callers clear that list right
    // after. It also shows cards the deal had not revealed yet.
    const int n = static_cast<int>(hand.size());
    const float first = scene.getCardShowPos(n, 0);
    // Cut to a whole number: 46 stays 46, but the 43.4 of a 20-card hand at width 960 becomes 43.
    const int step = static_cast<int>(scene.getCardShowPos(n, 1));
    const float y = static_cast<int>(scene.m_fUIScale * CardSprite::kHandY);
    for (int i = 0; i < n; ++i) {
        CardSprite* c = hand[i];
        // A raise still under way would carry the card off its new place.
        c->stopAllActions();
        c->setPosition(first + i * step, y);
        c->setSelected(false);
        c->setBecomeGray(false);
        c->setVisible(true);
        c->setLocalZOrder(i);
    }
}

}  // namespace

// Mode 1 passes on to ShowLordCard. Otherwise it appends nodes for all three hands, so the lists
// must have been emptied by clearCardNodes or the cards would appear twice.
void GameScene::PrintNowCards(int mode) {
    if (mode == 1) {
        ShowLordCard();
        return;
    }
    // The endgame levels: all three hands open from the start.
    CCard* left = nullptr;
    CCard* centre = nullptr;
    CCard* right = nullptr;
    ddzProject::GetCards(&left, &centre, &right);
    const float h = visibleSize().height;
    const int n0 = std::min(ddzProject::GetCardsCount(0), kMaxHandCards);
    const int n2 = std::min(ddzProject::GetCardsCount(2), kMaxHandCards);
    const int n1 = std::min(ddzProject::GetCardsCount(1), kMaxHandCards);
    for (int i = 0; left != nullptr && i < n0; ++i) {
        auto card = CardSprite::create(left[i].m_nSuit, left[i].m_nValue, s_nLaiziValue);
        card->setScale(0.4f);
        // With the face anchored at its top left corner, the position below is that corner and not
        // the card's centre.
        card->getCardFace()->setAnchorPoint(eng::Vec2(0, 1));
        card->setPosition(215 + 15.0f * i, h - 102);
        m_LeftOpenCards.push_back(add(std::move(card), i));
    }
    for (int i = 0; right != nullptr && i < n2; ++i) {
        auto card = CardSprite::create(right[i].m_nSuit, right[i].m_nValue, s_nLaiziValue);
        card->setScale(0.4f);
        card->getCardFace()->setAnchorPoint(eng::Vec2(0, 1));
        card->setPosition(755 - 15.0f * i, h - 102);
        // The right hand grows leftwards, 755, 740, 725 and so on, with falling child orders 20,
        // 19, 18. Each card thus lies over its left neighbour, the same overlap as in the left
        // hand.
        m_RightOpenCards.push_back(add(std::move(card), 20 - i));
    }
    showCardCount(0);
    showCardCount(2);
    const float first = getCardShowPos(n1, 0);
    const float step = getCardShowPos(n1, 1);
    for (int i = 1; centre != nullptr && i <= n1; ++i) {
        // The façade's array is read from its end: index n1 - 1 becomes the leftmost card and
        // index 0 the rightmost.
        const CCard& c = centre[n1 - i];
        auto card = CardSprite::create(c.m_nSuit, c.m_nValue, s_nLaiziValue);
        card->setScale(m_fUIScale);
        card->setPosition(first + (i - 1) * step, m_fUIScale * CardSprite::kHandY);
        m_HandCards.push_back(add(std::move(card), i - 1));
    }
    // Marks the hand as fully revealed, so a later ShowUserCard(1) does not start the deal's
    // reveal on it.
    m_nRevealedCards = static_cast<int>(m_HandCards.size());
    // The landlord mark belongs on the rightmost card, the one no neighbour covers. Whatever
    // changes the end of the hand has to set it again.
    if (!m_HandCards.empty() && ddzProject::CheckisDecideLord() == 1)
        m_HandCards.back()->showLordImg(true);
}

// When the human is landlord, the bottom cards become new nodes and the whole hand is laid out
// again; for a computer landlord just the badge changes. While no landlord is decided, neither
// branch touches a hand.
void GameScene::ShowLordCard() {
    WriteLog("GameScene::ShowLordCard\n");
    const int lord = ddzProject::CheckisDecideLord();
    if (lord == 1) {
        CCard* bottom = nullptr;
        ddzProject::GetLandlordCards(&bottom);
        std::vector<CardSprite*> added;
        for (int i = 0; bottom != nullptr && i < 3; ++i) {
            // A card is never shown twice, should the bottom cards be announced again.
            const bool shown = std::any_of(m_HandCards.begin(), m_HandCards.end(), [&](auto* c) {
                return c->getCardValue() == bottom[i].m_nValue &&
                       c->getCardColor() == bottom[i].m_nSuit;
            });
            if (shown) continue;
            auto card = CardSprite::create(bottom[i].m_nSuit, bottom[i].m_nValue, 0);
            card->setScale(m_fUIScale);
            CardSprite* node = add(std::move(card), static_cast<int>(m_HandCards.size()));
            m_HandCards.push_back(node);
            added.push_back(node);
        }
        // Sorts the whole hand by value, which would take wildcards back from the left end.
        // changeLaiZiCard therefore has to come after this step.
        std::stable_sort(m_HandCards.begin(), m_HandCards.end(), SortCard2);
        layOutHand(*this, m_HandCards);
        // The raised cards dropped with the layout.
        m_SelectCards.clear();
        // Must follow layOutHand, which stops all actions and sets the resting height. The new
        // cards start 15 above it, wait 0.5 s and sink back by the same 15; they do not count as
        // selected meanwhile.
        for (CardSprite* c : added) {
            c->setPositionY(c->getPositionY() + 15);
            c->runAction(eng::Sequence::make(eng::DelayTime::create(0.5f),
                                             eng::MoveBy::create(0.5f, eng::Vec2(0, -15))));
        }
        if (!m_HandCards.empty()) m_HandCards.back()->showLordImg(true);
        // The joined cards count as revealed, 17 + 3 = 20, so the reveal does not try to show them
        // again.
        m_nRevealedCards = static_cast<int>(m_HandCards.size());
    } else if (lord == 0 || lord == 2) {
        showCardCount(lord);
    }
    // The bottom cards are seen now: they leave the counter's unseen cards.
    updateNoteCard(1);
}

// Splits the hand into wildcards and the rest, each group keeping its order, and joins them with
// the wildcards first. With wildcard rank 7, a hand K 7 7 4 becomes 7 7 K 4.
void GameScene::changeLaiZiCard() {
    if (s_nLaiziValue <= 0) return;
    std::vector<CardSprite*> wild;
    std::vector<CardSprite*> rest;
    for (CardSprite* c : m_HandCards) {
        if (c->getCardValue() == s_nLaiziValue) {
            c->changeToLaiziCard(s_nLaiziValue);
            c->showLordImg(false);
            wild.push_back(c);
        } else {
            rest.push_back(c);
        }
    }
    // Without a wildcard in the hand, the layout and the cards the player has raised stay
    // untouched.
    if (wild.empty()) return;
    wild.insert(wild.end(), rest.begin(), rest.end());
    m_HandCards = std::move(wild);
    layOutHand(*this, m_HandCards);
    m_SelectCards.clear();
    if (ddzProject::CheckisDecideLord() == 1) {
        // The reordering may have changed which card is last, so the mark is cleared everywhere
        // before the new last card gets it.
        for (CardSprite* c : m_HandCards) c->showLordImg(false);
        m_HandCards.back()->showLordImg(true);
    }
}

// The selection is passed by value, which matters because playCardAction erases the played nodes
// from m_SelectCards and m_HandCards. remainCard has to follow, as it spaces the cards by the
// reduced hand size.
void GameScene::dealCard(int type) {
    playCardAction(1, type, m_SelectCards);
    remainCard();
}

void GameScene::remainCard() {
    const int n = static_cast<int>(m_HandCards.size());
    const float first = getCardShowPos(n, 0);
    const float step = getCardShowPos(n, 1);
    for (int i = 0; i < n; ++i) {
        CardSprite* c = m_HandCards[i];
        c->setBecomeGray(false);
        // Finishing means setting the height the action was heading for: the resting height, plus
        // kRaise when the card is selected. Cards at rest get a new x and keep their height.
        if (c->getNumberOfRunningActions() > 0) {
            // A raise or lower under way would carry the card back to its old place: finish it.
            c->stopAllActions();
            c->setPositionY(c->getScale() * CardSprite::kHandY +
                            (c->isSelected() ? CardSprite::kRaise : 0));
        }
        c->setPositionX(first + i * step);
    }
    // The previous last card may just have been played and taken the mark with it.
    if (n > 0 && ddzProject::CheckisDecideLord() == 1) m_HandCards.back()->showLordImg(true);
    m_SelectCards.clear();
}

// ---- plays on the table ---------------------------------------------------------------------

std::vector<CardSprite*> GameScene::sortOtherTypeCard(int type,
                                                      const std::vector<CardSprite*>& list) {
    (void)type;
    // Example: the sorted play 9 7 7 7 4 becomes 7 7 7 9 4, so spreadPlay finds the trio at the
    // front. Pairs and singles keep their order behind it, and a play without a trio comes back
    // unchanged.
    std::vector<CardSprite*> front;
    std::vector<CardSprite*> back;
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        const int v = list[i]->getCardValue();
        // Compares direct neighbours, which is why equal values must stand side by side. Four
        // equal cards are taken as one run, so the fourth does not end up among the kickers.
        if (i + 2 < n && list[i + 1]->getCardValue() == v && list[i + 2]->getCardValue() == v) {
            size_t run = 3;
            if (i + 3 < n && list[i + 3]->getCardValue() == v) run = 4;
            front.insert(front.end(), list.begin() + i, list.begin() + i + run);
            i += run;
        } else {
            back.push_back(list[i]);
            ++i;
        }
    }
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// Shared by all three seats: takes the cards out of the hand, stacks them at one point with the
// last one visible, and lets that card land. The landing callback then spreads the play and starts
// its effects. The nodes must already be children of the layer.
void GameScene::playCardAction(int seat, int type, std::vector<CardSprite*> list) {
    if (seat < 0 || seat > 2) return;
    // One node is one card: drop repeats so a card cannot be laid out twice.
    std::vector<CardSprite*> unique;
    for (CardSprite* c : list)
        if (c != nullptr && std::find(unique.begin(), unique.end(), c) == unique.end())
            unique.push_back(c);
    list = std::move(unique);
    // The code below uses cards.back(), which needs at least one card.
    if (list.empty()) return;
    for (CardSprite* c : list) c->showLordImg(false);
    std::stable_sort(list.begin(), list.end(), SortCard2);
    std::vector<CardSprite*> cards = sortOtherTypeCard(type, list);

    const float u = m_fUIScale;
    const eng::Size vis = visibleSize();
    const bool endgame = isEndgameMode(m_nModeId);
    float e = 0.7f * u;
    // d is the gap before a trio's kickers. In the endgame modes the computer seats use fixed
    // smaller sizes, independent of the UI scale.
    int d = static_cast<int>(80 * u);
    float y = 255 * u;
    if (seat != 1) {
        e = endgame ? 0.4f : 0.6f * u;
        d = endgame ? 46 : static_cast<int>(68 * u);
        y = endgame ? vis.height - 175 : vis.height - 155 * u;
    }
    const int n = static_cast<int>(cards.size());
    const bool withKicker = type == CardsType::Three1 || type == CardsType::Three2;
    const float f = kHandStep * e;
    const float w = kCardWidth * e;
    // Example with UI scale 1, the human's trio with one kicker at width 960: f = 32.2, w = 88.2,
    // so t = 184 + 80 = 264 and the play starts at x = 348.
    const int t = static_cast<int>(f * (n - 1) + w) + (withKicker ? d : 0);
    float o = (vis.width - t) / 2;
    // The left seat's play starts at 190 and grows to the right; the right seat's ends 190 before
    // the right edge, so a longer play reaches further towards the middle.
    if (seat == 0) o = 190;
    if (seat == 2) o = vis.width - 190 - t;

    if (seat == 1) {
        // Taken out of both lists before anything moves, so findCard and remainCard no longer see
        // the played cards. They go to m_MyOutCards, through which deletePlayCard later removes
        // them. Computer plays were already entered in their lists by AIPlayRealCard.
        for (CardSprite* c : cards) {
            auto it = std::find(m_HandCards.begin(), m_HandCards.end(), c);
            if (it != m_HandCards.end()) m_HandCards.erase(it);
            auto sel = std::find(m_SelectCards.begin(), m_SelectCards.end(), c);
            if (sel != m_SelectCards.end()) m_SelectCards.erase(sel);
        }
        m_MyOutCards.insert(m_MyOutCards.end(), cards.begin(), cards.end());
    }

    const eng::Vec2 start(o + 0.9f * w, y);
    std::vector<eng::NodeRef<CardSprite>> refs;
    for (int i = 0; i < n; ++i) {
        CardSprite* c = cards[i];
        // The human's nodes come straight from the hand and may still be rising, tilted or grey;
        // an action left running would pull them away from the play.
        c->stopAllActions();
        c->setRotation(0);
        c->setSelected(false);
        c->setBecomeGray(false);
        c->getCardFace()->setScale(1);
        c->getCardFace()->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        c->setPosition(start);
        // Just the last card is seen during the landing, faint at first and on top: for five cards
        // the others get child orders 230 to 233 and the last 235.
        if (i == n - 1) {
            c->setScale(1);
            c->setVisible(true);
            c->setOpacity(50);
            c->setLocalZOrder(n + kTableZ);
        } else {
            c->setScale(e);
            c->setVisible(false);
            c->setLocalZOrder(i + kTableZ);
        }
        refs.push_back(c->ref<CardSprite>());
    }
    CardSprite* last = cards.back();
    if (seat == ddzProject::CheckisDecideLord()) last->showLordImg(true);

    const float startScale = (seat != 1 && endgame) ? 1.2f : 1.8f;
    const PlayLayout at{o, f, w, y, t, withKicker ? d : 0};
    // The callback runs after this method has returned, so the references and the layout are
    // captured by value.
    last->playCardAction(eng::Vec2(0.9f, 0.5f), startScale, e, 0.25f, [this, refs, at, seat, type] {
        AudioManager::getInstance()->cardSound(0);
        spreadPlay(refs, at);
        if (type == CardsType::KingBomb) {
            layerShake(0.4f);
            startVibrator(600);
        }
        // Other play types start no animation from here. The x is the middle of the play moved
        // left by half a step.
        if (type == CardsType::SingeS || type == CardsType::DoubleS)
            playCardAni(seat, type, eng::Vec2(at.o + at.t / 2.0f - at.f / 2, at.y));
    });
}

// Creates nodes for the computer's cards, hidden until playCardAction shows them. The seat's out
// list is appended to, so the previous play must have been removed with deletePlayCard.
void GameScene::AIPlayRealCard(int seat, CCard* cards, int count, int type) {
    if ((seat != 0 && seat != 2) || cards == nullptr || count <= 0) return;
    count = std::min(count, kMaxHandCards);
    std::vector<CardSprite*>& out = seat == 0 ? m_LeftOutCards : m_RightOutCards;
    std::vector<CardSprite*> list;
    bool wild = false;
    for (int i = 0; i < count; ++i) {
        auto card = CardSprite::create(cards[i].m_nSuit, cards[i].m_nValue, s_nLaiziValue);
        card->setVisible(false);
        CardSprite* node = add(std::move(card), i);
        out.push_back(node);
        list.push_back(node);
        if (s_nLaiziValue > 0 && cards[i].m_nValue == s_nLaiziValue) wild = true;
    }
    // Has to happen before playCardAction, whose sorting and trio search go by the card values. If
    // the substitution is refused, the play is still laid out, with the wildcard faces unchanged.
    if (wild) {
        // The façade sorts what it is given; the caller's play keeps its order.
        CCard copy[kMaxHandCards];
        std::copy(cards, cards + count, copy);
        LaiziCardsChange(seat, count, copy, type, list);
    }
    playCardAction(seat, type, list);
}

int GameScene::LaiziCardsChange(int seat, int n, CCard* cards, int type,
                                const std::vector<CardSprite*>& list) {
    (void)seat;
    // The bound on n protects the fixed array below; the façade is not called with more cards than
    // it holds.
    if (cards == nullptr || n <= 0 || n > kMaxHandCards) return -1;
    CCard substituted[kMaxHandCards] = {};
    const int out = ddzProject::ChangeLaiziCards(static_cast<signed char>(n), cards,
                                                 static_cast<signed char>(type), substituted);
    if (out == -1) return -1;
    // Only the wildcards that stand for another value come back with suit 5; the others
    // (four wildcards as a bomb, a trio or pair of their own rank) keep the wildcard face.
    int next = 0;
    // Pairs the wildcards of the list with the suit 5 cards of the result, both in order. With
    // wildcard rank 4, a play 9 9 4 that comes back with a suit 5 nine turns the 4 node into that
    // nine.
    for (CardSprite* c : list) {
        if (c->getCardValue() != s_nLaiziValue) continue;
        while (next < n && substituted[next].m_nSuit != 5) ++next;
        // More wildcards than substitutes: the remaining ones stand for themselves and stay as
        // they are.
        if (next >= n) break;
        c->setCardInfo(substituted[next].m_nValue, 5);
        ++next;
    }
    return out;
}

// The list is emptied together with the removal, because it does not own the nodes and its
// pointers must not be used afterwards.
void GameScene::deletePlayCard(int seat) {
    std::vector<CardSprite*>* list = nullptr;
    if (seat == 0) list = &m_LeftOutCards;
    if (seat == 1) list = &m_MyOutCards;
    if (seat == 2) list = &m_RightOutCards;
    if (list == nullptr) return;
    for (CardSprite* c : *list) c->removeFromParent();
    list->clear();
}

void GameScene::endingShowLR(int seat, CCard* cards, int count) {
    std::vector<CardSprite*>* open = nullptr;
    if (seat == 0) open = &m_LeftOpenCards;
    if (seat == 2) open = &m_RightOpenCards;
    if (open == nullptr || cards == nullptr) return;
    for (int i = 0; i < count && i < kMaxHandCards; ++i) {
        // Looks for the exact value and suit, so the caller must pass the cards as they were held,
        // not the values wildcards play as. One node goes per card, and a card that is not found
        // is skipped.
        auto it = std::find_if(open->begin(), open->end(), [&](const CardSprite* c) {
            return c->getCardValue() == cards[i].m_nValue && c->getCardColor() == cards[i].m_nSuit;
        });
        if (it == open->end()) continue;
        (*it)->removeFromParent();
        open->erase(it);
    }
    const float y = visibleSize().height - 100;
    for (size_t i = 0; i < open->size(); ++i) {
        // The remaining cards close up at a step of 13: the third stands at 243 on the left or 731
        // on the right.
        const float x = seat == 0 ? 217 + 13.0f * i : 757 - 13.0f * i;
        (*open)[i]->setPosition(x, y);
    }
}

void GameScene::clearCardNodes() {
    // These pointers refer to nodes that m_HandCards also lists, so they are just dropped; removal
    // happens through the lists below.
    m_SelectCards.clear();
    for (auto* list : {&m_HandCards, &m_LeftOutCards, &m_RightOutCards, &m_MyOutCards,
                       &m_LeftOpenCards, &m_RightOpenCards}) {
        for (CardSprite* c : *list) c->removeFromParent();
        list->clear();
    }
    // Both counters must return to 0 for the next deal: ShowUserCard builds a new hand when the
    // first is 0, and returns at once while the second is above 0.
    m_nRevealedCards = 0;
    m_nPendingSlides = 0;
}

// ---- touch selection ------------------------------------------------------------------------

void GameScene::initListener() {
    // The four handlers share m_touchStart and m_bTouchOnCard: began sets them, moved extends the
    // marked range, and ended or cancelled applies it.
    auto listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    addEventListener(std::move(listener));
}

namespace {

// A node of the table by name: on the layer, else on the running scene.
eng::Node* findTableNode(const eng::Node& layer, const char* name) {
    if (eng::Node* n = layer.getChildByName(name)) return n;
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    return scene ? scene->getChildByName(name) : nullptr;
}

}  // namespace

bool GameScene::isHandTouchBlocked() const {
    if (m_bHosting) return true;
    const eng::Node* banner = findTableNode(*this, "ybqshake");
    return banner != nullptr && banner->isVisible();
}

bool GameScene::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    (void)event;
    // Reset before the block test, so a touch that began while the hand was blocked does not count
    // as a card touch when it ends. The method returns true in that case too, which keeps the
    // touch claimed.
    m_bTouchOnCard = false;
    if (isHandTouchBlocked()) return true;
    m_touchStart = m_touchCurrent = touch->getLocation();
    const int i = findCard(m_touchStart);
    if (i >= 0) {
        // A card touch between two taps on empty space breaks the double tap.
        m_bDoubleTapArmed = 0;
        // The grey state marks cards for the touch in progress; touchEndControl reads it to decide
        // what is raised or lowered.
        m_HandCards[i]->setBecomeGray(true);
        m_bTouchOnCard = true;
        AudioManager::getInstance()->touchCardSound();
    } else {
        doulbeClick();
    }
    return true;
}

void GameScene::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    (void)event;
    if (isHandTouchBlocked()) return;
    move(touch->getLocation());
}

void GameScene::move(eng::Vec2 point) {
    m_touchCurrent = point;
    // Both ends must lie on a card. A drag that began beside the hand marks nothing, and one that
    // leaves the hand keeps its last marking.
    const int a = findCard(m_touchStart);
    const int b = findCard(m_touchCurrent);
    if (a < 0 || b < 0) return;
    m_bTouchOnCard = true;
    // Cleared and marked anew on each move, so the range can shrink: from card 3 to card 7 and
    // back to card 5 leaves 3 to 5 marked.
    for (CardSprite* c : m_HandCards) c->setBecomeGray(false);
    for (int i = std::min(a, b); i <= std::max(a, b); ++i) m_HandCards[i]->setBecomeGray(true);
}

void GameScene::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    (void)touch;
    (void)event;
    if (isHandTouchBlocked() || !m_bTouchOnCard) return;
    m_bTouchOnCard = false;
    touchEndControl();
}

void GameScene::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    // An interrupted touch is applied like a finished one, so the marked cards do not stay grey.
    onTouchEnded(touch, event);
}

// Walks the shown cards from left to right and returns the first whose exposed area holds the
// point. The areas follow the overlap of the layout, so a change to the step, the child orders or
// the raise has to be matched here.
int GameScene::findCard(eng::Vec2 point) const {
    const int n = static_cast<int>(m_HandCards.size());
    if (n == 0) return -1;
    const float step = getCardShowPos(n, 1);
    // Cards not yet revealed by the deal are hidden and cannot be touched.
    int lastShown = -1;
    for (int i = 0; i < n; ++i)
        if (m_HandCards[i]->isVisible()) lastShown = i;
    auto nextShown = [&](int i) {
        for (int j = i + 1; j < n; ++j)
            if (m_HandCards[j]->isVisible()) return j;
        return -1;
    };
    auto worldPos = [](const CardSprite* c) {
        const eng::Node* parent = c->getParent();
        return parent ? parent->convertToWorldSpace(c->getPosition()) : c->getPosition();
    };
    for (int i = 0; i < n; ++i) {
        const CardSprite* c = m_HandCards[i];
        if (!c->isVisible()) continue;
        const eng::Vec2 p = worldPos(c);
        const float s = c->getScale();
        const float left = p.x - kCardWidth / 2 * s;
        const float bottom = p.y - kCardHeight / 2 * s;
        // A covered card answers just on its open strip. At scale 1 with centre 112 and step 46 it
        // takes x from 49 up to 95, where the next card begins; the last shown card takes its full
        // width.
        const float width = i == lastShown ? kCardWidth * s : step;
        if (point.x >= left && point.x < left + width && point.y >= bottom &&
            point.y < bottom + kCardHeight * s)
            return i;
        // Under a raised right neighbour the lowered card shows a strip at its foot.
        const int j = nextShown(i);
        // The strip exists when this card is down and its right neighbour is up. The neighbour's
        // lower edge then stands kRaise higher, and the space below it belongs to this card.
        if (c->isSelected() || j < 0 || !m_HandCards[j]->isSelected()) continue;
        float stripRight = left + kCardWidth * s;
        // ...up to where a lowered card after the neighbour covers it again.
        const int k = nextShown(j);
        // At scale 1 and step 46 the strip ends 92 from the card's left edge instead of 126.
        if (k >= 0 && !m_HandCards[k]->isSelected())
            stripRight = std::min(stripRight, worldPos(m_HandCards[k]).x -
                                                  kCardWidth / 2 * m_HandCards[k]->getScale());
        if (point.x >= left && point.x < stripRight && point.y >= bottom &&
            point.y < bottom + CardSprite::kRaise)
            return i;
    }
    return -1;
}

namespace {

// Raises exactly the hand cards named by `cards` (by value and suit; a substituted wildcard,
// suit 5, takes one of the hand's wildcards) and lowers every other raised card. Returns the
// cards that stand raised afterwards, in hand order.
std::vector<CardSprite*> raiseExactly(const std::vector<CardSprite*>& hand, const CCard* cards,
                                      int count) {
    // Hidden cards start as chosen so that neither matching pass can take them; the last loop
    // skips them, so they are not raised.
    std::vector<bool> chosen(hand.size(), false);
    std::vector<bool> used(static_cast<size_t>(count), false);
    // Cards the deal has not shown yet cannot be chosen.
    for (size_t i = 0; i < hand.size(); ++i) chosen[i] = !hand[i]->isVisible();
    // Exact matches come first, so a wildcard played as itself claims its own node before
    // substitutes are served. Each node is used once.
    for (int k = 0; k < count; ++k) {
        for (size_t i = 0; i < hand.size(); ++i) {
            if (chosen[i] || hand[i]->getCardValue() != cards[k].m_nValue ||
                hand[i]->getCardColor() != cards[k].m_nSuit)
                continue;
            chosen[i] = used[k] = true;
            break;
        }
    }
    for (int k = 0; k < count; ++k) {
        // A suit 5 card has no exact match in the hand. With wildcard rank 4, a substituted nine
        // takes the first free 4.
        if (used[k] || cards[k].m_nSuit != 5 || s_nLaiziValue <= 0) continue;
        for (size_t i = 0; i < hand.size(); ++i) {
            if (chosen[i] || hand[i]->getCardValue() != s_nLaiziValue) continue;
            chosen[i] = used[k] = true;
            break;
        }
    }
    std::vector<CardSprite*> raised;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (!hand[i]->isVisible()) continue;
        if (chosen[i]) {
            hand[i]->CardUp();
        } else {
            hand[i]->CardDown();
        }
        // The result is read from the nodes' own state, so the list and the picture agree. A
        // requested card that matched nothing is missing from it.
        if (hand[i]->isSelected()) raised.push_back(hand[i]);
    }
    return raised;
}

std::vector<CardSprite*> raisedCards(const std::vector<CardSprite*>& hand) {
    std::vector<CardSprite*> raised;
    for (CardSprite* c : hand)
        if (c->isSelected()) raised.push_back(c);
    return raised;
}

}  // namespace

// Ends a touch in one of two ways: the marked and raised cards are completed to a play the façade
// proposes, or each marked card is toggled. Either way m_SelectCards is rebuilt and the play
// button follows it.
void GameScene::touchEndControl() {
    bool completed = false;
    // From five selected cards on, touches just toggle, so a long selection can be adjusted
    // without being replaced by a proposal.
    if (m_SelectCards.size() < 5) {
        // What a plain toggle would leave raised, and how much of it is new.
        CCard marked[kMaxHandCards];
        int count = 0;
        int fresh = 0;
        for (const CardSprite* c : m_HandCards) {
            const bool lit = c->isBecomeGray();
            const bool up = c->isSelected();
            // Marked and raised means the toggle would lower it; neither means it stays down.
            // Example: a raised 7 and a touched 8 give count 2 and fresh 1.
            if (lit == up || count >= kMaxHandCards) continue;
            marked[count++] = CCard{c->getCardColor(), c->getCardValue()};
            if (lit) ++fresh;
        }
        // Needs a newly marked card and at least two cards in total, so touches that just lower
        // cards do not bring a proposal that raises them again.
        if (fresh >= 1 && count > 1) {
            // The count and the array go in as the current choice and are read back as the
            // proposal, so the count is checked again before use.
            const int type = ddzProject::CardsPrompt(&count, marked);
            if (type >= CardsType::Double && count >= 2 && count <= kMaxHandCards) {
                for (CardSprite* c : m_HandCards) c->setBecomeGray(false);
                m_SelectCards = raiseExactly(m_HandCards, marked, count);
                completed = true;
            }
        }
    }
    if (!completed) {
        for (CardSprite* c : m_HandCards) {
            if (!c->isBecomeGray()) continue;
            if (c->isSelected()) {
                c->CardDown();
            } else {
                c->CardUp();
            }
        }
        m_SelectCards = raisedCards(m_HandCards);
    }
    changePlayBtnStatus();
}

// The first tap beside the cards arms the flag for 0.3 s; a second one within that time lowers the
// whole hand.
void GameScene::doulbeClick() {
    if (!m_bDoubleTapArmed) {
        m_bDoubleTapArmed = 1;
        scheduleOnce([this](float) { m_bDoubleTapArmed = 0; }, 0.3f, "doubleClickState");
        return;
    }
    m_bDoubleTapArmed = 0;
    // The second tap has used up the flag, so the pending timer is dropped; it could otherwise
    // disarm a later first tap too early.
    unschedule("doubleClickState");
    resetPos();
    changePlayBtnStatus();
}

void GameScene::resetPos() {
    for (CardSprite* c : m_HandCards) {
        if (c->isSelected()) {
            c->CardDown();
        } else {
            c->setBecomeGray(false);
        }
    }
    m_SelectCards.clear();
}

void GameScene::GetPlayerCard() { m_SelectCards = raisedCards(m_HandCards); }

// Relies on the hand's order, higher values first, so the last card is the lowest. The card is
// listed but not raised: a later GetPlayerCard would drop it again, since that rebuilds the list
// from the raised cards.
void GameScene::ForcePlayCard() {
    if (m_HandCards.empty()) return;
    // Already raised: playing it twice would put one card twice into the play.
    CardSprite* lowest = m_HandCards.back();
    if (std::find(m_SelectCards.begin(), m_SelectCards.end(), lowest) == m_SelectCards.end())
        m_SelectCards.push_back(lowest);
}

// The hint replaces the current selection, and cards raised by hand that are not part of it go
// down. The returned number is the façade's count, limited to the array size, not the number of
// cards actually raised.
int GameScene::PlayerPromptCards() {
    WriteLog("GameScene::PlayerPromptCards\n");
    CCard hint[kMaxHandCards] = {};
    const int k = std::min(ddzProject::MyCurrentCardsPrompt(hint, 0), kMaxHandCards);
    if (k <= 0) return 0;  // nothing to propose: the selection stays as it is
    m_SelectCards = raiseExactly(m_HandCards, hint, k);
    changePlayBtnStatus();
    return k;
}

void GameScene::setButtonLit(eng::Widget* button, bool lit) {
    if (button == nullptr) return;
    button->setEnabled(lit);
    button->setBright(lit);
    // The caption (tag 101, see makeButton) is a child picture the button's grey misses.
    if (eng::Node* caption = button->getChildByTag(101))
        caption->setColor(lit ? eng::Color3B(255, 255, 255) : eng::Color3B(128, 128, 128));
}

// To be called after each change of m_SelectCards that the player can see. When the button does
// not exist at the moment, the null goes to setButtonLit, which ignores it.
void GameScene::changePlayBtnStatus() {
    setButtonLit(dynamic_cast<eng::Widget*>(findTableNode(*this, "playcardbtn")),
                 !m_SelectCards.empty());
}
