/*
 * Runs the start-up sequence as a chain of delayed steps, from splash to loading screen to the
 * next scene. init picks the first splash; initLogo sends the request and, 2 s later, initStart
 * builds the screen and starts two timers. One calls loadImage once, whose completions count up in
 * sheetLoaded until m_bAllLoaded is set; the other moves the bar in updateProgress, which reads
 * that flag and changes the scene. The bar therefore shows elapsed time, not the share of sheets
 * loaded. initStart must come before these steps, since it creates the bar and resets the count.
 */
#include "Loading.h"

#include <cstdio>

#include "HttpUtil.h"
#include "MainScene.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/texture.h"
#include "engine/text/label.h"
#include "engine/ui/progress_timer.h"
#include "host_calls.h"

namespace {

constexpr int kGlowTag = 10;
constexpr eng::Color3B kNoticeColor(196, 167, 151);

}  // namespace

const std::vector<std::string>& Loading::sheetNames() {
    static const std::vector<std::string> kNames = {
        "main",       "play",     "store",    "cards", "mission", "everyday", "csy",    "endpack",
        "endgame",    "gameover", "hosting",  "laizi", "lose",    "notecard", "person", "perverse",
        "returnhall", "setting",  "turnover", "help",  "jpq",     "moreGame"};
    return kNames;
}

Loading::~Loading() {
    // Before initStart has run, this layer has put nothing in the caches, and without a director
    // there are no caches to clear.
    if (!m_bScreenBuilt || !eng::Director::hasInstance()) return;
    // The loading sheet is used nowhere else; the other sheets stay for the whole run.
    eng::Director& director = eng::Director::getInstance();
    director.getSpriteFrameCache().removeSpriteFramesFromFile("loading.plist");
    director.getTextureCache().removeTextureForKey("loading.png");
}

std::unique_ptr<eng::Scene> Loading::createScene() {
    auto scene = eng::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, but an empty one.
    if (auto layer = eng::Layer::createAs<Loading>()) {
        layer->setName(kLayerName);
        scene->addChild(std::move(layer));
    }
    return scene;
}

bool Loading::init() {
    if (!eng::LayerColor::init()) return false;
    // A non-zero pay type puts another splash in front; intitMMLogo calls initLogo itself when
    // done, so both paths meet there.
    if (PersonData::getInstance()->getPayType() != 0) {
        intitMMLogo();
    } else {
        initLogo();
    }
    return true;
}

void Loading::onEnter() { eng::LayerColor::onEnter(); }

void Loading::intitMMLogo() {
    setColor(eng::Color3B(234, 247, 255));
    setOpacity(255);
    const eng::Size size = getContentSize();
    eng::Sprite* logo = add(eng::Sprite::create("mmlogo.png"), 0, "mmlogo");
    logo->setPosition(size.width / 2, size.height / 2);
    logo->setScale(PersonData::getInstance()->getUIScale());
    // The steps run in order: 3 s of display, hide, then the game splash. With its own 2 s this
    // path reaches initStart after about 5 s instead of 2 s.
    logo->runAction(eng::Sequence::make(eng::DelayTime::create(3.0f), eng::Hide::create(),
                                        eng::CallFunc::create([this] { initLogo(); })));
}

void Loading::initLogo() {
    // Sets the background again because intitMMLogo may have tinted it.
    setColor(eng::Color3B::white());
    setOpacity(255);
    const eng::Size size = getContentSize();
    m_pLogo = add(eng::Sprite::create("start.png"), 0, "startlogo");
    m_pLogo->setPosition(size.width / 2, size.height / 2);
    m_pLogo->setScale(0.7f * PersonData::getInstance()->getUIScale());
    // Sent before the wait begins, so the request can already be under way during the splash.
    // Nothing later in this class waits for its result.
    doGetHttpParams();
    scheduleOnce([this](float) { initStart(); }, 2.0f, "initstart");
}

void Loading::doGetHttpParams() {
    auto http = HttpUtil::create();
    // Without the node no request is sent, and start-up goes on as usual.
    if (!http) return;
    http->setVisible(false);
    addChild(std::move(http), 0, "httputil");
}

void Loading::initStart() {
    eng::Director& director = eng::Director::getInstance();
    eng::SpriteFrameCache& frames = director.getSpriteFrameCache();
    // These sheets are loaded here directly, ahead of the asynchronous list, because the sprites
    // below look up their frames by name straight away. A failure is logged and building
    // continues.
    for (const char* plist : {"loading.plist", "helpBg.plist", "lumora_logo.plist"}) {
        const eng::Status added = frames.addSpriteFramesWithFile(plist);
        if (!added.isOk()) eng::logWarn("loading: %s", added.message().c_str());
    }
    m_bScreenBuilt = true;
    // The splash is hidden, not removed, so it stays a child of the layer and m_pLogo stays valid.
    if (m_pLogo != nullptr) m_pLogo->setVisible(false);

    const eng::Size visible = director.getVisibleSize();
    const float ui = PersonData::getInstance()->getUIScale();
    // Heights are laid out for a screen 640 high and scaled to the real one.
    const float sy = visible.height / 640.0f;

    eng::Sprite* bg = add(eng::Sprite::createWithSpriteFrameName("img_ddz_tybg03.png"), 0, "bg");
    bg->setAnchorPoint(eng::Vec2(0, 0));
    bg->setPosition(0, 0);

    eng::Sprite* logo =
        add(eng::Sprite::createWithSpriteFrameName("img_logo_tolvane.png"), 0, "logo");
    logo->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // 495 is the logo's top edge in the 640-high layout; half its height is taken off because the
    // anchor is the centre. A logo 100 high on a 720-high screen gives (495 - 50) * 1.125, about
    // 500.6. The bar frame below is placed the same way from 256.
    logo->setPosition(visible.width / 2, (495 - logo->getContentSize().height / 2) * sy);
    logo->setScale(ui);

    eng::Sprite* frame =
        add(eng::Sprite::createWithSpriteFrameName("img_loading_jdt.png"), 0, "barframe");
    frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    frame->setPosition(visible.width / 2, (256 - frame->getContentSize().height / 2) * sy);
    frame->setScale(ui);
    const eng::Size frameSize = frame->getContentSize();

    auto version = eng::Label::createWithSystemFont(
        YInternationWords::chineseWord("game_ver") + CallGetVersion(), "", 20);
    // The anchor is the text's top edge, so at y 0 it hangs just below the frame. As a child of
    // the frame it also takes on the frame's scale.
    version->setAnchorPoint(eng::Vec2(0.5f, 1));
    version->setPosition(221, 0);
    frame->add(std::move(version), 10, "version");

    eng::Sprite* back =
        frame->add(eng::Sprite::createWithSpriteFrameName("img_loading_jdt_bg.png"), -2, "barback");
    back->setPosition(frameSize.width / 2, frameSize.height / 2);

    m_pProgress = frame->add(eng::ProgressTimer::create("img_loading_jdt_ls.png"), -1, "progress");
    // Only the width follows the percentage, and midpoint x 0 keeps the left end fixed, so the bar
    // grows to the right along with the glow.
    m_pProgress->setBarChangeRate(eng::Vec2(1, 0));
    m_pProgress->setMidpoint(eng::Vec2(0, 1));
    m_pProgress->setPosition(frameSize.width / 2, frameSize.height / 2);
    m_pProgress->setPercentage(0);
    const eng::Size barSize = m_pProgress->getContentSize();
    eng::Sprite* glow = m_pProgress->add(
        eng::Sprite::createWithSpriteFrameName("img_loading_jdt_guang.png"), 0, kGlowTag);
    glow->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The start position for 0 %, by the same formula updateProgress uses; change both together.
    glow->setPosition(0 * (barSize.width / 100) - 40, barSize.height / 2);

    m_pPercentLabel = frame->add(eng::Label::createWithSystemFont("0", "", 20), 0, "percent");
    m_pPercentLabel->setPosition(frameSize.width - 50, frameSize.height / 2);

    struct Notice {
        const char* key;
        float size;
        float y;
    };
    // Each y is the bottom edge of a line, measured from the bottom of the screen and not scaled
    // by sy. The key selects the text and also names the node.
    const Notice notices[] = {{"ownerStr", 18, 90},
                              {"service_cp_str", 18, 62},
                              {"game_reg_str1", 18, 34},
                              {"game_reg_str_jd", 18, 8}};
    auto advice =
        eng::Label::createWithSystemFont(YInternationWords::chineseWord("advice_str"), "", 17);
    advice->setColor(kNoticeColor);
    advice->setAnchorPoint(eng::Vec2(0.5f, 1));
    advice->setPosition(visible.width / 2, visible.height - 9);
    addChild(std::move(advice), 0, "advice_str");
    for (const Notice& n : notices) {
        auto line =
            eng::Label::createWithSystemFont(YInternationWords::chineseWord(n.key), "", n.size);
        line->setColor(kNoticeColor);
        line->setAnchorPoint(eng::Vec2(0.5f, 0));
        line->setPosition(visible.width / 2, n.y);
        addChild(std::move(line), 0, n.key);
    }

    m_nLoadedCount = 0;
    m_bAllLoaded = false;
    // The bar's timer starts now but the sheets are requested half a second later, so the bar has
    // already moved a little by then.
    scheduleOnce([this](float) { loadImage(); }, 0.5f, "loadimage");
    schedule([this](float dt) { updateProgress(dt); }, "updateProgress", 0.05f);
}

void Loading::loadImage() {
    eng::TextureCache& textures = eng::Director::getInstance().getTextureCache();
    const std::vector<std::string>& names = sheetNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // The completion holds a handle, not the layer: it may arrive after the layer is gone.
        textures.addImageAsync(names[i] + ".png",
                               [self = ref<Loading>(), i, names](eng::Texture* texture) {
                                   if (Loading* layer = self.get())
                                       layer->sheetLoaded(i, names, texture != nullptr);
                               });
    }
}

void Loading::sheetLoaded(int index, const std::vector<std::string>& names, bool ok) {
    const std::string& name = names[index];
    if (ok) {
        eng::Director& director = eng::Director::getInstance();
        // The picture just loaded is passed on with the plist. If the cache no longer has it, the
        // plist is added on its own.
        eng::TexturePtr texture = director.getTextureCache().getTexture(name + ".png");
        const eng::Status added =
            texture
                ? director.getSpriteFrameCache().addSpriteFramesWithFile(name + ".plist", texture)
                : director.getSpriteFrameCache().addSpriteFramesWithFile(name + ".plist");
        if (!added.isOk())
            eng::logWarn("loading: sheet %s: %s", name.c_str(), added.message().c_str());
    } else {
        // Counted all the same: one missing picture must not keep the game on this screen.
        eng::logWarn("loading: sheet %s.png did not load", name.c_str());
    }
    ++m_nLoadedCount;
    // Reached once every sheet has reported, whether or not it loaded; this releases the bar from
    // 98.
    if (m_nLoadedCount == static_cast<int>(names.size())) m_bAllLoaded = true;
}

// Answers 0 until initStart has created the bar.
float Loading::percentage() const { return m_pProgress ? m_pProgress->getPercentage() : 0; }

void Loading::updateProgress(float) {
    if (m_pProgress == nullptr) return;
    // One point per 0.05 s tick while sheets are outstanding, five afterwards. If the last sheet
    // arrives at 40, the bar needs 12 more ticks, about 0.6 s, to reach 98.
    float p = m_pProgress->getPercentage() + (m_bAllLoaded ? 5.0f : 1.0f);
    // The bar waits at 98 for as long as sheets are missing, and 98 is also the highest figure
    // shown.
    if (p > 98) p = 98;
    m_pProgress->setPercentage(p);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(p));
    m_pPercentLabel->setString(text);
    if (eng::Node* glow = m_pProgress->getChildByTag(kGlowTag)) {
        // Keeps the glow's left edge 40 behind the end of the fill: at 50 % of a bar 500 wide, x
        // is 250 - 40 = 210.
        glow->setPositionX(p * (m_pProgress->getContentSize().width / 100) - 40);
    }
    if (p >= 98 && m_bAllLoaded) {
        // Stopped first, so that no later tick can replace the scene a second time.
        unschedule("updateProgress");
        eng::Director::getInstance().replaceScene(nextScene() ? nextScene()()
                                                              : MainScene::createScene(0));
    }
}

std::function<std::unique_ptr<eng::Scene>()>& Loading::nextScene() {
    // Starts out empty, which means the lobby. Callers assign through the returned reference, and
    // must do so before the bar finishes.
    static std::function<std::unique_ptr<eng::Scene>()> next;
    return next;
}
