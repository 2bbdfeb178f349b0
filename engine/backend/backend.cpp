/*
 * Maps a backend kind to a new backend object and to a short printable name.
 */
#include "engine/backend/backend.h"

#include "engine/backend/null/null_backend.h"
#include "engine/backend/offscreen/offscreen_backend.h"
#include "engine/backend/sdl/sdl_backend.h"

namespace eng {

std::unique_ptr<Backend> makeBackend(BackendKind kind) {
    switch (kind) {
        case BackendKind::Offscreen:
            return std::make_unique<OffscreenBackend>();
        case BackendKind::Window:
            return std::make_unique<SdlBackend>();
        // Leaves the switch to share the final return with values outside the enum, so the result
        // is never null.
        case BackendKind::Null:
            break;
    }
    return std::make_unique<NullBackend>();
}

const char* backendName(BackendKind kind) {
    switch (kind) {
        case BackendKind::Null:
            return "null";
        case BackendKind::Offscreen:
            return "offscreen";
        case BackendKind::Window:
            return "window";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "?";
}

}  // namespace eng
