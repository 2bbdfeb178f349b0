#pragma once
// The clock and local calendar the record store reads. Production reads the system clock and
// the local time zone; tests and the simulator put a manual clock in its place so that the
// daily rules are reproducible.

#include <cstdint>

struct CalendarDate {
    int year;   // e.g. 2024
    int month;  // 1..12
    int day;    // 1..31
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970.
    virtual int64_t now() const = 0;
    // The local calendar date of a time; false when it cannot be converted.
    virtual bool localDate(int64_t seconds, CalendarDate* out) const = 0;
};

// The system clock with the process's local time zone.
class SystemClock : public Clock {
public:
    int64_t now() const override;
    bool localDate(int64_t seconds, CalendarDate* out) const override;
};

// A clock that only moves when told; its calendar is UTC shifted by a fixed offset.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t seconds = 0, int32_t utcOffsetSeconds = 0)
        : m_seconds(seconds), m_utcOffset(utcOffsetSeconds) {}
    int64_t now() const override { return m_seconds; }
    bool localDate(int64_t seconds, CalendarDate* out) const override;
    void set(int64_t seconds) { m_seconds = seconds; }
    void advance(int64_t seconds) { m_seconds += seconds; }
    // Seconds of the given local date and time (proleptic Gregorian calendar).
    int64_t at(int year, int month, int day, int hour = 12, int minute = 0) const;

private:
    int64_t m_seconds;
    int32_t m_utcOffset;
};

// The clock in use (the system clock unless replaced).
const Clock& currentClock();
// Replaces the clock in use; null restores the system clock. The caller keeps it alive.
void setCurrentClock(const Clock* clock);

// Installs a clock for a scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* m_previous;
};

// Seconds since 1970 from the clock in use.
int64_t MyGetCurrentTime();
// Calendar days from time a to time b in the local calendar (negative when b is earlier).
int GetDaysDiff2Date(int64_t a, int64_t b);

// Calendar helpers shared with the tests.
bool isLeapYear(int year);
int dayOfYear(const CalendarDate& date);
