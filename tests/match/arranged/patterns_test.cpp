// The must-win and bad-hand patterns, each over many seeds, through the dealer.
#include <algorithm>

#include "arranged_fixture.h"

using namespace arranged_test;

namespace {

// The expected make-up of the landlord's cards for one generator, hand and bottom taken together.
// The 2s and jokers must match exactly, while the wildcard rank may lie anywhere from minL to
// maxL.
struct Member {
    int gen;
    int twos;  // 2s among the landlord's 20
    int bigJoker;
    int smallJoker;
    int minL;  // cards of the wildcard rank among the landlord's 20 (classic: -1)
    int maxL;
};

// Reading one row: kGenLaizi2 must give two 2s, both jokers and two to four wildcards. The -1
// bounds of the classic rows are not read, since the test checks them only for wildcard
// generators.
const Member kMembers[] = {
    {kGenClassic1, 2, 1, 0, -1, -1}, {kGenClassic2, 3, 1, 0, -1, -1},
    {kGenClassic3, 0, 1, 0, -1, -1}, {kGenClassic4, 2, 1, 0, -1, -1},
    {kGenClassic6, 3, 1, 0, -1, -1}, {kGenClassic7, 2, 1, 0, -1, -1},
    {kGenLaizi1, 2, 1, 0, 2, 3},     {kGenLaizi2, 2, 1, 1, 2, 4},
    {kGenLaizi3, 2, 1, 1, 2, 2},     {kGenLaizi4, 0, 1, 0, 1, 1},
    {kGenLaizi5, 0, 0, 0, 4, 4},     {kGenLaizi6, 0, 1, 0, 4, 4},
    {kGenLaizi7, 0, 0, 0, 0, 0},
};

// Seeds per generator and per bad-hand type, so the 13 generators make 1950 deals in all.
constexpr int kSeeds = 150;

// Each search stops at the field's size, so a missing terminator is found without reading beyond
// the array. It has to run before the fields are read as text.
bool fieldsTerminated(const TSMustWinCard& t) {
    return std::memchr(t.pleftCard, 0, 64) && std::memchr(t.pcenterCard, 0, 64) &&
           std::memchr(t.prightCard, 0, 64) && std::memchr(t.pLordCard, 0, 12) &&
           std::memchr(t.plordOutcard, 0, 64) && std::memchr(t.plordOutcard2, 0, 80);
}

// Plays the script from `hand` in order: every play must be held and be one valid play.
::testing::AssertionResult playable(const CGame& g, const std::vector<std::vector<int>>& plays,
                                    std::vector<CCard> hand, int laizi) {
    // The hand is a copy that shrinks with each play, so a card cannot be used twice and the
    // caller's cards stay as they are.
    for (size_t k = 0; k < plays.size(); ++k) {
        CCard play[kMaxHandCards];
        int n = 0;
        for (int v : plays[k]) {
            // Scripts name ranks only, so the first card of that rank will do, whatever its suit.
            auto it = std::find_if(hand.begin(), hand.end(),
                                   [v](const CCard& c) { return c.m_nValue == v; });
            if (it == hand.end())
                return ::testing::AssertionFailure() << "play " << k << " not held";
            // The card is copied before the erase, which makes the iterator invalid.
            play[n++] = *it;
            hand.erase(it);
        }
        const int type = g.CheckCardsType(n, play, static_cast<signed char>(laizi), 0);
        if (type < 1 || type > 14)
            return ::testing::AssertionFailure() << "play " << k << " is no valid play";
    }
    // A script has to play the hand out completely; valid plays that leave cards behind are not
    // enough.
    if (!hand.empty()) return ::testing::AssertionFailure() << hand.size() << " cards left over";
    return ::testing::AssertionSuccess();
}

class MustWinPattern : public ::testing::TestWithParam<Member> {};

TEST_P(MustWinPattern, DealsTheMembersHandWithPlayableScripts) {
    const Member m = GetParam();
    // This relies on the generator numbers: all wildcard generators come at or after kGenLaizi1
    // and the classic ones before it.
    const bool laizi = m.gen >= kGenLaizi1;
    TestGame g;
    for (int i = 0; i < kSeeds; ++i) {
        const uint64_t seed = baseSeed() + static_cast<uint64_t>(i) * 7919u;
        SCOPED_TRACE(::testing::Message() << MustWinGeneratorName(m.gen) << " DDZ_SEED=" << seed);
        SeededRand rand(seed);
        g.m_ddz_version_for_ddz = laizi ? 1002 : 1001;
        // The wildcard is cleared first, so the value read afterwards was set by this call. A
        // classic generator must leave it at 0.
        g.m_current_laiziValue = 0;
        g.clearTSCard(-1);
        ASSERT_EQ(g.GetMustWinCardByIndex(m.gen, &g.m_TSCard), 0);
        const TSMustWinCard& t = g.m_TSCard;
        ASSERT_TRUE(fieldsTerminated(t));
        // The landlord is one of the computer seats, left or right; the center is the human's.
        ASSERT_TRUE(t.whoLord == 0 || t.whoLord == 2) << int(t.whoLord);
        EXPECT_EQ(t.checkbomb, 1);
        const int L = g.m_current_laiziValue;
        if (laizi) {
            ASSERT_TRUE(L >= 3 && L <= 14) << L;
        } else {
            ASSERT_EQ(L, 0);
        }

        // Seats 0 and 2 map onto each other through 2 - whoLord, giving the other computer seat.
        const int lord = t.whoLord, other = 2 - t.whoLord;
        const char* lordText = lord == 0 ? t.pleftCard : t.prightCard;
        const char* otherText = other == 0 ? t.pleftCard : t.prightCard;
        const std::vector<int> hand17 = names(lordText), bottom = names(t.pLordCard);
        ASSERT_EQ(hand17.size(), 17u) << lordText;
        ASSERT_EQ(bottom.size(), 3u) << t.pLordCard;
        std::vector<int> all20 = hand17;
        all20.insert(all20.end(), bottom.begin(), bottom.end());
        const Counts c20 = counts(all20);
        EXPECT_EQ(c20[15], m.twos);
        EXPECT_EQ(c20[17], m.bigJoker);
        EXPECT_EQ(c20[16], m.smallJoker);
        if (laizi) {
            EXPECT_GE(c20[L], m.minL);
            EXPECT_LE(c20[L], m.maxL);
        }
        if (m.gen == kGenLaizi6) {
            // With at most four wildcards in the 20 cards, four in the hand also means that none
            // is in the bottom.
            EXPECT_EQ(counts(hand17)[L], 4) << "the first bomb is wild";
        }
        if (m.gen == kGenLaizi7) {
            // The landlord has no wildcard in this pattern, and the record fixes one in each of
            // the other two hands.
            EXPECT_EQ(counts(names(otherText))[L], 1);
            EXPECT_EQ(counts(names(t.pcenterCard))[L], 1);
        }

        // The first script is checked against the 17 cards of the hand, the second against all 20
        // with the bottom. Both must exist before their first card is looked at.
        const auto first = script(t.plordOutcard), second = script(t.plordOutcard2);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        ASSERT_GE(first[0][0], 3) << t.plordOutcard;
        ASSERT_GE(second[0][0], 3) << t.plordOutcard2;
        if (m.gen == kGenClassic2) {
            // The bomb split between hand and bottom is played by the second script only.
            const int b = second.back()[0];
            // The last play of the second script gives the bomb's rank. Two in the hand and four
            // overall put the other two in the bottom, out of reach of the first script.
            EXPECT_EQ(counts(hand17)[b], 2);
            EXPECT_EQ(c20[b], 4);
        }

        ASSERT_EQ(g.ShuffleCardsTS_to_UserCheck(&g.m_TSCard), 0);
        ASSERT_TRUE(completeDeal(g));
        const PlayingCards* seats[3] = {g.pLeftCards.get(), g.pCenterCards.get(),
                                        g.pRightCards.get()};
        // The landlord's hand is fully named and must match exactly. The other seats are topped up
        // with drawn cards, so they need only contain what the record gives them.
        EXPECT_EQ(handCounts(*seats[lord]), counts(hand17));
        EXPECT_EQ(counts(g.m_LordCards, 3), counts(bottom));
        EXPECT_TRUE(within(counts(names(otherText)), handCounts(*seats[other])));
        EXPECT_TRUE(within(counts(names(t.pcenterCard)), handCounts(*seats[1])));

        std::vector<CCard> cards17(seats[lord]->m_Cards, seats[lord]->m_Cards + 17);
        std::vector<CCard> cards20 = cards17;
        cards20.insert(cards20.end(), g.m_LordCards, g.m_LordCards + 3);
        EXPECT_TRUE(playable(g, first, cards17, L)) << t.plordOutcard;
        EXPECT_TRUE(playable(g, second, cards20, L)) << t.plordOutcard2;

        PlayingCards* farmerA = g.pCenterCards.get();
        PlayingCards* farmerB = lord == 0 ? g.pRightCards.get() : g.pLeftCards.get();
        // Breaking up the bombs comes after the deal and may move cards between the two farmers
        // only. The landlord's hand is compared again below, because his scripts depend on it.
        g.ShuffleCardsTS_to_CheckNoBomb(farmerA, farmerB, 0);
        EXPECT_TRUE(completeDeal(g));
        EXPECT_EQ(naturalBombs(*farmerA) + naturalBombs(*farmerB), 0);
        EXPECT_EQ(handCounts(*seats[lord]), counts(hand17));
        if (HasFatalFailure() || HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(AllMembers, MustWinPattern, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& info) {
                             // The generator's name becomes the test's suffix. GoogleTest requires
                             // these to be unique and to consist of letters, digits and
                             // underscores.
                             return std::string(MustWinGeneratorName(info.param.gen));
                         });

// The bad hands: the human holds only the lone cards, the pool lands with the computers.
TEST(BadHandPattern, GivesTheHumanLoneCardsAndTheComputersThePool) {
    TestGame g;
    for (int type = 1; type <= 3; ++type) {
        for (int i = 0; i < kSeeds; ++i) {
            const uint64_t seed = baseSeed() + static_cast<uint64_t>(i) * 104729u;
            SCOPED_TRACE(::testing::Message() << "type" << type << " DDZ_SEED=" << seed);
            SeededRand rand(seed);
            g.clearTSCard(0);
            const int rc = type == 1   ? g.GetNormalChaCards_for_type1(&g.m_TSCard)
                           : type == 2 ? g.GetNormalChaCards_for_type2(&g.m_TSCard)
                                       : g.GetNormalChaCards_for_type3(&g.m_TSCard);
            ASSERT_EQ(rc, 0);
            const TSMustWinCard& t = g.m_TSCard;
            EXPECT_EQ(t.whoLord, -1);
            EXPECT_EQ(t.plordOutcard[0], 0);
            EXPECT_EQ(t.plordOutcard2[0], 0);
            const std::vector<int> human = names(t.pcenterCard);
            const size_t pool = names(t.pleftCard).size() + names(t.prightCard).size();
            // Both tables are indexed by type, so entry 0 is unused. Type 1, for example, fixes 4
            // cards for the human and 22 for the computers, and the other 28 are drawn.
            const size_t wanted[4] = {0, 4, 4, 8};
            const size_t pooled[4] = {0, 22, 15, 18};
            ASSERT_EQ(human.size(), wanted[type]) << t.pcenterCard;
            EXPECT_EQ(pool, pooled[type]) << "every pooled card finds a seat";
            for (int v : human) EXPECT_EQ(counts(human)[v], 1);
            ASSERT_EQ(g.ShuffleCardsTS_to_UserCheck(&g.m_TSCard), 0);
            ASSERT_TRUE(completeDeal(g));
            // The human's single cards are certain only in the record. Drawn cards fill up the
            // seat and may pair them, so the dealt hand is only checked for containing them.
            EXPECT_TRUE(within(counts(human), handCounts(*g.pCenterCards)));
            if (HasFailure()) return;
        }
    }
}

}  // namespace

namespace {

TEST(PatternDraw, FallsBackToTheLowestQualifyingRankAndFailsWhenNoneQualifies) {
    SeededRand rand(baseSeed());
    // Indexed by card value, so 14 is the ace, 15 the 2, and 16 and 17 the jokers.
    int free[18];
    for (int& f : free) f = 0;
    // Only the Ace has four free: the random tries miss it at times, the fallback finds it.
    free[14] = 4;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(CGame::TSDrawRank(free, 12, 4, 0), 14);
    // Nothing qualifies (or only the wildcard rank does): the pattern must give up.
    EXPECT_EQ(CGame::TSDrawRank(free, 12, 4, 14), -1);
    free[14] = 3;
    // Three free aces do not meet the four that are asked for.
    EXPECT_EQ(CGame::TSDrawRank(free, 12, 4, 0), -1);
    // 2s and jokers are never drawn, even when free.
    free[15] = free[16] = free[17] = 4;
    EXPECT_EQ(CGame::TSDrawRank(free, 12, 4, 0), -1);
}

// Seconds that jump about on every draw: the draws' parity then varies freely, which the
// time-seeded source does not do within one second.
uint64_t g_jumpState = 1;
// A xorshift step, which would stay at 0 forever if the state were 0. The final shift keeps 44
// bits, so the seconds are never negative.
int64_t jumpingSeconds() {
    g_jumpState ^= g_jumpState << 13;
    g_jumpState ^= g_jumpState >> 7;
    g_jumpState ^= g_jumpState << 17;
    return static_cast<int64_t>(g_jumpState >> 20);
}

// With the left seat full, an odd draw still needs a place for the pooled card.
TEST(BadHandPattern, APoolCardFindsTheRightSeatWhenTheLeftIsFull) {
    TestGame g;
    int leftFull = 0;
    const uint64_t seed = baseSeed();
    SCOPED_TRACE(::testing::Message() << "DDZ_SEED=" << seed);
    // Setting the lowest bit keeps the state from being 0, whatever the seed is.
    g_jumpState = seed | 1;
    setMyRandSecondsSource(&jumpingSeconds);
    // The loop ends once three deals have filled the left seat, or after 4000 tries.
    for (int i = 0; i < 4000 && leftFull < 3; ++i) {
        g.clearTSCard(0);
        ASSERT_EQ(g.GetNormalChaCards_for_type1(&g.m_TSCard), 0);
        const size_t left = names(g.m_TSCard.pleftCard).size();
        const size_t right = names(g.m_TSCard.prightCard).size();
        ASSERT_LE(left, 17u);
        // All 22 pooled cards must be placed even when the left seat is full, in which case the
        // split is 17 and 5.
        ASSERT_EQ(left + right, 22u);
        leftFull += left == 17;
    }
    // The source is shared by the whole program, so it is taken out again before other tests run.
    setMyRandSecondsSource(nullptr);
    EXPECT_GT(leftFull, 0) << "no draw filled the left seat; the path went untested";
}

}  // namespace
