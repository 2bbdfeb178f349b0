/*
 * Sets up full-screen nodes and the plain colour rectangle. Scenes and layers read the director's
 * visible size once, in their constructors, so a later change of that size does not resize them. A
 * colour layer stores its fill as the node's own colour and opacity, yet draw() paints with the
 * values passed to it.
 */
#include "engine/scene/scene.h"

#include "engine/director/director.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {
void makeFullScreen(Node& n) {
    n.setIgnoreAnchorForPosition(true);
    n.setAnchorPoint(Vec2(0.5f, 0.5f));
    n.setContentSize(Director::getInstance().getVisibleSize());
}
}  // namespace

Scene::Scene() { makeFullScreen(*this); }
std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

Layer::Layer() { makeFullScreen(*this); }
std::unique_ptr<Layer> Layer::create() { return createAs<Layer>(); }

LayerColor::LayerColor(Color4B color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

std::unique_ptr<LayerColor> LayerColor::create(Color4B color) {
    return createAs<LayerColor>(color);
}

std::unique_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = createAs<LayerColor>(color);
    // init() has already run at full size; the smaller size is applied only afterwards.
    if (layer) layer->setContentSize(Size(width, height));
    return layer;
}

void LayerColor::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (opacity == 0) return;
    renderer.fillRect(getContentSize(), world, Color4B(color.r, color.g, color.b, opacity));
}

}  // namespace eng
