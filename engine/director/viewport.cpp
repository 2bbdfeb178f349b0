#include "engine/director/viewport.h"

#include <algorithm>
#include <cmath>

namespace eng {

Viewport fitViewport(Size visible, Size framePx) {
    Viewport v;
    v.visible = visible;
    v.framePx = framePx;
    if (visible.width <= 0 || visible.height <= 0 || framePx.width <= 0 || framePx.height <= 0)
        return v;
    v.scale = std::min(framePx.width / visible.width, framePx.height / visible.height);
    // Whole pixels keep the picture sharp; a band under half a pixel is no band.
    v.originPx = Vec2(std::floor((framePx.width - visible.width * v.scale) / 2 + 0.5f),
                      std::floor((framePx.height - visible.height * v.scale) / 2 + 0.5f));
    if (v.originPx.x < 0) v.originPx.x = 0;
    if (v.originPx.y < 0) v.originPx.y = 0;
    return v;
}

}  // namespace eng
