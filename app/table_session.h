#pragma once
// The table options of the command line (--room, --level, --autoplay, --hands, --input,
// --verbose, --open-levels) and what carries them out while the game runs: opening the table
// right after loading, playing the human's seat through the table's hosting and pressing the
// result dialogs' default buttons, replaying an input script, printing what the player meets,
// and stopping after N hands. Autoplay without a room starts in the lobby and takes quick play
// whenever the lobby is on screen. The same in the window and headless. Game thread only.

#include <memory>
#include <string>
#include <vector>

struct ScriptAction;
class InputScriptPlayer;
namespace eng {
class Node;
}

struct TableRunOptions {
    int room = 0;   // 1010..1040, 8001, 8002; 0 none
    int level = 0;  // 4010..4100; 0 none
    bool autoplay = false;
    int hands = 0;          // > 0: stop after this many hand results
    std::string inputFile;  // script of player actions
    bool verbose = false;
    bool openLevels = false;  // open every endgame level in the record first (test runs)
    int keepGold = 0;         // > 0: the gold is set to this at the start and again after a
                              // hand that leaves it outside the room's limits (test runs)

    bool any() const {
        return room != 0 || level != 0 || autoplay || hands > 0 || !inputFile.empty() || verbose ||
               openLevels || keepGold > 0;
    }
};

// Checks a --room or --level value; empty when fine, else the one-line complaint.
std::string checkRoom(int room);
std::string checkLevel(int level);

class TableSession {
public:
    explicit TableSession(TableRunOptions options);
    ~TableSession();
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

    // Reads the input script; empty when fine, else the complaint naming the line.
    std::string loadScript();
    // After the game has launched: the table after loading, the per-frame watcher.
    void install();
    // Once per frame (the watcher calls it; headless runs may call it themselves).
    void tick();
    // Whether the run is over (the hands are played, or autoplay cannot go on) and its code.
    bool finished() const { return m_finished; }
    int exitCode() const { return m_exitCode; }
    int handsPlayed() const { return m_hands; }

private:
    void handResult(int modeId, int winner, int humanScore);
    void watchScreen();
    void pressDefaultButtons();
    // Autoplay in the lobby: quick play once the lobby has settled, its tips confirmed first.
    void playFromLobby();
    void tapNode(const eng::Node* node);
    void finish(int code, const std::string& why);
    void keepGold();

    TableRunOptions m_options;
    std::vector<ScriptAction> m_actions;
    std::unique_ptr<InputScriptPlayer> m_player;
    const void* m_lastScene = nullptr;
    std::vector<std::string> m_lastDialogs;
    std::string m_waitingDialog;  // the dialog whose default button autoplay presses next
    double m_dialogSince = 0;
    double m_lobbySince = -1;  // when the lobby autoplay waits in came up (-1: not there)
    bool m_quickPlayPressed = false;
    double m_lastResultAt = 0;
    double m_startedAt = 0;
    int m_hands = 0;
    bool m_finished = false;
    int m_exitCode = 0;
};
