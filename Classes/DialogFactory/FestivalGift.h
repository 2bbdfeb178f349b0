#pragma once
// The festival pack offer (goods 9) in the gift-pack shape. Game thread only.

#include "DialogFactory/Dialog.h"

class FestivalGift : public Dialog {
public:
    // The callback runs when the host confirms the purchase made from this offer.
    static void Show(Dialog::Callback callback);
    static constexpr int kGoods = 9;
};
