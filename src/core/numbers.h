#pragma once
// Locale-independent number conversions and the rounding rules of the game.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace mf {

using real = long double; // the game's extended-precision arithmetic

// Nearest whole number, halves to even; a non-finite value gives 0; the result
// saturates to the 32-bit range.
int32_t dround(real v);
// Toward zero, with the same non-finite and saturation rules.
int32_t dtrunc(real v);
// Saturating conversion of a 64-bit sum or product to 32 bits.
int32_t sat32(int64_t v);

// A whole decimal number with an optional sign and nothing else (no blanks).
std::optional<int32_t> parseInt(QStringView s);
// A real number written with "." or "," as the decimal separator, optional
// exponent. No blanks, no hex, no infinities.
std::optional<double> parseReal(QStringView s);
// True, False (any case) or a number: strict form used by the configuration.
std::optional<bool> parseBoolStrict(QStringView s);

// General form with up to 15 significant digits and "." as separator.
QString formatReal(double v);
// The same characters without a string, for writers of many numbers.
QStringView formatReal(double v, char16_t (&buf)[32]);

} // namespace mf
