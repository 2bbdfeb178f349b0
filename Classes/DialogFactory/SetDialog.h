#pragma once
// The settings dialog ("setlayer"): music, sound effects and vibration, each a slider that
// rests at 83 (on) or 17 (off). A released slider that was moved switches on above 82 and off
// otherwise, takes effect at once and is stored in the preferences. Open once; opened from the
// lobby and from the table's tool bar. All members static; game thread only.

#include "DialogFactory/Dialog.h"

namespace eng {
class Slider;
}

class SetDialog : public Dialog {
public:
    // fromLobby decides which background music a switched-on music slider starts. The
    // callback goes into the shared slot; neither close path runs it.
    static void Show(bool fromLobby, Dialog::Callback callback);
    static void close();
    static bool isOpen();
    // The value a released slider settles at, and whether it means on.
    static bool releasedOn(int percent) { return percent > 82; }

    enum class Switch { Music, Effects, Vibration };
    // Applies a released slider of the open dialog as the player's release does.
    static void release(Switch which, int percent);

    static constexpr const char* kLayerName = "setlayer";
    static constexpr const char* kPanelName = "setbg";
    static constexpr const char* kCloseButton = "closebtn";
    static constexpr const char* kMusicSlider = "musicslider";
    static constexpr const char* kEffectSlider = "effectslider";
    static constexpr const char* kShakeSlider = "shakeslider";
    static constexpr const char* kVersionLabel = "version";
    static constexpr int kOn = 83;
    static constexpr int kOff = 17;
    static constexpr float kLeft = 191;
    static constexpr float kTop = 152;
};
