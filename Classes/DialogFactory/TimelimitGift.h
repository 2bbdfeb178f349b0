#pragma once
// The limited-time pack offer (goods 8) in the gift-pack shape. Game thread only.

#include "DialogFactory/Dialog.h"

class TimelimitGift : public Dialog {
public:
    // The callback runs when the host confirms the purchase made from this offer.
    static void Show(Dialog::Callback callback);
    static constexpr int kGoods = 8;
};
