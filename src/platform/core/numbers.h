#pragma once
// Number conversions shared by everything that shows or rounds numbers.
#include <string>

namespace zw {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundToInt(float value);
// Nearest integer, halves to even, as a float.
float roundHalfEven(float value);
// General decimal form with at most 7 significant digits, no point for whole values (1900, 12.5).
std::string formatFloat(float value);
// Points (scores, bonuses): a whole value in plain decimal digits however large it is (2147483648,
// never 2.147484E+09); any other value as formatFloat writes it.
std::string formatPoints(float value);
// Plain decimal integer text.
std::string formatInt(long long value);

}  // namespace zw
