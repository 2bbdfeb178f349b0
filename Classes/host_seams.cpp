#include "host_seams.h"

#include "DialogFactory/PersonInfoDialog.h"
#include "DialogFactory/ShopDialog.h"

namespace hostseam {

void shopBuySucceed(int goods) { ShopDialog::buySucceed(goods); }

void showMoreGameButton() {}

void setUserInfo(const std::string& name, int status) {
    PersonInfoDialog::setUserInfo(name, status);
}

}  // namespace hostseam
