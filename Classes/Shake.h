#pragma once
// A timed jolt of a node: every step puts the node at the place it had when the action started,
// plus a fresh random offset in [-sx, sx) horizontally and [-sy, sy) vertically; when the action
// finishes or is stopped the node is back at that place. Game thread only.

#include <memory>

#include "engine/action/action.h"

class Shake : public eng::IntervalAction {
public:
    Shake(float duration, float strengthX, float strengthY);
    static std::unique_ptr<Shake> create(float duration, float strengthX, float strengthY);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<eng::Action> clone() const override;

private:
    float m_sx;
    float m_sy;
    eng::Vec2 m_home;
};
