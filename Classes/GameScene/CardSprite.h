#pragma once
// One card on the table: its face (or back), the raised state and the grey drag highlight.
//
// The node itself has no size: its position is the centre of the card (126 x 171 points at
// scale 1), the face sprite is its first child and the grey overlay "drawnode" its second, so
// the overlay covers the face. The landlord mark (tag 1001) is a child of the face, so it
// follows the face's scale and anchor when a play is laid on the table. Owned by the scene
// graph like any node; game thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace eng {
class Sprite;
}

class CardSprite : public eng::Node {
public:
    static constexpr int kLordMarkTag = 1001;
    static constexpr const char* kGrayName = "drawnode";
    // Suit code of a card back.
    static constexpr int kBackSuit = 6;
    // Hand cards stand this high (times their scale) and 20 points higher while raised.
    static constexpr float kHandY = 85;
    static constexpr float kRaise = 20;

    CardSprite();
    ~CardSprite() override;

    // A face-up card (or the back for suit 6); wildRank > 0 shows cards of that value with
    // the wildcard picture.
    static std::unique_ptr<CardSprite> create(int suit, int value, int wildRank);
    // The sprite-frame name of a card picture; empty for a suit outside 0..6.
    static std::string getCardPicName(int suit, int value, int wildRank);

    bool isSelected() const { return m_bSelected; }
    void setSelected(bool on) { m_bSelected = on; }
    bool isBecomeGray() const { return m_bBecomeGray; }
    // Also shows or hides the grey overlay.
    void setBecomeGray(bool on);
    int getCardColor() const { return m_nCardColor; }
    int getCardValue() const { return m_nCardValue; }

    // Stores a new value and suit and reloads the face (no wildcard picture); nothing when
    // both are the stored ones.
    void setCardInfo(int value, int suit);
    // Gives a card of value `rank` the wildcard picture of its value.
    void changeToLaiziCard(int rank);
    // Raise and lower (0.1 s). A card that is still moving ignores both, so quick touches
    // cannot leave it half raised; both always clear the grey highlight.
    void CardUp();
    void CardDown();
    // Opacity of the face (the node's own children follow it through the face).
    void setOpacity(uint8_t opacity) override;
    // Face anchor and scale set to startScale, then in t seconds the face scales to endScale
    // and fades in to 255; then `then` runs (when given).
    void playCardAction(eng::Vec2 anchor, float startScale, float endScale, float t,
                        std::function<void()> then);
    // Shows or hides the landlord mark, creating it on first show.
    void showLordImg(bool show);
    bool isLordImgShown() const;

    eng::Sprite* getCardFace() const { return m_pCardFace; }

private:
    bool init(int suit, int value, int wildRank);

    bool m_bSelected = false;
    bool m_bBecomeGray = false;
    int m_nCardColor = 0;
    int m_nCardValue = 0;
    eng::Sprite* m_pCardFace = nullptr;
    eng::Sprite* m_pGray = nullptr;
};
