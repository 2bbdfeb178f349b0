#pragma once
// The eye-catching button of the purchase and offer dialogs: a push button that keeps
// breathing while idle (its width swings 0.05 around its scale every 2 s) and wobbles like
// jelly when pressed or released, shrinking to 80 % while held for 0.2 s or longer.
// Owned by its parent like any node; its schedules ("funAct", "long") and actions end with it.

#include <memory>
#include <string>

#include "engine/ui/widget.h"

enum BUTTON_TYPE { BUTTON_TYPE_BREATH = 0, BUTTON_TYPE_FLOAT = 1 };

class HSpecialButton : public eng::Button {
public:
    static std::unique_ptr<HSpecialButton> create(const std::string& normal,
                                                  const std::string& pressed,
                                                  const std::string& disabled, float scale,
                                                  eng::TextureResType textureType);
    ~HSpecialButton() override = default;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    virtual float getCurScale() const { return m_fCurScale; }
    virtual void setCurScale(float s) { m_fCurScale = s; }
    virtual float getKeepScale() const { return m_fKeepScale; }
    virtual void setKeepScale(float s) { m_fKeepScale = s; }

    void initShape();
    void setButtonType(BUTTON_TYPE type);
    BUTTON_TYPE getButtonType() const { return m_type; }
    // Breathing (also called landscapeScale).
    void refreshSchedule();
    void landscapeScale() { refreshSchedule(); }
    // Jelly wobble around the current centre scale, then breathing again.
    void moveAsJam();
    // The hold timer: 0.2 s after a press the button shrinks to 80 %.
    void longSchedule();
    // Floating up and down (type 1).
    void portraitFlow();

    static constexpr float kHoldSeconds = 0.2f;

private:
    void breatheOnce();

    float m_fCurScale = 1.0f;
    float m_fKeepScale = 1.0f;
    BUTTON_TYPE m_type = BUTTON_TYPE_BREATH;
};
