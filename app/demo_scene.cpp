/*
 * Builds a single scene that exercises the engine's sprites, actions, labels, widgets, sound and
 * skeletal animation with the generated demo assets. createDemoScene() registers the resource root
 * and the sheet first, since the layer's init() asks for frames by name. init() then lays out the
 * scene through four build methods, relative to the visible size. After that the scene runs by
 * itself through repeating actions, a scheduled bar update, and touch and key callbacks.
 */
#include "app/demo_scene.h"

#include <cstdio>

#include "engine/engine.h"

namespace ddzdemo {

using namespace eng;

namespace {

// Nodes are moved into the layer with add(), which hands back a plain pointer for further use.
// Such pointers, the two members included, do not own anything and are good only while the node
// stays in the layer.
class DemoLayer : public Layer {
public:
    bool init() override;

private:
    void buildCards();
    void buildLabels();
    void buildWidgets();
    void buildList();
    Label* m_status = nullptr;
    ProgressTimer* m_bar = nullptr;
    int m_clicks = 0;
};

bool DemoLayer::init() {
    const Size vs = Director::getInstance().getVisibleSize();
    auto bg = LayerColor::create(Color4B(24, 92, 64, 255));
    // Negative z orders keep the background and the table panel behind everything the build
    // methods add, as those use 0 and up.
    add(std::move(bg), -10);
    auto table = Sprite::createWithSpriteFrameName("demo_panel.png");
    table->setPosition(vs.width / 2, vs.height / 2 - 40);
    // The 300 x 200 panel is stretched to 780 x 240.
    table->setScale(2.6f, 1.2f);
    table->setOpacity(90);
    add(std::move(table), -5);
    buildCards();
    buildLabels();
    buildWidgets();
    buildList();

    auto back = KeyboardListener::create();
    // The key event is stopped here so that no later listener also reacts to Back once the
    // director has been told to end.
    back->onKeyReleased = [](KeyCode code, Event* e) {
        if (code != KeyCode::Back) return;
        e->stopPropagation();
        Director::getInstance().end();
    };
    addEventListener(std::move(back));
    AudioEngine::getInstance().playEffect("sound/demo_click.wav");
    return true;
}

void DemoLayer::buildCards() {
    const Size vs = Director::getInstance().getVisibleSize();
    // A fanned trio, turned -10°, 0°, +10° about the middle card.
    for (int i = 0; i < 3; ++i) {
        auto card = Sprite::createWithSpriteFrameName("demo_card.png");
        // The cards stand at 120, 60 and 0 left of the centre, and z order i lays each one over
        // the card to its left.
        card->setPosition(vs.width / 2 - 120 + 60 * i, vs.height / 2 - 40);
        card->setRotation(-10.f + 10.f * i);
        add(std::move(card), i, "card" + std::to_string(i));
    }
    // A card that flips about its vertical axis and shows its back half the time.
    auto flip = Sprite::createWithSpriteFrameName("demo_back.png");
    flip->setPosition(vs.width / 2 + 150, vs.height / 2 - 40);
    Sprite* f = add(std::move(flip), 5, "flip");
    // The picture is swapped when the card stands edge-on at 90°, where the change cannot be seen.
    // The second flip starts at 270° and ends at 360°, face-on again, so the image is not mirrored
    // while it opens. One round takes 0.4 + 0.4 + 0.6 = 1.4 s.
    f->runAction(RepeatForever::create(Sequence::make(
        OrbitFlip::create(0.4f, 0, 90), CallFuncN::create([](Node* n) {
            // The cast holds because the action runs on the sprite f itself.
            auto* s = static_cast<Sprite*>(n);
            const bool back = s->getSpriteFrame() && s->getSpriteFrame()->name == "demo_back.png";
            s->setSpriteFrame(back ? "demo_card.png" : "demo_back.png");
        }),
        OrbitFlip::create(0.4f, 270, 90), DelayTime::create(0.6f))));

    // A star on a Bézier path, spinning, and one blinking.
    auto star = Sprite::createWithSpriteFrameName("demo_star.png");
    star->setPosition(120, 200);
    Sprite* s = add(std::move(star), 6);
    s->runAction(RepeatForever::create(RotateBy::create(1.5f, 90)));
    // The second curve ends at (120, 200), where the star was placed, so the 3 s loop closes
    // without a jump. The spin is a separate action running alongside at 60° per second.
    s->runAction(RepeatForever::create(
        Sequence::make(BezierTo::create(1.5f, Vec2(160, 420), Vec2(320, 420), Vec2(360, 200)),
                       BezierTo::create(1.5f, Vec2(320, 40), Vec2(160, 40), Vec2(120, 200)))));
    auto blink = Sprite::createWithSpriteFrameName("demo_star.png");
    blink->setPosition(vs.width - 80, vs.height - 150);
    blink->setScale(0.6f);
    add(std::move(blink), 6)->runAction(RepeatForever::create(Blink::create(1.0f, 2)));

    // The skeletal animation.
    ArmatureFactory::getInstance().loadAnimation("demo_star").isOk();
    auto ani = Armature::create("demo_star");
    ani->setPosition(vs.width / 2 + 320, vs.height / 2 - 40);
    Armature* a = add(std::move(ani), 7, "ani");
    a->play("play");
}

void DemoLayer::buildLabels() {
    const Size vs = Director::getInstance().getVisibleSize();
    auto title = Label::createWithSystemFont("斗地主 · 引擎演示", "Arial", 40);
    title->setPosition(vs.width / 2, vs.height - 40);
    title->setTextColor(Color4B(255, 240, 200, 255));
    add(std::move(title), 10, "title");

    auto para = Label::createWithSystemFont(
        "系统字体标签在宽度内自动换行：中文可以在任意两个字之间断开，English words break at "
        "spaces.",
        "", 20, Size(420, 90), TextHAlign::Center, TextVAlign::Center);
    para->setPosition(vs.width / 2, vs.height - 115);
    add(std::move(para), 10, "para");

    // The font holds only the ten digits and ";", so the text must keep to those.
    auto gold = Label::createWithBMFont("ui/demo_gold.fnt", "12345;");
    // The left-middle anchor fixes the left edge, so a longer number grows to the right; the clock
    // below is anchored on its right edge for the opposite effect.
    gold->setAnchorPoint(Vec2(0, 0.5f));
    gold->setPosition(30, vs.height - 40);
    add(std::move(gold), 10, "gold");

    // The cell size and first character must agree with the map's image: ':' is cell 10, counted
    // from '0'.
    auto clock = Label::createWithCharMap("ui/demo_nub.png", 17, 21, '0', "10:25");
    clock->setAnchorPoint(Vec2(1, 0.5f));
    clock->setPosition(vs.width - 30, vs.height - 40);
    clock->setScale(1.5f);
    add(std::move(clock), 10, "clock");

    auto status = Label::createWithSystemFont("点按钮试试", "", 24);
    status->setPosition(vs.width / 2, 150);
    // Kept for the button callback in buildWidgets().
    m_status = add(std::move(status), 10, "status");
}

void DemoLayer::buildWidgets() {
    const Size vs = Director::getInstance().getVisibleSize();
    auto button = Button::create("demo_btn_normal.png", "demo_btn_pressed.png", "");
    button->setPosition(vs.width / 2 - 100, 90);
    auto caption = Label::createWithSystemFont("出牌", "", 28);
    // (80, 30) is the middle of the 160 x 60 button, as a child is placed in its parent's
    // coordinates.
    caption->setPosition(80, 30);
    caption->setTextColor(Color4B(90, 40, 0, 255));
    button->addChild(std::move(caption));
    button->addTouchEventListener([this](Widget*, TouchEventType type) {
        // A touch reports several phases; only a release counts, so one press adds one click.
        if (type != TouchEventType::Ended) return;
        ++m_clicks;
        char buf[64];
        std::snprintf(buf, sizeof buf, "按了 %d 次", m_clicks);
        m_status->setString(buf);
        AudioEngine::getInstance().playEffect("sound/demo_click.wav");
        // ScaleTo aims at absolute sizes, so the label returns to 1.0 even when clicks follow
        // quickly.
        m_status->runAction(
            Sequence::make(ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.0f)));
    });
    add(std::move(button), 10, "play");

    auto dim = Button::create("demo_btn_normal.png", "demo_btn_pressed.png", "");
    dim->setPosition(vs.width / 2 + 100, 90);
    dim->setBright(false);
    dim->setTouchEnabled(false);
    auto cap2 = Label::createWithSystemFont("不出", "", 28);
    cap2->setPosition(80, 30);
    dim->addChild(std::move(cap2));
    add(std::move(dim), 10, "pass");

    auto barBg = Sprite::createWithSpriteFrameName("demo_bar_bg.png");
    barBg->setPosition(vs.width / 2, 30);
    add(std::move(barBg), 9);
    auto bar = ProgressTimer::create("demo_bar_fill.png");
    // Midpoint x 0 with a change rate along x only makes the bar grow from its left edge at full
    // height.
    bar->setMidpoint(Vec2(0, 1));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(vs.width / 2, 30);
    // Shrinks the 300 x 24 fill to 294 x 16.8, so the frame of the background stays visible around
    // it.
    bar->setScale(0.98f, 0.7f);
    m_bar = add(std::move(bar), 10, "bar");
    // m_bar must be set before this is scheduled. Each tick adds 2, so the bar takes 50 ticks,
    // about 2.5 s, from 0 to 100; the next tick would give 102 and starts again at 0.
    schedule(
        [this](float) {
            float p = m_bar->getPercentage() + 2;
            m_bar->setPercentage(p > 100 ? 0 : p);
        },
        "updateProgress", 0.05f);

    auto slider = Slider::create();
    slider->loadBarTexture("demo_bar_bg.png");
    slider->loadProgressBarTexture("demo_bar_fill.png");
    slider->loadSlidBallTextures("demo_thumb.png");
    slider->setPercent(60);
    slider->setScale(0.6f);
    slider->setPosition(vs.width - 130, 30);
    add(std::move(slider), 10, "slider");
}

void DemoLayer::buildList() {
    const Size vs = Director::getInstance().getVisibleSize();
    auto list = ListView::create();
    list->setContentSize(Size(180, 220));
    list->setPosition(20, vs.height / 2 - 150);
    list->setBackgroundColor(Color4B(0, 0, 0, 90));
    list->setItemsMargin(6);
    // Eight rows of 44 with seven gaps of 6 need 394 pixels, more than the list's height of 220,
    // so there is something to scroll.
    for (int i = 0; i < 8; ++i) {
        auto row = Layout::create(Size(180, 44));
        row->setBackgroundColor(i % 2 ? Color4B(255, 255, 255, 40) : Color4B(255, 255, 255, 70));
        auto text = Label::createWithSystemFont("任务 " + std::to_string(i + 1), "", 20);
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(12, 22);
        row->addChild(std::move(text));
        // Gives the rows the tags 100 to 107.
        row->setTag(100 + i);
        list->pushBackCustomItem(std::move(row));
    }
    add(std::move(list), 10, "list");
}

}  // namespace

std::unique_ptr<Scene> createDemoScene(const std::string& root) {
    // The root comes first, because the sheet and the later asset paths are relative to it.
    FileUtils::getInstance().addResourceRoot(root);
    Director::getInstance().getSpriteFrameCache().addSpriteFramesWithFile("ui/demo.plist").isOk();
    auto scene = Scene::create();
    auto layer = Layer::createAs<DemoLayer>();
    // Without a layer the scene is still returned, only empty.
    if (layer) scene->addChild(std::move(layer), 0, "demo");
    return scene;
}

}  // namespace ddzdemo
