#pragma once
// Where a host callback must tell a screen that is not part of the game yet. Each seam does
// what the game can do without that screen and is replaced by the screen's own call when the
// screen lands. Game thread only.

#include <string>

namespace hostseam {

// The shop and the dialog that asked for the purchase: close or update it.
void shopBuySucceed(int goods);
// The lobby's more-games button comes back after the host's page closed. Today: nothing.
void showMoreGameButton();
// The profile's name editor answered: status 0 an empty name, 1 an invalid one, any other
// value a name to take. Without the profile page the accepted name is stored at once.
void setUserInfo(const std::string& name, int status);

}  // namespace hostseam
