// The human leads with wildcards: a selection that reads as two or more plays waits for the
// player's choice of reading; a selection with one reading is played at once.
#include "DialogFactory/CardTypeSel.h"
#include "hand_fixture.h"
#include "input_script.h"

namespace {

class WildcardLead : public HandTest {
protected:
    WildcardLead() : HandTest(DDZ_TEST_RESOURCES) {}
    // Rank 5 is wild; the human holds `text`, leads, and has every card raised.
    void leadWith(const char* text) {
        g->m_current_laiziValue = 5;
        s_nLaiziValue = 5;
        humanLeads(text);
        revealHand();
        table->m_SelectCards = table->m_HandCards;
        table->m_nState = STATE_PLAY;
        table->m_nTurnSeat = 1;
    }
    eng::Node* chooser() {
        return eng::Director::getInstance().getRunningScene()->getChildByName(
            CardTypeSel::kLayerName);
    }
};

}  // namespace

TEST_F(WildcardLead, TwoReadingsWaitForTheChoice) {
    leadWith("3 3 3 4 4 5");  // a plane 333 444, or four 3s with the pair of 4s
    EXPECT_EQ(table->MyPlayGames(1), -1);
    ASSERT_NE(chooser(), nullptr) << "the readings are offered";
    EXPECT_EQ(ddzProject::GetCardsCount(1), 6) << "nothing is played before the choice";
    m_engine.advance(0.5);

    eng::Node* row = findNodeForScript(chooser(), std::string(CardTypeSel::kRowName) + "0");
    ASSERT_NE(row, nullptr);
    const eng::Size s = row->getContentSize();
    tap(row->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    m_engine.advance(0.3);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_NE(CardTypeSel::selectType, -1);
    EXPECT_EQ(ddzProject::GetCardsCount(1), 0) << "the chosen reading is played";
    EXPECT_EQ(table->m_MyOutCards.size(), 6u);
}

TEST_F(WildcardLead, OneReadingIsPlayedAtOnce) {
    leadWith("3 4 6 7 5");  // only a straight 3..7
    EXPECT_EQ(table->MyPlayGames(1), CardsType::SingeS);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(ddzProject::GetCardsCount(1), 0);
}
