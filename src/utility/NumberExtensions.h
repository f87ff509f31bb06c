#pragma once
// Rounding and magnitudes of numbers.
#include <cstdint>

namespace Norvane::Systems::Utility {

// The nearest whole number, halves to the even neighbour.
double RoundHalfToEven(double x);

// Up to the next multiple of 5, truncating toward zero (7 -> 10, -7 -> 0); std::out_of_range
// when that multiple does not fit an int.
int32_t roundUp5(int32_t n);
// std::out_of_range for the one int whose magnitude does not fit.
int32_t Abs(int32_t n);

// Nearest int, halves to even; std::out_of_range for NaN or a value outside the int range.
int32_t ToInt(float x);
int32_t ToInt(double x);
float Abs(float x);
// `digit` decimal places (0 to 15, else std::out_of_range), halves to even, in double precision.
float RoundToDigit(float x, int digit);

} // namespace Norvane::Systems::Utility
