#include "host_seams.h"

#include "PersonData.h"

namespace hostseam {

void shopBuySucceed(int) {}

void showMoreGameButton() {}

void setUserInfo(const std::string& name, int status) {
    if (status == 0 || status == 1) return;
    PersonData::getInstance()->setName(name);
}

}  // namespace hostseam
