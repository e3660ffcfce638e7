#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace mf {

namespace {
int32_t saturateReal(real r)
{
    if (r >= real(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= real(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}
} // namespace

int32_t dround(real v)
{
    if (!std::isfinite(v))
        return 0;
    return saturateReal(std::nearbyintl(v)); // default rounding mode: halves to even
}

int32_t dtrunc(real v)
{
    if (!std::isfinite(v))
        return 0;
    return saturateReal(std::truncl(v));
}

int32_t sat32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

namespace {
// The digits of a number as plain ASCII, a leading "+" dropped ("+-1" refused);
// "," read as "." when commaIsPoint. Empty when the text cannot be a number.
struct Ascii {
    char buf[72]; // only what toAscii wrote is read
    const char* b = buf;
    const char* e = buf;
};

bool toAscii(QStringView s, bool commaIsPoint, Ascii& a)
{
    if (s.isEmpty() || s.size() > 64)
        return false;
    int n = 0;
    for (QChar c : s) {
        if (c.unicode() > 127)
            return false;
        char ch = char(c.unicode());
        if (commaIsPoint && ch == ',')
            ch = '.';
        a.buf[n++] = ch;
    }
    a.e = a.buf + n;
    if (*a.b == '+') {
        ++a.b;
        if (a.b == a.e || *a.b == '-')
            return false;
    }
    return true;
}
} // namespace

std::optional<int32_t> parseInt(QStringView s)
{
    Ascii a;
    if (!toAscii(s, false, a))
        return std::nullopt;
    int32_t v = 0;
    auto r = std::from_chars(a.b, a.e, v, 10);
    if (r.ec != std::errc() || r.ptr != a.e)
        return std::nullopt;
    return v;
}

std::optional<double> parseReal(QStringView s)
{
    Ascii a;
    if (!toAscii(s, true, a))
        return std::nullopt;
    for (const char* p = a.b; p != a.e; ++p) // only digits, sign, point and exponent
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '-' || *p == '+' || *p == 'e' || *p == 'E'))
            return std::nullopt;
    double v = 0;
    auto r = std::from_chars(a.b, a.e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != a.e || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<bool> parseBoolStrict(QStringView s)
{
    static constexpr QStringView yes = u"true", no = u"false";
    if (s.compare(yes, Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(no, Qt::CaseInsensitive) == 0)
        return false;
    if (auto d = parseReal(s))
        return *d != 0.0;
    return std::nullopt;
}

QStringView formatReal(double v, char16_t (&buf)[32])
{
    // Within a hair of the largest double, 15 digits round past it and the
    // text would not read back: those take the largest 15-digit value.
    constexpr double largest15 = 1.79769313486231e308;
    if (std::isfinite(v) && std::fabs(v) > largest15)
        v = std::copysign(largest15, v);
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 15);
    std::copy(digits, r.ptr, buf);
    return QStringView(buf, r.ptr - digits);
}

QString formatReal(double v)
{
    char16_t buf[32];
    return formatReal(v, buf).toString();
}

} // namespace mf
