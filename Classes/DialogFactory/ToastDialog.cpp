/*
 * Slides a banner with a short text down from above the screen, holds it for 2.5 s, slides it back
 * and removes its layer. Each call adds a layer of its own and nothing is queued, so toasts shown
 * close together overlap. Without a running scene nothing is shown.
 */
#include "DialogFactory/ToastDialog.h"

#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

void ToastDialog::show(const std::string& text, int fontSize) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr) return;
    eng::LayerColor* layer =
        scene->add(eng::LayerColor::create(eng::Color4B(0, 0, 0, 0)), kZOrder, kLayerName);
    const eng::Size size = layer->getContentSize();

    eng::Sprite* banner =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_tips_bg.png"), 0, "banner");
    const eng::Size bannerSize = banner->getContentSize();
    banner->setAnchorPoint(eng::Vec2(0.5f, 1));
    // With the anchor on its top edge, the banner's bottom touches the screen's top, so it starts
    // just out of sight. Moving down by its own height brings it fully into view.
    banner->setPosition(size.width / 2, size.height + bannerSize.height);

    auto label =
        eng::Label::createWithSystemFont(text, "", static_cast<float>(fontSize), eng::Size(517, 45),
                                         eng::TextHAlign::Center, eng::TextVAlign::Center);
    label->setColor(eng::Color3B(111, 57, 24));
    label->setAnchorPoint(eng::Vec2(0.5f, 1));
    label->setPosition(bannerSize.width / 2, bannerSize.height);
    banner->add(std::move(label), 0, "text");

    // Seconds for a speed of 300 points per second: a banner 60 high would take 0.2 s each way.
    const float travel = bannerSize.height / 300.0f;
    // The empty layer goes with the banner, so toasts do not pile up layers on the scene.
    banner->runAction(eng::Sequence::make(
        eng::MoveBy::create(travel, eng::Vec2(0, -bannerSize.height)), eng::DelayTime::create(2.5f),
        eng::MoveBy::create(travel, eng::Vec2(0, bannerSize.height)),
        eng::CallFunc::create([layer] { layer->removeFromParent(); })));
}
