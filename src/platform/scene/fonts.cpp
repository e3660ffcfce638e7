/*
 * Builds the two interface fonts and measures text with them. Real widths are per-glyph advances
 * summed over each line, each advance rounded and cached per font, and the widest line wins.
 * fontMetrics() hands out those real metrics unless setFontMetrics installed others, so layout
 * code never knows which it has.
 */
#include "platform/scene/fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>

namespace mf::scene {

int fontPixelHeight(HudFont f)
{
    return f == HudFont::Large ? 20 : 13;
}

int fontPointSize(HudFont f)
{
    return f == HudFont::Large ? 15 : 10;
}

QFont makeHudFont(HudFont f)
{
    // Debian has no Bookman Old Style; URW Bookman is its metric twin and covers
    // Latin-1, Cyrillic and the em dash.
    static const bool substituted = [] {
        // The static's initializer runs this once, on the first call, so the substitution is in
        // place before any font of that family is built below.
        QFont::insertSubstitution(QStringLiteral("Bookman Old Style"), QStringLiteral("URW Bookman"));
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("Bookman Old Style"));
    font.setPixelSize(fontPixelHeight(f));
    // Without kerning a line's width is exactly the sum of the single-glyph advances that
    // QtFontMetrics adds up.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Equal characters are two breaks: "a\r\nb" gives "a", "b", but "a\n\nb" gives "a", "",
        // "b".
        if (c == u'\r' || c == u'\n') {
            lines << cur;
            cur.clear();
            // A CR LF or LF CR pair is one break.
            if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c)
                ++i;
        } else {
            cur += c;
        }
    }
    // The last line is always appended, so empty text yields one empty line and "a\n" yields "a",
    // "".
    lines << cur;
    return lines;
}

namespace {

struct RealFont {
    QFontMetricsF metrics;
    QHash<char32_t, int> advances;
    explicit RealFont(HudFont f) : metrics(makeHudFont(f)) {}
};

RealFont& realFont(HudFont f)
{
    // Each font's metrics are built on first request and kept for the rest of the run, along with
    // their growing advance cache.
    static std::unique_ptr<RealFont> large, small;
    auto& slot = f == HudFont::Large ? large : small;
    if (!slot)
        slot = std::make_unique<RealFont>(f);
    return *slot;
}

const FontMetrics* installed = nullptr;

} // namespace

int QtFontMetrics::glyphAdvance(HudFont font, char32_t ch) const
{
    RealFont& rf = realFont(font);
    auto it = rf.advances.constFind(ch);
    if (it != rf.advances.cend())
        return *it;
    // Each glyph is rounded on its own, so two glyphs of 7.4 px measure 7 + 7 = 14, not the 15
    // that rounding 14.8 would give.
    const int adv = int(std::lround(rf.metrics.horizontalAdvance(QString::fromUcs4(&ch, 1))));
    rf.advances.insert(ch, adv);
    return adv;
}

int QtFontMetrics::textWidth(HudFont font, const QString& text) const
{
    int best = 0;
    for (const QString& line : splitTextLines(text)) {
        int w = 0;
        for (char32_t ch : line.toUcs4())
            w += glyphAdvance(font, ch);
        best = std::max(best, w);
    }
    return best;
}

int QtFontMetrics::lineHeight(HudFont font) const
{
    // Rounded up so lines never overlap: a height of 19.2 gives 20.
    return int(std::ceil(realFont(font).metrics.height()));
}

int FixedFontMetrics::textWidth(HudFont font, const QString& text) const
{
    qsizetype best = 0;
    for (const QString& line : splitTextLines(text))
        best = std::max(best, line.size());
    // Counts UTF-16 units of the widest line: "abc\nde" in the small font with the default 7 px is
    // 3 * 7 = 21.
    return int(best) * (font == HudFont::Large ? large_ : small_);
}

const FontMetrics& fontMetrics()
{
    static QtFontMetrics real;
    // An installed object is not owned; it must outlive its use until setFontMetrics(nullptr).
    return installed ? *installed : real;
}

void setFontMetrics(const FontMetrics* metrics)
{
    installed = metrics;
}

} // namespace mf::scene
