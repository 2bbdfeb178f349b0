// Each page drawn by the offscreen renderer over the lobby, and the sign-in after a streak of
// 3 and of 8 days. DDZ_DIALOG_SHOTS names a folder to keep the pictures in for a person to
// look at.
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DialogFactory/HelpDialog.h"
#include "DialogFactory/MissionDialog.h"
#include "DialogFactory/PersonInfoDialog.h"
#include "DialogFactory/SetDialog.h"
#include "pages_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own instance, so the pictures of one test never mix with those of another.
class PageShots : public PagesFixture {
protected:
    // A failed save ends only this call, because the assertion returns from the helper; the
    // calling test carries on with its next page.
    void shoot(const std::string& name) {
        SCOPED_TRACE(name);
        // Drawing has to be switched on before the frame runs, since the screenshot is taken from
        // what that frame draws.
        eng::Director::getInstance().setDrawEveryFrame(true);
        frame();
        const fs::path file = m_out.path() / (name + ".png");
        ASSERT_TRUE(eng::Director::getInstance().saveScreenshot(file.string()).isOk());
        EXPECT_GT(fs::file_size(file), 10000u) << "a real picture, not an empty frame";
        // The copy is optional and replaces a picture of the same name, so a second run into the
        // same folder does not fail.
        if (const char* keep = std::getenv("DDZ_DIALOG_SHOTS")) {
            fs::create_directories(keep);
            fs::copy_file(file, fs::path(keep) / file.filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    gametest::TempDir m_out;
};

}  // namespace

TEST_F(PageShots, EachPageDrawsReadably) {
    PersonData::getInstance()->setName("Lan");
    setGold(4321);
    openLobby();
    advance(0.5);
    tap("MISSION_BTN");
    advance(0.5);
    shoot("missions");
    backKey();
    tap("myphoto");
    advance(0.5);
    shoot("profile_info");
    tap("proptab");
    advance(0.2);
    shoot("profile_props");
    backKey();
    tap("HELP_BTN");
    advance(0.5);
    shoot("help_questions");
    tap("tab1");
    shoot("help_rules");
    tap("tab2");
    shoot("help_service");
    backKey();
    tap("SET_BTN");
    advance(0.5);
    shoot("settings");
    backKey();
}

TEST_F(PageShots, SignInAfterAStreakOfThreeAndOfEight) {
    // The count starts at 2 because the fixture has already signed in on day 1. Days 4 to 7 are
    // played without a picture, as a skipped day would start the streak again.
    for (int streak = 2; streak <= 8; ++streak) {
        nextDay();
        openLobby();
        advance(2.5);
        ASSERT_TRUE(hasLayer(LoginDialog::kLayerName));
        if (streak == 3 || streak == 8) shoot("signin_streak" + std::to_string(streak));
        closeDialogs();
    }
}
