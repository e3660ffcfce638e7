#include "core/numbers.h"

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

std::optional<int32_t> parseInt(QStringView s)
{
    if (s.isEmpty() || s.size() > 40)
        return std::nullopt;
    char buf[48] = {};
    int n = 0;
    for (QChar c : s) {
        if (c.unicode() > 127)
            return std::nullopt;
        buf[n++] = char(c.unicode());
    }
    const char* b = buf;
    const char* e = buf + n;
    if (*b == '+') {
        ++b;
        if (b == e || *b == '-')
            return std::nullopt;
    }
    int32_t v = 0;
    auto r = std::from_chars(b, e, v, 10);
    if (r.ec != std::errc() || r.ptr != e)
        return std::nullopt;
    return v;
}

std::optional<double> parseReal(QStringView s)
{
    if (s.isEmpty() || s.size() > 64)
        return std::nullopt;
    char buf[72] = {};
    int n = 0;
    for (QChar c : s) {
        char ch = c.unicode() > 127 ? '?' : char(c.unicode());
        if (ch == ',')
            ch = '.';
        buf[n++] = ch;
    }
    const char* b = buf;
    const char* e = buf + n;
    if (*b == '+') {
        ++b;
        if (b == e || *b == '-')
            return std::nullopt;
    }
    for (const char* p = b; p != e; ++p) // only digits, sign, point and exponent
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '-' || *p == '+' || *p == 'e' || *p == 'E'))
            return std::nullopt;
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<bool> parseBoolStrict(QStringView s)
{
    if (s.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    if (auto d = parseReal(s))
        return *d != 0.0;
    return std::nullopt;
}

QString formatReal(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

} // namespace mf
