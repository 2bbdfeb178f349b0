// Each shop tab, each gift pack and the fortune-god and card-counter dialogs drawn by the
// offscreen renderer over the lobby's background. DDZ_DIALOG_SHOTS names a folder to keep the
// pictures in for a person to look at.

#include <functional>

#include "DialogFactory/CasualPlayGift.h"
#include "DialogFactory/CsyBuyDialog.h"
#include "DialogFactory/CsyDialog.h"
#include "DialogFactory/FestivalGift.h"
#include "DialogFactory/NewHandGift.h"
#include "DialogFactory/NoteCardDialog.h"
#include "DialogFactory/ShopDialog.h"
#include "DialogFactory/TimelimitGift.h"
#include "HttpData.h"
#include "PersonData.h"
#include "dialog_fixture.h"
#include "engine/sprite/sprite.h"
#include "host_calls.h"
#include "platform/desktop_host.h"
#include "purchase_flow.h"


namespace {

class ShopShots : public DialogShotsFixture {
protected:
    ShopShots() {
        PersonData::destroyInstance();  // this test's fresh folder
        HttpData::getInstance()->setIsShowBuy(true);
    }
    ~ShopShots() override { PersonData::destroyInstance(); }
};

}  // namespace

TEST_F(ShopShots, EachShopPageAndOfferDrawsReadably) {
    setGold(123456);
    shoot("shop_gift", [] { ShopDialog::Show(nullptr, 0); });
    shoot("shop_gold", [] { ShopDialog::Show(nullptr, 1); });
    shoot(
        "shop_prop", [] { ShopDialog::Show(nullptr, 2); }, 1.0);
    shoot("gift_festival", [] { FestivalGift::Show(nullptr); });
    shoot("gift_limited", [] { TimelimitGift::Show(nullptr); });
    shoot("gift_newplayer", [] { NewHandGift::Show(nullptr); });
    shoot("gift_happyplay", [] { CasualPlayGift::Show(nullptr); });
    PersonData::getInstance()->buyFortuneGod();
    shoot("fortune_god", [] { CsyDialog::Show(nullptr); });
    shoot("fortune_god_offer", [] { CsyBuyDialog::Show(); });
    shoot("card_counter_offer", [] { NoteCardDialog::Show(nullptr, nullptr); });
    purchase::useDesktopConfirmation();
    shoot("purchase_confirm", [] { CallBuyGoods(3); });
    platform::DesktopHost::setPurchaseHandler(nullptr);
}
