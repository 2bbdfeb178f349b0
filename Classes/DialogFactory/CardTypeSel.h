#pragma once
// The choice of play type when a selection with wildcards reads several ways
// ("cardtypesellayer"): one row per reading, showing its cards; a tap on a row (not a scroll)
// sets selectType to that reading's type and, 0.1 s later, runs the callback and closes.
// Modal, with no back key handling (the back key reaches the table). All members static.
// Game thread only.

#include "DialogFactory/Dialog.h"
#include "ddzProject.h"

class CardTypeSel : public Dialog {
public:
    // count readings: types[i] is reading i's play type code, cards[i] its first counts[i]
    // cards (0..20; every card of a 20-card reading is shown). A count of 0 or less builds
    // nothing.
    static void Show(int count, const int* types, const CCard (*cards)[kMaxHandCards],
                     const int* counts, Dialog::Callback callback);
    static eng::Vec2 middlePos(float x, float y);

    static int selectType;  // the chosen type, -1 before a choice

    static constexpr const char* kLayerName = "cardtypesellayer";
    static constexpr const char* kPanelName = "cardtypeselbg";
    static constexpr float kLeft = 153;
    static constexpr float kTop = 146;
    static constexpr const char* kRowName = "typerow";  // + row index; row 0 is the default
    static constexpr float kScrollSlop = 20;
};
