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

    // The top of the lobby as it will stand: avatar and name top-left, the hanging title
    // plaque near the centre, the gold panel right (positions measured from the top-left).
    auto topPos = [&](float x, float y) { return eng::Vec2(x, visible.height - y); };
    PersonData* person = PersonData::getInstance();

    eng::Sprite* bar =
        add(eng::Sprite::createWithSpriteFrameName("img_zjm_bg_up.png"), 1, "GAME_TITLE");
    bar->setAnchorPoint(eng::Vec2(0, 1));
    bar->setPosition(304, visible.height);
    bar->setScale(ui);
    eng::Sprite* title =
        bar->add(eng::Sprite::createWithSpriteFrameName("img_zjm_up_tolvane.png"), 0, 101);
    title->setPosition(180, 66);

    eng::Sprite* photoFrame =
        add(eng::Sprite::createWithSpriteFrameName("img_zjm_tx_bg.png"), 2, "myphotoshake");
    photoFrame->setAnchorPoint(eng::Vec2(0, 1));
    photoFrame->setPosition(topPos(21, 5));
    const bool boy = person->getSex();
    eng::Sprite* photo = photoFrame->add(
        eng::Sprite::createWithSpriteFrameName(boy ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png"),
        0, "myphoto");
    photo->setScale(boy ? 0.53f : 0.56f);
    const eng::Size frameSize = photoFrame->getContentSize();
    photo->setPosition(frameSize.width / 2, frameSize.height / 2);

    auto name = eng::Label::createWithSystemFont(person->getName(), "", 20);
    name->setAnchorPoint(eng::Vec2(0, 1));
    name->setPosition(topPos(128, 19));
    addChild(std::move(name), 2, "myname");

    eng::Sprite* coins =
        add(eng::Sprite::createWithSpriteFrameName("img_zjm_jb_bg.png"), 2, "coinshake");
    coins->setAnchorPoint(eng::Vec2(0, 1));
    coins->setPosition(topPos(671, 55));
    const int gold = person->getGoldCount();
    eng::Label* goldLabel =
        coins->add(eng::Label::createWithBMFont(
                       "gold_font.fnt", PersonData::changeGoldToString(gold < 0 ? 0 : gold)),
                   0, "mainscoreshow");
    goldLabel->setAnchorPoint(eng::Vec2(0, 1));
    goldLabel->setPosition(14, coins->getContentSize().height - 6);
    return true;
}

void MainScene::onEnter() {
    eng::Layer::onEnter();
    AudioManager::getInstance()->playBgSound(0);
}
