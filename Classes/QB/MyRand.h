#pragma once
// The one random source of the match engine.

#include <cstdint>

// The next random number (non-negative); callers take it modulo a bound as unsigned 64-bit.
uint64_t GetMyRand();
