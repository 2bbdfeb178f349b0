/*
 * Builds a card from two stacked sprites, a face and a hidden grey overlay, and changes its look
 * by swapping the face's frame. Suit, value and wildcard rank are first turned into a frame name,
 * which creation and later changes share. Raising and lowering move the whole node, while the
 * laying-down animation, opacity and landlord mark act on the face alone. init must have run
 * before the face is used, because most methods reach it without a null check.
 */
#include "GameScene/CardSprite.h"

#include <cstdio>

#include "engine/action/action.h"
#include "engine/sprite/sprite.h"

namespace {

// Raised and lowered cards travel this long; a card is "moving" while it runs any action.
constexpr float kUpDownSeconds = 0.1f;

}  // namespace

CardSprite::CardSprite() = default;
CardSprite::~CardSprite() = default;

std::unique_ptr<CardSprite> CardSprite::create(int suit, int value, int wildRank) {
    auto card = std::make_unique<CardSprite>();
    if (!card->init(suit, value, wildRank)) return nullptr;
    return card;
}

// The wildcard test comes before the suit, so with wildRank 7 a 7 of any suit gives "laizi7.png".
// Without a wildcard, suit 0 and value 3 give "tao3.png", and the back with value 0 gives
// "bg0.png".
std::string CardSprite::getCardPicName(int suit, int value, int wildRank) {
    const char* prefix = nullptr;
    if (wildRank > 0 && value == wildRank) {
        prefix = "laizi";
    } else {
        switch (suit) {
            case 0:
                prefix = "tao";
                break;
            case 1:
                prefix = "xin";
                break;
            case 2:
                prefix = "mei";
                break;
            case 3:
                prefix = "fang";
                break;
            case 4:
                prefix = "wang";
                break;
            case 5:
                prefix = "laizi";
                break;
            case kBackSuit:
                prefix = "bg";
                break;
            default:
                return std::string();
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "%s%d.png", prefix, value);
    return name;
}

bool CardSprite::init(int suit, int value, int wildRank) {
    m_nCardColor = suit;
    m_nCardValue = value;
    m_bSelected = false;
    m_bBecomeGray = false;
    const std::string pic = getCardPicName(suit, value, wildRank);
    // An unknown suit still gets an empty sprite, so m_pCardFace is set for every card that init
    // has handled.
    auto face = pic.empty() ? eng::Sprite::create() : eng::Sprite::createWithSpriteFrameName(pic);
    // The landlord mark lives on the face and fades with it.
    face->setCascadeOpacityEnabled(true);
    m_pCardFace = add(std::move(face), 0);
    auto gray = eng::Sprite::createWithSpriteFrameName("img_kp_hui.png");
    gray->setName(kGrayName);
    gray->setVisible(false);
    m_pGray = add(std::move(gray), 1);
    return true;
}

void CardSprite::setBecomeGray(bool on) {
    m_bBecomeGray = on;
    if (m_pGray != nullptr) m_pGray->setVisible(on);
}

void CardSprite::setCardInfo(int value, int suit) {
    // Because of this early return, a wildcard picture set by changeToLaiziCard stays when the
    // same value and suit are stored again.
    if (value == m_nCardValue && suit == m_nCardColor) return;
    m_nCardValue = value;
    m_nCardColor = suit;
    const std::string pic = getCardPicName(suit, value, 0);
    if (pic.empty()) {
        m_pCardFace->setSpriteFrame(eng::SpriteFramePtr());
    } else {
        m_pCardFace->setSpriteFrame(pic);
    }
}

void CardSprite::changeToLaiziCard(int rank) {
    if (rank <= 0 || m_nCardValue != rank) return;
    m_pCardFace->setSpriteFrame(getCardPicName(m_nCardColor, m_nCardValue, rank));
}

void CardSprite::CardUp() {
    setBecomeGray(false);
    if (getNumberOfRunningActions() > 0 || m_bSelected) return;
    // The target height is absolute, not added to the current one, so repeated raises cannot
    // drift: at scale 1 the card goes to 105, at scale 0.5 to 62.5. m_bSelected changes at once,
    // before the move has ended.
    runAction(eng::MoveTo::create(kUpDownSeconds,
                                  eng::Vec2(getPositionX(), getScale() * kHandY + kRaise)));
    m_bSelected = true;
}

void CardSprite::CardDown() {
    setBecomeGray(false);
    if (getNumberOfRunningActions() > 0 || !m_bSelected) return;
    runAction(eng::MoveTo::create(kUpDownSeconds, eng::Vec2(getPositionX(), getScale() * kHandY)));
    m_bSelected = false;
}

// Only the face is given the opacity; the landlord mark follows through the face's cascade.
void CardSprite::setOpacity(uint8_t opacity) {
    if (m_pCardFace != nullptr) m_pCardFace->setOpacity(opacity);
}

void CardSprite::playCardAction(eng::Vec2 anchor, float startScale, float endScale, float t,
                                std::function<void()> then) {
    m_pCardFace->setAnchorPoint(anchor);
    m_pCardFace->setScale(startScale);
    std::vector<eng::ActionPtr> steps;
    steps.push_back(
        eng::Spawn::make(eng::ScaleTo::create(t, endScale), eng::FadeTo::create(t, 255)));
    // An empty callback is left out of the sequence, so callers may pass none.
    if (then) steps.push_back(eng::CallFunc::create(std::move(then)));
    m_pCardFace->runAction(eng::Sequence::create(std::move(steps)));
}

void CardSprite::showLordImg(bool show) {
    eng::Node* mark = m_pCardFace->getChildByTag(kLordMarkTag);
    if (mark == nullptr) {
        // Hiding a mark that was never made creates nothing.
        if (!show) return;
        auto sprite = eng::Sprite::createWithSpriteFrameName("bg1.png");
        const eng::Size face = m_pCardFace->getContentSize();
        sprite->setPosition(face.width / 2, face.height / 2);
        mark = m_pCardFace->add(std::move(sprite), 0, kLordMarkTag);
    }
    mark->setVisible(show);
}

bool CardSprite::isLordImgShown() const {
    const eng::Node* mark = m_pCardFace->getChildByTag(kLordMarkTag);
    return mark != nullptr && mark->isVisible();
}
