#pragma once
// What the game does with the host's answer to a purchase started by CallBuyGoods: the goods
// are credited, the dialog that asked is closed or updated (ShopDialog::buySucceed), the open
// views are told ("refresh_data"), and the player hears and sees that it worked.
//
// Each purchase start opens one order (host_calls' pending order); a success settles it once.
// A success repeated for an order already settled, or one arriving when no purchase was
// started, delivers nothing: the host reports one outcome per purchase. Goods ids outside
// 1..12 deliver nothing and show nothing. Game thread only (host callbacks from other threads
// are queued onto it first).

namespace purchase {

// The host's payment of the pending order succeeded for goods. True when it delivered.
bool orderSucceeded(int goods);
// A payment made earlier and not delivered then (no pending order needed, no toast).
bool lateDelivery(int goods);
// The host's payment failed: a toast, nothing else changes.
void orderFailed();

// The desktop host confirms every purchase in a dialog of the game: buy settles the order,
// cancel leaves it unpaid.
void useDesktopConfirmation();

// The confirmation dialog's names, for tests.
constexpr const char* kConfirmLayer = "payconfirmlayer";
constexpr const char* kConfirmPanel = "payconfirmbg";
constexpr const char* kConfirmButton = "paybtn";
constexpr const char* kCancelButton = "cancelbtn";

}  // namespace purchase
