// The null mixer and skeletal animations.

#include "app/demo_assets.h"
#include "engine_fixture.h"

using namespace eng;

// Exercises the null audio engine, which keeps a text record of its calls, and skeletal animations
// loaded from XML. Each test starts from demo assets written to a temporary resource root, so
// relative names such as the click sound resolve there. The animation test loads a skeleton first,
// then creates an armature from it by name, starts an animation and steps the virtual clock to
// compare bone values at chosen times. The last test feeds in broken files and counts log lines.
class AudioAnim : public EngineTest {
protected:
    // The base runs first: it creates the folder behind tmp() and resets FileUtils, which would
    // drop a resource root set earlier. If writing the assets fails, the fatal assertion keeps the
    // test body from running.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(ddzdemo::writeDemoAssets(tmp() + "res", ""));
        FileUtils::getInstance().setResourceRoots({tmp() + "res"});
    }
};

TEST_F(AudioAnim, EffectsAreServedFromMemoryAfterTheFileIsGone) {
    AudioEngine& a = AudioEngine::getInstance();
    const std::string copy = tmp() + "restored.wav";
    ASSERT_TRUE(
        FileUtils::getInstance()
            .writeDataToFile(FileUtils::getInstance().getDataFromFile("sound/demo_click.wav"), copy)
            .isOk());
    // This first play has to happen while the file exists. The second one can only succeed from
    // memory, and it still gets an id of its own.
    const unsigned first = a.playEffect(copy);
    FileUtils::getInstance().removeFile(copy);
    const unsigned second = a.playEffect(copy);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(a.playEffect("sound/none.mp3"), 0u);
    EXPECT_EQ(a.playEffect("sound/none.mp3"), 0u);
    // Two failed plays of the same name leave a single log line, so a missing sound does not flood
    // the log.
    EXPECT_EQ(logCount("none.mp3"), 1);

    a.playBackgroundMusic("sound/demo_click.wav", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    // Ends the music although it was started as looping, so the playing flag can be checked
    // without waiting for real time.
    a.finishMusicForTest();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.pauseAllEffects();
    a.stopBackgroundMusic(true);
    const auto calls = a.recordedCalls();
    // Guards the access to the first and last entries. Only those two are pinned by text, which
    // leaves the record of the failed plays open.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "playEffect " + copy);
    EXPECT_EQ(calls.back(), "stopBackgroundMusic release");
}

TEST_F(AudioAnim, BonesFollowTheirKeysAndPlayCountsComeFromTheData) {
    ArmatureFactory& f = ArmatureFactory::getInstance();
    ASSERT_TRUE(f.loadAnimation("demo_star").isOk());
    ASSERT_TRUE(f.loadAnimation("demo_star").isOk());  // twice is harmless
    Layer* layer = runScene();
    Armature* a = layer->add(Armature::create("demo_star"));
    a->setPosition(100, 100);
    ASSERT_TRUE(a->play("play"));
    Node* body = a->getChildByName("body");
    ASSERT_NE(body, nullptr);
    // The dot hangs under the body, so its position is in the body's space and the body's own turn
    // and scale do not show in it.
    Node* dot = body->getChildByName("dot");  // parented bone
    ASSERT_NE(dot, nullptr);
    step(0.3);
    EXPECT_NEAR(body->getPositionY(), 10, 1e-3);  // halfway to the 0.6 s key
    EXPECT_NEAR(body->getScaleX(), 1.15f, 1e-3);
    EXPECT_NEAR(body->getRotation(), 22.5f, 1e-3);
    EXPECT_NEAR(dot->getPositionX(), 32 + 30 - 15, 1e-3);  // from the body's anchor
    step(1.2);  // loop="0": plays forever, at 1.5 s it is 0.3 s into the second play
    EXPECT_TRUE(a->isPlaying());
    // One play lasts 1.2 s: 0.3 + 1.2 = 1.5 s in total, less one full play, leaves 0.3 s.
    EXPECT_NEAR(a->currentTime(), 0.3f, 1e-3);

    ASSERT_TRUE(a->play("once"));  // another animation on the same node
    // Read before any frame has run: x must already be at the start value of the new animation.
    // The bone is looked up again, so the test does not rely on play() keeping the old nodes.
    EXPECT_EQ(a->getChildByName("body")->getPositionX(), 0);
    step(0.25);
    EXPECT_NEAR(a->getChildByName("body")->getPositionX(), 50, 1e-3);
    // The clock is now at 1.25 s, past the end of this animation, which unlike the first one stops
    // instead of starting over.
    step(1.0);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_NEAR(a->getChildByName("body")->getPositionX(), 100, 1e-3);  // the last key holds
    EXPECT_EQ(a->getChildByName("body")->getOpacity(), 0);
    EXPECT_FALSE(a->play("zadan"));
}

TEST_F(AudioAnim, MalformedAnimationFilesAreRejectedWithALogLine) {
    // Creates the case's folder before writing, as each case lives in a new one. A failed
    // assertion here leaves only the lambda, not the test.
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(tmp() + "res/" + rel).parent_path());
        ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(text, tmp() + "res/" + rel).isOk());
    };
    const std::string atlas = FileUtils::getInstance().getDataFromFile("ani/demo_star/texture.xml");
    struct Case {
        const char* name;
        std::string skeleton, atlas;
    };
    // The first four cases break the skeleton: a cut-off tag, a wrong root element, no skeleton
    // name, a negative loop count. The last two break the atlas; the frame there spans x 100 to
    // 100 + 64 = 164.
    const Case cases[] = {
        {"bad_xml", "<skeleton name=\"x\"><animation", atlas},
        {"no_root", "<other/>", atlas},
        {"no_name", "<skeleton><animation name=\"a\" duration=\"1\"/></skeleton>", atlas},
        {"neg_loop",
         "<skeleton name=\"n\"><animation name=\"a\" duration=\"1\" loop=\"-2\"/></skeleton>",
         atlas},
        {"frame_outside", "<skeleton name=\"o\"/>",
         "<atlas image=\"texture.png\"><frame name=\"f\" x=\"100\" y=\"0\" w=\"64\" "
         "h=\"64\"/></atlas>"},
        {"no_image", "<skeleton name=\"i\"/>", "<atlas image=\"missing.png\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = std::string("ani/") + c.name + "/";
        write(dir + "skeleton.xml", c.skeleton);
        write(dir + "texture.xml", c.atlas);
        // With the demo texture in place, the frame case can fail only on its rectangle, and the
        // other one only on the image name in its atlas. The names are wrapped in std::string
        // because == on char pointers would compare addresses.
        if (std::string(c.name) == "frame_outside" || std::string(c.name) == "no_image") {
            std::filesystem::copy_file(tmp() + "res/ani/demo_star/texture.png",
                                       tmp() + "res/" + dir + "texture.png");
        }
        // The log grows over all cases, so each one is measured as a difference: exactly one new
        // line per rejected load.
        const int before = logCount("animation rejected");
        EXPECT_FALSE(ArmatureFactory::getInstance().loadAnimation(c.name).isOk());
        EXPECT_EQ(logCount("animation rejected"), before + 1);
    }
    EXPECT_FALSE(ArmatureFactory::getInstance().loadAnimation("absent").isOk());
    // An armature of an unknown name is still a usable node: it has no bones, and play() reports
    // false.
    auto empty = Armature::create("absent");
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_FALSE(empty->play("play"));
}
