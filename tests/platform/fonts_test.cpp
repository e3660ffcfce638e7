// Interface text lines and fake metrics.
#include "platform/scene/fonts.h"

#include <gtest/gtest.h>

using namespace mf::scene;

// Each of \r\n, \n\r, \r and \n counts as one break. Two breaks in a row leave an empty line
// between them, and a trailing break leaves an empty last line. Empty text still gives one empty
// line rather than none.
TEST(HudTextLines, SplitOnEveryKindOfBreak)
{
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n", {"a", ""}},
        {QString::fromUtf8("Ж—x\r\ny"), {QString::fromUtf8("Ж—x"), "y"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitTextLines(c.text), c.lines) << c.text.toStdString();
}

TEST(HudFonts, SizesAndFakeMetrics)
{
    EXPECT_EQ(fontPixelHeight(HudFont::Large), 20);
    EXPECT_EQ(fontPixelHeight(HudFont::Small), 13);
    EXPECT_EQ(fontPointSize(HudFont::Small), 10);
    // From the checks below: 42 is 6 characters times 7 for the Small line "abcdef", and 30 is 3
    // characters times 10 for Large, so the arguments are the per-character advances of Large and
    // Small. lineHeight still comes from fontPixelHeight (13), not from these numbers.
    FixedFontMetrics fake(10, 7);
    setFontMetrics(&fake);
    EXPECT_EQ(fontMetrics().textWidth(HudFont::Small, "abc\r\nabcdef\r\nab"), 42); // the widest line
    EXPECT_EQ(fontMetrics().textWidth(HudFont::Large, QString::fromUtf8("Жук")), 30); // characters, not bytes
    EXPECT_EQ(fontMetrics().textWidth(HudFont::Large, ""), 0);
    EXPECT_EQ(fontMetrics().lineHeight(HudFont::Small), 13);
    // Passing nullptr restores the default metrics. Without it, later tests would keep reading a
    // fake that lives on this stack frame.
    setFontMetrics(nullptr);
    EXPECT_NE(&fontMetrics(), &fake);
}
