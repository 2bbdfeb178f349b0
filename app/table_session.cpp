/*
 * Drives a run of the game from its command-line options by hooking into the loading step, the
 * hand results and the scheduler. After loadScript has read the actions, install sets the hooks
 * and tick then runs from the scheduler: it feeds the script, notes scene and dialog changes, and
 * under autoplay taps buttons. Hand results arrive separately through handResult, which counts
 * them and compares the saved record with the one in memory. All the ways to stop meet in finish,
 * which keeps the first exit code and ends the director.
 */
#include "table_session.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "DialogFactory/EndTipDialog.h"
#include "DialogFactory/EndingOver.h"
#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/TipsDialog.h"
#include "GameScene/GameScene.h"
#include "Loading.h"
#include "LobbyPages.h"
#include "MainScene.h"
#include "Manage_PlayUserInfo.h"
#include "PersonData.h"
#include "SingleGame.h"
#include "ddzProject.h"
#include "engine/director/director.h"
#include "engine/event/notification.h"
#include "engine/scene/scene.h"
#include "engine/scheduler/scheduler.h"
#include "input_script.h"

namespace {

constexpr const char* kTickKey = "tableSession";
// Autoplay presses a dialog's default button once its pop-in has settled.
constexpr double kDialogSettle = 0.5;
// A hand of the table takes well under this much play; more means the table is stuck.
constexpr double kStallSeconds = 900;
// Quick play that leaves the lobby on screen this long found no room.
constexpr double kQuickPlayFailed = 3.0;

// Gives a record as the text of its storing statement, so that two records can be compared as
// strings. A non-zero return from the builder yields an empty string.
std::string recordText(Manage_PlayUserInfo& record) {
    char text[1024];
    if (record.GetFlushDatatoSqlitedbSQL(text, sizeof text, kSqlRecordText, kRecordBuildVersion) !=
        0)
        return std::string();
    return text;
}

// The first named child stands for the whole scene; watchScreen compares this name with
// "mainlayer" to recognise the lobby.
const char* layerOf(const eng::Scene* scene) {
    for (const eng::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child->getName().c_str();
    return "(unnamed)";
}

}  // namespace

std::string checkRoom(int room) {
    for (int id : {1010, 1020, 1030, 1040, 8001, 8002})
        if (room == id) return std::string();
    return "--room takes 1010, 1020, 1030, 1040, 8001 or 8002";
}

std::string checkLevel(int level) {
    // The modulo test drops values between levels: 4030 passes, 4035 does not.
    if (level >= 4010 && level <= 4100 && level % 10 == 0) return std::string();
    return "--level takes 4010, 4020, ... 4100";
}

TableSession::TableSession(TableRunOptions options) : m_options(std::move(options)) {}

// The result hook and the scheduled tick capture this session, so both must be gone before its
// memory is. The hasInstance test keeps the destructor from creating a director just to unschedule
// from it.
TableSession::~TableSession() {
    GameScene::setAutoPlay(false);
    GameScene::setHandResultHook(nullptr);
    Loading::nextScene() = nullptr;
    lobbypages::setObserver(nullptr);
    if (eng::Director::hasInstance())
        eng::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

// Must run before install, which creates the script player only when m_actions is filled. No input
// file counts as success and leaves the list empty.
std::string TableSession::loadScript() {
    if (m_options.inputFile.empty()) return std::string();
    std::ifstream in(m_options.inputFile, std::ios::binary);
    if (!in) return "cannot read the input script " + m_options.inputFile;
    std::stringstream text;
    text << in.rdbuf();
    ParsedScript parsed = parseInputScript(text.str());
    if (!parsed.ok()) return m_options.inputFile + ": " + parsed.error;
    m_actions = std::move(parsed.actions);
    return std::string();
}

void TableSession::install() {
    eng::Director& director = eng::Director::getInstance();
    m_startedAt = director.totalTime();
    // The stall limit counts from here until the first hand result arrives.
    m_lastResultAt = m_startedAt;
    if (m_options.openLevels && ddzProject::currentGame() != nullptr) {
        for (int id = 4010; id <= 4100; id += 10)
            if (ddzProject::currentGame()->GetOpenAndClosePlayMode(id) == 0)
                ddzProject::currentGame()->SetOpenAndClosePlayMode(id, 1);
    }
    // No hand has been played yet, so a positive keepGold is applied here even if the current gold
    // fits, before the table can open.
    keepGold();
    // A room wins over a level. A room passes its own id, while a level passes its number: 4030
    // gives (4030 - 4000) / 10 = 3. With neither, arg stays 0 and the next scene of Loading is
    // left as it is.
    const int arg = m_options.room != 0    ? m_options.room
                    : m_options.level != 0 ? (m_options.level - 4000) / 10
                                           : 0;
    if (arg != 0) Loading::nextScene() = [arg] { return GameScene::createScene(arg); };
    GameScene::setAutoPlay(m_options.autoplay);
    if (m_options.verbose) {
        lobbypages::setObserver([](LobbyPage page, bool opened) {
            std::printf("page %s%s\n", lobbypages::name(page), opened ? "" : " (not available)");
            std::fflush(stdout);
        });
    }
    GameScene::setHandResultHook(
        [this](int mode, int winner, int score) { handResult(mode, winner, score); });
    if (!m_actions.empty()) {
        m_player = std::make_unique<InputScriptPlayer>(m_actions, [](const std::string& w) {
            std::fprintf(stderr, "ddz-game: %s\n", w.c_str());
        });
    }
    director.getScheduler().schedule([this](float) { tick(); }, this, kTickKey, 0,
                                     eng::Scheduler::kRepeatForever, 0, false);
}

// The script acts first, then the screen is looked at, then autoplay taps. watchScreen can end the
// run, so m_finished is tested again before the steps that could act or finish after it.
void TableSession::tick() {
    if (m_finished) return;
    eng::Director& director = eng::Director::getInstance();
    // Script times count from install, not from the start of the director's clock.
    if (m_player) m_player->update(director.totalTime() - m_startedAt);
    watchScreen();
    if (m_options.autoplay) pressDefaultButtons();
    if (m_options.autoplay && !m_finished && m_options.room == 0 && m_options.level == 0)
        playFromLobby();
    // Measured on the director's clock: with the last result at 100 s, the run fails once the time
    // passes 1000 s. Each hand result restarts the wait.
    if (m_options.autoplay && !m_finished && director.totalTime() - m_lastResultAt > kStallSeconds)
        finish(1, "no hand result in " + std::to_string(int(kStallSeconds)) + " s of play");
}

void TableSession::handResult(int modeId, int winner, int humanScore) {
    ++m_hands;
    m_lastResultAt = eng::Director::getInstance().totalTime();
    // Endgame ids lie in 4010 to 4100; for these the output shows the level number, so 4030 prints
    // as level 3, and winner 1 means passed.
    const bool endgame = modeId >= 4010 && modeId <= 4100;
    if (m_options.verbose) {
        if (endgame) {
            std::printf("hand %d: level %d (%d) %s\n", m_hands, (modeId - 4000) / 10, modeId,
                        winner == 1 ? "passed" : "failed");
        } else {
            std::printf(
                "hand %d: room %d, winner seat %d, landlord seat %d, you %+d gold, gold %d\n",
                m_hands, modeId, winner, ddzProject::CheckisDecideLord(), humanScore,
                PersonData::getInstance()->getGoldCount());
        }
        std::fflush(stdout);
    }
    // The hand's save point has passed: the stored record must be the one in memory.
    if (SingleGame* game = ddzProject::currentGame()) {
        // A second record object is filled from storage and compared with the live one, so a save
        // that failed or left out a stored field ends the run with code 1.
        Manage_PlayUserInfo stored;
        if (stored.MyFlushSqliteDataToThis() != 0 || recordText(stored) != recordText(*game)) {
            finish(1, "hand " + std::to_string(m_hands) +
                          ": the saved record differs from the game's");
            return;
        }
    }
    // With hands at 0 this never holds and the run goes on. The return skips keepGold, so the last
    // hand's gold stays as it was played.
    if (m_options.hands > 0 && m_hands >= m_options.hands) {
        finish(0, "");
        return;
    }
    keepGold();
}

// Sets the gold to the wanted amount at the start, and later only when it no longer fits the room
// or level.
void TableSession::keepGold() {
    if (m_options.keepGold <= 0) return;
    const int gold = PersonData::getInstance()->getGoldCount();
    bool fits = true;
    if (m_options.room != 0) {
        ddzModeToDoCheckInfo info{};
        ddzProject::getGameInfo(m_options.room, &info);
        // A maximum below 1 means no upper limit.
        fits = gold >= info.m_nMinGold && (info.m_nMaxGold < 1 || gold <= info.m_nMaxGold);
    } else {
        fits = gold >= 500;  // the endgame levels' fee
    }
    // The facade takes a difference, not a total: with keepGold 5000 and 1200 in hand it is given
    // 3800. The widening to 64 bits comes before the subtraction, so that cannot overflow an int.
    if (fits && m_hands > 0) return;
    // Through the facade's own gold entry, which saves the record.
    ddzProject::manager_DataEntryTryGold(static_cast<int64_t>(m_options.keepGold) - gold);
    eng::Director::getInstance().getNotificationCenter().postNotification("refresh_data");
}

void TableSession::watchScreen() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr) return;
    // The scene pointer is kept only for this comparison. A change clears the dialog list, so a
    // dialog on the new scene is reported even if the old one had the same name.
    if (scene != m_lastScene) {
        m_lastScene = scene;
        m_lastDialogs.clear();
        const std::string layer = layerOf(scene);
        if (m_options.verbose) std::printf("scene %s\n", layer.c_str());
        // A run with a fixed room or level has no business in the lobby, so arriving there ends
        // it: code 0 if at least one hand was played, else 1.
        if (m_options.autoplay && layer == "mainlayer" && (m_options.room || m_options.level)) {
            finish(m_hands > 0 ? 0 : 1,
                   "back in the lobby after " + std::to_string(m_hands) + " hands (gold " +
                       std::to_string(PersonData::getInstance()->getGoldCount()) + ")");
            return;
        }
    }
    // Dialogs are the named layers above the scene's own layer.
    std::vector<std::string> now;
    const std::vector<eng::Node*> children = scene->getChildren();
    // Index 0 is the scene's own layer and is skipped. Since names are compared, a second dialog
    // with the name of one already up prints nothing.
    for (size_t i = 1; i < children.size(); ++i)
        if (!children[i]->getName().empty()) now.push_back(children[i]->getName());
    if (m_options.verbose) {
        for (const std::string& name : now)
            if (std::find(m_lastDialogs.begin(), m_lastDialogs.end(), name) == m_lastDialogs.end())
                std::printf("dialog %s\n", name.c_str());
    }
    if (m_options.verbose) std::fflush(stdout);
    m_lastDialogs = std::move(now);
}

void TableSession::pressDefaultButtons() {
    eng::Director& director = eng::Director::getInstance();
    eng::Scene* scene = director.getRunningScene();
    if (scene == nullptr) return;
    // The front-most dialog with a default button; its button is pressed like a finger would.
    static const std::pair<const char*, const char*> kDefaults[] = {
        {EndTipDialog::kLayerName, EndTipDialog::kConfirmButton},
        {EndingOver::kLayerName, EndingOver::kRetryButton},
        {GameOverDialog::kLayerName, GameOverDialog::kNextButton},
    };
    // The order of the table decides when several dialogs are up: the first entry found is handled
    // and the rest wait for a later tick.
    for (const auto& [layer, button] : kDefaults) {
        eng::Node* dialog = scene->getChildByName(layer);
        if (dialog == nullptr) continue;
        // A dialog not seen in the previous tick starts its own wait: first seen at 10.0 s, it is
        // tapped in the first tick at or after 10.5 s.
        if (m_waitingDialog != layer) {
            m_waitingDialog = layer;
            m_dialogSince = director.totalTime();
            return;
        }
        if (director.totalTime() - m_dialogSince < kDialogSettle) return;
        tapNode(findNodeForScript(dialog, button));
        // Forgetting the dialog makes one that stays up wait the full settle time again before the
        // next tap, instead of being tapped every frame.
        m_waitingDialog.clear();
        return;
    }
    m_waitingDialog.clear();
}

// Taps the middle of the node: a 200 by 80 button is touched at its local point (100, 40), turned
// into world coordinates. A null node, from a button that was not found, is ignored.
void TableSession::tapNode(const eng::Node* node) {
    if (node == nullptr) return;
    eng::Director& director = eng::Director::getInstance();
    const eng::Size s = node->getContentSize();
    const eng::Vec2 p = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    director.queueTouch(eng::TouchPhase::Began, p);
    director.queueTouch(eng::TouchPhase::Ended, p);
}

void TableSession::playFromLobby() {
    eng::Director& director = eng::Director::getInstance();
    MainScene* lobby = MainScene::running();
    // Being away from the lobby, or on the way out, resets both marks, so the next visit settles
    // and presses quick play afresh.
    if (lobby == nullptr || lobby->isLeaving()) {
        m_lobbySince = -1;
        m_quickPlayPressed = false;
        return;
    }
    const double now = director.totalTime();
    if (m_lobbySince < 0) m_lobbySince = now;
    // The entry pop-ups come 0.3 s after the lobby; a tip among them is confirmed first.
    if (now - m_lobbySince < kDialogSettle) return;
    eng::Scene* scene = director.getRunningScene();
    if (eng::Node* tip = scene ? scene->getChildByName(TipsDialog::kLayerName) : nullptr) {
        tapNode(findNodeForScript(tip, "confirm"));
        // The settle time restarts after the tap, so quick play waits until the tip has had time
        // to close, and a further tip is also confirmed first.
        m_lobbySince = now;
        return;
    }
    if (!m_quickPlayPressed) {
        tapNode(findNodeForScript(lobby, MainScene::kQuickPlay));
        // Quick play is pressed once per visit unless the lobby is left. From here m_lobbySince
        // holds the time of the press, which the failure limit below is measured from.
        m_quickPlayPressed = true;
        m_lobbySince = now;
        return;
    }
    if (now - m_lobbySince > kQuickPlayFailed) {
        finish(1, "quick play finds no room for gold " +
                      std::to_string(PersonData::getInstance()->getGoldCount()));
    }
}

void TableSession::finish(int code, const std::string& why) {
    // The first reason to stop wins; a later call changes neither the exit code nor the output.
    if (m_finished) return;
    m_finished = true;
    m_exitCode = code;
    if (!why.empty()) std::fprintf(code == 0 ? stdout : stderr, "ddz-game: %s\n", why.c_str());
    if (m_options.verbose && code == 0) std::printf("hands played: %d\n", m_hands);
    eng::Director::getInstance().end();
}
