/*
 * Checks the To conversion between numbers, text and dates, and the fallback forms built around
 * it. A failed To throws: invalid_argument when the input cannot be read or the kinds do not
 * convert, out_of_range when the value does not fit the target. The fallback forms report the same
 * failures through a flag, a default or an empty optional.
 */
#include "utility/ConvertibleExtensions.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

using namespace Norvane::Systems::Utility;

namespace {

// The device format is read from the environment's locale once; these cases are written for
// a '.' decimal point, so the environment names a locale that has one before anything reads it.
const bool PointLocale = [] { return setenv("LC_ALL", "C", 1) == 0; }();

TEST(Conversion, NumbersRoundHalvesToEvenAndMustFit) {
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -7.5 to -8.
    EXPECT_EQ(To<int>(2.5), 2);
    EXPECT_EQ(To<int>(3.5f), 4);
    EXPECT_EQ(To<long long>(-7.5), -8);
    EXPECT_EQ(To<double>(3), 3.0);
    EXPECT_EQ(To<uint8_t>(255), 255);
    EXPECT_EQ(To<int>(true), 1);
    // A bool is true for any value other than zero; 0.1 is not rounded to 0 first.
    EXPECT_TRUE(To<bool>(0.1));
    EXPECT_FALSE(To<bool>(0));
    EXPECT_THROW(To<uint8_t>(256), std::out_of_range);
    EXPECT_THROW(To<uint32_t>(-1), std::out_of_range);
    EXPECT_THROW(To<int>(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    // The largest int64_t is about 9.22e18, so 9.3e18 does not fit.
    EXPECT_THROW(To<int64_t>(9.3e18), std::out_of_range);
}

TEST(Conversion, TextsAreReadInTheDeviceFormat) {
    EXPECT_EQ(To<int>(" 42 "), 42);
    EXPECT_EQ(To<double>("1e3"), 1000.0);
    EXPECT_EQ(To<float>(std::string("0.5")), 0.5f);
    EXPECT_TRUE(To<bool>(" TRUE "));
    EXPECT_FALSE(To<bool>("false"));
    // A minus sign is accepted for unsigned targets as long as the value is zero; "-1" below is
    // read, then rejected for its range.
    EXPECT_EQ(To<uint16_t>("-0"), 0);
    // Text for an integer must itself be an integer, so "4.2" fails even though the number 4.2
    // would be rounded.
    EXPECT_THROW(To<int>("4.2"), std::invalid_argument);
    EXPECT_THROW(To<int>("99999999999"), std::out_of_range);
    EXPECT_THROW(To<uint8_t>("-1"), std::out_of_range);
    EXPECT_THROW(To<bool>("yes"), std::invalid_argument);
    EXPECT_THROW(To<double>(""), std::invalid_argument);
}

TEST(Conversion, NumbersAsText) {
    // Plain digits are used from 0.0001 up to below 1e15, and exponent form outside that range,
    // with a sign and at least two exponent digits. Only as many digits appear as are needed to
    // read the same double back.
    const std::pair<double, const char*> doubles[] = {
        {100.0, "100"},
        {123.456, "123.456"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e15, "1E+15"},
        {1.5e-5, "1.5E-05"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {1e14, "100000000000000"},
        {0.0, "0"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
    };
    for (const auto& [value, text] : doubles)
        EXPECT_EQ(To<std::string>(value), text);
    // A float gets its own shortest form; widened to double first, 0.1f would show the digits of
    // 0.10000000149.
    EXPECT_EQ(To<std::string>(0.1f), "0.1");
    EXPECT_EQ(To<std::string>(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(To<std::string>(-12), "-12");
    EXPECT_EQ(To<std::string>(true), "True");
    // Text form and reading agree.
    for (double v : {0.1, 1e-7, 123456.789, 6.02214076e23})
        EXPECT_EQ(To<double>(To<std::string>(v)), v);
}

TEST(Conversion, DatesConvertOnlyToAndFromText) {
    using namespace std::chrono;
    // The moment has no seconds, so the short text "2024-03-04 17:05" names it exactly.
    const DateTime d{local_days(year(2024) / 3 / 4).time_since_epoch() + hours(17) + minutes(5)};
    EXPECT_EQ(To<DateTime>(To<std::string>(d)), d);
    EXPECT_EQ(To<DateTime>("2024-03-04 17:05"), d);
    EXPECT_THROW(To<DateTime>("not a date"), std::invalid_argument);
    EXPECT_THROW(To<double>(d), std::invalid_argument);
    EXPECT_THROW(To<DateTime>(5), std::invalid_argument);
}

TEST(Conversion, FallbackForms) {
    EXPECT_EQ(ToOrDefault<int>("x"), 0);
    EXPECT_EQ(ToOrDefault<int>("8"), 8);
    int result = 5;
    // A failure overwrites the output with 0, so the earlier 5 does not survive.
    EXPECT_FALSE(ToOrDefault("x", result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ToOrDefault(2.5, result));
    EXPECT_EQ(result, 2);

    EXPECT_EQ(ToOrNull<int>("x"), std::nullopt);
    EXPECT_EQ(ToOrNull<int>(300), 300);
    std::optional<uint8_t> small = 1;
    // 300 is readable but too large for uint8_t; a range failure also empties the optional, wiping
    // the 1.
    EXPECT_FALSE(ToOrNull(300, small));
    EXPECT_EQ(small, std::nullopt);

    // The flag tells a fallback 7 from a 7 that was really read.
    EXPECT_EQ(ToOrOther<int>("x", 7), std::make_pair(false, 7));
    EXPECT_EQ(ToOrOther<int>("3", 7), std::make_pair(true, 3));
}

} // namespace
