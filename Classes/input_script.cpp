/*
 * Replays scripted input in two stages. parseInputScript turns the text into actions sorted by
 * time, or stops at the first bad line with an error. InputScriptPlayer::update then walks that
 * list and queues touches and keys in the director. A gesture spreads over several calls: its
 * press is queued at once and the rest waits in m_pending, so a later action may start late but
 * does not overlap it.
 */
#include "input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace {

// The whole text must be one finite number: "1.5" passes, "1.5x", "inf" and "nan" do not. out may
// be overwritten even when the result is false.
bool number(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(out);
}

// The unsigned char parameter matters: std::isdigit is undefined for negative values, which bytes
// of non-ASCII names can give.
bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Steps of a scripted drag: enough moves that a finger crossing a hand touches every card.
constexpr int kDragSteps = 12;

}  // namespace

ParsedScript parseInputScript(const std::string& text) {
    ParsedScript out;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // getline removes only the '\n', so a file with Windows line ends would leave a '\r' in
        // the error text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        // Drops the actions read so far, so a script with a bad line yields none at all.
        auto fail = [&](const std::string& why) {
            out.actions.clear();
            out.error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + raw + "\")";
            return out;
        };
        ScriptAction a;
        a.line = lineNo;
        if (w.size() < 3 || w[0] != "at") return fail("expected \"at SECONDS tap|drag|key ...\"");
        if (!number(w[1], a.at) || a.at < 0) return fail("bad time \"" + w[1] + "\"");
        const std::string& verb = w[2];
        double v[4] = {0, 0, 0, 0};
        if (verb == "tap") {
            // The word count decides: "tap 12" has four words with its time and means the node
            // with tag 12, while "tap 12 40" is a point. A node name containing spaces cannot be
            // written.
            if (w.size() == 4) {
                a.kind = ScriptAction::Kind::TapName;
                a.name = w[3];
            } else if (w.size() == 5 && number(w[3], v[0]) && number(w[4], v[1])) {
                a.kind = ScriptAction::Kind::TapPoint;
                a.from = eng::Vec2(float(v[0]), float(v[1]));
            } else {
                return fail("tap takes X Y or a node name");
            }
        } else if (verb == "drag") {
            if (w.size() != 7) return fail("drag takes X1 Y1 X2 Y2");
            for (int i = 0; i < 4; ++i)
                if (!number(w[3 + i], v[i])) return fail("drag takes X1 Y1 X2 Y2");
            a.kind = ScriptAction::Kind::Drag;
            a.from = eng::Vec2(float(v[0]), float(v[1]));
            a.to = eng::Vec2(float(v[2]), float(v[3]));
        } else if (verb == "key") {
            if (w.size() != 4) return fail("key takes back or enter");
            a.kind = ScriptAction::Kind::Key;
            if (w[3] == "back") {
                a.key = eng::KeyCode::Back;
            } else if (w[3] == "enter") {
                a.key = eng::KeyCode::Enter;
            } else {
                return fail("unknown key \"" + w[3] + "\"");
            }
        } else {
            return fail("unknown action \"" + verb + "\"");
        }
        out.actions.push_back(a);
    }
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return out;
}

// Searches depth first from the last child to the first, and tries a child's descendants before
// the child itself. An invisible node hides its whole subtree. The root passed in is never
// returned, only nodes below it.
eng::Node* findNodeForScript(eng::Node* root, const std::string& name) {
    if (root == nullptr || !root->isVisible()) return nullptr;
    const bool byTag = allDigits(name);
    const int tag = byTag ? std::atoi(name.c_str()) : -1;
    // Front-most first: the node a finger would reach.
    const std::vector<eng::Node*> children = root->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (eng::Node* found = findNodeForScript(*it, name)) return found;
        eng::Node* child = *it;
        if (!child->isVisible()) continue;
        if (byTag ? child->getTag() == tag : child->getName() == name) return child;
    }
    return nullptr;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptAction> actions,
                                     std::function<void(const std::string&)> warn)
    : m_actions(std::move(actions)), m_warn(std::move(warn)) {}

void InputScriptPlayer::update(double now) {
    eng::Director& director = eng::Director::getInstance();
    if (!m_pending.empty()) {
        // Queues one waiting phase per call, so the press, each move and the release fall into
        // separate frames.
        director.queueTouch(m_pending.front().phase, m_pending.front().point);
        m_pending.erase(m_pending.begin());
        return;  // one gesture at a time: the next action waits for the finger to lift
    }
    // The small slack lets an action run in its own frame when rounding leaves now just below its
    // time. Keys and failed taps continue the loop, so several can be handled in one call; a tap
    // or drag that starts ends it.
    while (m_next < m_actions.size() && m_actions[m_next].at <= now + 1e-9) {
        // The index advances before the action runs, so a tap whose node is missing is skipped and
        // not tried again in the next frame.
        const ScriptAction& a = m_actions[m_next++];
        switch (a.kind) {
            case ScriptAction::Kind::Key:
                director.queueKey(a.key, true);
                director.queueKey(a.key, false);
                break;
            case ScriptAction::Kind::TapName:
            case ScriptAction::Kind::TapPoint: {
                eng::Vec2 p = a.from;
                if (a.kind == ScriptAction::Kind::TapName) {
                    // The name is resolved when the tap is due, not when the script is parsed, so
                    // the node need not exist earlier. Without a running scene the search gives
                    // null and the tap is reported like a missing node.
                    eng::Node* node = findNodeForScript(director.getRunningScene(), a.name);
                    if (node == nullptr) {
                        if (m_warn)
                            m_warn("input line " + std::to_string(a.line) + ": no node named \"" +
                                   a.name + "\" on the screen");
                        break;
                    }
                    const eng::Size s = node->getContentSize();
                    // The centre is taken in the node's own coordinates, then converted: a 100 by
                    // 40 node is pressed at its local (50, 20).
                    p = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
                }
                director.queueTouch(eng::TouchPhase::Began, p);
                m_pending.push_back({eng::TouchPhase::Ended, p});
                return;
            }
            case ScriptAction::Kind::Drag: {
                director.queueTouch(eng::TouchPhase::Began, a.from);
                for (int i = 1; i <= kDragSteps; ++i) {
                    // t runs from 1/12 to 1, so a drag from x = 0 to x = 120 moves 10 at a time
                    // and its last move is already at the end point. With press and release it
                    // takes 14 calls.
                    const float t = float(i) / kDragSteps;
                    m_pending.push_back({eng::TouchPhase::Moved, a.from + (a.to - a.from) * t});
                }
                m_pending.push_back({eng::TouchPhase::Ended, a.to});
                return;
            }
        }
    }
}
