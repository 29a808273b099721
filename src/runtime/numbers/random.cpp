/*
 * Keeps one process-wide SplitMix64 state in g_generator; RandomNumber seeds it from the clock on
 * first use unless RandomSeed or RandomSeedFromClock ran first, and the temporary names are built
 * from its values.
 */
#include "runtime/numbers/random.h"

#include <bit>
#include <chrono>
#include <cstdint>

namespace vx::runtime {
namespace {

struct GeneratorState {
    std::uint64_t state = 0;
    bool started = false;
};

GeneratorState g_generator;

// SplitMix64: small, fast and good enough for names and sampling.
std::uint64_t nextBits() {
    std::uint64_t z = (g_generator.state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

double RandomNumber() {
    if (!g_generator.started) {
        RandomSeedFromClock();
    }
    // The top 53 bits scaled by 2^-53 give a double in [0, 1), with every step exactly
    // representable.
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

void RandomSeed(double seed) {
    g_generator.state = std::bit_cast<std::uint64_t>(seed);
    g_generator.started = true;
}

void RandomSeedFromClock() {
    g_generator.state = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    g_generator.started = true;
}

std::string RandomFiveDigits() {
    const auto below = static_cast<int>(RandomNumber() * 10000.0);
    // Adding 100000 keeps the leading zero: 4821 gives "104821", which is cut to "04821".
    return std::to_string(100000 + below).substr(1);
}

std::string RandomTempName() {
    return RandomFiveDigits() + "_vx";
}

}  // namespace vx::runtime
