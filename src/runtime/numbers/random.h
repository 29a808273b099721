// The runtime's pseudo-random numbers: one process-wide generator, seeded from the clock on
// first use unless a seed was given, and the random temporary names built on it.
#pragma once

#include <string>

namespace vx::runtime {

// The next value in [0, 1).
double RandomNumber();

// Restarts the sequence from `seed`: the same seed gives the same sequence.
void RandomSeed(double seed);

// Seeds the generator from the clock (what the first RandomNumber does by itself).
void RandomSeedFromClock();

// "0", four random digits and "_vx", such as "04821_vx".
std::string RandomTempName();

// "0" and four random digits: the last five characters of 100000 + a random integer below
// 10000.
std::string RandomFiveDigits();

}  // namespace vx::runtime
