// The table's offers: the gift pack at the end of a hand and the card-counter offer button,
// with purchases answered by a scripted host.
#include <memory>
#include <vector>

#include "DialogFactory/GiftPack.h"
#include "DialogFactory/NoteCardDialog.h"
#include "HttpData.h"
#include "PersonData.h"
#include "engine/sprite/sprite.h"
#include "platform/desktop_host.h"
#include "platform/host_app.h"
#include "purchase_flow.h"
#include "table_fixture.h"

namespace {

// Notes each goods id and gives no answer, so an order stays open until the test reports the
// outcome itself.
class AskingHost : public platform::DesktopHost {
public:
    explicit AskingHost(std::vector<int>* asked) : m_asked(asked) {}
    void buyGoods(int goods) override { m_asked->push_back(goods); }

private:
    // Not owned: it points at the fixture's m_asked.
    std::vector<int>* m_asked;
};

class TableOffers : public TableFixture {
protected:
    // The settings live in a shared HttpData, so they are reset both here and in the destructor to
    // keep one test's switches out of the next.
    TableOffers() {
        platform::setHost(std::make_unique<AskingHost>(&m_asked));
        HttpData::getInstance()->resetToDefaults();
    }
    ~TableOffers() override {
        // The host goes first because it points at m_asked, which is destroyed after this body.
        platform::setHost(nullptr);
        HttpData::getInstance()->resetToDefaults();
        PersonData::destroyInstance();
    }
    // Tells the packs apart by the picture on their panel. With no offer open it gives "(none)",
    // so a failed check prints that instead of reading through a null pointer.
    std::string offeredArtwork() {
        auto* panel = dynamic_cast<eng::Sprite*>(
            scene()->findByPath(std::string(giftpack::kLayerName) + "/" + giftpack::kPanelName));
        return panel && panel->getSpriteFrame() ? panel->getSpriteFrame()->name : "(none)";
    }
    std::vector<int> m_asked;
};

}  // namespace

TEST_F(TableOffers, TheEndOfHandOfferPicksOnePack) {
    struct Case {
        int jieRi, fen;
        bool festival, newPlayer, limited;
        const char* artwork;
    };
    // With both switches on, the first picture wins until its pack is bought, then the second.
    // With both off the third is shown, and with all three packs bought the last.
    const Case cases[] = {
        {1, 1, false, false, false, "ui_img_ddz_jrdlb_bg.png"},
        {0, 1, false, false, false, "ui_img_ddz_xslb_bg.png"},
        {1, 1, true, false, false, "ui_img_ddz_xslb_bg.png"},  // festival pack bought
        {0, 0, false, false, false, "ui_img_ddz_xsdlb_bg.png"},
        {1, 1, true, true, true, "ui_img_ddz_cwdlb_bg.png"},
    };
    // One table serves every case, as the switches and flags are set anew before each offer.
    open(1010);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artwork);
        HttpData::getInstance()->setIsShowJieRi(c.jieRi);
        HttpData::getInstance()->setIsShowFen(c.fen);
        PersonData* p = PersonData::getInstance();
        p->setBuyFestival(c.festival);
        p->setBuyNewPlayer(c.newPlayer);
        p->setBuyLimited(c.limited);
        table()->offerGiftPack();
        frame();
        EXPECT_EQ(offeredArtwork(), c.artwork);
        // The offer is not bought, so it has to be removed by hand before the next case asks for
        // another.
        if (eng::Node* offer = scene()->getChildByName(giftpack::kLayerName))
            offer->removeFromParent();
        frame();
    }
}

TEST_F(TableOffers, TheCardCounterButtonPausesOffersAndGoesOnceBought) {
    open(1010);
    eng::Node* button = table()->getChildByName("notecardbtn");
    ASSERT_NE(button, nullptr) << "no counter yet: the offer button is there";
    tapAt(centreOf(button));
    ASSERT_NE(scene()->getChildByName(NoteCardDialog::kLayerName), nullptr);
    // The table must stand still for as long as the offer lies over it.
    EXPECT_TRUE(table()->isPaused());

    key(eng::KeyCode::Back);  // closed without buying: the table goes on, the button stays
    EXPECT_EQ(scene()->getChildByName(NoteCardDialog::kLayerName), nullptr);
    EXPECT_FALSE(table()->isPaused());
    ASSERT_NE(table()->getChildByName("notecardbtn"), nullptr);

    // The button is fetched again instead of reusing the earlier pointer, which may no longer be
    // the one on the table.
    tapAt(centreOf(table()->getChildByName("notecardbtn")));
    advance(0.3);
    eng::Node* buy = scene()->findByPath(std::string(NoteCardDialog::kLayerName) + "/" +
                                         NoteCardDialog::kPanelName + "/" + giftpack::kBuyButton);
    ASSERT_NE(buy, nullptr);
    tapAt(centreOf(buy));
    ASSERT_EQ(m_asked, std::vector<int>{4});
    EXPECT_TRUE(purchase::orderSucceeded(4));
    // Gives the table a frame to settle after the purchase before its button and pause state are
    // checked.
    frame();
    EXPECT_EQ(scene()->getChildByName(NoteCardDialog::kLayerName), nullptr);
    EXPECT_FALSE(table()->isPaused());
    EXPECT_EQ(table()->getChildByName("notecardbtn"), nullptr);
    EXPECT_GT(PersonData::getInstance()->getNoteCardIsUse(), 0);

    // A newly opened table must also leave the button out, because the counter time just bought is
    // still running.
    open(1010);
    EXPECT_EQ(table()->getChildByName("notecardbtn"), nullptr) << "the counter runs: no offer";
}
