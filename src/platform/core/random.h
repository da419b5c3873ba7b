#pragma once
// Seedable random numbers for the game, from the current context's generator.
#include <cstdint>

namespace zw::Random {

void seed(std::uint64_t seed);
// Uniform integer in [lo, hi); returns lo when hi <= lo.
int range(int lo, int hi);
// Uniform float in [lo, hi], both bounds included.
float range(float lo, float hi);
// Uniform float in [0, 1].
float value();

namespace detail {
// The point at t (0 to 1) between lo and hi: exactly lo at 0 and exactly hi at 1.
float between(float lo, float hi, float t);
}  // namespace detail

}  // namespace zw::Random
