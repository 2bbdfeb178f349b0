/*
 * Turns each analytics call into one tab-separated line and passes it to record(), which keeps it
 * in a bounded in-memory list and also appends it to the log file when one is open.
 * Caller-supplied text goes through clean() first, so the separators added here are the only tabs
 * in a line. One function-local EventLog holds both destinations, with no lock around it.
 */
#include "platform/analytics.h"

#include <cstdio>
#include <deque>
#include <memory>

namespace platform::analytics {
namespace {

constexpr std::size_t kKeptEvents = 256;

struct EventLog {
    std::deque<std::string> recent;
    std::unique_ptr<FILE, decltype(&std::fclose)> file{nullptr, &std::fclose};
};

EventLog& eventLog() {
    static EventLog log;
    return log;
}

// Tabs and line ends inside a value would break the one-event-per-line format.
std::string clean(const std::string& value) {
    std::string out = value;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

void record(const std::string& line) {
    EventLog& log = eventLog();
    log.recent.push_back(line);
    // Each call adds one line, so dropping one is enough to hold the limit: the 257th event pushes
    // out the first.
    if (log.recent.size() > kKeptEvents) log.recent.pop_front();
    if (log.file) {
        std::fprintf(log.file.get(), "%s\n", line.c_str());
        std::fflush(log.file.get());
    }
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

std::string getDeviceId() { return "DESKTOP-0000-0000-0001"; }

void setAccount(const std::string& accountId, int accountType) {
    record("set_account\t" + clean(accountId) + "\t" + std::to_string(accountType));
}

void onChargeRequest(const std::string& orderId, const std::string& item, double price,
                     const std::string& currency, double amount, const std::string& channel) {
    record("charge_request\t" + clean(orderId) + "\t" + clean(item) + "\t" + number(price) + "\t" +
           clean(currency) + "\t" + number(amount) + "\t" + clean(channel));
}

void onChargeSuccess(const std::string& orderId) { record("charge_success\t" + clean(orderId)); }

void logEvent(const std::string& name, const std::string& detail) {
    record(clean(name) + "\t" + clean(detail));
}

void setEventLogPath(const std::string& path) {
    EventLog& log = eventLog();
    // fopen runs before reset() closes the old file. If it fails the pointer is null, which leaves
    // logging in memory only, just as an empty path does.
    log.file.reset(path.empty() ? nullptr : std::fopen(path.c_str(), "a"));
}

std::vector<std::string> recentEvents() {
    const EventLog& log = eventLog();
    return {log.recent.begin(), log.recent.end()};
}

void clearRecentEvents() { eventLog().recent.clear(); }

}  // namespace platform::analytics
