#pragma once
// Null backend: no pixels (draw calls are counted only), no input of its own, virtual clock.
// Does not: render, take screenshots, open a window or an audio device.

#include "engine/backend/backend.h"
#include "engine/render/renderer.h"

namespace eng {

class NullBackend : public Backend {
public:
    BackendKind kind() const override { return BackendKind::Null; }
    Status open(const std::string& title, int widthPx, int heightPx) override;
    Renderer& renderer() override { return m_renderer; }
    Size frameSizePx() const override { return m_size; }

private:
    Renderer m_renderer;
    Size m_size{960, 640};
};

}  // namespace eng
