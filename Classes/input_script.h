#pragma once
// A script of player actions replayed through the window's own input path (the director's
// touch and key queue), one action per line:
//   at SECONDS tap X Y              a press and release at a design point
//   at SECONDS tap NAME             the same at the centre of a node of the running scene,
//                                   found by name (or by tag when NAME is all digits)
//   at SECONDS drag X1 Y1 X2 Y2     press, moves along the line, release
//   at SECONDS key back|enter       a key press and release
// Blank lines and lines starting with '#' are ignored. SECONDS count from the start of the
// run on its clock. Game thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/event/event.h"

namespace eng {
class Node;
}

struct ScriptAction {
    enum class Kind { TapPoint, TapName, Drag, Key };
    double at = 0;
    Kind kind = Kind::TapPoint;
    eng::Vec2 from, to;
    std::string name;
    eng::KeyCode key = eng::KeyCode::None;
    int line = 0;  // 1-based line of the script
};

struct ParsedScript {
    std::vector<ScriptAction> actions;  // in time order (equal times keep the script's order)
    std::string error;                  // "line N: ..." for the first bad line; empty when fine
    bool ok() const { return error.empty(); }
};

ParsedScript parseInputScript(const std::string& text);

// Finds a visible node of the tree by name, or by tag when name is all digits; null if none.
eng::Node* findNodeForScript(eng::Node* root, const std::string& name);

// Feeds the actions to the director as their times come. A name that matches no node is
// reported through `warn` and skipped.
class InputScriptPlayer {
public:
    InputScriptPlayer(std::vector<ScriptAction> actions,
                      std::function<void(const std::string&)> warn);
    // Called once per frame before the frame runs, with the run's time so far.
    void update(double now);
    bool done() const { return m_next >= m_actions.size() && m_pending.empty(); }

private:
    struct Pending {
        eng::TouchPhase phase;
        eng::Vec2 point;
    };
    std::vector<ScriptAction> m_actions;
    std::function<void(const std::string&)> m_warn;
    size_t m_next = 0;
    std::vector<Pending> m_pending;  // touch phases for the coming frames, one per frame
};
