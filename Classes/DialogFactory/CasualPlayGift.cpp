/*
 * Fills in the goods number, pictures and layout values; giftpack::show does the rest.
 */
#include "DialogFactory/CasualPlayGift.h"

#include "DialogFactory/GiftPack.h"

void CasualPlayGift::Show(Dialog::Callback callback) {
    giftpack::show({kGoods, "ui_img_ddz_cwdlb_bg.png", 180, 5, "btn_normal_x.png"},
                   std::move(callback));
}
