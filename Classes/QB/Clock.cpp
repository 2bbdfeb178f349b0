/*
 * Turns seconds into local dates and day counts through whichever clock is installed. The current
 * time and the day difference both go through currentClock, so a single replacement redirects them
 * together. The installed clock is a plain global pointer, neither owned nor locked. Day numbers
 * counted from 1970-01-01 link the manual calendar with the day difference.
 */
#include "Clock.h"

#include <ctime>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so the leap day comes last and January and February belong to the
    // year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate civilFromDays(int64_t z) {
    // Shifts the origin to 0000-03-01; z = 0 gives era 4, yoe 369, doy 306, mp 10, hence
    // 1970-01-01.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return CalendarDate{int(yoe + era * 400 + (m <= 2)), m, d};
}

// Rounds down where / truncates: second -1 over 86400 gives day -1, so it falls on 1969-12-31.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

SystemClock g_systemClock;
const Clock* g_clock = &g_systemClock;

}  // namespace

int64_t SystemClock::now() const { return int64_t(std::time(nullptr)); }

bool SystemClock::localDate(int64_t seconds, CalendarDate* out) const {
    const std::time_t t = std::time_t(seconds);
    // Rejects a time that a narrower time_t would change.
    if (int64_t(t) != seconds || out == nullptr) return false;
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return false;
    *out = CalendarDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    return true;
}

bool ManualClock::localDate(int64_t seconds, CalendarDate* out) const {
    if (out == nullptr) return false;
    *out = civilFromDays(floorDiv(seconds + m_utcOffset, 86400));
    return true;
}

int64_t ManualClock::at(int year, int month, int day, int hour, int minute) const {
    // Subtracts the offset that localDate adds, so the two round-trip.
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 - m_utcOffset;
}

const Clock& currentClock() { return *g_clock; }

void setCurrentClock(const Clock* clock) { g_clock = clock != nullptr ? clock : &g_systemClock; }

// Saves the old clock before replacing it; nested scopes must end in reverse order.
ScopedClock::ScopedClock(const Clock& clock) : m_previous(&currentClock()) {
    setCurrentClock(&clock);
}

ScopedClock::~ScopedClock() { setCurrentClock(m_previous); }

int64_t MyGetCurrentTime() { return currentClock().now(); }

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int dayOfYear(const CalendarDate& date) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int days = date.day;
    for (int m = 1; m < date.month && m <= 12; ++m) {
        // 1 March 2024 gives 1 + 31 + 29 = 61.
        days += kMonthDays[m - 1] + (m == 2 && isLeapYear(date.year) ? 1 : 0);
    }
    return days;
}

int GetDaysDiff2Date(int64_t a, int64_t b) {
    CalendarDate da{}, db{};
    const Clock& clock = currentClock();
    // A failed conversion looks the same as two times on one day.
    if (!clock.localDate(a, &da) || !clock.localDate(b, &db)) return 0;
    // Counting whole dates keeps the year-boundary sum (rest of a's year, full years between,
    // b's day of the year) and gives its negative when b is the earlier date.
    const int64_t diff =
        daysFromCivil(db.year, db.month, db.day) - daysFromCivil(da.year, da.month, da.day);
    // Clamping keeps the narrowing to int in range.
    if (diff > 1000000) return 1000000;
    if (diff < -1000000) return -1000000;
    return int(diff);
}
