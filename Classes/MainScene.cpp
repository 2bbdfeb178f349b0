#include "MainScene.h"

#include "AudioManager.h"
#include "PersonData.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

std::unique_ptr<eng::Scene> MainScene::createScene(int view) {
    (void)view;
    auto scene = eng::Scene::create();
    if (auto layer = eng::Layer::createAs<MainScene>()) {
        scene->addChild(std::move(layer), 0, kLayerName);
    }
    return scene;
}

bool MainScene::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    const float ui = PersonData::getInstance()->getUIScale();

    eng::Sprite* bg = add(eng::Sprite::createWithSpriteFrameName("img_bg.png"), 0, "bg");
    bg->setAnchorPoint(eng::Vec2(0, 0));

    eng::Sprite* bar =
        add(eng::Sprite::createWithSpriteFrameName("img_zjm_bg_up.png"), 1, "topbar");
    bar->setAnchorPoint(eng::Vec2(0.5f, 1));
    bar->setPosition(visible.width / 2, visible.height);
    bar->setScale(ui);

    eng::Sprite* title =
        add(eng::Sprite::createWithSpriteFrameName("img_zjm_up_tolvane.png"), 2, "title");
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    title->setPosition(visible.width / 2, visible.height);
    title->setScale(ui);

    PersonData* person = PersonData::getInstance();
    auto name = eng::Label::createWithSystemFont(person->getName(), "", 24);
    name->setAnchorPoint(eng::Vec2(0, 0.5f));
    name->setPosition(40, visible.height / 2 + 20);
    addChild(std::move(name), 2, "name");

    const int gold = person->getGoldCount();
    auto goldLabel = eng::Label::createWithBMFont(
        "gold_font.fnt", PersonData::changeGoldToString(gold < 0 ? 0 : gold));
    goldLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    goldLabel->setPosition(40, visible.height / 2 - 30);
    addChild(std::move(goldLabel), 2, "gold");
    return true;
}

void MainScene::onEnter() {
    eng::Layer::onEnter();
    AudioManager::getInstance()->playBgSound(0);
}
