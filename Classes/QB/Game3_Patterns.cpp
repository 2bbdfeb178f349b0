// The machine must-win deal patterns and the bad-hand patterns. Each builds card-name texts
// for the dealer (Game3_TS.cpp) and, for the must-win ones, the landlord's two scripts.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Game.h"
#include "MyRand.h"
#include "WriteLog.h"

namespace {

using Play = std::vector<int>;

// Returns 0 to m-1, so m must be positive. The modulo is taken on an unsigned 64-bit value, and
// callers add their own offset, as in 3 + rnd(11) for ranks 3 to 13.
int rnd(int m) { return static_cast<int>(GetMyRand() % static_cast<uint64_t>(m)); }

Play operator+(Play a, const Play& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Rank first, count second: same(5, 3) is 5, 5, 5. The parentheses select the vector's
// count-and-value constructor; braces would make a two-element list instead.
Play same(int v, int n) { return Play(static_cast<size_t>(n), v); }

// Both ends are included, so straight(10, 14) holds five ranks. When lo is above hi the play is
// empty, which writeScript rejects.
Play straight(int lo, int hi) {
    Play p;
    for (int v = lo; v <= hi; ++v) p.push_back(v);
    return p;
}

// Two trios written a, a+1, a, a+1, a, a+1.
Play plane(int a) { return {a, a + 1, a, a + 1, a, a + 1}; }

const char* cardName(int v) {
    // Indexed by rank: 11 to 14 are J, Q, K, A, 15 is the card named 2, and 16 and 17 are the
    // jokers. "10" is the one name with two characters, which is why lengths are measured and not
    // assumed.
    static const char* const kNames[18] = {"",  "",   "",  "3", "4", "5", "6", "7", "8",
                                           "9", "10", "J", "Q", "K", "A", "2", "N", "M"};
    return v >= 3 && v <= 17 ? kNames[v] : nullptr;
}

// Appends "name," for each value; false (text left as it was) when it would not fit.
bool appendNames(char* text, size_t width, const Play& values) {
    // The text must already be terminated, since new names go after what it holds. Callers clear
    // the first byte to begin a fresh list.
    size_t len = std::strlen(text);
    const size_t start = len;
    for (int v : values) {
        const char* name = cardName(v);
        const size_t n = name ? std::strlen(name) : 0;
        // The 2 covers the comma and the terminator. "10" therefore needs four bytes beyond len,
        // and an exact fit is accepted.
        if (!name || len + n + 2 > width) {
            // Cuts back to where this call began, so names already added from the same list vanish
            // too and no half-written play remains.
            text[start] = 0;
            return false;
        }
        std::memcpy(text + len, name, n);
        text[len + n] = ',';
        len += n + 1;
        text[len] = 0;
    }
    return true;
}

// A script: each play's names, then ";".
bool writeScript(char* text, size_t width, const std::vector<Play>& plays) {
    // The plays {3} and {4, 4} become "3,;4,4,;". An empty play counts as a failure, because it
    // would leave a bare separator, and any failure blanks the whole script.
    text[0] = 0;
    for (const Play& play : plays) {
        if (play.empty() || !appendNames(text, width, play)) {
            text[0] = 0;
            return false;
        }
        const size_t len = std::strlen(text);
        if (len + 2 > width) {
            text[0] = 0;
            return false;
        }
        text[len] = ';';
        text[len + 1] = 0;
    }
    return true;
}

// The composition of one deal: free cards per value and the cards given to each place.
struct Pattern {
    // Indexed directly by rank. Slots 0 to 2 are filled as well but are kept out of reach by the
    // range checks in accepts and give.
    int free[18];
    Play hand;      // the landlord's 17
    Play bottom;    // the 3 bottom cards
    Play other;     // the other computer seat's fixed cards
    Play human;     // the human's fixed cards
    int avoid = 0;  // a wildcard rank the draws must not return
    bool ok = true;

    Pattern() {
        // Four of each rank first, then the two joker slots are cut to one. Since each give
        // subtracts from these counts, one card cannot be handed to two places.
        for (int& f : free) f = 4;
        free[16] = free[17] = 1;
    }

    // The same test as in TSDrawRank, for patterns that scan ranks in their own order. Jokers can
    // pass only with k up to 1.
    bool accepts(int v, int k) const { return v >= 3 && v <= 17 && free[v] >= k && v != avoid; }

    // Picks a rank but takes no card: the caller must follow with a give, or the next draw may
    // return the same rank. k is the count that must be free beforehand, often more than is taken,
    // which keeps out ranks already used. For example, k = 4 demands a rank nobody has touched.
    int draw(int m, int k) {
        const int v = CGame::TSDrawRank(free, m, k, avoid);
        if (v >= 0) return v;
        ok = false;  // no rank qualifies: the arranged deal is given up
        // A valid rank, so that the rest of the pattern can run without a check after each draw.
        // The ok flag stays false, and the finishing functions then reject the deal.
        return 3;
    }

    // All or nothing: when fewer than n cards are free, none are moved and ok turns false for
    // good. That makes overdrawn patterns fail at the end instead of at each call.
    void give(Play& to, int v, int n) {
        if (v < 3 || v > 17 || free[v] < n) {
            ok = false;
            return;
        }
        free[v] -= n;
        for (int i = 0; i < n; ++i) to.push_back(v);
    }
    // Takes what is left, possibly nothing, without failing the pattern. free[v] is read before
    // give checks the range, so v must be a valid index here.
    void giveUpTo(Play& to, int v, int n) { give(to, v, std::min(n, free[v])); }
    void toHand(int v, int n = 1) { give(hand, v, n); }
    void toHand(const Play& vs) {
        // One card at a time, so a rank repeated in the play uses up a further copy on each visit.
        for (int v : vs) give(hand, v, 1);
    }
    void toBottom(int v, int n = 1) { give(bottom, v, n); }
};

// The default bounds form an empty range (0 to -1), so nothing is excluded unless the caller
// passes both.
int drawWildcard(int avoidLo = 0, int avoidHi = -1) {
    // Same draw as the dealing's wildcard rank: a deck position until its rank is 3..14,
    // redrawn while it falls inside [avoidLo, avoidHi].
    for (;;) {
        const int pos = rnd(kDeckCards);
        // Four consecutive positions share a rank: position 13 gives 3 + 3 = 6, and 48 to 51 give
        // 15. Each rank from 3 to 14 has four positions, so the accepted ranks are equally likely.
        const int v = pos < 52 ? 3 + pos / 4 : 16 + (pos - 52);
        if (v < 3 || v > 14) continue;
        // The loop ends only by a return, so the excluded range must leave at least one rank from
        // 3 to 14.
        if (v >= avoidLo && v <= avoidHi) continue;
        return v;
    }
}

// Two plays ordered by their rank: lower first (or higher first).
std::vector<Play> ordered(const Play& a, int ra, const Play& b, int rb, bool lowerFirst = true) {
    // With ranks 9 and 5 and lowerFirst true, the comparison fails and b leads. On equal ranks a
    // leads when lowerFirst is true and b leads when it is false.
    if ((ra <= rb) == lowerFirst) return {a, b};
    return {b, a};
}

// Joins lists of plays in the order given, so a fixed opening and a pair sorted by ordered can
// form one script.
std::vector<Play> cat(std::initializer_list<std::vector<Play>> parts) {
    std::vector<Play> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

int CGame::TSDrawRank(const int* freeCount, int m, int k, int avoid) {
    auto accepts = [&](int v) { return v >= 3 && v <= 17 && freeCount[v] >= k && v != avoid; };
    // Four random tries in 3 to m + 2, then a fixed scan. This bounds the work even when few ranks
    // qualify, where retrying until success might not end.
    for (int t = 0; t < 4; ++t) {
        const int v = rnd(m) + 3;
        if (accepts(v)) return v;
    }
    // The scan ignores m, so draw(5, 4), which tries 3 to 7 at random, can still return a rank up
    // to 14. It goes upward, so the lowest qualifying rank wins.
    for (int v = 3; v <= 14; ++v)
        if (accepts(v)) return v;
    return -1;
}

// Writes the record of a must-win pattern: landlord seat, texts, scripts, bomb check.
static int finishMustWin(TSMustWinCard* tse, Pattern& p, const std::vector<Play>& first,
                         const std::vector<Play>& second) {
    // The sizes are checked as well as ok, so a pattern edited to give the landlord a card too
    // many or too few is refused here. The fixed cards of the two other seats may number any
    // amount, even none.
    if (!p.ok || p.hand.size() != 17 || p.bottom.size() != 3) return -1;
    tse->whoLord = static_cast<signed char>(GetMyRand() % 2 == 0 ? 2 : 0);
    // Seat 0 is the left text and seat 2 the right one; the human is always the centre, so the
    // landlord is a computer seat either way.
    char* lordText = tse->whoLord == 0 ? tse->pleftCard : tse->prightCard;
    char* otherText = tse->whoLord == 0 ? tse->prightCard : tse->pleftCard;
    lordText[0] = otherText[0] = tse->pcenterCard[0] = tse->pLordCard[0] = 0;
    // lordText and otherText are pointers, so the width has to come from the array member.
    // prightCard must be at least as large as pleftCard for this to hold. On failure some texts
    // may already be written, so callers must go by the return value.
    if (!appendNames(lordText, sizeof tse->pleftCard, p.hand) ||
        !appendNames(tse->pLordCard, sizeof tse->pLordCard, p.bottom) ||
        !appendNames(otherText, sizeof tse->pleftCard, p.other) ||
        !appendNames(tse->pcenterCard, sizeof tse->pcenterCard, p.human) ||
        !writeScript(tse->plordOutcard, sizeof tse->plordOutcard, first) ||
        !writeScript(tse->plordOutcard2, sizeof tse->plordOutcard2, second))
        return -1;
    // Set last, so it is reached only when each text and script has been written in full.
    tse->checkbomb = 1;
    return 0;
}

int CGame::GetMustWinCard_for_type1(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetMustWinCard_for_type1");
    Pattern p;
    const int r = rnd(10);
    // r + 3 is 3 to 12, so the upper trio ends at K at most. The hand is 6 + 2 + 1 + 4 + 2 + 2 =
    // 17 cards.
    const Play pl = plane(r + 3);
    p.toHand(pl);
    p.toHand(15, 2);
    p.toHand(17);
    const int b = p.draw(12, 4);
    p.toHand(b, 4);
    // Asking for three free cards but taking two keeps q2 off q1: after the first pair at most two
    // copies remain. The plane's ranks, with one copy left, are ruled out the same way.
    const int q1 = p.draw(11, 3);
    p.toHand(q1, 2);
    const int q2 = p.draw(11, 3);
    p.toHand(q2, 2);
    int s[3];
    for (int& v : s) {
        v = p.draw(12, 2);
        p.toBottom(v);
    }
    p.give(p.other, 15, 1);
    // Starts just above the plane and takes every second rank: with r = 0 these are 5, 7, 9, 11
    // and 13. The human's loop visits the same ranks afterwards, so an untouched rank splits into
    // a pair for each seat, and the bomb's rank yields nothing.
    for (int v = r + 5; v < 15; v += 2) p.giveUpTo(p.other, v, 2);
    p.give(p.human, 16, 1);
    p.give(p.human, 15, 1);
    for (int v = r + 5; v < 15; v += 2) p.giveUpTo(p.human, v, 2);
    const Play hi = same(std::max(q1, q2), 2), lo = same(std::min(q1, q2), 2);
    const Play bomb = same(b, 4), twos = same(15, 2), m = {17};
    std::vector<Play> first, second;
    // In both branches the first script plays exactly the 17 hand cards, and the second plays 20,
    // the bottom cards included. Each pattern keeps this balance, so a card moved between hand and
    // bottom must be moved in the scripts too.
    if (rnd(3) == 0) {
        first = {m, hi, twos, pl + lo, bomb};
        second = {pl + Play{s[0], s[1]}, {s[2]}, m, lo, hi, twos, bomb};
    } else {
        first = {m, pl + lo, hi, twos, bomb};
        second = {pl + Play{s[0], s[1]}, lo, hi, twos, {s[2]}, m, bomb};
    }
    return finishMustWin(tse, p, first, second);
}

int CGame::GetMustWinCard_for_type2(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetMustWinCard_for_type2");
    Pattern p;
    const int r = rnd(9);
    // Three consecutive pairs; r stops at 8, so the highest is K. Each later draw demands four
    // free cards, which keeps x, a and b apart from these ranks and from one another.
    const Play pairs = same(r + 3, 2) + same(r + 4, 2) + same(r + 5, 2);
    p.toHand(pairs);
    const int x = p.draw(12, 4);
    p.toHand(x, 4);
    p.toHand(15, 3);
    p.toHand(17);
    const int a = p.draw(12, 4);
    p.toHand(a);
    p.toBottom(a);
    const int b = p.draw(12, 4);
    p.toHand(b, 2);
    // The bottom cards turn the pair b into four of a kind, so it appears as a pair in the first
    // script and as bombB in the second.
    p.toBottom(b, 2);
    const Play m = {17}, bombX = same(x, 4), bombB = same(b, 4);
    std::vector<Play> first, second;
    // One case in three plays the 2s as a trio with a attached. The other two share a first script
    // that splits the 2s, and differ in where the second script puts the pairs.
    const int d3 = rnd(3);
    if (d3 == 0) {
        first = {pairs, same(15, 3) + Play{a}, m, bombX, same(b, 2)};
        second = {pairs, same(15, 3) + same(a, 2), m, bombX, bombB};
    } else {
        first = {pairs, {a}, {15}, m, same(b, 2), same(15, 2), bombX};
        if (d3 == 1)
            second = {pairs, same(a, 2), same(15, 2), {15}, m, bombX, bombB};
        else
            second = {same(a, 2), same(15, 2), {15}, m, pairs, bombX, bombB};
    }
    return finishMustWin(tse, p, first, second);
}

// Two straights, the big joker and two bombs: classic type3, and wildcard type6 where the
// first bomb's rank becomes the wildcard rank.
static int straightsAndBombs(TSMustWinCard* tse, int* firstBomb) {
    Pattern p;
    const int v = rnd(5);
    // The straights may overlap: v = 4 gives 9 to 13 and 10 to 14, taking two copies of 10 to 13.
    // At v = 0 they cover 5 to 14, leaving just 3 and 4 untouched, which is exactly enough for the
    // two bombs drawn below.
    const Play sv = straight(v + 5, v + 9), top = straight(10, 14);
    p.toHand(sv);
    p.toHand(top);
    p.toHand(17);
    const int x1 = p.draw(12, 4);
    p.toHand(x1, 4);
    const int x2 = p.draw(12, 4);
    p.toHand(x2, 2);
    p.toBottom(x2, 2);
    // One free card is enough here. It cannot be x1 or x2, whose four copies are all placed by
    // now.
    const int s = p.draw(12, 1);
    p.toBottom(s);
    const int u = rnd(4);
    // The other seat gets what is left of one rank from 10 to 13, and the human what is left of
    // the next rank up. The straights have already taken copies, so a strict give of four would
    // fail.
    p.giveUpTo(p.other, 10 + u, 4);
    p.give(p.human, 16, 1);
    p.giveUpTo(p.human, 11 + u, 4);
    const Play m = {17};
    std::vector<Play> first, second;
    if (rnd(3) == 0) {
        first = {sv, top, m, same(x1, 4), same(x2, 2)};
        second = {sv, top, m, same(x1, 4), same(x2, 4), {s}};
    } else {
        first = {same(x2, 2), sv, top, m, same(x1, 4)};
        second = {{s}, m, sv, top, same(x1, 4), same(x2, 4)};
    }
    *firstBomb = x1;
    return finishMustWin(tse, p, first, second);
}

int CGame::GetMustWinCard_for_type3(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetMustWinCard_for_type3");
    // The bomb's rank is needed only by the wildcard variant and is dropped here.
    int x1 = 0;
    return straightsAndBombs(tse, &x1);
}

int CGame::GetMustWinCard_for_type4(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetMustWinCard_for_type4");
    Pattern p;
    const int v = rnd(5);
    const Play sv = straight(v + 5, v + 9), top = straight(10, 14);
    p.toHand(sv);
    p.toHand(top);
    p.toHand(15, 2);
    // The top straight already holds one ace, so the landlord has three and a single one stays
    // free.
    p.toHand(14, 2);
    p.toHand(17);
    // 3 or 4 lies below the lowest possible straight, which starts at 5, so all four copies are
    // free. Two go to the hand and one to the bottom, making the trio of the second script.
    const int t = 3 + rnd(2);
    p.toHand(t, 2);
    p.toBottom(t);
    const int s1 = p.draw(12, 2);
    p.toBottom(s1);
    const int s2 = p.draw(12, 2);
    p.toBottom(s2);
    p.giveUpTo(p.other, 13, 4);
    p.give(p.other, 15, 1);
    p.giveUpTo(p.human, 12, 4);
    p.give(p.human, 15, 1);
    const Play m = {17}, aces = same(14, 2), twos = same(15, 2);
    const std::vector<Play> first = {sv, top, same(t, 2), m, aces, twos};
    std::vector<Play> second;
    if (rnd(3) == 0)
        second = {sv, top, same(t, 3) + Play{s1}, {s2}, aces, twos, m};
    else
        second = {sv, top, {s2}, m, aces, twos, same(t, 3) + Play{s1}};
    return finishMustWin(tse, p, first, second);
}

int CGame::GetMustWinCard_for_type6(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetMustWinCard_for_type6");
    Pattern p;
    const int a = 3 + rnd(11);
    const Play pl = plane(a);
    p.toHand(pl);
    // The plane leaves one copy of each of its ranks, so asking for two free cards keeps the pairs
    // away from it.
    const int p1 = p.draw(12, 2);
    p.toHand(p1, 2);
    const int p2 = p.draw(12, 2);
    p.toHand(p2, 2);
    p.toHand(15, 3);
    const int s1 = p.draw(12, 1);
    p.toHand(s1);
    p.toHand(17);
    // The four copies are split between hand and bottom: a pair in the first script, four of a
    // kind in the second.
    const int x = p.draw(12, 4);
    p.toHand(x, 2);
    p.toBottom(x, 2);
    const int s2 = p.draw(12, 1);
    p.toBottom(s2);
    const Play m = {17}, withPairs = pl + same(p1, 2) + same(p2, 2);
    const Play trioS1 = same(15, 3) + Play{s1};
    std::vector<Play> first, second;
    switch (rnd(3)) {
        case 0:
            first = {{s1}, {15}, m, same(15, 2), withPairs, same(x, 2)};
            break;
        case 1:
            first = {trioS1, withPairs, m, same(x, 2)};
            break;
        default:
            first = {same(15, 3) + same(x, 2), withPairs, {s1}, m};
            break;
    }
    if (rnd(3) == 0)
        second = {withPairs, trioS1, {s2}, same(x, 4), m};
    else
        second = {{s2}, m, withPairs, trioS1, same(x, 4)};
    return finishMustWin(tse, p, first, second);
}

int CGame::GetMustWinCard_for_type7(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetMustWinCard_for_type7");
    Pattern p;
    const int r = rnd(10);
    const Play pl = plane(3 + r);
    p.toHand(pl);
    p.toHand(15, 2);
    int pr[3];
    pr[0] = p.draw(12, 2);
    p.toHand(pr[0], 2);
    p.toHand(17);
    pr[1] = p.draw(11, 2);
    // Two free cards suffice for these draws, so a rank may come up twice. The selection below
    // works by position and not by value, which handles equal ranks.
    p.toHand(pr[1], 2);
    pr[2] = p.draw(11, 2);
    p.toHand(pr[2], 2);
    // p0 is the highest of the three pairs; p1 and p2 keep their order.
    const int hiAt = static_cast<int>(std::max_element(pr, pr + 3) - pr);
    const int p0 = pr[hiAt];
    int rest[2], n = 0;
    for (int i = 0; i < 3; ++i)
        if (i != hiAt) rest[n++] = pr[i];
    const int p1 = rest[0], p2 = rest[1];
    const int x = p.draw(12, 4);
    p.toHand(x, 2);
    p.toBottom(x, 2);
    const int s = p.draw(12, 1);
    p.toBottom(s);
    p.give(p.other, 15, 1);
    for (int v = r + 5; v < 15; v += 2) p.giveUpTo(p.other, v, 2);
    p.give(p.human, 16, 1);
    p.give(p.human, 15, 1);
    for (int v = r + 5; v < 15; v += 2) p.giveUpTo(p.human, v, 2);
    const Play m = {17}, twos = same(15, 2), pairP0 = same(p0, 2);
    const Play withPairs = pl + same(p1, 2) + same(p2, 2);
    // The pair x takes part here only as the two cards in hand. The second script plays all four
    // copies together instead.
    const std::vector<Play> lowPairs = ordered(same(x, 2), x, pairP0, p0);
    std::vector<Play> first, second;
    if (rnd(3) == 0)
        first = cat({{pl + same(p2, 2) + same(p1, 2)}, lowPairs, {twos, m}});
    else
        first = cat({lowPairs, {twos, withPairs, m}});
    if (rnd(3) == 0)
        second = {pairP0, twos, withPairs, same(x, 4), m, {s}};
    else
        second = {{s}, m, pairP0, twos, same(x, 4), withPairs};
    return finishMustWin(tse, p, first, second);
}

int CGame::GetLaiziMustWinCard_for_type1(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetLaiziMustWinCard_for_type1");
    Pattern p;
    const int L = drawWildcard();
    // Set before any draw, so the ranks drawn for trios and pairs are not the wildcard's. The
    // straight is not drawn this way and may contain L; one copy there plus two below still leaves
    // one.
    p.avoid = L;
    const int v = rnd(5);
    const Play sv = straight(v + 5, v + 9);
    p.toHand(sv);
    // v + 3 and v + 4 lengthen the straight downward: with v = 0 the hand holds 5 to 9, and the
    // bottom's 3 and 4 make it 3 to 9, which is full in the second script.
    p.toBottom(v + 3);
    p.toBottom(v + 4);
    p.toHand(17);
    const int t1 = p.draw(12, 4);
    p.toHand(t1, 3);
    p.toHand(L);
    const int t2 = p.draw(12, 4);
    p.toHand(t2, 3);
    p.toHand(L);
    p.toHand(15, 2);
    const int pp = p.draw(12, 2);
    p.toHand(pp);
    p.toBottom(pp);
    p.give(p.other, 16, 1);
    p.give(p.other, 15, 1);
    // At least one wildcard is free at this point, but the human may find none left, hence
    // giveUpTo for both seats.
    p.giveUpTo(p.other, L, 1);
    p.give(p.human, 15, 1);
    p.giveUpTo(p.human, L, 1);
    const Play m = {17}, twos = same(15, 2), full = straight(v + 3, v + 9);
    const Play soft1 = same(t1, 3) + Play{L}, soft2 = same(t2, 3) + Play{L};
    const std::vector<Play> lowFirst = ordered(soft1, t1, soft2, t2);
    // The two wildcard groups close both scripts, the lower one first in the first script and the
    // higher one first in the second.
    const std::vector<Play> highFirst = ordered(soft1, t1, soft2, t2, false);
    std::vector<Play> first, second;
    if (rnd(3) == 0)
        first = cat({{{pp}, m, sv, twos}, lowFirst});
    else
        first = cat({{twos, sv, {pp}, m}, lowFirst});
    if (rnd(3) == 0)
        second = cat({{full, same(pp, 2), twos, m}, highFirst});
    else
        second = cat({{same(pp, 2), twos, full, m}, highFirst});
    if (finishMustWin(tse, p, first, second) != 0) return -1;
    // Stored only after the record is complete, so a failed attempt leaves the previous wildcard
    // rank in place. The other wildcard patterns follow the same order.
    m_current_laiziValue = L;
    return 0;
}

int CGame::GetLaiziMustWinCard_for_type2(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetLaiziMustWinCard_for_type2");
    Pattern p;
    const int L = drawWildcard();
    p.avoid = L;
    const int v = rnd(5);
    const Play sv = straight(v + 5, v + 9), top = straight(10, 14);
    p.toHand(sv);
    p.toHand(top);
    p.toHand(17);
    p.toHand(16);
    p.toHand(15, 2);
    // L may lie in both straights, and these two then use its last copies. The later giveUpTo
    // calls for L simply give nothing in that case.
    p.toHand(L, 2);
    const int p1 = p.draw(12, 2);
    p.toHand(p1);
    p.toBottom(p1);
    const int p2 = p.draw(12, 2);
    p.toBottom(p2, 2);
    p.give(p.other, 15, 1);
    p.giveUpTo(p.other, L, 1);
    p.give(p.human, 15, 1);
    p.giveUpTo(p.human, L, 1);
    // The draw does not tell which pair is higher. The lower one is played alone, and the higher
    // joins the two wildcards as a group of four.
    const int lp = std::min(p1, p2), hp = std::max(p1, p2);
    const Play rocket = {17, 16}, twos = same(15, 2);
    const Play softTwos = twos + same(L, 2), softHp = same(L, 2) + same(hp, 2);
    std::vector<Play> first, second;
    if (rnd(3) == 0)
        first = {{p1}, sv, top, softTwos, rocket};
    else
        first = {sv, top, softTwos, rocket, {p1}};
    if (rnd(3) == 0)
        second = {same(lp, 2), twos, sv, top, softHp, rocket};
    else
        second = {sv, top, same(lp, 2), twos, softHp, rocket};
    if (finishMustWin(tse, p, first, second) != 0) return -1;
    m_current_laiziValue = L;
    return 0;
}

int CGame::GetLaiziMustWinCard_for_type3(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetLaiziMustWinCard_for_type3");
    Pattern p;
    const int r = rnd(9);
    const int g = rnd(3);
    // The wildcard must stay outside the three pairs, because it stands in for one card of them.
    // With r = 0, g = 1 and L = 9 the pairs are 3, 3, 4, 9, 5, 5.
    const int L = drawWildcard(r + 3, r + 5);
    p.avoid = L;
    Play pairs;
    for (int i = 0; i < 3; ++i) {
        pairs.push_back(r + 3 + i);
        pairs.push_back(i == g ? L : r + 3 + i);
    }
    p.toHand(pairs);
    p.toHand(16);
    p.toHand(17);
    int t = 0;
    // Looks from K downward for the highest untouched rank, unlike draw, which picks at random.
    // Aces are left out and go to the other seats below.
    for (int v = 13; v >= 3 && t == 0; --v)
        if (p.accepts(v, 4)) t = v;
    if (t == 0) return -1;
    p.toHand(t, 3);
    p.toHand(L);
    p.toHand(15, 2);
    const int u = p.draw(5, 4);
    p.toHand(u, 3);
    const int s = p.draw(8, 3);
    p.toBottom(s);
    const int pp = p.draw(6, 3);
    p.toBottom(pp, 2);
    // When L is the ace, the seats receive theirs through the wildcard lines instead. Otherwise
    // this seat gets a pair only if three are free, and the human takes up to two of the rest.
    if (L != 14 && p.free[14] >= 3) p.give(p.other, 14, 2);
    p.giveUpTo(p.other, L, 1);
    if (L != 14) p.giveUpTo(p.human, 14, 2);
    p.giveUpTo(p.human, L, 1);
    const Play rocket = {16, 17}, soft = same(t, 3) + Play{L}, trio = same(u, 3);
    std::vector<Play> first, second;
    if (rnd(3) == 0)
        first = {pairs, same(15, 2) + trio, soft, rocket};
    else
        first = {pairs, {15}, Play{15} + trio, soft, rocket};
    if (GetMyRand() % 2 == 1)
        second = {pairs, trio + Play{s}, same(pp, 2), same(15, 2), soft, rocket};
    else
        second = {same(pp, 2), pairs, trio + Play{s}, same(15, 2), soft, rocket};
    if (finishMustWin(tse, p, first, second) != 0) return -1;
    m_current_laiziValue = L;
    return 0;
}

int CGame::GetLaiziMustWinCard_for_type4(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetLaiziMustWinCard_for_type4");
    Pattern p;
    const int a = 3 + rnd(11);
    const Play pl = plane(a);
    p.toHand(pl);
    // Excludes the plane's two ranks, so the trios there are made of natural cards alone.
    const int L = drawWildcard(a, a + 1);
    p.avoid = L;
    const int x = p.draw(12, 4);
    p.toHand(x, 4);
    p.toHand(17);
    int t = 0;
    for (int v = 14; v >= 3 && t == 0; --v)
        if (p.accepts(v, 3)) t = v;
    if (t == 0) return -1;
    p.toHand(t, 3);
    p.toHand(L);
    const int p1 = p.draw(12, 3);
    p.toHand(p1);
    p.toBottom(p1);
    const int p2 = p.draw(12, 3);
    p.toHand(p2);
    p.toBottom(p2);
    // Three free cards cover the one for the bottom and the one that each of the two other seats
    // gets below.
    const int s = p.draw(12, 3);
    p.toBottom(s);
    for (Play* seat : {&p.other, &p.human}) {
        // Two apiece uses up all four 2s; the landlord holds none in this pattern.
        p.give(*seat, 15, 2);
        p.giveUpTo(*seat, L, 1);
        p.giveUpTo(*seat, s, 1);
    }
    const Play m = {17}, soft = same(t, 3) + Play{L}, bomb = same(x, 4);
    const Play withPairs = pl + same(p1, 2) + same(p2, 2);
    const std::vector<Play> first = {pl + Play{p1, p2}, m, soft, bomb};
    std::vector<Play> second;
    if (GetMyRand() % 2 == 0)
        second = {{s}, m, withPairs, soft, bomb};
    else
        second = {withPairs, {s}, m, soft, bomb};
    if (finishMustWin(tse, p, first, second) != 0) return -1;
    m_current_laiziValue = L;
    return 0;
}

int CGame::GetLaiziMustWinCard_for_type5(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetLaiziMustWinCard_for_type5");
    Pattern p;
    const int v = rnd(6);
    const Play sv = straight(v + 5, v + 9);
    p.toHand(sv);
    const int L = drawWildcard(v + 5, v + 9);
    p.avoid = L;
    const int t = p.draw(5, 4);
    p.toHand(t, 3);
    p.toHand(L);
    const int c = p.draw(12, 3);
    p.toHand(c, 2);
    p.toHand(L, 2);
    // The fourth and last wildcard: one goes with the trio t, two with the pair c and this one
    // with the pair p1. The other seats therefore get no L.
    p.toHand(L);
    const int p1 = p.draw(12, 3);
    p.toHand(p1, 2);
    const int p2 = p.draw(12, 3);
    p.toHand(p2);
    p.toBottom(p2);
    const int p3 = p.draw(12, 3);
    p.toBottom(p3, 2);
    p.give(p.other, 15, 1);
    p.give(p.other, 16, 1);
    p.giveUpTo(p.other, p3, 1);
    p.give(p.human, 15, 1);
    // This joker goes to the human and the other one to the computer seat, so the landlord must
    // manage without either.
    p.give(p.human, 17, 1);
    p.giveUpTo(p.human, p3, 1);
    const std::vector<Play> groups = ordered(same(t, 3) + Play{L}, t, same(c, 2) + same(L, 2), c);
    const Play trio = Play{L} + same(p1, 2);
    std::vector<Play> first, second;
    if (GetMyRand() % 2 == 1)
        first = cat({{trio + Play{p2}, sv}, groups});
    else
        first = cat({{sv, trio + Play{p2}}, groups});
    if (GetMyRand() % 2 == 1)
        second = cat({{trio + same(p2, 2), sv, same(p3, 2)}, groups});
    else
        second = cat({{sv, trio + same(p2, 2), same(p3, 2)}, groups});
    if (finishMustWin(tse, p, first, second) != 0) return -1;
    m_current_laiziValue = L;
    return 0;
}

int CGame::GetLaiziMustWinCard_for_type6(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetLaiziMustWinCard_for_type6");
    int x1 = 0;
    // The bomb was drawn from ranks with four free cards, so it shares no rank with the straights,
    // and the new wildcard rank leaves them natural.
    if (straightsAndBombs(tse, &x1) != 0) return -1;
    // The landlord's first bomb is four wildcards.
    m_current_laiziValue = x1;
    return 0;
}

int CGame::GetLaiziMustWinCard_for_type7(TSMustWinCard* tse) {
    WriteLog("Call Function1 : %s\n", "GetLaiziMustWinCard_for_type7");
    Pattern p;
    const int x1 = p.draw(12, 4);
    p.toHand(x1, 4);
    const int x2 = p.draw(12, 4);
    p.toHand(x2, 4);
    const int q = p.draw(12, 3);
    p.toHand(q, 2);
    const int a = p.draw(12, 3);
    p.toHand(a, 3);
    const int b = p.draw(12, 3);
    p.toHand(b, 3);
    const int c = p.draw(12, 3);
    p.toHand(c);
    p.toBottom(c);
    const int d = p.draw(12, 3);
    // avoid is still 0 up to here, since the wildcard is chosen last. The eight draws use at most
    // eight of the twelve ranks, so each finds one that is untouched.
    p.toBottom(d, 2);
    // The wildcard rank is one the landlord does not hold, so both other seats get one.
    const int L = p.draw(12, 3);
    p.give(p.other, 15, 1);
    p.give(p.other, 16, 1);
    // A strict give is fine for both seats, because the draw of L asked for three free cards.
    p.give(p.other, L, 1);
    p.giveUpTo(p.other, d, 1);
    p.give(p.human, 15, 1);
    p.give(p.human, 17, 1);
    p.give(p.human, L, 1);
    p.giveUpTo(p.human, d, 1);
    const std::vector<Play> bombs = ordered(same(x1, 4), x1, same(x2, 4), x2);
    const Play qa = same(q, 2) + same(a, 3), bc = same(b, 3) + Play{c};
    std::vector<Play> first, second;
    if (GetMyRand() % 2 == 1)
        first = cat({{bc, qa}, bombs});
    else
        first = cat({{qa, bc}, bombs});
    const std::vector<Play> fives = ordered(same(a, 3) + same(q, 2), q, same(b, 3) + same(c, 2), b);
    if (rnd(3) == 0)
        second = cat({fives, {same(d, 2)}, bombs});
    else
        second = cat({{same(d, 2)}, fives, bombs});
    if (finishMustWin(tse, p, first, second) != 0) return -1;
    m_current_laiziValue = L;
    return 0;
}

// The bad hands: the human gets a few lone middle cards; the strong cards are pooled and
// dealt one by one to the computer seats.
static int finishBadHand(TSMustWinCard* tse, Pattern& p, const Play& pool) {
    // Only ok is checked, not sizes: these are partial hands, and no landlord, bottom cards or
    // scripts are written.
    if (!p.ok) return -1;
    Play left, right;
    for (int v : pool) {
        // A coin is tossed for each card, and a full right seat passes the card to the left. The
        // largest pool below has 22 cards, so once the left holds 17 the right cannot overflow
        // with the remainder.
        if (GetMyRand() % 2 == 0 && right.size() < 17)
            right.push_back(v);
        else if (left.size() <= 16)
            left.push_back(v);
        else
            right.push_back(v);  // the left seat is full: the card still needs a place
    }
    tse->pleftCard[0] = tse->pcenterCard[0] = tse->prightCard[0] = 0;
    if (!appendNames(tse->pcenterCard, sizeof tse->pcenterCard, p.human) ||
        !appendNames(tse->pleftCard, sizeof tse->pleftCard, left) ||
        !appendNames(tse->prightCard, sizeof tse->prightCard, right))
        return -1;
    return 0;
}

int CGame::GetNormalChaCards_for_type1(TSMustWinCard* tse) {
    Pattern p;
    Play pool;
    for (int v = 11; v <= 14; ++v) p.give(p.human, v, 1);
    // The pool is dealt in this order: jokers, 10s, the rest of J Q K A, 2s.
    p.give(pool, 16, 1);
    p.give(pool, 17, 1);
    // All four 10s leave the human's reach, so the run J, Q, K, A cannot be extended downward.
    p.give(pool, 10, 4);
    for (int v = 11; v <= 14; ++v) p.give(pool, v, 3);
    p.give(pool, 15, 4);
    return finishBadHand(tse, p, pool);
}

int CGame::GetNormalChaCards_for_type2(TSMustWinCard* tse) {
    Pattern p;
    Play pool;
    // v stops at 9 so that v + 5 is at most the ace. With v = 3 the human gets 4, 5, 6, 7 while
    // all 3s and all 8s go to the pool, which closes the run at both ends.
    const int v = 3 + rnd(7);
    for (int k = 1; k <= 4; ++k) p.give(p.human, v + k, 1);
    p.give(pool, v, 4);
    // Three is all that is left, as the human already holds one of this rank.
    p.give(pool, v + 3, 3);
    p.give(pool, v + 5, 4);
    p.give(pool, 15, 2);
    p.give(pool, 16, 1);
    p.give(pool, 17, 1);
    return finishBadHand(tse, p, pool);
}

int CGame::GetNormalChaCards_for_type3(TSMustWinCard* tse) {
    Pattern p;
    Play pool;
    // v stops at 5 so that v + 9 is at most the ace. With v = 3 the human holds 3 to 6 and 8 to
    // 11, and the pool takes every 7 and every Q, so the two runs cannot be joined or carried on
    // upward.
    const int v = 3 + rnd(3);
    for (int k = 0; k <= 3; ++k) p.give(p.human, v + k, 1);
    for (int k = 5; k <= 8; ++k) p.give(p.human, v + k, 1);
    p.give(pool, v + 1, 3);
    p.give(pool, v + 4, 4);
    // The human has one of this rank, so this yields three cards; a strict give of four would
    // reject the deal.
    p.giveUpTo(pool, v + 7, 4);
    p.give(pool, v + 9, 4);
    p.give(pool, 17, 1);
    p.give(pool, 15, 3);
    return finishBadHand(tse, p, pool);
}
