#pragma once
// Game analytics stand-in: every call becomes one line in a local event log, so a purchase flow
// can be checked after the fact. Lines are tab-separated: event name, then the arguments. Game
// thread only. Until a log file is set the events are kept in memory (see recentEvents).

#include <string>
#include <vector>

namespace platform::analytics {

// Device identifier of this installation (stable for the process).
std::string getDeviceId();
// Registers the player's account id with its type (0 anonymous).
void setAccount(const std::string& accountId, int accountType);
// A purchase was asked for.
void onChargeRequest(const std::string& orderId, const std::string& item, double price,
                     const std::string& currency, double amount, const std::string& channel);
// A purchase was confirmed by the host.
void onChargeSuccess(const std::string& orderId);
// Any other host-side event worth keeping (vibration, pop-ups on the desktop).
void logEvent(const std::string& name, const std::string& detail);

// Appends events to this file from now on ("" keeps them in memory only).
void setEventLogPath(const std::string& path);
// The last events (at most 256), oldest first; for tests and the desktop console.
std::vector<std::string> recentEvents();
void clearRecentEvents();

}  // namespace platform::analytics
