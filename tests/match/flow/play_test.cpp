// Turn flow: which plays are accepted, refusals that change nothing, passes, tricks, bombs.
#include <vector>

#include "match_fixture.h"

namespace {

// Table state and hands that a refused call must leave exactly as they were.
struct Snapshot {
    int type, count, value, player, actions, counts[3];
    explicit Snapshot(SingleGame* g)
        : type(g->m_currentPlayCardsType),
          count(g->m_currentPlayCardsCount),
          value(g->m_currentPlayCardsMaxValue),
          player(g->m_nCurrentPlayer),
          actions(g->m_nPlayActionCount),
          counts{g->pLeftCards->m_nCardsCount, g->pCenterCards->m_nCardsCount,
                 g->pRightCards->m_nCardsCount} {}
    bool operator==(const Snapshot& o) const {
        return type == o.type && count == o.count && value == o.value && player == o.player &&
               actions == o.actions && counts[0] == o.counts[0] && counts[1] == o.counts[1] &&
               counts[2] == o.counts[2];
    }
};

// Low cards without bombs, jokers or 2s: these seats can never beat a 2.
constexpr const char* kWeakLeft = "3 3 4 4 5 6 7 8 9 10 J Q K A A K Q";
constexpr const char* kWeakRight = "3 3 4 4 5 6 7 8 9 10 J Q K A A K J";
constexpr const char* kCentre = "5 5 5 5 6 7 9 2 2 N M";

}  // namespace

TEST_F(MatchTest, RefusedHumanPlaysChangeNothing) {
    startPlay(1, kWeakLeft, kCentre, kWeakRight);
    struct Case {
        const char* name;
        int count;
        CCard cards[21];
    };
    const Case cases[] = {
        {"not held", 1, {{1, 6}}},
        {"the same card twice", 2, {{0, 15}, {0, 15}}},
        {"a substituted card", 1, {{5, 6}}},
        {"a suit outside the deck", 1, {{7, 6}}},
        {"no cards", 0, {}},
        {"negative count", -3, {}},
        {"more cards than held",
         12,
         {{0, 5},
          {1, 5},
          {2, 5},
          {3, 5},
          {0, 6},
          {0, 7},
          {0, 9},
          {0, 15},
          {1, 15},
          {4, 16},
          {4, 17},
          {0, 5}}},
        {"not a play", 2, {{0, 6}, {0, 7}}},
    };
    const Snapshot before(g);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCard cards[21];
        std::memcpy(cards, c.cards, sizeof cards);
        int count = c.count;
        EXPECT_EQ(ddzProject::PlayingCards(&count, cards, 1, -1), -1);
        EXPECT_TRUE(Snapshot(g) == before);
    }
    // Wrong seats: a computer seat's turn is not the human's, 1002 only on the human's turn.
    int count = 1;
    CCard one[20] = {{0, 6}};
    EXPECT_EQ(g->CardsPlaying(&count, one, 0, -1), -1);
    EXPECT_EQ(ddzProject::PlayingCards(&count, one, 3, -1), -1);
    EXPECT_EQ(ddzProject::PlayingCards(&count, one, -2, -1), -1);
    g->m_nCurrentPlayer = 0;
    EXPECT_EQ(ddzProject::PlayingCards(&count, one, 1002, -1), -1);
    EXPECT_EQ(g->pCenterCards->m_nCardsCount, 11);
    // No turns before the landlord is decided or once the hand has a winner.
    g->m_nCurrentPlayer = -1;
    EXPECT_EQ(ddzProject::PlayingCards(&count, one, 1, -1), -1);
    g->m_nCurrentPlayer = 1;
    g->m_nWinner = 2;
    EXPECT_EQ(ddzProject::PlayingCards(&count, one, 1, -1), -1);
    EXPECT_EQ(g->pCenterCards->m_nCardsCount, 11);
}

TEST_F(MatchTest, TrickEndsWhenBothOthersPass) {
    startPlay(1, kWeakLeft, kCentre, kWeakRight);
    EXPECT_EQ(ddzProject::GetMyCurrentMustOutCards(), 0);
    CCard two[20] = {{0, 15}};
    int count = 1;
    EXPECT_EQ(ddzProject::PlayingCards(&count, two, 1, -1), CardsType::Single);
    EXPECT_EQ(g->pCenterCards->m_nCardsCount, 10);
    EXPECT_EQ(ddzProject::GetMyCurrentMustOutCards(), -1);
    CCard out[20];
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), 2);
    // The wrong seat number is re-routed to the seat whose turn it is.
    EXPECT_EQ(ddzProject::PlayingCards(&count, out, 0, -1), 0);
    EXPECT_EQ(count, -1001);
    EXPECT_EQ(g->m_currentPlayCardsType, CardsType::Single);
    EXPECT_EQ(g->CardsPlaying(&count, out, 0, -1), 0);
    EXPECT_EQ(g->m_currentPlayCardsType, -1);
    EXPECT_EQ(g->m_currentPlayCardsMaxValue, 0);
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), 1);
    EXPECT_EQ(ddzProject::GetMyCurrentMustOutCards(), 0);
    // A human pass keeps the pass count and moves the turn on.
    count = -1001;
    EXPECT_EQ(ddzProject::PlayingCards(&count, out, 1, -1), 0);
    EXPECT_EQ(count, -1001);
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), 2);
}

TEST_F(MatchTest, BombsAndRocketsDoubleTheBombMultiple) {
    startPlay(1, kWeakLeft, kCentre, kWeakRight);
    CGame_Base rules;
    CardText pair("K K");
    // The left seat has just played a pair of kings.
    g->m_currentPlayCardsType = CardsType::Double;
    g->m_currentPlayCardsCount = 2;
    g->m_currentPlayCardsMaxValue = rules.CarculateCardsValue(CardsType::Double, 2, pair.cards, 0);
    g->m_nPlayActionCount = 1;
    g->pLeftCards->m_nLastPlayValue = g->m_currentPlayCardsMaxValue;
    CCard bomb[20] = {{0, 5}, {1, 5}, {2, 5}, {3, 5}};
    int count = 4;
    EXPECT_EQ(ddzProject::PlayingCards(&count, bomb, 1, -1), CardsType::Bomb);
    EXPECT_EQ(g->m_currentPlayCardsType, CardsType::Bomb);
    EXPECT_EQ(g->m_BombMultiCount, 2);
    // Back to the human with the rocket on the table: a bomb no longer beats it, and the
    // refusal leaves the table's type alone.
    g->m_nCurrentPlayer = 1;
    CCard rocket[20] = {{4, 16}, {4, 17}};
    count = 2;
    EXPECT_EQ(ddzProject::PlayingCards(&count, rocket, 1, -1), CardsType::KingBomb);
    EXPECT_EQ(g->m_BombMultiCount, 4);
    EXPECT_EQ(ddzProject::GetCurrentMultiples(), 4);
    setHand(1, "6 6 6 6 7 9 2 2");
    g->m_nCurrentPlayer = 1;
    CCard sixes[20] = {{0, 6}, {1, 6}, {2, 6}, {3, 6}};
    count = 4;
    EXPECT_EQ(ddzProject::PlayingCards(&count, sixes, 1, -1), -1);
    EXPECT_EQ(g->m_currentPlayCardsType, CardsType::KingBomb);
    EXPECT_EQ(g->pCenterCards->m_nCardsCount, 8);
}

TEST_F(MatchTest, ComputersAndTheHostedHumanOnlyMakeLegalPlays) {
    // Whole hands through the facade, checking every play against the table before it.
    CGame_Base rules;
    const uint64_t seed = testSeed(99);
    SCOPED_TRACE(seed);
    setMyRandCounter(seed);
    ASSERT_EQ(ddzProject::manager_SetCurrentPlayMode(8001), 0);
    for (int hand = 0; hand < 40; ++hand) {
        ASSERT_EQ(ddzProject::NewGame(), 0);
        g->m_nGrabLordFirst = hand % 3;
        g->recordBid(hand % 3, true);
        g->recordBid((hand + 1) % 3, false);
        g->recordBid((hand + 2) % 3, false);
        ASSERT_EQ(ddzProject::CheckisDecideLord(), hand % 3);
        int actions = 0;
        while (ddzProject::CheckCurrentPlayEnd() == -1) {
            ASSERT_LT(++actions, 100);
            const int seat = ddzProject::GetWhoCurrentPlay();
            const int type = g->m_currentPlayCardsType, tcount = g->m_currentPlayCardsCount;
            const int value = g->m_currentPlayCardsMaxValue;
            const int held = g->GetSeatCards(seat)->m_nCardsCount;
            CCard cards[20];
            int count = 0;
            const int r = ddzProject::PlayingCards(&count, cards, seat == 1 ? 1002 : seat, -1);
            ASSERT_GE(r, 0);
            if (r == 0) {
                ASSERT_NE(type, -1) << "a lead was passed";
                continue;
            }
            ASSERT_EQ(g->GetSeatCards(seat)->m_nCardsCount, held - count);
            const int t =
                rules.CheckCardsType(count, cards, g->m_current_laiziValue, type == -1 ? 0 : type);
            ASSERT_EQ(t, r);
            ASSERT_GT(rules.CarculateCardsValue(t, count, cards, g->m_current_laiziValue), value);
            if (type != -1 && t != CardsType::Bomb && t != CardsType::KingBomb) {
                ASSERT_EQ(t, type);
                ASSERT_EQ(count, tcount);
            }
        }
    }
}

// The human follows the left seat's play: only a strictly higher play of the same type and
// count, or a bomb or the rocket above it, is accepted.
TEST_F(MatchTest, FollowingPlaysMustBeatTheTable) {
    CGame_Base rules;
    const struct {
        const char* table;
        const char* play;
        int result;  // the type accepted, -1 refused
    } cases[] = {
        {"K K", "K K", -1},  // an equal value does not beat
        {"K K", "Q Q", -1},
        {"K K", "A A", CardsType::Double},
        {"3 4 5 6 7", "4 5 6 7 8", CardsType::SingeS},
        {"3 4 5 6 7", "3 4 5 6 7", -1},
        {"3 4 5 6 7", "4 5 6 7 8 9", -1},  // a longer straight is another play
        {"K K", "9 9 9 9", CardsType::Bomb},
        {"9 9 9 9", "9 9 9 9", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " then " + c.play);
        startPlay(0, kWeakLeft, "9 9 9 9 4 5 6 7 8 A A K K Q Q 2", kWeakRight);
        CardText table(c.table);
        const int type = rules.CheckCardsType(table.count, table.cards, 0, 0);
        g->m_currentPlayCardsType = type;
        g->m_currentPlayCardsCount = table.count;
        g->m_currentPlayCardsMaxValue =
            rules.CarculateCardsValue(type, table.count, table.cards, 0);
        g->m_nCurrentPlayer = 1;
        g->m_nPlayActionCount = 1;
        g->pLeftCards->m_nLastPlayValue = g->m_currentPlayCardsMaxValue;
        // The played cards as the hand holds them.
        CardText wanted(c.play);
        CCard cards[20];
        std::vector<bool> taken(20, false);
        const ::PlayingCards* h = g->pCenterCards.get();
        for (int i = 0; i < wanted.count; ++i) {
            for (int k = 0; k < h->m_nCardsCount; ++k) {
                if (!taken[k] && h->m_Cards[k].m_nValue == wanted.cards[i].m_nValue) {
                    taken[k] = true;
                    cards[i] = h->m_Cards[k];
                    break;
                }
            }
        }
        const int held = h->m_nCardsCount;
        int count = wanted.count;
        EXPECT_EQ(ddzProject::PlayingCards(&count, cards, 1, -1), c.result);
        EXPECT_EQ(h->m_nCardsCount, c.result == -1 ? held : held - wanted.count);
    }
}

// In level 4020 the left seat passes a lead right after a trick whose last play had three
// cards; the turn flow lets that pass through and the next seat leads. Elsewhere a
// leading computer never passes.
TEST_F(MatchTest, ScriptedLeadPassOfALevelGoesThrough) {
    const struct {
        int mode;
        int lastCount;
        bool passes;
    } cases[] = {
        {4020, 3, true},
        {4020, 2, false},
        {1010, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        startPlay(1, "4 6 8 10 Q", "3 3 3 5 7 9", "J K");
        g->m_nPlayMode = c.mode;
        g->m_nCurrentPlayer = 0;
        g->m_currentPlayCardsCount = c.lastCount;
        g->m_nPlayActionCount = 3;
        CCard out[20];
        int count = 0;
        const int r = g->CardsPlaying(&count, out, 0, -1);
        EXPECT_EQ(g->m_nCurrentPlayer, 1);
        if (c.passes) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(count, -1001);
            EXPECT_EQ(g->m_currentPlayCardsType, -1);
            EXPECT_EQ(g->pLeftCards->m_nCardsCount, 5);
        } else {
            EXPECT_GT(r, 0);
            EXPECT_EQ(g->pLeftCards->m_nCardsCount, 5 - count);
        }
    }
}
