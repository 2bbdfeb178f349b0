/*
 * Checks the text form of cards through cardtext::parse and cardtext::format. Parsing is tried on
 * mixed spellings, on input it must refuse with a reason, and on the name its error quotes; the
 * last test sends wildcards both ways.
 */
#include "card_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CardText, NamesValuesAndSuits) {
    std::vector<CCard> v;
    std::string err;
    ASSERT_TRUE(cardtext::parse("333 10,J (1,15) N M", v, &err)) << err;
    ASSERT_EQ(v.size(), 8u);
    // Suits are given out per value in order, so three 3s are spades, hearts, clubs.
    EXPECT_EQ(v[0].m_nSuit, 0);
    EXPECT_EQ(v[1].m_nSuit, 1);
    EXPECT_EQ(v[2].m_nSuit, 2);
    EXPECT_EQ(v[3].m_nValue, 10);
    EXPECT_EQ(v[4].m_nValue, 11);
    EXPECT_EQ(v[5].m_nSuit, 1);
    EXPECT_EQ(v[5].m_nValue, 15);
    EXPECT_EQ(v[6].m_nSuit, 4);
    EXPECT_EQ(v[6].m_nValue, 16);
    EXPECT_EQ(v[7].m_nValue, 17);
    // Writing drops a plain card's suit: the card read from (1,15) comes back as 2.
    EXPECT_EQ(cardtext::format(v.data(), static_cast<int>(v.size())), "3 3 3 10 J 2 N M");
}

TEST(CardText, RejectsWhatIsNotACard) {
    // Four 3s use up suits 0 to 3, so a fifth is refused, as is a second N or the same (0,3) given
    // twice.
    const char* bad[] = {"33333", "NN", "X", "(6,3)", "(0,18)", "(0,3", "(0,3)(0,3)", "1"};
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        std::vector<CCard> v;
        std::string err;
        EXPECT_FALSE(cardtext::parse(t, v, &err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(CardText, AnUnknownNameIsQuotedWhole) {
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {{"11", "'11'"}, {"3 3 12", "'12'"}, {"1", "'1'"}, {"XY 3", "'XY'"}, {"3X", "'X'"}};
    // A run of digits is one name, so 11 is not reported as 1. In 3X the 3 reads as a card and
    // just X is quoted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CCard> v;
        std::string err;
        ASSERT_FALSE(cardtext::parse(c.text, v, &err));
        EXPECT_NE(err.find(std::string("unknown card name ") + c.quoted), std::string::npos) << err;
    }
}

TEST(CardText, AWildcardIsWrittenByTheRankItStandsFor) {
    const CCard play[] = {{0, 3}, {1, 3}, {5, 3}, {5, 15}};
    EXPECT_EQ(cardtext::format(play, 4), "3 3 3* 2*");
    std::vector<CCard> back;
    std::string err;
    ASSERT_TRUE(cardtext::parse("3 3 3* 2*", back, &err)) << err;
    ASSERT_EQ(back.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back[i].m_nSuit, play[i].m_nSuit);
        EXPECT_EQ(back[i].m_nValue, play[i].m_nValue);
    }
    // N has no wildcard form, so the star makes it an error.
    EXPECT_FALSE(cardtext::parse("N*", back, &err));
}

}  // namespace
