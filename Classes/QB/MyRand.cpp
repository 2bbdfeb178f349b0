#include "MyRand.h"

#include <cstdlib>
#include <ctime>

namespace {
uint64_t g_counter = 0;
MyRandSecondsSource g_seconds = nullptr;

int64_t systemSeconds() { return static_cast<int64_t>(std::time(nullptr)); }
}  // namespace

void setMyRandSecondsSource(MyRandSecondsSource source) { g_seconds = source; }
void setMyRandCounter(uint64_t counter) { g_counter = counter; }
uint64_t myRandCounter() { return g_counter; }
int64_t myRandSeconds() { return g_seconds ? g_seconds() : systemSeconds(); }

uint64_t GetMyRand() {
    ++g_counter;
    const int64_t seconds = myRandSeconds();
    srand48(static_cast<long>(seconds + static_cast<int64_t>(g_counter)));
    // The sum wraps as a 32-bit value; doing it unsigned keeps the same numbers without
    // signed overflow, and widening before the absolute value keeps INT32_MIN defined.
    const uint32_t sum = static_cast<uint32_t>(lrand48()) + static_cast<uint32_t>(g_counter);
    const int64_t wrapped = static_cast<int32_t>(sum);
    return static_cast<uint64_t>(wrapped < 0 ? -wrapped : wrapped);
}
