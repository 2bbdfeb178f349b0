// Shuffling, dealing, the weakening exchange and the checks that tie plays to the hands
// holding them.
#include <cstdio>
#include <cstring>

#include "Game.h"
#include "LogLine.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "WriteLog.h"

namespace {
// Three hands of 17 take 51 cards, which leaves the three lord cards at indices 51 to 53 of the
// deck.
constexpr int kHandCards = 17;
// Room for both side hands interleaved: even slots belong to the left hand, odd slots to the
// right.
constexpr int kPoolCards = 2 * kHandCards;

}  // namespace

// Returns 0 for the multiples of ten from 4010 to 4210 and -1 for other ids: 4020 gives 0, 4025
// gives -1.
int CGame::CheckisCrarck1(int modeId) const {
    return (modeId >= 4010 && modeId <= 4210 && modeId % 10 == 0) ? 0 : -1;
}

int CGame::CheckisCrarck() const { return CheckisCrarck1(m_nPlayMode); }

// Puts suit s of value v at index 4 * (v - 3) + s, so value 15 ends at 51 and the two jokers, with
// suit 4, take 52 and 53.
void CGame::ResetAllCards() {
    int k = 0;
    for (int v = 3; v <= 15; ++v) {
        for (int s = 0; s < 4; ++s) m_AllCards[k++] = CCard{s, v};
    }
    m_AllCards[k++] = CCard{4, 16};
    m_AllCards[k] = CCard{4, 17};
}

// Works by swaps alone, so the deck keeps exactly the cards ResetAllCards put there.
void CGame::ShuffleCardsNormal() {
    for (int i = 0; i < kDeckCards; ++i) {
        const int j = static_cast<int>(GetMyRand() % kDeckCards);
        const CCard t = m_AllCards[i];
        m_AllCards[i] = m_AllCards[j];
        m_AllCards[j] = t;
    }
}

// Deals round by round: round k gives cards 3k, 3k + 1 and 3k + 2 to left, center and right, so
// the last round uses 48 to 50. With weaken set, the side cards wait in the pool and reach their
// hands only through CheckAndExChangePlayerCard.
int CGame::ShuffleCards1(int weaken) {
    ResetAllCards();
    ShuffleCardsNormal();
    CCard pool[kPoolCards];
    for (int k = 0; k < kHandCards; ++k) {
        pCenterCards->m_Cards[k] = m_AllCards[3 * k + 1];
        if (weaken) {
            pool[2 * k] = m_AllCards[3 * k];
            pool[2 * k + 1] = m_AllCards[3 * k + 2];
        } else {
            pLeftCards->m_Cards[k] = m_AllCards[3 * k];
            pRightCards->m_Cards[k] = m_AllCards[3 * k + 2];
        }
    }
    for (int i = 0; i < 3; ++i) m_LordCards[i] = m_AllCards[51 + i];
    m_current_laiziValue = 0;
    WriteLog("m_ddz_version_for_ddz=%d \n", m_ddz_version_for_ddz);
    GetRandLaiziCardValue();
    // Must be set before the exchange, because ExChangeCard scans only m_nCardsCount cards of the
    // center hand.
    pCenterCards->m_nCardsCount = kHandCards;
    if (weaken) CheckAndExChangePlayerCard(kPoolCards, pool);
    pLeftCards->m_nCardsCount = kHandCards;
    pRightCards->m_nCardsCount = kHandCards;
    return 0;
}

// Tries ShuffleCardsTS first and falls back to a random deal when it returns nonzero. The hands
// hold wildcard rank 0 at the start and receive the drawn rank only once the cards are dealt.
int CGame::ShuffleCards() {
    m_pLordOutCard = nullptr;
    m_nTSLordSeat = -1;
    m_currentPlayCardsType = -1;
    ResetAllCards();
    m_current_laiziValue = 0;
    PlayingCards* hands[3] = {pLeftCards.get(), pCenterCards.get(), pRightCards.get()};
    for (PlayingCards* h : hands) h->m_nLaiziValue = 0;
    m_nDealKind = 0;
    if (ShuffleCardsTS(m_AllPlayCount <= 0 ? 1 : 0) != 0) {
        // Cleared again so that a failed attempt leaves no deal kind behind for the random deal.
        m_nDealKind = 0;
        const int r = static_cast<int>(GetMyRand() % 100);
        // The draws 0 to 9 out of 0 to 99 select the weakened deal, about one random deal in ten.
        ShuffleCards1(r < 10 ? 1 : 0);
    }
    // The rank is set before the flushes below, so the final tables are built with it in place.
    for (PlayingCards* h : hands) h->m_nLaiziValue = m_current_laiziValue;
    pCenterCards->FlushCardsTable();
    pLeftCards->FlushCardsTable();
    pRightCards->FlushCardsTable();
    SortCards(3, m_LordCards, 0);
    TestDebugPrintCards();
    return 0;
}

// Weakens the center hand by trading chosen cards against the pool, then hands the pool out to the
// side seats. Each successful trade rebuilds the center tables, so every later condition judges
// the hand as it stands by then.
int CGame::CheckAndExChangePlayerCard(int poolCount, CCard* pool) {
    PlayingCards* c = pCenterCards.get();
    c->FlushCardsTable();
    // A hand without a 15, a bomb or a joker skips all trades, including those on straights, and
    // goes directly to the handing out.
    const bool nothingStrong = c->tts_Card2_num == 0 && c->tts_Bomb_num == 0 &&
                               c->tts_BigKing_num == 0 && c->tts_SmallKing_num == 0;
    if (!nothingStrong) {
        // Jokers: at most one exchange.
        if (c->tts_BigKing_num == 1) {
            if (c->tts_Card2_num >= 1 || c->tts_KingBomb_num == 1) {
                ExChangeCard(17, poolCount, pool, 0);
            } else {
                // Mode 1 asks for the small joker in return. If value 16 is not in the pool, for
                // example because it lies among the lord cards, the big joker stays.
                ExChangeCard(17, poolCount, pool, 1);
            }
        } else if (c->tts_SmallKing_num != 0) {
            if (c->tts_KingBomb_num == 1) {
                ExChangeCard(17, poolCount, pool, 0);
            } else if (c->tts_Card2_num >= 1) {
                ExChangeCard(16, poolCount, pool, 0);
            }
        } else if (c->tts_KingBomb_num == 1) {
            ExChangeCard(17, poolCount, pool, 0);
        }
        // Bombs, reading the table as each exchange leaves it.
        for (int k = 0; k < c->tts_Bomb_num && k < PlayingCards::kMaxBombs; ++k) {
            ExChangeCard(c->tts_Bomb[k][0], poolCount, pool, 0);
        }
        // Each of these two lines gives up at most one 15, and the second looks at the count the
        // first left: three of them can drop to one.
        if (c->tts_Card2_num > 1) ExChangeCard(15, poolCount, pool, 0);
        if (c->tts_Card2_num > 1) ExChangeCard(15, poolCount, pool, 0);
        // The top five of every straight that are single in the hand.
        for (int s = 0; s < c->tts_SingleS_num && s < PlayingCards::kMaxSingleS; ++s) {
            signed char row[PlayingCards::kSingleSRow];
            // A copy is needed because ExChangeCard rebuilds the tables while this row is still
            // being walked.
            std::memcpy(row, c->tts_SingleS[s], sizeof row);
            int n = 0;
            while (n < PlayingCards::kSingleSRow && row[n] != 0) ++n;
            // Seven values give j from 2 to 6; five or fewer start at 0.
            for (int j = n - 5 < 0 ? 0 : n - 5; j < n; ++j) {
                const int v = row[j];
                // The range test protects the index into m_ValueCount. The count is read afresh
                // for each value, since an earlier trade may have changed it.
                if (v >= 0 && v < 18 && c->m_ValueCount[v] == 1) {
                    ExChangeCard(v, poolCount, pool, 0);
                }
            }
        }
        // One sequence card.
        if (c->tts_DoubleS_num > 0) {
            // Limits the draw to rows the table can store, even if the counter runs higher.
            const int num = c->tts_DoubleS_num < PlayingCards::kMaxDoubleS
                                ? c->tts_DoubleS_num
                                : PlayingCards::kMaxDoubleS;
            const int i = static_cast<int>(GetMyRand() % static_cast<uint64_t>(num));
            const signed char* row = c->tts_DoubleS[i];
            int n = 0;
            for (int j = 0; j < PlayingCards::kDoubleSRow; ++j) n += row[j] != 0;
            if (n > 0) {
                // Picks among the nonzero entries only: with a row of 5, 0, 6, 7 and pick 1, the
                // zero is skipped and 6 is traded.
                int pick = static_cast<int>(GetMyRand() % static_cast<uint64_t>(n));
                for (int j = 0; j < PlayingCards::kDoubleSRow; ++j) {
                    if (row[j] == 0) continue;
                    if (pick-- == 0) {
                        ExChangeCard(row[j], poolCount, pool, 0);
                        // Leaving at once matters: row points into a table that the trade may just
                        // have rebuilt.
                        break;
                    }
                }
            }
        } else if (c->tts_ThreeS_num > 0) {
            const int num = c->tts_ThreeS_num < PlayingCards::kMaxThreeS ? c->tts_ThreeS_num
                                                                         : PlayingCards::kMaxThreeS;
            const int i = static_cast<int>(GetMyRand() % static_cast<uint64_t>(num));
            const int first = c->tts_ThreeS[i][0];
            const int last = c->tts_ThreeS[i][1];
            // The drawn value may lie above the sequence; ExChangeCard then finds no card.
            const uint64_t r = GetMyRand();
            const int v =
                last > 0 ? first + static_cast<int>(r % static_cast<uint64_t>(last)) : first;
            ExChangeCard(v, poolCount, pool, 0);
        } else if (c->tts_Three_num >= 3) {
            const int num = c->tts_Three_num < PlayingCards::kMaxThrees ? c->tts_Three_num
                                                                        : PlayingCards::kMaxThrees;
            const int i = static_cast<int>(GetMyRand() % static_cast<uint64_t>(num));
            ExChangeCard(c->tts_Three[i][0], poolCount, pool, 0);
        }
    }
    // Runs even when nothing was traded, because the weakened deal has not filled the side hands
    // yet. With 34 pool cards, k = 16 takes slots 32 and 33.
    for (int k = 0; k < kHandCards && 2 * k + 1 < poolCount; ++k) {
        pLeftCards->m_Cards[k] = pool[2 * k];
        pRightCards->m_Cards[k] = pool[2 * k + 1];
    }
    return 0;
}

// Trades one center card of the given value for a pool card, either value 16 (nonzero mode) or a
// value drawn from m_Exchange. It returns 0 whether or not a trade happened, so callers must look
// at the tables to learn the outcome.
int CGame::ExChangeCard(int value, int poolCount, CCard* pool, int mode) {
    PlayingCards* c = pCenterCards.get();
    c->CanExchangeCardsIndex(0);
    const int candidates = c->m_ExchangeNum < PlayingCards::kMaxExchange
                               ? c->m_ExchangeNum
                               : PlayingCards::kMaxExchange;
    // Guards the modulo below against zero, and also stops mode 1, which does not use the list.
    if (candidates <= 0) return 0;
    // Scan the hand for the value: it may be any number, so it never indexes a table.
    int held = -1;
    for (int i = 0; i < c->m_nCardsCount && i < kMaxHandCards; ++i) {
        if (c->m_Cards[i].m_nValue == value) {
            held = i;
            break;
        }
    }
    if (held < 0) return 0;
    const uint64_t r = GetMyRand();
    const int wanted = mode ? 16 : c->m_Exchange[r % static_cast<uint64_t>(candidates)];
    for (int p = 0; p < poolCount; ++p) {
        if (pool[p].m_nValue == wanted) {
            const CCard t = pool[p];
            // A straight swap keeps the hand at its size and neither loses nor duplicates a card.
            pool[p] = c->m_Cards[held];
            c->m_Cards[held] = t;
            c->FlushCardsTable();
            break;
        }
    }
    return 0;
}

// Adds the three lord cards to the lord's hand if the seat exists and has room. The flushes and
// the script switch happen in either case.
int CGame::DealingLord() {
    WriteLog("m_nCurrentLord = %d ", m_nCurrentLord);
    PlayingCards* lord = GetSeatCards(m_nCurrentLord);
    if (lord && lord->m_nCardsCount >= 0 && lord->m_nCardsCount + 3 <= kMaxHandCards) {
        for (int i = 0; i < 3; ++i) lord->m_Cards[lord->m_nCardsCount + i] = m_LordCards[i];
        lord->m_nCardsCount = static_cast<signed char>(lord->m_nCardsCount + 3);
        // The count is raised first so that the sort covers the three new cards.
        SortCards(lord->m_nCardsCount, lord->m_Cards, 0);
    }
    WriteLog("pLeftCards->m_nCardsCount = %d\n", pLeftCards->m_nCardsCount);
    WriteLog("pCenterCards->m_nCardsCount = %d\n", pCenterCards->m_nCardsCount);
    WriteLog("pRightCards->m_nCardsCount = %d\n", pRightCards->m_nCardsCount);
    pCenterCards->FlushCardsTable();
    pLeftCards->FlushCardsTable();
    pRightCards->FlushCardsTable();
    switchToSecondScript();
    WriteLog("%s  Line:%d\n", "jni/../../Classes/QB/Game2", 198);
    return 0;
}

void CGame::TestDebugPrintCards() {
    // The dump of every hand after each play is most of a hand's cost when nobody reads it.
    if (!WriteLogWanted()) return;
    WriteLog("\n\n---------------------Current All Cards-------------------------------\n");
    struct Row {
        const PlayingCards* hand;
        int seat;
        const char* lordTitle;
        const char* title;
        const char* afterCount;  // "total <count>" is followed by this
    };
    const Row rows[3] = {
        {pLeftCards.get(), 0, "left cards(lord):\n", "left cards:\n", " cards: "},
        {pCenterCards.get(), 1, "center cards (lord):\n", "center cards:\n", " cards:"},
        {pRightCards.get(), 2, "right cards (lord):\n", "right cards:\n", " cards : "},
    };
    for (const Row& r : rows) {
        WriteLog("%s", m_nCurrentLord == r.seat ? r.lordTitle : r.title);
        const int n = r.hand->m_nCardsCount;
        LogLine line(kCardLineLimit);
        line.text("total ").num(n).text(r.afterCount);
        // The printed total is the raw count, while the cards listed are held to 0 to 20 so that a
        // bad count cannot read past them.
        line.cards(r.hand->m_Cards, n < 0 ? 0 : (n > 20 ? 20 : n));
        WriteLog("%s", line.str());
        r.hand->PrintDebugCountdata();
    }
    if (m_nCurrentLord == -1) {
        LogLine line(kCardLineLimit);
        line.text("m_LordCards cards : ").cards(m_LordCards, 3);
        WriteLog("%s", line.str());
    }
    WriteLog("-------------------------------------------------------------\n\n\n");
}

// Draws the wildcard rank from the deck, so m_AllCards must be filled first. Variants other than
// kVariantWildcard get 0.
int CGame::GetRandLaiziCardValue() {
    m_current_laiziValue = 0;
    if (m_ddz_version_for_ddz == kVariantWildcard) {
        for (;;) {
            const int v = m_AllCards[GetMyRand() % kDeckCards].m_nValue;
            // A 15 or a joker is drawn again, which leaves the ranks 3 to 14, each with four cards
            // in the deck.
            if (v >= 3 && v <= 14) {
                m_current_laiziValue = v;
                break;
            }
        }
    }
    WriteLog("m_current_laiziValue = %d", m_current_laiziValue);
    return m_current_laiziValue;
}

// Returns 0 when the play consists of distinct cards that the seat holds, and -1 otherwise,
// including for an empty play or a missing hand.
int CGame::CheckPlayHeld(int seat, int count, const CCard* cards) const {
    const PlayingCards* hand = GetSeatCards(seat);
    if (!hand || !cards || count < 1 || count > hand->m_nCardsCount) return -1;
    const int held = hand->m_nCardsCount < kMaxHandCards ? hand->m_nCardsCount : kMaxHandCards;
    for (int i = 0; i < count; ++i) {
        // Looks for the card among the i cards before it, so naming one held card twice is
        // refused.
        if (CardPositions(cards, i, cards[i]) != 0) return -1;
        if (CardPositions(hand->m_Cards, held, cards[i]) == 0) return -1;
    }
    return 0;
}
