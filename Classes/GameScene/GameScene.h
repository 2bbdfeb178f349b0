#pragma once
// The table: one hand after another between the human (seat 1) and the two computer seats.
// The flow, the play turns, hosting and the hand end are in GameScene.cpp and
// GameScene_Play.cpp; the card nodes, the hand layout and touch selection in
// GameScene_Hand.cpp. The scene reaches the match only through ddzProject.h.

#include <memory>
#include <vector>

#include "engine/scene/scene.h"

class CardSprite;
namespace eng {
class Sprite;
}

// Value of m_nState.
enum GameState : int32_t {
    STATE_IDLE = 0,       // no timed turn is running; the tick does nothing
    STATE_CALL_LORD = 1,  // bidding: call landlord, then grab landlord
    STATE_DOUBLE = 2,     // the three doubling decisions after the landlord is known
    STATE_PLAY = 3,       // play turns
};

// The hand's wildcard rank (0 when the hand has none), set at every hand start.
extern int s_nLaiziValue;

class GameScene : public eng::Layer {
public:
    static constexpr const char* kLayerName = "PLAY_GAME_LAYER";

    // ---- Creation and entry (GameScene.cpp) -------------------------------------------
    // arg above 99: a room id; 99 or below: an endgame level number.
    static std::unique_ptr<eng::Scene> createScene(int arg);
    static std::unique_ptr<GameScene> create(int arg);

    // ---- Table flow and play turns (GameScene.cpp, GameScene_Play.cpp) -----------------

    // ---- Hand display and touch selection (GameScene_Hand.cpp) -------------------------

    // ---- Fields shared by the flow and the hand display ---------------------------------
    int32_t m_nState = STATE_IDLE;
    int32_t m_nTurnSeat = -1;
    int32_t m_nFirstCaller = -1;
    int32_t m_bFirstCalled = -1;
    int32_t m_nCalledFlag = -1;
    int32_t m_nDecisionCount = 0;
    int32_t m_nCountDown = 0;
    int32_t m_nAIDelay = 0;
    int32_t m_nLeftDoubleDelay = 0;
    int32_t m_nRightDoubleDelay = 0;
    int32_t m_bDoubleStarted = 0;
    int8_t m_bHosting = 0;
    int8_t m_bHintLock = 0;
    int8_t m_bDoubleTapArmed = 0;
    int32_t m_nLeftWarned = 0;
    int32_t m_nRightWarned = 0;
    int32_t m_nModeId = 0;
    int32_t m_nCrackLevel = -1;
    int32_t m_nEndingTime = 0;
    int32_t m_nRoomBaseScore = 0;
    float m_fUIScale = 1.0f;
    int32_t m_nLeftSex = 0;
    int32_t m_nRightSex = 0;
    int32_t m_nMySex = 0;
    int32_t m_ShuffleMoveActionCount = 0;
    std::vector<eng::Sprite*> m_DeckSprites;  // the 42 face-down sprites of the deal

    // Card-node lists: non-owning, the nodes belong to the scene graph.
    std::vector<CardSprite*> m_HandCards;  // the human's hand, left to right
    std::vector<CardSprite*> m_SelectCards;
    std::vector<CardSprite*> m_LeftOutCards;
    std::vector<CardSprite*> m_RightOutCards;
    std::vector<CardSprite*> m_MyOutCards;
    int32_t m_nRevealedCards = 0;  // human-reveal counter of the deal
    int32_t m_nPendingSlides = 0;
};
