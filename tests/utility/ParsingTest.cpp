/*
 * Checks text parsing for integers, floats, dates and enums, then string helpers and rounding. The
 * Try forms report failure through an empty optional or a flag, while the plain forms return 0 or
 * throw, and many cases check both on the same text. Cultures are passed explicitly wherever
 * separators or date order affect the result, so those cases do not depend on the machine's
 * locale.
 */
#include "utility/LayoutPresets.h"
#include "utility/NumberExtensions.h"
#include "utility/StringExtensions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Norvane::Systems::Utility;

namespace {

// The first character is the decimal mark and the second the group separator, so "1.000,5" reads
// as 1000.5. These objects live at namespace scope, and the case tables below hold references to
// them.
const Culture german{',', '.', DateOrder::DayMonthYear};
const Culture invariant = Culture::Invariant();

TEST(Parsing, Integers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Outer whitespace and one leading sign are allowed. Inner spaces, decimal points, group
    // separators, hex prefixes and a sign without digits all fail, as does 2147483648, one past
    // the largest int32_t.
    const Case cases[] = {
        {" 42 ", 42},
        {"+7", 7},
        {"-0", 0},
        {"\t-13\n", -13},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", {}},
        {"abc", {}},
        {"4 2", {}},
        {"", {}},
        {"   ", {}},
        {"1.0", {}},
        {"0x10", {}},
        {"- 5", {}},
        {"+", {}},
        {"1,000", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryIntParse(c.text), c.value) << '"' << c.text << '"';
        // The plain form gives 0 on failure, so its result alone cannot tell "abc" from "-0";
        // TryIntParse can.
        EXPECT_EQ(IntParse(c.text), c.value.value_or(0)) << '"' << c.text << '"';
    }
    EXPECT_EQ(TryLongParse("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TryLongParse("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(TryLongParse("9223372036854775808"), std::nullopt);
    EXPECT_EQ(TryLongParse("99999999999999999999999"), std::nullopt);
}

TEST(Parsing, FloatsInTheDeviceFormat) {
    struct Case {
        const char* text;
        const Culture& culture;
        std::optional<double> value;
    };
    // Group separators are skipped after a digit without checking that groups have three digits,
    // so "1,5" is 15 here and the German "2.5" is 25. A leading one, as in ",5", fails. One digit
    // on either side of the decimal mark is enough, but an exponent needs digits of its own.
    const Case cases[] = {
        {"1e3", invariant, 1000.0},   {" -2.5 ", invariant, -2.5}, {"1,000.5", invariant, 1000.5},
        {"1,5", invariant, 15.0},     {".5", invariant, 0.5},      {"5.", invariant, 5.0},
        {"2.5E-2", invariant, 0.025}, {"+1e+2", invariant, 100.0}, {"1.000,5", german, 1000.5},
        {"2,5", german, 2.5},         {"2.5", german, 25.0},       {"1e", invariant, {}},
        {"e5", invariant, {}},        {",5", invariant, {}},       {"1.5.5", invariant, {}},
        {"", invariant, {}},          {".", invariant, {}},        {"1e5x", invariant, {}},
        {"12 3", invariant, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryDoubleParse(c.text, c.culture), c.value) << '"' << c.text << '"';
        const auto f = TryFloatParse(c.text, c.culture);
        // This must stop the test on a mismatch, because the comparison below dereferences c.value
        // after checking only f.
        ASSERT_EQ(f.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (f) {
            EXPECT_FLOAT_EQ(*f, static_cast<float>(*c.value)) << '"' << c.text << '"';
        }
    }
    // Too large a number becomes infinity and still counts as parsed, unlike integer overflow,
    // which fails. 1e39 fits a double but not a float.
    EXPECT_EQ(TryDoubleParse("1e400", invariant), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TryFloatParse("-1e39", invariant), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(TryDoubleParse("1e-400", invariant), 0.0);
    // 1e-310 is below the normal double range but still representable as a subnormal, so it must
    // not be flushed to zero.
    EXPECT_EQ(TryDoubleParse("1e-310", invariant), 1e-310);
    EXPECT_EQ(TryDoubleParse("-Infinity", invariant), -std::numeric_limits<double>::infinity());
    // NaN is unequal even to itself, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(*TryFloatParse(" nan ", invariant)));
    EXPECT_EQ(FloatParse("not a number"), 0.0f);
    EXPECT_EQ(DoubleParse("not a number"), 0.0);
}

TEST(Parsing, NumberParseTriesIntThenFloatThenDouble) {
    EXPECT_EQ(NumberParse<double>("1e3"), 1000.0);
    EXPECT_EQ(NumberParse<int>("1e3"), 1000);
    EXPECT_EQ(NumberParse<int>(" 12 "), 12);
    // Read as a float, then rounded half to even on the way to int.
    EXPECT_EQ(NumberParse<int>("2.5"), 2);
    EXPECT_EQ(NumberParse<std::string>("7"), "7");
    try {
        NumberParse<int>("seven");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "The passed in string: [seven] is not an int, float, or even double and you are "
                     "trying to parse it. Use TryParse instead.");
    }
    // 300 reads well as an int, and the failure comes only from converting it to int8_t, hence the
    // range error and not the message above.
    EXPECT_THROW(NumberParse<int8_t>("300"), std::out_of_range);
}

TEST(Parsing, TryParseGivesFlagAndValue) {
    EXPECT_EQ(TryParse<int>(" 5"), std::make_pair(true, 5));
    // On failure the value is the type's zero value, which for the enums below is TopLeft. The
    // flag is therefore the only sign of failure.
    EXPECT_EQ(TryParse<int>("x"), std::make_pair(false, 0));
    EXPECT_EQ(TryParse<double>("x"), std::make_pair(false, 0.0));
    EXPECT_EQ(TryParse<float>("0.5"), std::make_pair(true, 0.5f));
    EXPECT_EQ(TryParse<AnchorPresets>("StretchAll"), std::make_pair(true, AnchorPresets::StretchAll));
    EXPECT_EQ(TryParse<AnchorPresets>("BottonCenter"), std::make_pair(true, AnchorPresets::BottonCenter));
    // Enum text must match the enumerator's spelling, including its case.
    EXPECT_EQ(TryParse<AnchorPresets>("stretchall"), std::make_pair(false, AnchorPresets::TopLeft));
    EXPECT_EQ(TryParse<PivotPresets>("16"), std::make_pair(false, PivotPresets::TopLeft));
    EXPECT_EQ(EnumToInt(AnchorPresets::StretchAll), 16);
    // The cast itself compiles for any small number, but EnumToInt gives nothing for 9 instead of
    // passing it through.
    EXPECT_EQ(EnumToInt(static_cast<PivotPresets>(9)), std::nullopt);
}

TEST(Parsing, Dates) {
    using namespace std::chrono;
    const Culture us{'.', ',', DateOrder::MonthDayYear};
    // Builds a local time from its parts; the defaults let a case name only the parts its text
    // contains.
    auto at = [](int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0, int ms = 0) {
        return DateTime(local_days(year(y) / month(m) / day(d)).time_since_epoch() + hours(h) + minutes(min) +
                        seconds(s) + milliseconds(ms));
    };
    struct Case {
        const char* text;
        const Culture& culture;
        std::optional<DateTime> value;
    };
    // The culture decides the order only when the year is not first: "03/04/2024" is 4 March or 3
    // April, but "2024-02-29" reads the same everywhere. Two-digit years give 24 as 2024 and 99 as
    // 1999, 12 AM is hour 0, and the fraction .25 is 250 ms. Mixed separators and impossible dates
    // such as 29 February 2023 fail.
    const Case cases[] = {
        {"03/04/2024", us, at(2024, 3, 4)},
        {"03/04/2024", german, at(2024, 4, 3)},
        {"03.04.2024 17:30", german, at(2024, 4, 3, 17, 30)},
        {"2024-02-29", german, at(2024, 2, 29)},
        {"2024-01-02T03:04:05.25", us, at(2024, 1, 2, 3, 4, 5, 250)},
        {" 1/2/24 1:05 PM ", us, at(2024, 1, 2, 13, 5)},
        {"12/31/99 12:00 AM", us, at(1999, 12, 31, 0, 0)},
        {"2023-02-29", us, {}},
        {"13/01/2024", us, {}},
        {"2024-01-02 25:00", us, {}},
        {"2024/01-02", us, {}},
        {"yesterday", us, {}},
        {"2024-01-02 10:00 XM", us, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TryDateTimeParse(c.text, c.culture), c.value) << '"' << c.text << '"';
}

TEST(Strings, EmptyOrNull) {
    EXPECT_TRUE(EmptyOrNull(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(EmptyOrNull(""));
    EXPECT_TRUE(EmptyOrNull(std::string()));
    // A space counts as content; only null and zero length are empty.
    EXPECT_FALSE(EmptyOrNull(" "));
    EXPECT_FALSE(EmptyOrNull(std::string("a")));
}

TEST(Strings, ReversedWordsKeepsEmptyWords) {
    // Splitting at every single space makes empty words: "a  b" is "a", "", "b", so both spaces
    // survive reversal, and a leading space turns into a trailing one.
    const std::pair<const char*, const char*> cases[] = {
        {"one two three", "three two one"},
        {"a  b", "b  a"},
        {" lead", "lead "},
        {"", ""},
        {"single", "single"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ReversedWords(in), out) << '"' << in << '"';
}

TEST(Strings, FirstLetterToUpperCase) {
    EXPECT_EQ(FirstLetterToUpperCase("hello"), "Hello");
    EXPECT_EQ(FirstLetterToUpperCase("Hello"), "Hello");
    EXPECT_EQ(FirstLetterToUpperCase("1st"), "1st");
    // Null and empty text raise the same error, as neither has a letter to change.
    for (const char* missing : {static_cast<const char*>(nullptr), ""}) {
        try {
            FirstLetterToUpperCase(missing);
            FAIL() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "There is no first letter");
        }
    }
}

TEST(Rounding, RoundUp5) {
    // The results equal (n + 4) / 5 * 5 with division cutting toward zero: 6 gives 10 / 5 = 2, so
    // 10; -7 gives -3 / 5 = 0; -12 gives -8 / 5 = -1, so -5. The last pair is the largest multiple
    // of 5 an int can hold.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 5},  {5, 5},  {6, 10},   {7, 10},
                                         {10, 10}, {-3, 0}, {-7, 0}, {-12, -5}, {2147483645, 2147483645}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(roundUp5(n), expected) << n;
    // The next multiple, 2147483650, is above the int maximum of 2147483647.
    EXPECT_THROW(roundUp5(2147483646), std::out_of_range);
}

TEST(Rounding, ToIntRoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{2.5f, 2},   {3.5f, 4},         {-2.5f, -2}, {-0.5f, 0},
                                           {0.5f, 0},   {1.5f, 2},         {1.49f, 1},  {2.51f, 3},
                                           {-3.5f, -4}, {1e9f, 1000000000}};
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(ToInt(x), expected) << x;
        // Widening a float to double is exact, so ties stay ties and both overloads must agree.
        EXPECT_EQ(ToInt(static_cast<double>(x)), expected) << x;
    }
    // The range is checked after rounding. 2147483647.4 rounds down to the maximum, while .5 ties
    // to the even 2147483648 and throws; -2147483648.5 ties to the even minimum and fits.
    EXPECT_EQ(ToInt(2147483647.4), 2147483647);
    EXPECT_EQ(ToInt(-2147483648.5), std::numeric_limits<int>::min());
    for (double bad :
         {2147483647.5, -2147483649.0, 3e9, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(ToInt(bad), std::out_of_range) << bad;
    // An int has no positive counterpart for its minimum, since 2147483648 is one too large.
    EXPECT_THROW(Abs(std::numeric_limits<int>::min()), std::out_of_range);
    EXPECT_EQ(Abs(-4), 4);
    EXPECT_EQ(Abs(-0.25f), 0.25f);
}

TEST(Rounding, RoundToDigit) {
    struct Case {
        float x;
        int digit;
        float expected;
    };
    // 0.125, 0.375 and -1.25 are exact in binary, so they are true ties and go to the even digit:
    // 0.12, 0.38, -1.2. 1.005f is stored slightly below 1.005 and therefore rounds down to 1.0.
    const Case cases[] = {
        {0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f},       {3.14159f, 3, 3.142f},
        {-1.25f, 1, -1.2f}, {1.005f, 2, 1.0f},  {123.456f, 0, 123.0f}, {1e20f, 2, 1e20f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RoundToDigit(c.x, c.digit), c.expected) << c.x << " to " << c.digit;
    EXPECT_THROW(RoundToDigit(1.0f, 16), std::out_of_range);
    EXPECT_THROW(RoundToDigit(1.0f, -1), std::out_of_range);
}

} // namespace
