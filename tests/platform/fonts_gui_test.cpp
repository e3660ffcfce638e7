// The real interface fonts: the substitute family, coverage and metrics.
#include "platform/scene/fonts.h"

#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace mf::scene;

TEST(HudFontsReal, BookmanSubstituteCoversTheStringTables)
{
    // QFontInfo reports the family actually matched rather than the one requested, so a fallback
    // font fails here and its name is printed. Both sizes must also keep the pixel height that
    // fontPixelHeight gives.
    for (HudFont f : {HudFont::Large, HudFont::Small}) {
        const QFont font = makeHudFont(f);
        EXPECT_EQ(font.pixelSize(), fontPixelHeight(f));
        EXPECT_TRUE(QFontInfo(font).family().contains("Bookman")) << QFontInfo(font).family().toStdString();
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid());
        // The set spans ASCII, Latin-1 accents and guillemets, Cyrillic letters including one
        // outside the basic alphabet, and the em dash, so a font missing any of these scripts
        // fails.
        for (char32_t ch : {U'A', U'z', U'~', U'\u00e9', U'\u00ab', U'\u0416', U'\u044f', U'\u0451', U'\u2014'})
            EXPECT_TRUE(raw.supportsCharacter(ch)) << "U+" << std::hex << unsigned(ch);
    }
}

TEST(HudFontsReal, WidthIsTheSumOfAdvancesOfTheWidestLine)
{
    QtFontMetrics m;
    const int a = m.glyphAdvance(HudFont::Small, U'A'), b = m.glyphAdvance(HudFont::Small, U'\u0416');
    EXPECT_GT(a, 3);
    // "AЖA" gives a + b + a. The three-line string's widest line is the same "AЖA", so the width
    // is the longest line, not the sum of all lines, and the \r\n breaks add nothing.
    EXPECT_EQ(m.textWidth(HudFont::Small, QString::fromUtf8("AЖA")), 2 * a + b);
    EXPECT_EQ(m.textWidth(HudFont::Small, QString::fromUtf8("A\r\nAЖA\r\nЖ")), 2 * a + b);
    EXPECT_GT(m.textWidth(HudFont::Large, "AAAA"), m.textWidth(HudFont::Small, "AAAA"));
    EXPECT_GE(m.lineHeight(HudFont::Large), 20);
    EXPECT_GE(m.lineHeight(HudFont::Small), 13);
    // With no metrics installed, fontMetrics() measures like a fresh QtFontMetrics, so two 'A's
    // cost exactly 2 * a.
    EXPECT_EQ(fontMetrics().textWidth(HudFont::Small, "AA"), 2 * a); // the real metrics by default
}
