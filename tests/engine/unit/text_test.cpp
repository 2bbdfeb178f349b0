// Labels: TrueType with boxes and wrapping, bitmap fonts, character maps, missing fonts.

#include "app/demo_assets.h"
#include "engine_fixture.h"

using namespace eng;

// Measures labels by content size and line count for system, bitmap and character-map fonts, and
// by log entries where a font or image cannot be found. SetUp writes the demo assets to the
// temporary folder, makes it the resource root and then sets the system font, so the relative
// names in the tests resolve there. The two tests that measure system text are skipped when
// DDZ_TEST_FONT is empty.
class Text : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(ddzdemo::writeDemoAssets(tmp() + "res", DDZ_TEST_FONT));
        FileUtils::getInstance().setResourceRoots({tmp() + "res"});
        Label::setSystemFontFile(DDZ_TEST_FONT);
    }
};

TEST_F(Text, SystemFontSizeIsKnownAsSoonAsTheTextIsSet) {
    if (std::string(DDZ_TEST_FONT).empty()) GTEST_SKIP() << "no CJK font installed";
    auto l = Label::createWithSystemFont("金币", "Arial", 24);
    const Size two = l->getContentSize();
    EXPECT_GT(two.width, 30);
    EXPECT_GT(two.height, 20);
    l->setString("金币金币");
    EXPECT_NEAR(l->getContentSize().width, 2 * two.width, 2);
    EXPECT_EQ(l->getLineCount(), 1);
    l->setString("第一行\n第二行");
    EXPECT_EQ(l->getLineCount(), 2);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(Text, BoxesWrapCjkAnywhereAndWordsAtSpaces) {
    if (std::string(DDZ_TEST_FONT).empty()) GTEST_SKIP() << "no CJK font installed";
    // Twenty characters at about 20 points each need about 400 points, so a box 100 wide has to
    // break them into at least four lines although there is no space to break at.
    auto cjk = Label::createWithSystemFont("一二三四五六七八九十一二三四五六七八九十", "", 20,
                                           Size(100, 0));
    EXPECT_GE(cjk->getLineCount(), 4);
    EXPECT_FLOAT_EQ(cjk->getContentSize().width, 100);
    auto words = Label::createWithSystemFont("alpha beta gamma delta", "", 20, Size(80, 200),
                                             TextHAlign::Center, TextVAlign::Center);
    EXPECT_GE(words->getLineCount(), 2);
    EXPECT_EQ(words->getContentSize(), Size(80, 200));
}

TEST_F(Text, BitmapFontsDrawOnlyTheirCharacters) {
    auto gold = Label::createWithBMFont("ui/demo_gold.fnt", "12;");
    EXPECT_FLOAT_EQ(gold->getContentSize().width, 3 * 16);  // xadvance 16 each
    EXPECT_FLOAT_EQ(gold->getContentSize().height, 30);
    gold->setString("1x2");  // "x" is not in the font: no advance, no picture
    EXPECT_FLOAT_EQ(gold->getContentSize().width, 2 * 16);
    auto missing = Label::createWithBMFont("ui/none.fnt", "123");
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(logCount("none.fnt"), 1);
}

TEST_F(Text, CharacterMapsKeepACellForCharactersOutsideTheMap) {
    struct Case {
        const char* text;
        float width;
    };
    // Widths are 17 per character. ':' follows '9' in ASCII, while '-' and ' ' come before the
    // start character '0', yet " 9" still takes 2 × 17 = 34.
    const Case cases[] = {{"0", 17}, {"10:25", 85}, {"-15", 51}, {" 9", 34}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = Label::createWithCharMap("ui/demo_nub.png", 17, 21, '0', c.text);
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(l->getContentSize().height, 21);
    }
    // The map may also be a sprite frame: the frame cache is asked first.
    ASSERT_TRUE(director().getSpriteFrameCache().addSpriteFramesWithFile("ui/demo.plist").isOk());
    auto fromFrame = Label::createWithCharMap("demo_bar_fill.png", 30, 24, '0', "0123456789");
    EXPECT_FLOAT_EQ(fromFrame->getContentSize().width, 300);
    // Without an image the layout still uses the given cell size: 2 × 17 = 34.
    auto none = Label::createWithCharMap("ui/absent.png", 17, 21, '0', "12");
    EXPECT_FLOAT_EQ(none->getContentSize().width, 34);
    EXPECT_EQ(logCount("no character map image \"ui/absent.png\""), 1);
}

TEST_F(Text, AMissingTrueTypeFontDrawsNothingAndLogsOnce) {
    // SetUp has already set a font, so it is cleared and the caches are purged before the labels
    // are made.
    Label::setSystemFontFile("");
    Label::purgeFontCaches();
    ASSERT_TRUE(director().useBackend(BackendKind::Offscreen, 960, 640).isOk());
    Layer* layer = runScene();
    layer->add(Label::createWithSystemFont("你好", "", 30));
    layer->add(Label::createWithSystemFont("再见", "", 30, Size(100, 40)));
    // Two labels lack a font in this one frame, yet a single log entry is expected.
    step(0);
    EXPECT_EQ(logCount("no system font"), 1);
}
