#include "platform/core/random.h"

#include <random>

#include "platform/core/engine.h"

namespace zw::Random {
namespace {
std::mt19937_64& gen() { return Engine::current().randomGenerator(); }
}  // namespace

void seed(std::uint64_t s) { gen().seed(s); }

int range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<long long> d(lo, (long long)hi - 1);
    return int(d(gen()));
}

float range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Draw on a 2^24 grid that includes both ends.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    return detail::between(lo, hi, float(d(gen())) / float(1u << 24));
}

float value() { return range(0.0f, 1.0f); }

namespace detail {
float between(float lo, float hi, float t) {
    // lo + (hi - lo) can round to just below hi, which would leave the upper bound out.
    if (t >= 1) return hi;
    float v = lo + (hi - lo) * t;
    return v > hi ? hi : v;
}
}  // namespace detail

}  // namespace zw::Random
