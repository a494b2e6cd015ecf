#pragma once

// The engine's one random generator: 15-bit values 0..32767, the sequence of
// the classic C runtime's linear congruential generator, so that a seed
// repeats on every machine. The game's formulas scale its values by 1/32768,
// so they depend on its range.

#include <cstdint>
#include <utility>

void SeedRand(std::uint32_t seed);
void SeedRandFromTime();  // reads the platform clock
std::int32_t Rand();      // 0..32767

// lo + trunc(Rand() / 32768 * (hi - lo)); for hi > lo a value in lo..hi-1.
std::int32_t RandInt(std::int32_t lo, std::int32_t hi);
// a + Rand() / 32768 * (b - a).
double RandDouble(double a, double b);

// While a test or the headless driver has fixed the seed, the engine's own
// reseeding from the time (scene resets, the loading phase) keeps the
// current sequence instead, so that a seeded run repeats.
void SetRandSeedFixed(bool fixed);

// Puts the items in an order drawn from the engine's generator, every order
// equally likely.
template <class Sequence>
void ShuffleWithRand(Sequence& items) {
  for (auto i = items.size(); i > 1; --i) {
    const auto j = static_cast<decltype(i)>(RandInt(0, static_cast<std::int32_t>(i)));
    std::swap(items[i - 1], items[j]);
  }
}
