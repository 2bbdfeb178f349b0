/*
 * Moves the target around the position that startWithTarget saved in m_home. Each update adds its
 * offset to that saved position, not to the current one, so offsets never add up and the node
 * cannot drift.
 */
#include "Shake.h"

#include <cstdlib>

#include "engine/scene/node.h"

namespace {

// Uniform in [-strength, strength): one draw of the 48-bit generator, which gives 31 bits.
float jitter(float strength) {
    const double unit = static_cast<double>(lrand48()) / 2147483648.0;  // [0, 1)
    // Strength 8 and a unit of 0.75 give 8 * (1.5 - 1) = 4.
    return static_cast<float>(strength * (2.0 * unit - 1.0));
}

}  // namespace

Shake::Shake(float duration, float strengthX, float strengthY)
    : eng::IntervalAction(duration), m_sx(strengthX), m_sy(strengthY) {}

std::unique_ptr<Shake> Shake::create(float duration, float strengthX, float strengthY) {
    return std::make_unique<Shake>(duration, strengthX, strengthY);
}

void Shake::startWithTarget(eng::Node* target) {
    eng::IntervalAction::startWithTarget(target);
    if (target != nullptr) m_home = target->getPosition();
}

void Shake::update(float t) {
    if (m_target == nullptr) return;
    if (t >= 1) {
        m_target->setPosition(m_home);
        return;
    }
    m_target->setPosition(m_home + eng::Vec2(jitter(m_sx), jitter(m_sy)));
}

void Shake::stop() {
    // Restored before the base stop() runs, so this does not depend on what that call does to
    // m_target.
    if (m_target != nullptr) m_target->setPosition(m_home);
    eng::IntervalAction::stop();
}

std::unique_ptr<eng::Action> Shake::clone() const {
    // m_home is not copied; the clone saves its own when it starts.
    return std::make_unique<Shake>(static_cast<float>(m_duration), m_sx, m_sy);
}
