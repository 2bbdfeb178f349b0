// The profile page: the name through the host's editor (empty, refused, too long, emoji,
// broken bytes), the sex choice, both surviving a restart and showing on the table's head;
// the experience line; the props rows.
#include "DialogFactory/PersonInfoDialog.h"
#include "GameHostCallbacks.h"
#include "YInternationWords.h"
#include "engine/ui/progress_timer.h"
#include "pages_fixture.h"

namespace {

// The helpers read what the player would see from the scene's nodes, so a test can compare the
// stored profile with the page, the toast and the table.
class Profile : public PagesFixture {
protected:
    // Needs the lobby on screen, because the page is reached through the lobby's photo. An
    // assertion that fails here does not stop the calling test.
    void openProfile() {
        tap("myphoto");
        frame();
        ASSERT_TRUE(hasLayer(PersonInfoDialog::kLayerName));
    }
    std::string shownName() {
        return labelText(
            path("personinfolayer/personinfonode/personinfobg/PERSONUSERPARENT/PERSONUSERNAME"));
    }
    std::string toast() { return labelText(path("TOAST_LAYER/banner/text")); }
    // The name on the human's head at the table.
    std::string headName() {
        // A missing table, panel or label falls through to "(none)", so a test fails on a readable
        // difference instead of a null pointer. The first label among the panel's children is
        // taken as the name.
        eng::Node* panel = table() ? table()->findByPath("cpshake/USER_SHADE") : nullptr;
        for (eng::Node* c : panel ? panel->getChildren() : std::vector<eng::Node*>())
            if (auto* l = dynamic_cast<eng::Label*>(c)) return l->getString();
        return "(none)";
    }
    // Without a table the answer is "(none)", which matches no picture name.
    std::string headPhoto() {
        return table() ? frameOf(table()->findByPath("cpshake/cphoto")) : "(none)";
    }
};

// Counts the characters of valid UTF-8 (fails on broken text).
int utf8Chars(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length of the character. For example 0xF0 >> 3
        // is 30, so four bytes, and 0xE2 >> 4 is 14, so three. A continuation byte such as 0x80,
        // or 0xFF, fits no pattern and gives 0.
        const size_t len = c < 0x80 ? 1 : c >> 5 == 6 ? 2 : c >> 4 == 14 ? 3 : c >> 3 == 30 ? 4 : 0;
        // The length is tested against the end of the text before the following bytes are read.
        // The -1 for broken text then fails the caller's check for at least one character.
        if (len == 0 || i + len > s.size()) return -1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return -1;
        i += len;
        ++n;
    }
    return n;
}

}  // namespace

TEST_F(Profile, NameFromTheHostsEditorIsKeptValidAndSurvivesARestart) {
    PersonData::getInstance()->setName("Lan");
    openLobby();
    advance(0.5);
    openProfile();
    EXPECT_EQ(shownName(), "Lan");
    tap(PersonInfoDialog::kEditButton);
    // The tap sends exactly one request to the host, carrying the present name for the editor to
    // start from.
    ASSERT_EQ(m_hostLog.edits, std::vector<std::string>{"Lan"});

    std::string emoji;
    for (int i = 0; i < 30; ++i) emoji += "\xF0\x9F\x98\x80";  // U+1F600
    struct Case {
        std::string name;
        int status;
        std::string stored;  // "" : the old name stays
        const char* tip;
    };
    // Only status 2 accepts a name; 0 and 1 keep the old one, each with its own tip. An accepted
    // text is cleaned first, so spaces alone or 0xFF 0xFE count as empty. The limit is 16
    // characters, not bytes: 30 emoji are cut to 16, which is 64 bytes. In the mixed case the lone
    // 0xC3, the surrogate ED A0 80 and the newline go, and the euro sign stays. Its literal is
    // split because a hex escape would otherwise swallow the following "b" or "c".
    const Case cases[] = {
        {"Mei", 0, "", "nicknameempty"},
        {"Mei", 1, "", "nicknameerror"},
        {"", 2, "", "nicknameempty"},
        {"   ", 2, "", "nicknameempty"},
        {"\xFF\xFE", 2, "", "nicknameempty"},
        {"Mei", 2, "Mei", "nicknamesuccess"},
        {std::string(200, 'a'), 2, std::string(16, 'a'), "nicknamesuccess"},
        {emoji, 2, emoji.substr(0, 16 * 4), "nicknamesuccess"},
        {"A\xC3"
         "b\xE2\x82\xAC\xED\xA0\x80"
         "c\n",
         2,
         "Ab\xE2\x82\xAC"
         "c",
         "nicknamesuccess"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 2, "\xE4\xBD\xA0\xE5\xA5\xBD", "nicknamesuccess"},
    };
    // Carries the expected name from case to case: a refused answer must leave whatever the last
    // accepted one stored, which is "Mei" only from the sixth row on.
    std::string current = "Lan";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 12) + " / " + std::to_string(c.status));
        GameHostCallbacks::instance().showUserEdit(c.name, c.status);  // the bridge's answer
        frame();
        if (!c.stored.empty()) current = c.stored;
        EXPECT_EQ(PersonData::getInstance()->getName(), current);
        EXPECT_EQ(shownName(), current);
        EXPECT_GE(utf8Chars(PersonData::getInstance()->getName()), 1);
        EXPECT_LE(utf8Chars(PersonData::getInstance()->getName()), PersonInfoDialog::kMaxNameChars);
        EXPECT_EQ(toast(), YInternationWords::getTips(c.tip));
        // The toast has to be gone before the next case, or its check could read the old text.
        waitToast();
    }

    // The page closed before the editor answered: a refused answer changes nothing, an
    // accepted one is still stored.
    backKey();
    EXPECT_FALSE(hasLayer(PersonInfoDialog::kLayerName));
    GameHostCallbacks::instance().showUserEdit("Refused", 1);
    EXPECT_EQ(PersonData::getInstance()->getName(), current);
    GameHostCallbacks::instance().showUserEdit("Late", 2);
    current = "Late";
    EXPECT_EQ(PersonData::getInstance()->getName(), current);

    // From here the name can only come from storage, and the table's head must show the same one
    // as the page did.
    restart();
    EXPECT_EQ(PersonData::getInstance()->getName(), current);
    setGold(20000);
    openLobby();
    advance(0.5);
    tap(MainScene::kQuickPlay);
    frame();
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(headName(), current);
}

TEST_F(Profile, SexChoiceSurvivesARestartAndShowsAtTheTable) {
    // Starting from the male choice makes the tap on "female" a real change, whatever the default
    // is.
    PersonData::getInstance()->setSex(true);
    openLobby();
    advance(0.5);
    openProfile();
    EXPECT_NE(PersonInfoDialog::maleIcon, nullptr);
    EXPECT_TRUE(PersonInfoDialog::maleIcon->isVisible());
    tap("female");
    EXPECT_FALSE(PersonData::getInstance()->getSex());
    ASSERT_NE(PersonInfoDialog::femaleIcon, nullptr);
    EXPECT_TRUE(PersonInfoDialog::femaleIcon->isVisible());
    EXPECT_FALSE(PersonInfoDialog::maleIcon->isVisible());
    // The choice shows in two places, the icon of the page and the mark on the menu item, and both
    // have to move together.
    EXPECT_FALSE(PersonInfoDialog::maleMenuItem->getChildByName("mark")->isVisible());
    backKey();

    restart();
    // Read before the page is opened, so the value comes from storage and not from anything the
    // page does on opening.
    EXPECT_FALSE(PersonData::getInstance()->getSex());
    setGold(20000);
    openLobby();
    advance(0.5);
    openProfile();
    EXPECT_TRUE(PersonInfoDialog::femaleMenuItem->getChildByName("mark")->isVisible());
    backKey();
    tap(MainScene::kQuickPlay);
    frame();
    ASSERT_NE(table(), nullptr);
    // The table picks its head picture from the stored sex, so this is the picture for the female
    // choice.
    EXPECT_EQ(headPhoto(), "img_ddz_tx_gnm.png");
}

// The experience line the page draws, and the level rule at and beyond the top threshold.
TEST_F(Profile, ExperienceLineAndTabs) {
    struct Case {
        int exp, level, progress, cap;
        const char* text;  // with "K" for the thousand word and "W" for the ten-thousand one
    };
    // An experience of 15000 is level 7 with 5000 of 20000 gained, and the line reads "5000/2W".
    // Only the cap is shortened, the progress stays in full: 2000 becomes "2K", while 300 is too
    // small and is left as it is.
    const Case cases[] = {
        {0, 1, 0, 300, "0/300"},
        {1500, 3, 500, 2000, "500/2K"},
        {15000, 7, 5000, 20000, "5000/2W"},
        {100000000, 18, 100000000, 100000000, "100000000/10000W"},
        {2000000000, 18, 100000000, 100000000, "100000000/10000W"},
    };
    const std::string k = YInternationWords::chineseWord("qian");
    const std::string w = YInternationWords::chineseWord("wan");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        // Starting at -1 proves that both values are written, even when the right progress is 0.
        int progress = -1, cap = -1;
        EXPECT_EQ(PersonData::getCH(c.exp, progress, cap), c.level);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(cap, c.cap);
        std::string text = c.text;
        // The letter at the end of the expected text is swapped for the word the game itself
        // supplies, so the table above needs no Chinese text.
        if (text.back() == 'K') text = text.substr(0, text.size() - 1) + k;
        if (text.back() == 'W') text = text.substr(0, text.size() - 1) + w;
        EXPECT_EQ(PersonInfoDialog::getExpProgress(progress, cap), text);
        EXPECT_LE(progress, cap) << "the bar never passes full";
    }

    openLobby();
    advance(0.5);
    openProfile();
    int progress = 0, cap = 0;
    // The expected line is worked out from the player's present experience, so the check does not
    // depend on what the fixture starts with.
    PersonData::getCH(PersonData::getInstance()->getExp(), progress, cap);
    ASSERT_NE(PersonInfoDialog::progressLb, nullptr);
    EXPECT_EQ(PersonInfoDialog::progressLb->getString(),
              PersonInfoDialog::getExpProgress(progress, cap));
    EXPECT_EQ(labelText(path("personinfolayer/personinfonode/personinfobg/winrate")), "0.0%");
    // The page opens on the information tab, and exactly one of the two nodes is visible before
    // and after the switch.
    EXPECT_TRUE(PersonInfoDialog::perInfoNode->isVisible());
    EXPECT_FALSE(PersonInfoDialog::propNode->isVisible());
    tap("proptab");
    EXPECT_FALSE(PersonInfoDialog::perInfoNode->isVisible());
    EXPECT_TRUE(PersonInfoDialog::propNode->isVisible());

    struct Remain {
        int seconds;
        std::string text;
    };
    // 90061 seconds are 1 day, 1 hour, 1 minute and 1 second, and the odd second is dropped. Less
    // than a minute, zero and a negative rest all give an empty text.
    const Remain remains[] = {
        {86400 + 3600 + 61, "1" + YInternationWords::chineseWord("day") + "1" +
                                YInternationWords::chineseWord("hour") + "1" +
                                YInternationWords::chineseWord("minute")},
        {59, ""},
        {0, ""},
        {-5, ""},
    };
    for (const Remain& r : remains)
        EXPECT_EQ(PersonInfoDialog::remainTime(r.seconds), r.text) << r.seconds;
}
