/*
 * Rounds and checks numbers, with RoundHalfToEven as the shared base of ToInt and RoundToDigit.
 * Results that do not fit an int throw before any narrowing cast.
 */
#include "utility/NumberExtensions.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Norvane::Systems::Utility {

// Works from the floor, so negatives follow the same rule: 2.5 gives 2, 3.5 gives 4, and -2.5 has
// floor -3, which is odd, so it gives -2.
double RoundHalfToEven(double x) {
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff > 0.5) return down + 1.0;
    if (diff < 0.5) return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

int32_t roundUp5(int32_t n) {
    // Adding 4 in 64 bits cannot overflow. For 7, 11 / 5 * 5 is 10; for -7, -3 / 5 is 0.
    const int64_t r = (static_cast<int64_t>(n) + 4) / 5 * 5;
    if (r > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("roundUp5: " + std::to_string(n) + " rounds up beyond the int range");
    return static_cast<int32_t>(r);
}

int32_t Abs(int32_t n) {
    if (n == std::numeric_limits<int32_t>::min())
        throw std::out_of_range("Negating the minimum value of a twos complement number is invalid.");
    return n < 0 ? -n : n;
}

int32_t ToInt(double x) {
    const double r = std::isnan(x) ? x : RoundHalfToEven(x);
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(r);
}

int32_t ToInt(float x) {
    return ToInt(static_cast<double>(x));
}

float Abs(float x) {
    return std::fabs(x);
}

float RoundToDigit(float x, int digit) {
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digit < 0 || digit > 15)
        throw std::out_of_range("Rounding digits must be between 0 and 15, inclusive.");
    // Scaling, rounding and scaling back: 0.125 to 2 digits becomes 12.5, then 12, then 0.12.
    double value = x;
    // Beyond 1e16 a double has no fractional digits left to round.
    if (std::fabs(value) < 1e16) value = RoundHalfToEven(value * powers[digit]) / powers[digit];
    return static_cast<float>(value);
}

} // namespace Norvane::Systems::Utility
