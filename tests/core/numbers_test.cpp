/*
 * Checks the numeric helpers used to read and write game text. They round and truncate long
 * doubles into 32-bit integers with saturation. They parse whole numbers, reals and booleans
 * strictly, and they format reals the same way in every locale. Table-driven cases pair each input
 * with its expected result, and formatting is also checked by parsing its own output back.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <climits>
#include <cmath>
#include <limits>

using namespace mf;

namespace {

TEST(Rounding, HalvesGoToEvenInExtendedPrecision)
{
    // Volatile keeps the product from being folded at compile time, so 5 * 0.1L is computed at run
    // time in long double and must land exactly on the halfway value 0.5, which rounds to its even
    // neighbour 0.
    volatile long double tenth = 0.1L;
    const real five = 5 * tenth; // exactly 0.5 with a 64-bit mantissa
    EXPECT_EQ(five, 0.5L);
    EXPECT_EQ(dround(five), 0);

    const real inf = std::numeric_limits<real>::infinity();
    struct Case {
        real v;
        int32_t want;
    };
    // Halves go to the even integer: 2.5 gives 2, 0.125 * 100 = 12.5 gives 12 and 0.5 * 255 =
    // 127.5 gives 128. NaN and both infinities give 0. Past the int32 range values saturate, so
    // 2147483647.5, which would round to the even 2147483648, gives INT_MAX, while -2147483648.5
    // rounds to the even INT_MIN itself.
    const Case cases[] = {
        {0.5L, 0},   {1.5L, 2},   {2.5L, 2},   {3.5L, 4},   {-0.5L, 0},  {-1.5L, -2}, {-2.5L, -2},
        {0.49999L, 0}, {3.7L, 4}, {-3.7L, -4}, {0.125L * 100, 12}, {0.5L * 255, 128},
        {std::nanl(""), 0}, {inf, 0}, {-inf, 0},
        {3e9L, INT_MAX}, {-3e9L, INT_MIN}, {2147483647.4L, INT_MAX}, {2147483647.5L, INT_MAX},
        {-2147483648.5L, INT_MIN}, {-2147483649.0L, INT_MIN}, {1e300L, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dround(c.v), c.want) << double(c.v);
}

TEST(Rounding, TruncationAndSaturation)
{
    // Truncation goes toward zero; NaN and negative infinity give 0 rather than a limit, while
    // large finite values clamp to the nearer int32 bound.
    EXPECT_EQ(dtrunc(2.9L), 2);
    EXPECT_EQ(dtrunc(-2.9L), -2);
    EXPECT_EQ(dtrunc(std::nanl("")), 0);
    EXPECT_EQ(dtrunc(-std::numeric_limits<real>::infinity()), 0);
    EXPECT_EQ(dtrunc(1e12L), INT_MAX);
    EXPECT_EQ(dtrunc(-1e12L), INT_MIN);
    // INT_MAX * INT_MAX still fits in int64, so the product reaches sat32 unwrapped and must
    // clamp.
    EXPECT_EQ(sat32(int64_t(INT_MAX) + 1), INT_MAX);
    EXPECT_EQ(sat32(int64_t(INT_MIN) - 1), INT_MIN);
    EXPECT_EQ(sat32(int64_t(INT_MAX) * INT_MAX), INT_MAX);
    EXPECT_EQ(sat32(-42), -42);
}

// Only an optional single sign followed by ASCII digits is taken; leading zeros are fine, but
// whitespace, a second sign, a point, an exponent, a prefix, non-ASCII digits or a value outside
// int32 give no value.
TEST(Parsing, WholeNumbersTakeOnlyASignAndDigits)
{
    struct Case {
        const char16_t* s;
        std::optional<int32_t> want;
    };
    const Case cases[] = {
        {u"0", 0}, {u"-0", 0}, {u"+5", 5}, {u"-17", -17}, {u"007", 7},
        {u"2147483647", INT_MAX}, {u"-2147483648", INT_MIN},
        {u"2147483648", std::nullopt}, {u"-2147483649", std::nullopt}, {u"99999999999999999999", std::nullopt},
        {u"12abc", std::nullopt}, {u"+-5", std::nullopt}, {u"-+5", std::nullopt}, {u"--5", std::nullopt},
        {u" 5", std::nullopt}, {u"5 ", std::nullopt}, {u"", std::nullopt}, {u"-", std::nullopt},
        {u"+", std::nullopt}, {u"1.0", std::nullopt}, {u"1e3", std::nullopt}, {u"0x10", std::nullopt},
        {u"$10", std::nullopt}, {u"\uFF11\uFF12", std::nullopt}, {u"\u0661", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInt(QStringView(c.s)), c.want) << QString::fromUtf16(c.s).toStdString();
}

// A point or a comma may be the decimal separator, but only one separator may appear. Spaces, nan,
// inf, hex floats, a bare or leading exponent and values that overflow double, such as 1e999, give
// no value.
TEST(Parsing, RealsTakePointOrComma)
{
    struct Case {
        const char16_t* s;
        std::optional<double> want;
    };
    const Case cases[] = {
        {u"0.5", 0.5}, {u"0,5", 0.5}, {u"-2.5", -2.5}, {u"+2.5", 2.5}, {u"7", 7.0}, {u"1e-5", 1e-5},
        {u"1E-5", 1e-5}, {u"1e-05", 1e-5}, {u"1,5e2", 150.0}, {u"0.1", 0.1},
        {u"", std::nullopt}, {u"1.2.3", std::nullopt}, {u"1,2.3", std::nullopt}, {u" 1", std::nullopt},
        {u"1 ", std::nullopt}, {u"nan", std::nullopt}, {u"inf", std::nullopt}, {u"-INF", std::nullopt},
        {u"1e999", std::nullopt}, {u"0x1p3", std::nullopt}, {u"1e", std::nullopt}, {u"e5", std::nullopt},
        {u"+-1", std::nullopt}, {u"abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseReal(QStringView(c.s)), c.want) << QString::fromUtf16(c.s).toStdString();
}

// The words true and false count in any letter case, and so does a number, where nonzero is true
// and zero is false.
TEST(Parsing, StrictBooleans)
{
    EXPECT_EQ(parseBoolStrict(u"TrUe"), true);
    EXPECT_EQ(parseBoolStrict(u"false"), false);
    EXPECT_EQ(parseBoolStrict(u"-1"), true);
    EXPECT_EQ(parseBoolStrict(u"0,0"), false);
    EXPECT_EQ(parseBoolStrict(u"yes"), std::nullopt);
    EXPECT_EQ(parseBoolStrict(u""), std::nullopt);
    EXPECT_EQ(parseBoolStrict(u" true"), std::nullopt);
}

TEST(Formatting, GeneralFormWithAPointWhateverTheLocale)
{
    const QLocale before;
    // A German default locale would write a comma; the expected texts use a point. The previous
    // default is put back at the end because the default locale is process-wide.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        double v;
        const char* want;
    };
    // The general form keeps 15 significant digits: 1/3 gives fifteen 3s, and 123456789012345678
    // switches to exponent form.
    const Case cases[] = {{0.5, "0.5"}, {0.1, "0.1"}, {-2.25, "-2.25"}, {100000, "100000"}, {0, "0"},
                          {1.0 / 3, "0.333333333333333"}, {123456789012345678.0, "1.23456789012346e+17"}};
    for (const Case& c : cases) {
        EXPECT_EQ(formatReal(c.v), c.want);
        // Parsing the formatted text must give the same double as std::stod on the expected text.
        EXPECT_EQ(parseReal(formatReal(c.v)), std::stod(c.want)) << c.want;
    }
    QLocale::setDefault(before);
}

} // namespace
