/*
 * Records a positive frame size for frameSizePx and creates nothing; a rejected size leaves the
 * previous one in place.
 */
#include "engine/backend/null/null_backend.h"

namespace eng {

Status NullBackend::open(const std::string& title, int widthPx, int heightPx) {
    (void)title;
    if (widthPx <= 0 || heightPx <= 0) return Status::error("frame size must be positive");
    m_size = Size(float(widthPx), float(heightPx));
    return Status::ok();
}

}  // namespace eng
