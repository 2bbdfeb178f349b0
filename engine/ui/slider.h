#pragma once
// Slider: a track, a fill bar (drawn from the left up to the percent) and a thumb with
// normal and pressed pictures. Touches on it move the thumb; events: percent changed while
// moving, and touch ended when it is released.

#include <functional>

#include "engine/ui/widget.h"

namespace eng {

enum class SliderEventType { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };

class Slider : public Widget {
public:
    using Callback = std::function<void(Slider*, SliderEventType)>;
    Slider();
    ~Slider() override;
    static std::unique_ptr<Slider> create();
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::Frame);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "",
                              TextureResType type = TextureResType::Frame);
    void loadProgressBarTexture(const std::string& name,
                                TextureResType type = TextureResType::Frame);
    // 0..100 (clamped).
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    void addEventListener(Callback cb) { m_callback = std::move(cb); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool hitTest(Vec2 world) const override;
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

private:
    int percentAt(Vec2 world) const;
    SpriteFramePtr load(const std::string& name, TextureResType type);
    SpriteFramePtr m_bar, m_fill, m_ball, m_ballPressed, m_ballDisabled;
    int m_percent = 0;
    Callback m_callback;
};

}  // namespace eng
