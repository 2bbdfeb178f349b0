#pragma once
// One card on the table: its face (or back), the raised state and the grey drag highlight.

#include "engine/scene/node.h"

class CardSprite : public eng::Node {
public:
    ~CardSprite() override = default;
};
