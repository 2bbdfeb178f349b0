#pragma once
// The happy-play pack offer (goods 12) in the gift-pack shape. Game thread only.

#include "DialogFactory/Dialog.h"

class CasualPlayGift : public Dialog {
public:
    // The callback runs when the host confirms the purchase made from this offer.
    static void Show(Dialog::Callback callback);
    static constexpr int kGoods = 12;
};
