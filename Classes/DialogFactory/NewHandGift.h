#pragma once
// The new-player pack offer (goods 7) in the gift-pack shape. Game thread only.

#include "DialogFactory/Dialog.h"

class NewHandGift : public Dialog {
public:
    // The callback runs when the host confirms the purchase made from this offer.
    static void Show(Dialog::Callback callback);
    static constexpr int kGoods = 7;
};
