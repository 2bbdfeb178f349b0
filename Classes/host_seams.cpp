/*
 * Passes host callbacks on to the shop dialog, the main scene and the player's data, so callers
 * need not include those classes.
 */
#include "host_seams.h"

#include "DialogFactory/ShopDialog.h"
#include "MainScene.h"
#include "PersonData.h"

namespace hostseam {

void shopBuySucceed(int goods) { ShopDialog::buySucceed(goods); }

void showMoreGameButton() { MainScene::showMoreGameBtn(); }

void setUserInfo(const std::string& name, int status) {
    if (status == 0 || status == 1) return;
    PersonData::getInstance()->setName(name);
}

}  // namespace hostseam
