#pragma once
// The one random source of the match engine. Every draw reseeds the generator from the
// current time in seconds plus a call counter, so the seconds are a seam: tests and the
// simulator replace them to make deals reproducible.

#include <cstdint>

// The next random number (non-negative); callers take it modulo a bound as unsigned 64-bit.
uint64_t GetMyRand();

// Where GetMyRand reads the current time in whole seconds; null restores the system clock.
using MyRandSecondsSource = int64_t (*)();
void setMyRandSecondsSource(MyRandSecondsSource source);
// Sets the process-wide call counter (0 at start-up), so a run can be replayed.
void setMyRandCounter(uint64_t counter);
uint64_t myRandCounter();
// The seconds the next draw would read (the source's, else the system clock's).
int64_t myRandSeconds();
