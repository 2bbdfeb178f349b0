#pragma once
// A started engine in a fresh temporary folder with a manual clock and fixed random seconds,
// plus helpers that put known cards into the hands.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Clock.h"
#include "MyRand.h"
#include "PlayingCards.h"
#include "SingleGame.h"
#include "card_text.h"
#include "ddzProject.h"
#include "temp_dir.h"

inline int64_t fixedSeconds() { return 1710000000; }

// DDZ_SEED replays a property test; the seed in use is printed with every failure.
inline uint64_t testSeed(uint64_t fallback) {
    const char* s = std::getenv("DDZ_SEED");
    return s && *s ? std::strtoull(s, nullptr, 10) : fallback;
}

class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp = std::make_unique<tempdir::TempDir>("ddz-match-");
        m_folder = m_temp->path().string();
        m_clock.set(m_clock.at(2024, 3, 10, 9));
        m_scoped = std::make_unique<ScopedClock>(m_clock);
        setMyRandSecondsSource(fixedSeconds);
        setMyRandCounter(0);
        ASSERT_EQ(ddzProject::Init(m_folder.c_str()), 0);
        g = ddzProject::currentGame();
        ASSERT_NE(g, nullptr);
    }
    void TearDown() override {
        setMyRandSecondsSource(nullptr);
        m_scoped.reset();
        m_temp.reset();
    }

    // Puts the cards of a text into a seat's hand and refreshes its analysis.
    void setHand(int seat, const char* text) {
        CardText t(text);
        ::PlayingCards* h = g->GetSeatCards(seat);
        h->m_nCardsCount = static_cast<signed char>(t.count);
        for (int i = 0; i < t.count; ++i) h->m_Cards[i] = t.cards[i];
        h->m_nLaiziValue = g->m_current_laiziValue;
        h->FlushCardsTable();
    }

    // A hand in play: the given landlord leads against an empty table.
    void startPlay(int lord, const char* left, const char* centre, const char* right) {
        ASSERT_EQ(ddzProject::NewGame(), 0);
        setHand(0, left);
        setHand(1, centre);
        setHand(2, right);
        g->m_nCurrentLord = lord;
        g->m_nCurrentPlayer = lord;
        g->m_currentPlayCardsType = -1;
        g->m_currentPlayCardsMaxValue = -1;
        g->m_currentPlayCardsCount = 0;
        g->SetAccountManagerNormalData();
    }

    std::unique_ptr<tempdir::TempDir> m_temp;
    std::string m_folder;
    ManualClock m_clock;
    std::unique_ptr<ScopedClock> m_scoped;
    SingleGame* g = nullptr;
};
