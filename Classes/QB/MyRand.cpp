// Placeholder until shuffling and dealing bring the specified generator.
#include "MyRand.h"

uint64_t GetMyRand() {
    static uint64_t s = 88172645463325252ull;
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s >> 1;
}
