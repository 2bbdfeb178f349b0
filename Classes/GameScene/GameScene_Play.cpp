// Play turns of the three seats, hosting, the endgame clock, the hand end, leaving and pausing.
#include <algorithm>
#include <cstring>

#include "AudioManager.h"
#include "DialogFactory/CardTypeSel.h"
#include "DialogFactory/CasualPlayGift.h"
#include "DialogFactory/EndingOver.h"
#include "DialogFactory/EndingPackDialog.h"
#include "DialogFactory/FestivalGift.h"
#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/NewHandGift.h"
#include "DialogFactory/PlayOrderDialog.h"
#include "DialogFactory/TimelimitGift.h"
#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "GameScene/CardSprite.h"
#include "GameScene/GameScene.h"
#include "HttpData.h"
#include "MainScene.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "YInternationWords.h"
#include "ddzProject.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

namespace {

constexpr const char* kTickKey = "updateState";
// One name shared by schedule and unschedule: timeReduceEndingUI starts the level clock under it,
// and timeReduceEnding and backMainScene stop it under it. A differing string would leave the
// clock running after the hand is over.
constexpr const char* kEndingKey = "timeReduceEnding";
// Stands in the count argument of PlayingCards for a pass. MyPlayGames sends it in to pass for the
// human, and AIPlayCards reads it back to learn that a computer seat passed. Being negative, it
// cannot be mistaken for a number of cards.
constexpr int kPassCount = -1001;

// Copies colour and value out of the sprites in list order, so the rules code works on plain cards
// and the sprites stay untouched. The pointers must not be null; an empty list gives an empty
// vector.
std::vector<CCard> cardsOf(const std::vector<CardSprite*>& nodes) {
    std::vector<CCard> cards;
    cards.reserve(nodes.size());
    for (const CardSprite* n : nodes) cards.push_back(CCard{n->getCardColor(), n->getCardValue()});
    return cards;
}

}  // namespace

// ---- Play turns ---------------------------------------------------------------------------

void GameScene::SetWhoPlayCard() {
    PlayCardManage();
    resetUpdateState(false);
    m_nState = STATE_PLAY;
}

// The hub of the turn cycle: it settles a finished hand through gamgeEnd, asks the match whose
// turn it is, and prepares that seat. The human's turn goes on in PlayerPlayCards; after an
// accepted play or pass of the human, MyPlayGames or selectLaiType comes back here.
void GameScene::PlayCardManage() {
    if (m_bLostOnTime) return;
    // More than a test: on a finished hand this call also starts the hand-end sequence, so no new
    // turn may be set up after it.
    if (gamgeEnd() != -1) return;
    // The old seat's timer is cleared here because the next line overwrites the seat number.
    if (m_nTurnSeat >= 0) setTimer(0, m_nTurnSeat);
    m_nTurnSeat = ddzProject::GetWhoCurrentPlay();
    // Seats are 0 left, 1 the human, 2 right. Outside that range the turn is left without timer,
    // focus or buttons.
    if (m_nTurnSeat < 0 || m_nTurnSeat > 2) return;
    deletePlayCard(m_nTurnSeat);
    hideText(m_nTurnSeat);
    // Set before PlayerPlayCards runs, since that method shortens it to 3 when the human cannot
    // beat the table.
    m_nCountDown = 20;
    createPlayFocus(m_nTurnSeat);
    if (m_nTurnSeat == 1) {
        PlayerPlayCards();
    } else {
        // A computer seat does not play at once: a random delay is stored here while its timer
        // shows 20.
        m_nAIDelay = getRandTime();
        setTimer(20, m_nTurnSeat);
    }
}

void GameScene::PlayerPlayCards() {
    // A hosted human gets no buttons; one second later hostingPlayCard plays or passes, unless the
    // turn has changed by then.
    if (m_bHosting) {
        scheduleOnce([this](float) { hostingPlayCard(); }, 1.0f, "hostingPlayCard");
        return;
    }
    CCard hint[20];
    // Nonzero means there are cards to beat, zero means the human leads. The prompt is asked just
    // when following, and a result of 0 means no answer exists, so the human gets the short
    // 3-second turn with a single button from GreaterFunc.
    if (ddzProject::GetMyCurrentMustOutCards() != 0 &&
        ddzProject::MyCurrentCardsPrompt(hint, 1) == 0) {
        NotCardPlay(1);
        m_nCountDown = 3;
        resetPos();
        GreaterFunc();
        return;
    }
    // With one card left there is nothing to choose, so it is played after a second. This comes
    // after the can't-beat test, so a last card that cannot beat the table takes the short turn
    // instead.
    if (ddzProject::GetCardsCount(1) == 1) {
        scheduleOnce(
            [this](float) {
                // A second has passed since scheduling: a time-out or the hand end may have moved
                // the turn on in the meantime.
                if (m_nState != STATE_PLAY || m_nTurnSeat != 1) return;
                m_SelectCards.clear();
                ForcePlayCard();
                // If the forced card is refused, the normal buttons appear, so the human is not
                // left in a turn without controls.
                if (MyPlayGames(1) == -1) playCardFunc();
            },
            1.0f, "lastCard");
        return;
    }
    playCardFunc();
}

void GameScene::playCardFunc() {
    setTimer(20, 1, getUserTimerPos(0, 3));
    // Each normal turn starts with the hint unlocked, even if the last turn ended while the lock
    // was still set.
    m_bHintLock = 0;
    // Pass and hint are lit when there is something to beat; the leader must play, so both are
    // unlit then.
    const bool mayPass = ddzProject::GetMyCurrentMustOutCards() != 0;
    eng::Button* pass = makeButton("notplaycardbtn", "huang_little", "img_zi_buchu.png",
                                   getUserTimerPos(1, 3), [this](eng::Button* b) {
                                       AudioManager::getInstance()->btnSound();
                                       if (m_nState != STATE_PLAY || m_nTurnSeat != 1) return;
                                       playerPlayEnd(b->getParent());
                                       MyPlayGames(0);
                                   });
    setButtonLit(pass, mayPass);
    eng::Button* hint = makeButton("tipscardbtn", "gree_little", "img_zi_tishi.png",
                                   getUserTimerPos(2, 3), [this](eng::Button*) {
                                       // Quick repeated presses are dropped while the lock is set;
                                       // dealCardSoundState is scheduled 0.3 s after the accepted
                                       // one.
                                       if (m_bHintLock) return;
                                       m_bHintLock = 1;
                                       AudioManager::getInstance()->btnSound();
                                       scheduleOnce([this](float dt) { dealCardSoundState(dt); },
                                                    0.3f, "dealCardSoundState");
                                       PlayerPromptCards();
                                   });
    setButtonLit(hint, mayPass);
    makeButton("playcardbtn", "blun_little", "img_zi_chupai.png", getUserTimerPos(3, 3),
               [this](eng::Button* b) {
                   AudioManager::getInstance()->btnSound();
                   if (m_nState != STATE_PLAY || m_nTurnSeat != 1) return;
                   // Read before the play: if this play ends the hand, gamgeEnd removes the
                   // buttons, and this one would no longer have a parent to ask.
                   eng::Node* parent = b->getParent();
                   // Must come before MyPlayGames, which takes the cards to play from
                   // m_SelectCards.
                   GetPlayerCard();
                   // The buttons go just for a positive result. A refused play, or one waiting for
                   // the wildcard chooser, returns -1 and leaves them for another try.
                   if (MyPlayGames(1) > 0) playerPlayEnd(parent);
               });
    changePlayBtnStatus();
}

void GameScene::playerPlayEnd(eng::Node* parent) {
    if (parent == nullptr) parent = this;
    // Names that are not found are skipped, so a second call, for example from gamgeEnd after a
    // time-out, does nothing more.
    for (const char* name : {"notplaycardbtn", "tipscardbtn", "playcardbtn"})
        if (eng::Node* n = parent->getChildByName(name)) n->removeFromParent();
}

void GameScene::GreaterFunc() {
    // The 3 matches the m_nCountDown that PlayerPlayCards set just before.
    setTimer(3, 1, getUserTimerPos(0, 1));
    makeButton("ybqbtn", "huang_little", "img_zi_yaobuqi.png", getUserTimerPos(1, 1),
               [this](eng::Button* b) {
                   AudioManager::getInstance()->btnSound();
                   if (m_nState != STATE_PLAY || m_nTurnSeat != 1) return;
                   NotCardPlay(0);
                   b->removeFromParent();
                   MyPlayGames(0);
               });
}

// With play 0 it passes, otherwise it plays m_SelectCards. It returns -1 when nothing was played,
// which covers a refusal, a turn that has moved on and a chooser still open; otherwise it returns
// the match's result.
int GameScene::MyPlayGames(int play) {
    stopVibrator();
    // Every play of the human goes through here: none once the turn has moved on.
    if (m_nState != STATE_PLAY || m_nTurnSeat != 1 || m_bLostOnTime) return -1;
    CCard cards[20];
    if (play == 0) {
        int count = kPassCount;
        const int r = ddzProject::PlayingCards(&count, cards, 1, -1);
        if (r == -1) return -1;  // leading: a pass is not allowed
        // The pass is announced after the match has accepted it, so a refused one leaves no text
        // on the table.
        showCallInfo(1, 6, m_nMySex);
        resetPos();
        removeNamed("ybqbtn");
        NotCardPlay(0);
        resetUpdateState(false);
        PlayCardManage();
        return r;
    }
    const int n = static_cast<int>(m_SelectCards.size());
    // The upper bound is the size of the cards array; a longer selection would overrun it in the
    // memcpy below.
    if (n == 0 || n > 20) return -1;
    std::vector<CCard> picked = cardsOf(m_SelectCards);
    std::memcpy(cards, picked.data(), sizeof(CCard) * n);
    std::string line = "User Play %d cards: ";
    // The line later serves as the format string. Digits, commas and brackets are all that is
    // added, so its one %d still matches the single argument n.
    for (const CCard& c : picked)
        line += "(" + std::to_string(c.m_nSuit) + "," + std::to_string(c.m_nValue) + ")";
    WriteLog((line + "\n").c_str(), n);
    const int t = ddzProject::CheckingCards(n, cards);
    if (t == -1) {
        // Refused: nothing is played; the buttons stay and the player is told why.
        ToastDialog::show(YInternationWords::getTips("cardTypeError"), 20);
        return -1;
    }
    bool wildcard = false;
    // A wildcard value of zero or less means the hand has none, so no card is then counted as one.
    for (const CCard& c : picked) wildcard |= (s_nLaiziValue > 0 && c.m_nValue == s_nLaiziValue);
    // The player is asked how to read the wildcards just when leading. When following, the type
    // found by CheckingCards is used directly.
    if (wildcard && ddzProject::GetMyCurrentMustOutCards() == 0) {
        m_chooserOptions.clear();
        std::vector<int> types;
        for (int type = 5; type <= 13; ++type) {
            if (type == 10 || type == 11) continue;
            // Each type is tried on a fresh copy of the selection, so nothing written during one
            // attempt can reach the next.
            CCard in[20];
            CCard out[20] = {};
            std::memcpy(in, picked.data(), sizeof(CCard) * n);
            if (ddzProject::ChangeLaiziCards(static_cast<signed char>(n), in,
                                             static_cast<signed char>(type), out) < 0)
                continue;
            // types and m_chooserOptions grow together, so the same index gives a type and its
            // cards. If 5 and 8 fit, index 0 holds the cards for 5 and index 1 those for 8.
            types.push_back(type);
            m_chooserOptions.emplace_back(out, out + n);
        }
        // With one reading or none there is no question to ask, and the play goes on with the type
        // in t.
        if (types.size() >= 2) {
            // At most seven readings: the types 5..13 without the bomb and the rocket.
            CCard options[7][kMaxHandCards] = {};
            int counts[7] = {};
            const int readings = static_cast<int>(std::min<size_t>(types.size(), 7));
            for (int i = 0; i < readings; ++i) {
                std::copy(m_chooserOptions[i].begin(), m_chooserOptions[i].end(), options[i]);
                counts[i] = static_cast<int>(m_chooserOptions[i].size());
            }
            CardTypeSel::Show(readings, types.data(), options, counts,
                              [this](eng::Node*) { chooserPicked(); });
            // Nothing is played yet. The -1 keeps the callers from removing the buttons;
            // chooserPicked completes the play later.
            return -1;
        }
    }
    if (n >= 2 && wildcard) LaiziCardsChange(1, n, cards, t, m_SelectCards);
    return selectLaiType(n, cards, t, -1);
}

// Finishes the play that MyPlayGames left open for the chooser. The selection is read again from
// m_SelectCards, because the local copies of that call are gone.
void GameScene::chooserPicked() {
    const int k = CardTypeSel::selectType;
    if (k == -1 && m_SelectCards.empty()) return;
    // The turn can time out while the chooser is open, so state and seat are checked again here.
    if (m_nState != STATE_PLAY || m_nTurnSeat != 1) return;
    const int n = static_cast<int>(m_SelectCards.size());
    if (n == 0 || n > 20) return;
    CCard cards[20];
    std::vector<CCard> picked = cardsOf(m_SelectCards);
    std::memcpy(cards, picked.data(), sizeof(CCard) * n);
    // The wildcards are turned into the chosen type before the match is asked; a failure leaves
    // cards and buttons as they are.
    if (LaiziCardsChange(1, n, cards, k, m_SelectCards) < 0) return;
    if (selectLaiType(n, cards, k, k) < 0) return;
    // The buttons stayed up behind the chooser. If this play ended the hand, gamgeEnd has removed
    // them already and the lookup finds nothing.
    if (eng::Node* hint = getChildByName("tipscardbtn")) playerPlayEnd(hint->getParent());
}

// The last step of a human play: t is the type found so far, with -1 meaning none, and wanted is
// handed to the match, where MyPlayGames gives -1 and chooserPicked the chosen type.
int GameScene::selectLaiType(int n, CCard* cards, int t, int wanted) {
    if (t == -1) return -1;
    const int r = ddzProject::PlayingCards(&n, cards, 1, wanted);
    if (r == -1) {
        ToastDialog::show(YInternationWords::getTips("cardTypeError"), 20);
        return -1;
    }
    playCardSound(1, r, cards, m_nMySex);
    // The list is copied before dealCard runs, as the layout may change m_SelectCards.
    const std::vector<CardSprite*> played = m_SelectCards;
    dealCard(r);
    m_MyOutCards = played;  // the laid-out play, whatever the layout kept in the list
    // After the human's last card, gamgeEnd has already begun the hand end, and a new turn must
    // not be started on top of it.
    if (gamgeEnd() == -1) {
        resetUpdateState(false);
        PlayCardManage();
    }
    return r;
}

// Asks the match to choose for a computer seat: count and cards come back filled in. This method
// shows the result but does not itself move the turn on.
void GameScene::AIPlayCards(int seat) {
    CCard cards[20] = {};
    int count = 0;
    const int r = ddzProject::PlayingCards(&count, cards, seat, -1);
    if (r == -1) WriteLog("error !\n");
    const int sex = seat == 2 ? m_nRightSex : m_nLeftSex;
    if (count == kPassCount) {
        showCallInfo(seat, 6, sex);
    } else if (count > 0 && count <= 20) {
        AIPlayRealCard(seat, cards, count, r);
        showCardCount(seat);
        playCardSound(seat, r, cards, sex);
        if (inEndgameMode()) endingShowLR(seat, cards, count);
    }
    const int n = ddzProject::GetCardsCount(seat);
    int& warned = seat == 0 ? m_nLeftWarned : m_nRightWarned;
    // The low-card call sounds once per count. A seat going from 3 to 2 cards is announced and
    // warned becomes 2; a pass with 2 left is silent, as 2 is not below 2; going down to 1 is
    // announced again.
    if (n <= 2 && (n < warned || warned <= 0)) {
        warned = n;
        // The seat number in the key keeps the calls of the two computer seats apart when both are
        // pending.
        scheduleOnce([sex, n](float) { AudioManager::getInstance()->PlaylittleCardSound(sex, n); },
                     0.2f, "littleCard" + std::to_string(seat));
    }
    if (!inEndgameMode()) updateNoteCard(1);
}

// ---- Time-out and hosting -----------------------------------------------------------------

void GameScene::hostingPlayCard() {
    // Runs a second after it was scheduled, so the turn must still be the human's and the level
    // not lost.
    if (m_nState != STATE_PLAY || m_nTurnSeat != 1 || m_bLostOnTime) return;
    // The table plays the hosted human itself: pass when allowed, else the lowest card.
    if (ddzProject::GetMyCurrentMustOutCards() != 0) {
        playerPlayEnd(this);
        removeNamed("ybqbtn");
        NotCardPlay(0);
        MyPlayGames(0);
        return;
    }
    resetPos();
    m_SelectCards.clear();
    ForcePlayCard();
    if (MyPlayGames(1) > 0) playerPlayEnd(this);
}

void GameScene::playerTimeOut() {
    WriteLog("GameScene::playerTimeOut\n");
    stopVibrator();
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    if (running != nullptr) {
        if (eng::Node* chooser = running->getChildByName("cardtypesellayer")) {
            // Emptied before the chooser goes, so a late chooserPicked would find no cards and
            // play nothing.
            m_SelectCards.clear();
            chooser->removeFromParent();
        }
    }
    if (m_nState == STATE_PLAY) {
        if (m_nTurnSeat != 1) return;
        // A leader may not pass, so a card is forced out; otherwise running out of time counts as
        // a pass.
        if (ddzProject::GetMyCurrentMustOutCards() == 0) {
            resetPos();
            m_SelectCards.clear();
            ForcePlayCard();
            if (MyPlayGames(1) > 0) playerPlayEnd(this);
        } else {
            // Noted before MyPlayGames, because a pass removes this button and the short turn
            // could no longer be recognised afterwards.
            const bool cannotBeat = getChildByName("ybqbtn") != nullptr;
            playerPlayEnd(this);
            MyPlayGames(0);
            if (cannotBeat) {
                NotCardPlay(0);
                removeNamed("ybqbtn");
                return;  // the short can't-beat turn does not start hosting
            }
        }
    } else if (m_nState == STATE_CALL_LORD) {
        if (m_nTurnSeat != 1) return;
        // Silence counts as declining. m_nCalledFlag then decides which of two button pairs is
        // taken down: the first while it is negative, the second otherwise.
        ddzProject::SetMyGrabLandlord(0);
        if (m_nCalledFlag < 0) {
            removeNamed("bjdzbtn");
            playerCallEnd(0, "jdzbtn", this, 0);
        } else {
            removeNamed("bqdzbtn");
            playerCallEnd(0, "qdzbtn", this, 0);
        }
    } else if (m_nDecisionCount <= 2) {
        if (m_bMyDoubleDone) return;  // the human has decided; only the computers are late
        removeNamed("bjbbbtn");
        playerCallEnd(0, "jbbbtn", this, 1);
    }
    // The paths that did not return above hand the human's seat to hosting. If the forced card has
    // just ended the hand, the delayed cleanup in gamgeEnd switches hosting off again.
    PlayerHosting(1);
}

void GameScene::PlayerHosting(int on) {
    eng::Node* panel = getChildByName("HOSTING_BG");
    if (on == 0) {
        // The panel is hidden rather than removed, so later hosting shows the same one again
        // instead of building another.
        if (panel != nullptr) panel->setVisible(false);
        m_bHosting = 0;
        return;
    }
    // PlayerPlayCards reads this flag at the start of the human's turn, so later turns play
    // themselves until it is cleared.
    m_bHosting = 1;
    if (panel == nullptr) panel = buildHostingPanel();
    panel->setVisible(true);
}

// ---- The hand end -------------------------------------------------------------------------

int GameScene::gamgeEnd() {
    // A level lost on time reports -1 here, so its end is never settled a second time as a normal
    // result.
    if (m_bLostOnTime) return -1;
    // Returns the winning seat, or -1 while play goes on. Both PlayCardManage and the human's play
    // ask this, so the settlement below must run once per hand; m_bHandDealt ensures that.
    const int w = ddzProject::CheckCurrentPlayEnd();
    if (w == -1) return -1;
    if (!m_bHandDealt) return w;  // settled already: the result is on its way
    m_bHandDealt = false;
    resetUpdateState(true);
    m_nState = STATE_IDLE;
    hideText(-1);
    createPlayFocus(-1);
    // The bomb music plays out; then the table's music comes back (checked every 2 s, as the
    // tick stops with the hand).
    if (AudioManager::getInstance()->getIsPlayBomb()) {
        schedule(
            [this](float) {
                bombMusicReturn();
                if (!AudioManager::getInstance()->getIsPlayBomb())
                    unschedule("checkBombMusicState");
            },
            "checkBombMusicState", 2.0f);
    }
    for (int seat = 0; seat < 3; ++seat) setTimer(0, seat);
    playerPlayEnd(this);
    removeNamed("ybqbtn");
    NotCardPlay(0);

    // Runs 0.8 s later, so the last play can be seen first. The winner's cards stay on the table
    // and those of the other two seats are cleared.
    auto cleanup = [this, w] {
        if (inEndgameMode() && m_pOpenHands != nullptr) m_pOpenHands->removeAllChildren();
        for (int seat : {0, 1, 2})
            if (seat != w) deletePlayCard(seat);
        PlayerHosting(0);
        noteCards(1);
        for (int seat = 0; seat < 3; ++seat) showPlayerGold(seat);
        if (!inEndgameMode()) showLoseCard(w);
    };

    if (inEndgameMode()) {
        // A level skips the account: 0.8 s to the cleanup and 1.5 s more make 2.3 s until its
        // result.
        runAction(eng::Sequence::make(eng::DelayTime::create(0.8f), eng::CallFunc::create(cleanup),
                                      eng::DelayTime::create(1.5f),
                                      eng::CallFunc::create([this, w] { finishEndgame(w == 1); })));
        return w;
    }

    // Shared, because the result step that reads it runs after this method has returned.
    auto act = std::make_shared<Manager_Account>();
    ddzProject::manager_GetPlayEndAccount(act.get());
    const int lord = ddzProject::CheckisDecideLord();
    float wait = 1.5f;
    // A multiplier above 1 means a spring in either direction. Its animation lengthens the wait
    // from 1.5 s to 2.075 s, so the result shows 2.875 s after the hand end instead of 2.3 s.
    if (act->m_springCount > 1 || act->m_UnspringCount > 1) {
        showCardMul(w);
        loadOneAni("fla_chuntian");
        buildAndPlayAni("fla_chuntian", 1000, getPosByMiddle(eng::Vec2(474, 318)), "play", this,
                        true, m_fUIScale);
        wait = 2.075f;
    }
    auto result = [this, act, lord, w] {
        const Manager_Account& a = *act;
        ResultValues v;
        v.baseScore = a.m_BottomBaseScore;
        // One field serves both springs: with counts 1 and 2 it becomes 2, with 1 and 1 it stays
        // 1.
        v.springMul = a.m_springCount > 1 ? a.m_springCount : a.m_UnspringCount;
        v.bombMul = a.m_BombMultiCount;
        v.doubleMul = a.m_DoubleMultiCount;
        v.grabMul = a.m_GrabMultiCount;
        v.leftSex = m_nLeftSex;
        v.rightSex = m_nRightSex;
        v.mySex = m_nMySex;
        v.lordSeat = lord;
        v.leftScore = a.m_LeftScoreCount;
        v.rightScore = a.m_RightScoreCount;
        v.myScore = a.m_CenterScoreCount;
        v.leftGold = a.m_LeftRemanderScore;
        v.myGold = a.m_CenterRemanderScore;
        v.rightGold = a.m_RightRemanderScore;
        if (s_handResultHook) s_handResultHook(m_nModeId, w, a.m_CenterScoreCount);
        // The dialog's callback holds a reference that can come up empty, so pressing it after the
        // table is gone starts nothing.
        eng::NodeRef<GameScene> self = ref<GameScene>();
        GameOverDialog::Show(v, [self](eng::Node*) {
            if (GameScene* table = self.get()) table->NewGameStart2();
        });
        const int show = HttpData::getInstance()->getIsShowEnd();
        // Setting 2 offers a pack after every such hand, setting 1 just after one the human lost
        // points in; other values offer none.
        if (show == 2 || (show == 1 && a.m_CenterScoreCount < 0)) showBox();
    };
    runAction(eng::Sequence::make(eng::DelayTime::create(0.8f), eng::CallFunc::create(cleanup),
                                  eng::DelayTime::create(wait), eng::CallFunc::create(result)));
    return w;
}

void GameScene::showBox() { offerGiftPack(); }

void GameScene::offerGiftPack() {
    // One pack at the end of a hand: the festival pack while its switch is on, then the
    // new-player pack while its switch is on, then the limited-time pack, else happy-play.
    HttpData* http = HttpData::getInstance();
    PersonData* person = PersonData::getInstance();
    // Besides its switch, each of the first two packs is passed over once bought. The limited-time
    // pack depends on the purchase alone, and the last branch has no condition, so one pack is
    // always offered.
    if (http->getIsShowJieRi() != 0 && !person->getBuyFestival()) {
        FestivalGift::Show(nullptr);
    } else if (http->getIsShowFen() != 0 && !person->getBuyNewPlayer()) {
        NewHandGift::Show(nullptr);
    } else if (!person->getBuyLimited()) {
        TimelimitGift::Show(nullptr);
    } else {
        CasualPlayGift::Show(nullptr);
    }
}

void GameScene::finishEndgame(int won) {
    m_nModeId = getCrackID(m_nCrackLevel);
    eng::NodeRef<GameScene> self = ref<GameScene>();
    // Replay and next both start a new hand; next raises the level first, while replay leaves it
    // as it is.
    auto replay = [self](eng::Node*) {
        if (GameScene* table = self.get()) table->NewGameStart2();
    };
    auto next = [self](eng::Node*) {
        GameScene* table = self.get();
        if (table == nullptr) return;
        ++table->m_nCrackLevel;
        table->m_nModeId = getCrackID(table->m_nCrackLevel);
        table->NewGameStart2();
    };
    if (won) {
        // The reward depends on this answer not being -1; a win without it still shows the result.
        // Level 2 pays 1500, level 3 pays 2000.
        if (ddzProject::manager_GetddzRenWuUsed(m_nModeId) != -1) {
            const int reward = m_nCrackLevel > 2 ? 2000 : 1500;
            ToastDialog::show(YInternationWords::getTips("CrarckGetGold") + std::to_string(reward) +
                                  YInternationWords::getTips("coin"),
                              20);
            PersonData* person = PersonData::getInstance();
            person->addGoldCount(reward);
            if (m_nModeId == 4010 && person->getFirstPassEndGame() == 0)
                person->setFirstPassEndGame(1);
            AudioManager::getInstance()->goldSound();
        }
        // Drawn after the reward has been added, so the human's seat shows the new total.
        showPlayerGold(1);
    }
    // For a level the second value is 1 or 0 for won or lost, not the winning seat: a win by seat
    // 2 is reported as 0.
    if (s_handResultHook) s_handResultHook(m_nModeId, won ? 1 : 0, 0);
    EndingOver::Show(won ? 1 : 0, m_nModeId, replay, next);
}

// ---- The endgame clock --------------------------------------------------------------------

void GameScene::timeReduceEndingUI(int seconds) {
    m_nEndingTime = seconds;
    if (eng::Node* bar = roomBarPicture()) {
        // Removes the number of an earlier start, so two labels never overlap. The new one gets
        // the same tag 10, by which timeReduceEnding finds it.
        bar->removeChildByTag(10);
        auto label = eng::Label::createWithCharMap("img_ddz_jb_number.png", 36, 47, '.',
                                                   std::to_string(seconds));
        label->setScale(0.7f);
        const float w = label->getContentSize().width;
        // Half the scaled width is added to 224, so a centred label keeps its left edge there
        // however many digits it has. A width of 72 gives 25.2, so x is 249.2.
        label->setPosition(w * 0.7f / 2 + 224, bar->getContentSize().height / 2);
        bar->addChild(std::move(label), 1, 10);
    }
    schedule([this](float dt) { timeReduceEnding(dt); }, kEndingKey, 1.0f);
}

void GameScene::timeReduceEnding(float) {
    --m_nEndingTime;
    eng::Label* label = nullptr;
    if (eng::Node* bar = roomBarPicture())
        label = dynamic_cast<eng::Label*>(bar->getChildByTag(10));
    if (label != nullptr) label->setString(std::to_string(m_nEndingTime < 0 ? 0 : m_nEndingTime));
    // Tested before the time limit, so a hand finished in the last second is settled by gamgeEnd
    // and not lost on time.
    if (ddzProject::CheckCurrentPlayEnd() != -1) {
        unschedule(kEndingKey);
        if (label != nullptr) label->setString("90");
        return;
    }
    if (m_nEndingTime > 0) return;
    unschedule(kEndingKey);
    if (label != nullptr) label->setString("90");
    // Must come before finishEndgame, so that no turn or delayed play is still active behind the
    // result.
    stopHandOnTime();
    finishEndgame(0);
}

void GameScene::stopHandOnTime() {
    // The level is lost: the hand stops before the result shows, so nobody plays on and no
    // later result can count this hand as won.
    m_bLostOnTime = true;
    // From here PlayCardManage, MyPlayGames and gamgeEnd all return early on m_bLostOnTime; the
    // rest takes down what is already on screen or scheduled.
    m_bHandDealt = false;
    resetUpdateState(true);
    m_nState = STATE_IDLE;
    // These two delayed plays of the human may still be pending from the turn that was cut off.
    unschedule("hostingPlayCard");
    unschedule("lastCard");
    stopVibrator();
    playerPlayEnd(this);
    removeNamed("ybqbtn");
    NotCardPlay(0);
    for (int seat = 0; seat < 3; ++seat) setTimer(0, seat);
    createPlayFocus(-1);
    // The chooser hangs on the running scene and not on the table, so the cleanup of the table's
    // own buttons does not reach it.
    if (eng::Scene* running = eng::Director::getInstance().getRunningScene())
        if (eng::Node* chooser = running->getChildByName("cardtypesellayer"))
            chooser->removeFromParent();
    m_SelectCards.clear();
    resetPos();
    PlayerHosting(0);
    // The match never saw this hand end; in a level leaving charges nothing and saves, so the
    // level's entry fee is on disk as it is in memory.
    ddzProject::CurrentPlayAbort();
}

void GameScene::endingPackPressed() {
    // The table is halted before a dialog opens, so the level clock does not run on while the
    // player reads. The resume callback starts it again if the table still exists.
    pauseAndResumeGame(true);
    eng::NodeRef<GameScene> self = ref<GameScene>();
    auto resume = [self](eng::Node*) {
        if (GameScene* table = self.get()) table->pauseAndResumeGame(false);
    };
    PersonData* person = PersonData::getInstance();
    // A level already marked as used opens the play order without spending a guide. Otherwise one
    // guide is spent and the level marked, and without guides the pack dialog appears.
    if (person->getGuanKaUse(m_nCrackLevel) == 1) {
        PlayOrderDialog::Show(m_nCrackLevel, resume);
    } else if (person->getCrarckGuide() != 0) {
        person->useCrarckGuide();
        PlayOrderDialog::Show(m_nCrackLevel, resume);
        person->setGuanKaUse(m_nCrackLevel);
        ToastDialog::show(YInternationWords::getTips("useCrarckGuide"), 20);
    } else {
        EndingPackDialog::Show([](eng::Node*) {}, resume);
    }
}

// ---- Leaving and pausing ------------------------------------------------------------------

void GameScene::backMainScene() {
    // Between hands (a result on screen, or a level lost on time) the back key does nothing.
    if (!isHandRunning()) return;
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    // A second press of the back key while the question is open does not stack another one.
    if (running != nullptr && running->getChildByName(TipsDialog::kLayerName) != nullptr) return;
    const std::string text =
        YInternationWords::chineseWord(inEndgameMode() ? "crackExitTip" : "exittip");
    eng::NodeRef<GameScene> self = ref<GameScene>();
    TipsDialog::Show(
        text, 24,
        [self](eng::Node*) {
            GameScene* table = self.get();
            // The hand may have ended while the question was open.
            if (table == nullptr || !table->isHandRunning()) return;
            // The hand is marked as over and its tick and level clock are stopped before the match
            // is aborted, so nothing can settle it while the scene changes.
            table->m_bHandDealt = false;
            table->resetUpdateState(true);
            table->m_nState = STATE_IDLE;
            table->unschedule(kEndingKey);
            ddzProject::CurrentPlayAbort();
            AudioManager::getInstance()->StopEffect();
            AudioManager::getInstance()->StopBgSound();
            eng::Director::getInstance().replaceScene(MainScene::createScene(0));
        },
        0);
}

void GameScene::pauseAndResumeGame(bool pause) {
    auto apply = [pause](eng::Node* n) {
        if (pause) {
            n->pause();
        } else {
            n->resume();
        }
    };
    // The table comes first, because the level clock and the delayed plays are scheduled on it.
    apply(this);
    for (eng::Node* child : getChildren()) apply(child);
    // The loop above reaches just the direct children, so the room bar and its children, among
    // them the clock label, are handled separately.
    if (eng::Node* bar = roomBarPicture()) {
        apply(bar);
        for (eng::Node* child : bar->getChildren()) apply(child);
    }
    if (pause) {
        AudioManager::getInstance()->PauseEffect();
    } else {
        AudioManager::getInstance()->ResumeEffect();
    }
}
