// Files, search paths, plists, sprite sheets and asynchronous texture loads.

#include <thread>

#include "app/demo_assets.h"
#include "engine_fixture.h"

using namespace eng;

// Covers the way from bytes on disk to textures and sprite frames. The plist test parses strings
// held in memory; the other tests write files under tmp(), point the resource roots at them and
// then load by relative name, so the roots have to be set before the first lookup. FileUtils is a
// shared singleton, while the frame and texture caches are reached through the Director and end
// with it.
class Resources : public EngineTest {
protected:
    // The path is joined by plain concatenation, so tmp() has to end in a separator. Parent
    // directories are made first because names such as "ani/x/skeleton.xml" are nested. A failed
    // ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void write(const std::string& rel, const std::string& data) {
        std::filesystem::create_directories(std::filesystem::path(tmp() + rel).parent_path());
        ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(data, tmp() + rel).isOk());
    }
};

TEST_F(Resources, SearchPathsInOrderThenTheRoot) {
    write("ui/a.txt", "ui");
    write("sound/a.txt", "sound");
    write("sound/b.txt", "sound-b");
    write("ani/x/skeleton.xml", "root");
    FileUtils& fu = FileUtils::getInstance();
    fu.setResourceRoots({tmp()});
    // a.txt exists in both ui and sound, and ui wins because it is listed earlier. b.txt is found
    // only at the sixth entry, so entries whose directory does not exist, such as qeui, must be
    // passed over without an error.
    fu.setSearchPaths({"ui", "ani", "qeui", "raw", "sound/boy", "sound", "sound/grils"});
    EXPECT_EQ(fu.getDataFromFile("a.txt"), "ui");
    EXPECT_EQ(fu.getDataFromFile("b.txt"), "sound-b");
    // No search path joined with this name gives a file, so the lookup has to end at the root
    // itself.
    EXPECT_EQ(fu.getDataFromFile("ani/x/skeleton.xml"), "root");
    EXPECT_EQ(fu.fullPathForFilename("none.txt"), "");
    EXPECT_EQ(fu.getDataFromFile("none.txt"), "");
    EXPECT_FALSE(fu.isFileExist(""));
    const std::string w = fu.getWritablePath();
    // Callers can append a file name to the writable path directly because of the closing slash.
    EXPECT_EQ(w.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(w));
}

TEST_F(Resources, PlistValuesAndRejectedFiles) {
    auto ok = parsePlist(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>boyName</key><array><string>阿强</string><string>Bo</string></array>"
        "<key>n</key><integer>-7</integer><key>r</key><real>1.5</real><key>t</key><true/>"
        "<key>d</key><dict><key>k</key><string>v</string></dict></dict></plist>");
    ASSERT_TRUE(ok.isOk()) << ok.status().message();
    const PlistValue& v = ok.value();
    EXPECT_EQ(v["boyName"].asArray().size(), 2u);
    EXPECT_EQ(v["boyName"].asArray()[0].asString(), "阿强");
    EXPECT_EQ(v["n"].asInt(), -7);
    EXPECT_DOUBLE_EQ(v["r"].asReal(), 1.5);
    EXPECT_TRUE(v["t"].asBool());
    EXPECT_EQ(v["d"]["k"].asString(), "v");
    // Looking up an absent key gives a value that can be indexed again and reads as an empty
    // string, so a chain of lookups needs no check at each level.
    EXPECT_EQ(v["missing"]["deeper"].asString(), "");

    const char* bad[] = {
        "<plist><dict><key>a</key>",                        // not well-formed
        "<plist><dict><key>a</key></dict></plist>",         // key without value
        "<plist><dict><string>x</string></dict></plist>",   // value without key
        "<plist><dict><key>a</key><blob/></dict></plist>",  // unknown element
        "<plist><dict><key>a</key><integer>z</integer></dict></plist>",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(parsePlist(b).isOk());
    }
    // The 200 opening tags are matched by 200 closing ones, so the text is well formed and it is
    // the nesting depth that gets refused.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    EXPECT_FALSE(parsePlist("<plist>" + deep + "</plist>").isOk());

    // The nested pair is origin then size, so the third number, 40, is the width. A lone pair has
    // no size and is refused; the outputs are not read after that.
    float x, y, w, h;
    EXPECT_TRUE(parsePlistRect("{{2,3},{40,50}}", x, y, w, h));
    EXPECT_EQ(w, 40);
    EXPECT_FALSE(parsePlistRect("{2,3}", x, y, w, h));
}

TEST_F(Resources, SheetFramesAreGlobalAndRemovablePerPlist) {
    ASSERT_TRUE(ddzdemo::writeDemoAssets(tmp() + "res", ""));
    FileUtils::getInstance().setResourceRoots({tmp() + "res"});
    SpriteFrameCache& fc = director().getSpriteFrameCache();
    ASSERT_TRUE(fc.addSpriteFramesWithFile("ui/demo.plist").isOk());
    ASSERT_TRUE(fc.hasSpriteFrame("demo_card.png"));
    auto card = Sprite::createWithSpriteFrameName("demo_card.png");
    EXPECT_EQ(card->getContentSize(), Size(126, 171));
    EXPECT_EQ(card->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Removal goes by the plist's name and takes its frames out of the cache, but a sprite made
    // earlier holds its own reference.
    fc.removeSpriteFramesFromFile("ui/demo.plist");
    EXPECT_FALSE(fc.hasSpriteFrame("demo_card.png"));
    EXPECT_EQ(card->getContentSize(), Size(126, 171));  // the sprite keeps its frame

    // write() starts at tmp() while the resource root is tmp() + "res", hence the extra "res/"
    // here and not in the load below.
    write("res/ui/broken.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(fc.addSpriteFramesWithFile("ui/broken.plist").isOk());
    EXPECT_FALSE(fc.addSpriteFramesWithFile("ui/absent.plist").isOk());
    // The malformed sheet and the absent one are both logged with this phrase, which makes at
    // least two entries.
    EXPECT_GE(logCount("sprite sheet rejected"), 2);
}

TEST_F(Resources, AWholePictureFrameCoversItsTextureAndIsNamed) {
    ASSERT_TRUE(ddzdemo::writeDemoAssets(tmp() + "res", ""));
    FileUtils::getInstance().setResourceRoots({tmp() + "res"});
    TexturePtr t = director().getTextureCache().addImage("ui/demo_nub.png");
    ASSERT_NE(t, nullptr);
    SpriteFramePtr named = makeWholeTextureFrame(t, "ui/demo_nub.png");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->texture, t);
    EXPECT_EQ(named->rect, Rect(0, 0, float(t->width()), float(t->height())));
    EXPECT_EQ(named->originalSize, t->size());
    EXPECT_EQ(named->name, "ui/demo_nub.png");
    // Without a name the frame is called by its texture's path, as a sprite made from a file.
    EXPECT_EQ(makeWholeTextureFrame(t)->name, t->path());
    // The sprite is made from the same path, and the pointer comparison below shows that it shares
    // the cached texture t instead of loading a second copy.
    auto sprite = Sprite::create("ui/demo_nub.png");
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->name, t->path());
    EXPECT_EQ(sprite->getSpriteFrame()->texture, t);
    // A null texture gives a null frame even when a name is passed, so callers test the frame
    // itself.
    EXPECT_EQ(makeWholeTextureFrame(nullptr, "ui/absent.png"), nullptr);
}

TEST_F(Resources, AsyncTextureLoadsCompleteOnTheGameThread) {
    ASSERT_TRUE(ddzdemo::writeDemoAssets(tmp() + "res", ""));
    // A PNG signature over garbage: the decoder itself fails (on the worker, SDL then keeps
    // an error text for that thread, which must not show as a leak at exit).
    write("res/ui/corrupt.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x'));
    // The virtual-clock backends decode at once, so no frame depends on thread timing.
    EXPECT_FALSE(director().getTextureCache().decodeOnWorker());
    ASSERT_TRUE(director().useBackend(BackendKind::Offscreen, 64, 64).isOk());
    EXPECT_FALSE(director().getTextureCache().decodeOnWorker());
    for (const bool onWorker : {true, false}) {
        SCOPED_TRACE(onWorker ? "on the worker" : "at once");
        FileUtils::getInstance().setResourceRoots({tmp() + "res"});
        // Fetched anew in each pass, because the Director that owned the previous cache was
        // destroyed at the end of the last one.
        TextureCache& tc = director().getTextureCache();
        tc.setDecodeOnWorker(onWorker);
        std::vector<std::string> done;
        std::thread::id thread;
        for (const char* f :
             {"ui/demo.png", "ui/demo_nub.png", "ui/absent.png", "ui/corrupt.png"}) {
            // f is captured by copy since the loop variable is gone when the call-back runs; done
            // and thread can be references because step(0) delivers the calls within this pass.
            tc.addImageAsync(f, [&, f](Texture* t) {
                done.push_back(std::string(f) + (t ? " ok" : " failed"));
                thread = std::this_thread::get_id();
            });
        }
        // Waits for the decoding only, so that all four results are ready for the single step
        // below and the test does not depend on thread timing.
        tc.waitForWorker();
        EXPECT_TRUE(done.empty());  // nothing runs before the next frame
        step(0);
        // A failed load must call back too, with a null texture: two pictures and two failures
        // make four. Their order is left open, so the entries are searched for.
        ASSERT_EQ(done.size(), 4u);
        EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_EQ(tc.pendingAsyncLoads(), 0);
        EXPECT_NE(tc.getTexture("ui/demo.png"), nullptr);
        EXPECT_NE(std::find(done.begin(), done.end(), "ui/absent.png failed"), done.end());
        EXPECT_NE(std::find(done.begin(), done.end(), "ui/corrupt.png failed"), done.end());
        // The sheet's frames then use the cached texture.
        ASSERT_TRUE(director()
                        .getSpriteFrameCache()
                        .addSpriteFramesWithFile("ui/demo.plist", tc.getTexture("ui/demo.png"))
                        .isOk());
        EXPECT_EQ(director().getSpriteFrameCache().getSpriteFrameByName("demo_star.png")->texture,
                  tc.getTexture("ui/demo.png"));
        // A load not yet completed when the engine shuts down is dropped safely.
        tc.addImageAsync("ui/demo_gold.png",
                         [](Texture*) { ADD_FAILURE() << "ran after shutdown"; });
        // Destroyed with the last load still pending; tc is dangling from here on.
        Director::destroyInstance();
    }
}
