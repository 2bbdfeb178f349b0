/*
 * Passes its goods number, artwork and callback to the shared gift-pack dialog.
 */
#include "DialogFactory/NewHandGift.h"

#include "DialogFactory/GiftPack.h"

void NewHandGift::Show(Dialog::Callback callback) {
    giftpack::show({kGoods, "ui_img_ddz_xslb_bg.png", 223, 0, "btn_normal_x.png"},
                   std::move(callback));
}
