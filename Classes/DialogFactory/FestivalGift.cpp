/*
 * Fills in one pack's look and leaves the whole offer to giftpack::show.
 */
#include "DialogFactory/FestivalGift.h"

#include "DialogFactory/GiftPack.h"

void FestivalGift::Show(Dialog::Callback callback) {
    giftpack::show({kGoods, "ui_img_ddz_jrdlb_bg.png", 148, 0, "btn_normal_x.png"},
                   std::move(callback));
}
