/*
 * Drives a real engine instance the way a player would and hands the dialog tests simple ways to
 * look at the outcome. Input is queued on the director and takes effect as frames run, so the
 * gestures run their own frames and a test can check state right after them. Nodes are found by
 * path from the running scene, gold goes through the project facade, and two canned results feed
 * the dialogs. The picture helper opens a dialog, waits, saves the frame and swaps in a new scene.
 */
#include "dialog_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "MainScene.h"
#include "MyRand.h"
#include "ddzProject.h"
#include "engine/anim/armature.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/text/label.h"

// m_writable is declared before m_engine, so the temporary folder exists by the time its path is
// passed here.
DialogFixture::DialogFixture(int widthPx, int heightPx)
    : m_engine(DDZ_TEST_RESOURCES "/", m_writable.str(), true, true, widthPx, heightPx) {
    eng::SpriteFrameCache& frames = eng::Director::getInstance().getSpriteFrameCache();
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(DDZ_TEST_RESOURCES) / "ui")) {
        if (entry.path().extension() != ".plist") continue;
        EXPECT_TRUE(frames.addSpriteFramesWithFile(entry.path().filename().string()).isOk())
            << entry.path();
    }
    eng::Director::getInstance().runWithScene(eng::Scene::create());
    m_engine.frames(1);
}

// The armature factory goes before m_engine, because members are destroyed only after this body
// has run.
DialogFixture::~DialogFixture() {
    setMyRandSecondsSource(nullptr);
    eng::ArmatureFactory::destroyInstance();
}

void DialogFixture::tap(eng::Vec2 p) {
    eng::Director& d = eng::Director::getInstance();
    d.queueTouch(eng::TouchPhase::Began, p);
    m_engine.frames(1);
    m_engine.advance(0.05);
    d.queueTouch(eng::TouchPhase::Ended, p);
    m_engine.frames(1);
}

// ASSERT_NE returns from this function only; the calling test carries on after the failure.
void DialogFixture::tapNode(const std::string& path) {
    eng::Node* n = node(path);
    ASSERT_NE(n, nullptr) << path;
    tap(centreOf(n));
}

void DialogFixture::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    eng::Director& d = eng::Director::getInstance();
    d.queueTouch(eng::TouchPhase::Began, from);
    m_engine.frames(1);
    for (int i = 1; i <= steps; ++i) {
        // t runs from 1/steps to 1, so the last move lands on the target: 0 to 60 in 6 steps gives
        // 10, 20 and so on up to 60.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        d.queueTouch(eng::TouchPhase::Moved, from + (to - from) * t);
        m_engine.frames(1);
    }
    d.queueTouch(eng::TouchPhase::Ended, to);
    m_engine.frames(1);
}

void DialogFixture::backKey() {
    eng::Director& d = eng::Director::getInstance();
    d.queueKey(eng::KeyCode::Back, true);
    d.queueKey(eng::KeyCode::Back, false);
    m_engine.frames(1);
}

eng::Vec2 DialogFixture::centreOf(const eng::Node* n) { return gametest::centreOf(n); }

std::string DialogFixture::text(const std::string& path) {
    auto* label = dynamic_cast<eng::Label*>(node(path));
    return label ? label->getString() : "";
}

std::string DialogFixture::frame(const std::string& path) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node(path));
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->name : "";
}

bool DialogFixture::inLobby() { return scene()->getChildByName(MainScene::kLayerName) != nullptr; }

int DialogFixture::gold() {
    UserInfo_st info{};
    ddzProject::manager_GetPlayerInfo(&info, 1);
    return info.m_nGold;
}

void DialogFixture::setGold(int amount) {
    // The facade takes a difference: going from 4700 to 500 passes -4200. Widening first keeps the
    // subtraction out of int overflow.
    ddzProject::manager_DataEntryTryGold(static_cast<int64_t>(amount) - gold());
}

ResultValues DialogFixture::lostHand(int myScore) {
    ResultValues v;
    v.baseScore = 100;
    v.springMul = 1;
    v.bombMul = 2;
    v.doubleMul = 2;
    v.grabMul = 3;
    v.leftSex = 1;
    v.rightSex = 0;
    v.mySex = 1;
    v.lordSeat = 0;
    // The scores sum to zero and ignore the multipliers above: -300 gives 600, -300, -300.
    v.leftScore = -2 * myScore;
    v.rightScore = myScore;
    v.myScore = myScore;
    v.leftGold = 12600;
    v.myGold = 4700;
    v.rightGold = 20000000;
    return v;
}

ResultValues DialogFixture::wonHand(int myScore) {
    ResultValues v = lostHand(-myScore);
    v.lordSeat = 1;
    // Halving truncates, so an odd score no longer sums to zero: 301 gives -150, -150, 301.
    v.leftScore = -myScore / 2;
    v.rightScore = -myScore / 2;
    v.myScore = myScore;
    return v;
}

void DialogShotsFixture::SetUp() {
    auto background = eng::Sprite::createWithSpriteFrameName("img_ddz_sence.png");
    background->setAnchorPoint(eng::Vec2(0, 0));
    scene()->add(std::move(background), -1);
}

void DialogShotsFixture::shoot(const std::string& name, const std::function<void()>& open,
                               double settle) {
    namespace fs = std::filesystem;
    SCOPED_TRACE(name);
    open();
    advance(settle);
    const fs::path file = m_out.path() / (name + ".png");
    ASSERT_TRUE(eng::Director::getInstance().saveScreenshot(file.string()).isOk());
    EXPECT_GT(fs::file_size(file), 10000u) << "a real picture, not an empty frame";
    if (const char* keep = std::getenv("DDZ_DIALOG_SHOTS")) {
        fs::create_directories(keep);
        fs::copy_file(file, fs::path(keep) / file.filename(), fs::copy_options::overwrite_existing);
    }
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    frames(2);
    // SetUp adds the background to the running scene, so it has to follow the swap.
    SetUp();
}
