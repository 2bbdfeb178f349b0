#pragma once
// The common shape of every pop-up: a named, dimmed full-screen colour layer on top of the
// running scene, modal (it claims every touch), closed by its buttons or the back key.
//
// The shared callback slot: dialogs that hand their caller's callback to later events (a
// purchase confirmed by the host) store it here with the dialog's layer as owner. The slot is
// cleared on every close path of its owner and never runs once the owner is gone, so a late
// event cannot reach a dead screen. Each dialog also keeps its own callback for its buttons.
//
// Open-once flags are cleared by the close paths and whenever the layer leaves the scene (a
// scene change), so a dialog can always be opened again. Game thread only.

#include <functional>
#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

class Dialog : public eng::LayerColor {
public:
    using Callback = std::function<void(eng::Node*)>;

    explicit Dialog(eng::Color4B color) : eng::LayerColor(color) {}

    // Invokes the shared slot with a null argument when it is set and its owner is open.
    static void doCallback();
    // Invokes the shared slot only when owner set it and is still open: a purchase confirmed
    // for one dialog never runs the callback another dialog left in the slot.
    static void doCallbackOf(const Dialog* owner);
    static void setSharedCallback(Callback callback, Dialog* owner);
    // Clears the slot when owner set it.
    static void clearSharedCallback(const Dialog* owner);
    static bool hasSharedCallback();

    // A black layer of the given dim, named, added on top of the running scene (null when no
    // scene runs, or when openFlag is given and already set: an open-once dialog is open).
    // openFlag is set now and cleared when the layer goes away.
    static Dialog* createLayer(const std::string& name, uint8_t dim, bool* openFlag = nullptr,
                               int z = 0);
    // Told the layer name of every dialog opened (a log of what the player saw); empty: none.
    static void setOpenObserver(std::function<void(const std::string&)> observer);
    // Scale to 1.15 over 0.15 s, then to 1.0 over 0.1 s.
    static void popIn(eng::Node* layer);
    // The panel's own coordinates of a point on the 960 x 640 mock-up measured from the top
    // left, for a panel whose mock-up origin is (left, top).
    static eng::Vec2 middlePos(const eng::Node* panel, float left, float top, float x, float y);

    // Claims every touch (nothing below sees it) and runs onBack on the back key, stopping it.
    // onTouchEnded, when given, gets the design point of every touch the layer itself ends
    // (the dialog's widgets take theirs first).
    void makeModal(std::function<void()> onBack,
                   std::function<void(eng::Vec2)> onTouchEnded = nullptr);
    // The touch half of makeModal alone: the back key passes on to the scene below.
    void claimTouches(std::function<void(eng::Vec2)> onTouchEnded = nullptr);
    // The common close: flag cleared, slot cleared, layer removed.
    void close();

    // A button of the engine with a caption sprite at its centre that switches to its pressed
    // frame ("01" before ".png") while held; onEnded runs on touch-ended after the button
    // sound (the back sound when backSound is set).
    // pressedCaption overrides the "01" rule for captions named otherwise.
    static eng::Button* addCaptionButton(eng::Node* parent, const std::string& normal,
                                         const std::string& pressed, const std::string& caption,
                                         std::function<void()> onEnded, bool backSound = false,
                                         const std::string& pressedCaption = "");
    static std::string pressedCaptionName(const std::string& caption);

    // Runs once when the layer leaves the scene by any path (a close, a scene change): the
    // place to clear the class statics that point into the dialog.
    void setOnExit(std::function<void()> fn) { m_onExit = std::move(fn); }

    // The default choice of a dialog: the node an unattended player (autoplay) taps.
    void setDefaultNode(eng::Node* node);
    eng::Node* defaultNode() const { return m_default.get(); }
    // The front-most dialog of the running scene (toasts are not dialogs), or null.
    static Dialog* frontDialog();
    // The front dialog's default node while it can be tapped: the dialog has finished popping
    // in and the node is visible; null otherwise (no dialog, no default, or a default that
    // shows only after a choice).
    static eng::Node* frontDefaultNode();
    // Queues a tap (press and release) at the centre of frontDefaultNode() through the
    // window's input path, handled at the next frame. False when there is nothing to tap.
    static bool pressDefault();

    void onExit() override;

private:
    bool* m_openFlag = nullptr;
    std::function<void()> m_onExit;
    eng::NodeRef<eng::Node> m_default;
};
