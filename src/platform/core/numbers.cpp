#include "platform/core/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zw {

float roundHalfEven(float value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
    return std::nearbyint(value);
}

int roundToInt(float value) {
    float r = roundHalfEven(value);
    // The negated comparison also catches NaN, which therefore gives the smallest int.
    if (!(r >= float(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    // The largest int has no exact float; this bound, 2^31, is the first float above the range, so
    // the cast below cannot overflow.
    if (!(r < 2147483648.0f)) return std::numeric_limits<int>::max();
    return int(r);
}

std::string formatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", double(value));
    std::string s = buf;
    // Negative zero prints as "-0" and is shown as plain zero.
    if (s == "-0") s = "0";
    return s;
}

std::string formatPoints(float value) {
    // Below 10^7 the general form already writes a whole value in plain digits; from 2^24 up every
    // float is whole, and %.0f writes its exact value.
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) < 1e7f) return formatFloat(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", double(value));
    return buf;
}

std::string formatInt(long long value) { return std::to_string(value); }

}  // namespace zw
