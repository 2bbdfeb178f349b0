#pragma once
// Viewport: where the visible design area sits in the frame. The area keeps its aspect: it is
// scaled uniformly to the largest size the frame holds and centred, with black bands on the
// two sides the frame has to spare (letterbox). Drawing and input go through the same
// mapping, so a touch lands on what is drawn under it at any window size.

#include "engine/base/geometry.h"

namespace eng {

struct Viewport {
    float scale = 1;         // pixels per design point
    Vec2 originPx;           // pixel of the area's top-left corner (whole pixels)
    Size visible{960, 640};  // design points shown
    Size framePx{960, 640};

    // A design point (origin bottom left) to a frame pixel (origin top left).
    Vec2 toPixel(Vec2 design) const {
        return Vec2(originPx.x + design.x * scale,
                    originPx.y + (visible.height - design.y) * scale);
    }
    // The inverse; points in the bands map outside the visible area.
    Vec2 toDesign(Vec2 px) const {
        return Vec2((px.x - originPx.x) / scale, visible.height - (px.y - originPx.y) / scale);
    }
    // Whether the area leaves bands in the frame.
    bool letterboxed() const { return originPx.x > 0 || originPx.y > 0; }
};

// The viewport of `visible` design points in a frame of `framePx` pixels (both positive).
Viewport fitViewport(Size visible, Size framePx);

}  // namespace eng
