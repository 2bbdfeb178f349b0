#include "host_seams.h"

#include "DialogFactory/PersonInfoDialog.h"
#include "DialogFactory/ShopDialog.h"
#include "MainScene.h"

namespace hostseam {

void shopBuySucceed(int goods) { ShopDialog::buySucceed(goods); }

void showMoreGameButton() { MainScene::showMoreGameBtn(); }

void setUserInfo(const std::string& name, int status) {
    PersonInfoDialog::setUserInfo(name, status);
}

}  // namespace hostseam
