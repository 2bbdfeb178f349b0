#pragma once
// The walkthrough purchase ("endingpacklayer"): three walkthroughs for a price; buy asks the
// host for goods 6 and leaves the dialog open (the delivery comes from the host); close and
// the back key run the close callback (resume the table) and remove the dialog. The buy
// callback waits in the shared slot for the host's confirmation. All members static. Game
// thread only.

#include "DialogFactory/Dialog.h"

class EndingPackDialog : public Dialog {
public:
    static void Show(Dialog::Callback buyCallback, Dialog::Callback closeCallback);
    static eng::Vec2 middlePos(float x, float y);

    static constexpr const char* kLayerName = "endingpacklayer";
    static constexpr const char* kPanelName = "endingpackbg";
    static constexpr float kLeft = 204;
    static constexpr float kTop = 160;
    static constexpr const char* kBuyButton = "buybtn";
    static constexpr const char* kCloseButton = "closebtn";  // the default
};
