/*
 * Passes goods 8, its pictures and numbers to giftpack::show, moving the callback along.
 */
#include "DialogFactory/TimelimitGift.h"

#include "DialogFactory/GiftPack.h"

void TimelimitGift::Show(Dialog::Callback callback) {
    giftpack::show({kGoods, "ui_img_ddz_xsdlb_bg.png", 106, 20, "btn_normal_x01.png"},
                   std::move(callback));
}
