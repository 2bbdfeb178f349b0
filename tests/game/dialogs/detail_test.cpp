/*
 * Tests the dialog that shows the details of a finished hand: which portrait it picks, what it
 * writes for each seat and for the multiples, and where its buttons lead. Apart from the portrait
 * test, which calls getImage directly, each test opens the dialog with a hand from lostHand, lets
 * it pop in for 0.3 s and then reads or taps nodes by their path under at().
 */
#include "DialogFactory/DetialDialog.h"
#include "dialog_fixture.h"
#include "engine/sprite/sprite.h"

namespace {

class DetailTest : public DialogFixture {
protected:
    static std::string at(const std::string& rest) { return "detaillayer/detailbg/" + rest; }
};

}  // namespace

TEST_F(DetailTest, PortraitsFollowRoleResultAndSex) {
    struct Case {
        int lord, seat, sex, score;
        const char* image;
        float scale;
    };
    // The columns are lord, seat, sex and score. A seat equal to lord gets a landlord picture, and
    // a score of 0 counts as a loss, as the second case shows. Losing portraits keep scale 1,
    // while winning ones are reduced to 0.95 or, for the farmer of sex 1, to 0.9.
    const Case cases[] = {
        {1, 1, 1, -10, "img_lose_yeye.png", 1.0f},  {1, 1, 0, 0, "img_lose_nainai.png", 1.0f},
        {1, 1, 1, 10, "img_ddz_tx_bdz.png", 0.95f}, {1, 1, 0, 10, "img_ddz_tx_gdz.png", 0.95f},
        {0, 1, 1, -5, "img_lose_nanhai.png", 1.0f}, {2, 0, 0, -5, "img_lose_nvhai.png", 1.0f},
        {0, 2, 1, 1, "img_ddz_tx_bnm.png", 0.9f},   {0, 2, 0, 1, "img_ddz_tx_gnm.png", 0.95f},
    };
    for (const Case& c : cases) {
        float scale = 0;
        EXPECT_EQ(DetialDialog::getImage(c.lord, c.seat, c.sex, c.score, scale), c.image);
        EXPECT_FLOAT_EQ(scale, c.scale) << c.image;
    }
}

TEST_F(DetailTest, ShowsEverySeatAndTheMultiples) {
    DetialDialog::Show(lostHand(-300), nullptr);
    advance(0.3);
    struct Seat {
        const char* block;
        const char *photo, *role, *result, *score, *gold;
    };
    // Left: the winning landlord, a boy; right: a girl farmer who lost; the human a boy farmer.
    const Seat seats[] = {
        {"seat0/", "img_ddz_tx_bdz.png", "img_zi_dz.png", "img_zi_sheng.png", "/600", "12600"},
        {"seat1/", "img_lose_nanhai.png", "img_zi_nm.png", "img_zi_bai.png", ".300", "4700"},
        {"seat2/", "img_lose_nvhai.png", "img_zi_nm.png", "img_zi_bai.png", ".300", "2000;"},
    };
    for (const Seat& s : seats) {
        SCOPED_TRACE(s.block);
        EXPECT_EQ(frame(at(s.block) + "role"), s.role);
        EXPECT_EQ(frame(at(s.block) + "result"), s.result);
        EXPECT_EQ(text(at(s.block) + "score"), s.score);
        EXPECT_EQ(text(at(s.block) + "gold"), s.gold);
        eng::Node* block = node(at(s.block));
        ASSERT_NE(block, nullptr);
        // The photo is not a direct child of the seat block but sits one level deeper, so each
        // child is searched for it.
        bool photo = false;
        for (eng::Node* n : block->getChildren())
            if (auto* f = n->getChildByName("photo"))
                photo = dynamic_cast<eng::Sprite*>(f)->getSpriteFrame()->name == s.photo;
        EXPECT_TRUE(photo) << s.photo;
    }
    // The total is the product of the four multiples checked below: 1 x 2 x 2 x 3 = 12. The base
    // of 100 is not part of it.
    EXPECT_EQ(text(at("total")), "12") << "spring x bomb x doubling x grab";
    EXPECT_EQ(text(at("base")), "100");
    EXPECT_EQ(text(at("spring")), ":1");
    EXPECT_EQ(text(at("bomb")), ":2");
    EXPECT_EQ(text(at("double")), ":2");
    EXPECT_EQ(text(at("grab")), ":3");
}

TEST_F(DetailTest, ContinueRunsTheCallbackBackAndCloseGoToTheLobby) {
    DetialDialog::Show(lostHand(), counting());
    // If this second call opened another dialog, the single tap on Continue below would leave one
    // open.
    DetialDialog::Show(lostHand(), counting());  // ignored while open
    advance(0.3);
    backKey();
    EXPECT_TRUE(DetialDialog::isOpen()) << "the back key does nothing";
    tapNode(at(DetialDialog::kContinueButton));
    EXPECT_EQ(m_calls, 1);
    EXPECT_FALSE(DetialDialog::isOpen());

    for (const char* button : {DetialDialog::kBackButton, DetialDialog::kCloseButton}) {
        SCOPED_TRACE(button);
        // The previous button ends in the lobby, so each round starts from a fresh scene;
        // otherwise inLobby could already be true before the tap. The call count stays at the 1
        // from Continue, as these buttons must not run the callback.
        eng::Director::getInstance().replaceScene(eng::Scene::create());
        frames(2);
        DetialDialog::Show(lostHand(), counting());
        advance(0.3);
        tapNode(at(button));
        frames(2);
        EXPECT_TRUE(inLobby());
        EXPECT_EQ(m_calls, 1);
    }
}
