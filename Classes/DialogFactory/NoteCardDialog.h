#pragma once
// The card-counter offer (goods 4) in "notecardlayer", opened by the table's card-counter
// button while the counter is not active; the table pauses itself first. afterBuy runs when
// the host confirms the purchase (the offer then closes); close and the back key run close
// (the table resumes) and remove the offer. Static functions only. Game thread only.

#include "DialogFactory/Dialog.h"

class NoteCardDialog {
public:
    static void Show(Dialog::Callback afterBuy, Dialog::Callback close);

    static constexpr const char* kLayerName = "notecardlayer";
    static constexpr const char* kPanelName = "TIPS_BG";
    static constexpr const char* kBuyButton = "buybtn";
    static constexpr const char* kCloseButton = "closebtn";
};
