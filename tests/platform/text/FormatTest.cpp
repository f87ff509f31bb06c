/*
 * Checks the text formatter against tables of expected strings: plain items, standard specifiers,
 * custom digit patterns, alignment and brace escapes. Most tests hand such a table to ExpectAll,
 * which compares finished strings. Malformed formats do not throw: the bad part stays in the
 * output and a warning is logged, which LogCapture records. The last tests cover the other entry
 * points, FormatValue, FormatList and FormatInto.
 */
#include "platform/text/Format.h"

#include "platform/log/EngineLog.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Both strings are complete before ExpectAll runs, since the Format calls are evaluated while the
// table is being built.
struct Case {
    std::string expected;
    std::string actual;
};

// Goes on after a mismatch and reports the row's index, counted from 0, because the rows have no
// names.
void ExpectAll(const std::vector<Case>& cases) {
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(Format, ItemsArgumentsAndDefaultText) {
    std::string name = "Bowman";
    // A uint8_t prints as a number, not as a character. Plain notation gives way to an exponent at
    // 1e7 for the float and 1e15 for the double, and at 0.00001 on the small side, while 0.0001
    // stays plain. 16777216.0f also stays plain although it is larger than 1e7f. The sum 0.1 + 0.2
    // shows its double digits, whereas 0.1f needs only \"0.1\".
    ExpectAll({
        {"42", Format("{0}", 42)},
        {"1 a", Format("{0} {1}", 1, "a")},
        {"ba-b", Format("{1}{0}-{1}", "a", "b")},
        {"no items", Format("no items")},
        {"True/False", Format("{0}/{1}", true, false)},
        {"Pause event invoked with value: True", Format("Pause event invoked with value: {0}", true)},
        {"Bowman x", Format("{0} {1}", name, 'x')},
        {"view", Format("{0}", std::string_view("view"))},
        {"-9223372036854775808", Format("{0}", std::numeric_limits<int64_t>::min())},
        {"18446744073709551615", Format("{0}", std::numeric_limits<uint64_t>::max())},
        {"200", Format("{0}", uint8_t{200})},
        // Floats print their shortest round-trip digits; doubles likewise at double precision.
        {"1.5", Format("{0}", 1.5f)},
        {"0.1", Format("{0}", 0.1f)},
        {"100", Format("{0}", 100.0f)},
        {"1234567", Format("{0}", 1234567.0f)},
        {"1E+07", Format("{0}", 1e7f)},
        {"16777216", Format("{0}", 16777216.0f)},
        {"0.0001", Format("{0}", 0.0001f)},
        {"1E-05", Format("{0}", 0.00001f)},
        {"-2.25", Format("{0}", -2.25)},
        {"0.30000000000000004", Format("{0}", 0.1 + 0.2)},
        {"100000000000000", Format("{0}", 1e14)},
        {"1E+15", Format("{0}", 1e15)},
        {"0", Format("{0}", 0.0)},
        {"Infinity -Infinity NaN", Format("{0} {1} {2}", std::numeric_limits<float>::infinity(),
                                          -std::numeric_limits<double>::infinity(), std::nan(""))},
    });
}

TEST(Format, StandardSpecifiers) {
    // Rounding works on the exact binary value: 0.125 is a true half and gives 0.13, while 1.005
    // is stored slightly low and gives 1.00. It comes before grouping, so 999.999 carries into
    // 1,000.00, and a negative value that rounds to zero loses its sign. Hex follows the
    // argument's type: -1 gives eight digits as an int and four as an int16_t. E writes three
    // exponent digits and G two. P multiplies by 100 first, so 0.125 is 12.5 and P0 gives 13 %.
    ExpectAll({
        // n / N: group separators, two decimals unless given.
        {"$1,234.50", Format("${0:n}", 1234.5f)},
        {"1,234,567.89", Format("{0:N}", 1234567.891)},
        {"-1,234.50", Format("{0:n}", -1234.5)},
        {"0.00", Format("{0:n}", 0)},
        {"123.00", Format("{0:n}", 123)},
        {"1,000.00", Format("{0:n}", 999.999)},
        {"1,234,567", Format("{0:N0}", 1234567)},
        {"-9,223,372,036,854,775,808", Format("{0:N0}", std::numeric_limits<int64_t>::min())},
        {"1,234.6", Format("{0:N1}", 1234.56f)},
        // Exact halves round away from zero; values just below a half round down.
        {"3", Format("{0:N0}", 2.5)},
        {"-3", Format("{0:N0}", -2.5)},
        {"0.13", Format("{0:N2}", 0.125)},
        {"1.00", Format("{0:N2}", 1.005)},
        {"0.1", Format("{0:N1}", 0.05f)},
        {"0.00", Format("{0:N2}", -0.001)},
        // F: fixed, no groups.
        {"2.3", Format("{0:F1}", 2.25)},
        {"3.14", Format("{0:F2}", 3.14159f)},
        {"-1", Format("{0:F0}", -0.5)},
        {"7.00", Format("{0:F}", 7)},
        {"1234567.00", Format("{0:F2}", 1234567)},
        {"100000000000000000000.0", Format("{0:f1}", 1e20)},
        // X: hex of the argument's own width.
        {"FF", Format("{0:X2}", 255)},
        {"ff", Format("{0:x2}", 255)},
        {"08", Format("{0:X2}", 8)},
        {"0A", Format("{0:X2}", uint8_t{10})},
        {"#FF8000", Format("#{0:X2}{1:X2}{2:X2}", 255, 128, 0)},
        {"FFFFFFFF", Format("{0:X}", -1)},
        {"FFFF", Format("{0:X}", int16_t{-1})},
        {"FFFFFFFFFFFFFFFF", Format("{0:X}", int64_t{-1})},
        {"0ABC", Format("{0:X4}", 0xABC)},
        // D: zero padded.
        {"007", Format("{0:D3}", 7)},
        {"-007", Format("{0:D3}", -7)},
        {"1234", Format("{0:D2}", 1234)},
        {"12345", Format("{0:D}", 12345u)},
        // E, G, P, R.
        {"1.234568E+003", Format("{0:E}", 1234.5678)},
        {"1.23e-004", Format("{0:e2}", 0.000123)},
        {"0.0E+000", Format("{0:E1}", 0.0)},
        {"1.23E+03", Format("{0:G3}", 1234.5678)},
        {"12.3", Format("{0:G3}", 12.345)},
        {"0.5", Format("{0:G}", 0.5)},
        {"-1.2E-05", Format("{0:G2}", -0.000012345)},
        {"50.00 %", Format("{0:P}", 0.5)},
        {"13 %", Format("{0:P0}", 0.125)},
        {"0.1", Format("{0:R}", 0.1f)},
        // Format letters do not apply to text.
        {"abc True", Format("{0:N2} {1:X2}", "abc", true)},
    });
}

TEST(Format, CustomPatterns) {
    // A 0 always prints a digit, while # drops one that is not needed, so 0.5 under #.# loses its
    // leading zero. A comma between digits groups; one directly before the point or at the end of
    // the integer part divides by 1000, so 12345 gives 12; after the point it does nothing.
    // Semicolons separate positive, negative and zero sections, and the negative section supplies
    // its own sign, hence (5). Digits fill placeholders from the right around literals, so 1234
    // under 00-00 gives 12-34.
    ExpectAll({
        {"2.3", Format("{0:0.0}", 2.25)},
        {"05", Format("{0:00}", 5)},
        {"03:07", Format("{0:00}:{1:00}", 3, 7)},
        {"123", Format("{0:00}", 123)},
        {"1,234,567", Format("{0:#,##0}", 1234567)},
        {"0", Format("{0:#,##0}", 0)},
        {"1,234.50", Format("{0:#,##0.00}", 1234.5)},
        {"1.5", Format("{0:0.##}", 1.5)},
        {"2", Format("{0:0.##}", 2)},
        {"3.14", Format("{0:#0.0#}", 3.14159)},
        {".5", Format("{0:#.#}", 0.5)},
        {"", Format("{0:#}", 0)},
        {"25%", Format("{0:0%}", 0.25)},
        {"-5", Format("{0:0}", -5)},
        {"(5)", Format("{0:0;(0);zero}", -5)},
        {"zero", Format("{0:0;(0);zero}", 0)},
        {"7", Format("{0:0;(0);zero}", 7)},
        {"#5", Format("{0:'#'0}", 5)},
        {"x5", Format("{0:\\x0}", 5)},
        {"12-34", Format("{0:00-00}", 1234)},
        {"12", Format("{0:0,}", 12345)},
        {"1.2", Format("{0:0,.0}", 1234)},
        {"1234.0", Format("{0:0.0,}", 1234)},
        {"x1.50", Format("x{0:0.00}", 1.5f)},
        {"1,234,567", Format("{0:#,#}", 1234567)},
        {"0.5", Format("{0:#,##0.##}", 0.5)},
        {"03.14", Format("{0:00.00}", 3.14159)},
        {"0.00", Format("{0:0.00}", -0.004)},
        {"10.0", Format("{0:0.0}", 9.96)},
    });
}

TEST(Format, AlignmentAndEscapes) {
    // The width applies to the finished text: 3.14159 becomes 3.1 and is then padded to 6. A
    // positive width aligns right, a negative one left, and longer text is never cut. Braces pair
    // up from the left, so {{{0}}} is an escaped brace, an item and another escaped brace.
    ExpectAll({
        {"[   42]", Format("[{0,5}]", 42)},
        {"[42   ]", Format("[{0,-5}]", 42)},
        {"[   3.1]", Format("[{0,6:N1}]", 3.14159)},
        {"[ True]", Format("[{0, 5}]", true)},
        {"hello", Format("{0,2}", "hello")},
        {"{0}", Format("{{0}}", 5)},
        {"{5}", Format("{{{0}}}", 5)},
        {"a{b}c", Format("a{{b}}c")},
    });
}

TEST(Format, MalformedStringsKeepTheBadPartAndWarn) {
    // Each row is formatted with the single argument 5. An item that cannot be read is copied as
    // written and the rest is still processed, so \"{1} and {0}\" gives \"{1} and 5\".
    struct Bad {
        const char* format;
        const char* expected;
        const char* warning;
    };
    const Bad cases[] = {
        {"x {0", "x {0", "unclosed '{'"},
        {"{1} and {0}", "{1} and 5", "argument 1 missing (1 given)"},
        {"a}b {0}", "a}b 5", "unmatched '}'"},
        {"{x}", "{x}", "no argument index"},
        {"{0,}", "{0,}", "no alignment"},
        {"{0 x}", "{0 x}", "unexpected character"},
        {"{0:D2}", "05", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // A new capture for each row keeps the warning of one row out of the next row's count.
        LogCapture capture;
        EXPECT_EQ(Format(c.format, 5), c.expected);
        // A row without warning text is a valid format and must log nothing at all.
        if (*c.warning) {
            // Must be an ASSERT: the next line reads element 0, which does not exist when nothing
            // was logged.
            ASSERT_EQ(capture.Lines().size(), 1u);
            EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
            EXPECT_TRUE(capture.Contains(c.warning));
            // The warning also quotes the whole format string, so the faulty call can be found
            // from the log.
            EXPECT_TRUE(capture.Contains(c.format));
        } else {
            EXPECT_TRUE(capture.Lines().empty());
        }
    }
    LogCapture capture;
    // D is for integers. A double falls back to its default text, 1.5, and the mismatch is logged.
    EXPECT_EQ(Format("{0:D2}", 1.5), "1.5");
    EXPECT_TRUE(capture.Contains("specifier \"D2\" does not apply"));
}

TEST(Format, FormatValueGivesOneItem) {
    // The specifier is passed bare, without braces, index or colon.
    EXPECT_EQ(FormatValue(1234.5f, "n"), "1,234.50");
    EXPECT_EQ(FormatValue(0.25f), "0.25");
    EXPECT_EQ(FormatValue(false), "False");
    // FormatList takes its arguments as an array of FormatArg, so one list can mix numbers and
    // text.
    const FormatArg list[] = {FormatArg(3), FormatArg("x")};
    EXPECT_EQ(FormatList("{1}{0}", list), "x3");
}

TEST(Format, FormatIntoReplacesTheTextInTheStorageItHas) {
    // The text must be longer than a string's inline buffer and than the results below, the
    // longest of which, $109,707.49, has 11 characters. Then no result needs a new allocation.
    std::string out = "a text long enough to live on the heap";
    const char* storage = out.data();
    for (float money : {109707.49f, 0.0f, 99.995f, -1234.5f}) {
        FormatInto(out, "${0:n}", money);
        EXPECT_EQ(out, Format("${0:n}", money));
        // An unchanged address shows that the text was written into the existing buffer; building
        // a new string and moving it in would replace that buffer.
        EXPECT_EQ(out.data(), storage) << money;
    }
    FormatInto(out, "{0:F2}|{1:E3}|{2}", 9.995, 1e-300, "x");
    EXPECT_EQ(out, "9.99|1.000E-300|x") << "9.995 is a little under on its exact value";
}

} // namespace
