#pragma once
// Calls from the game into the host application (payments, device name, battery, vibrator,
// version, channel, old installation). They forward to the installed platform host; a host that
// cannot answer gives an empty text. Game thread only.

#include <string>

std::string CallGetPhoneName();
std::string CallGetOldVerInfo();
std::string CallGetChannelID();
// The application version; the last good answer is kept ("1.0.0" until one arrives).
std::string CallGetVersion();
std::string CallGetPowerPercent();
void CallStartVibrator(int ms);
void CallStopVibrator();
// The host's exit confirmation (it ends the game when the player confirms).
void CallExitGame();
// The host's more-games page, and its more-games pop-up.
void CallMoreGame();
void CallMoreGameDialog();
// Starts the purchase of goods 1..12 and reports the charge request; the goods are delivered
// only when the host later confirms the payment.
void CallBuyGoods(int goods);

namespace hostcalls {

// The goods id and order id of the last CallBuyGoods (0 and "" before any).
int pendingGoods();
const std::string& pendingOrderId();
// Counts the CallBuyGoods made (0 before any): tells purchases apart that began in the same
// second, whose order ids are alike.
unsigned long long pendingSerial();
// Order id of a purchase: the device id followed by the local time as 14 digits.
std::string makeOrderId(const std::string& deviceId, long long seconds);

}  // namespace hostcalls
