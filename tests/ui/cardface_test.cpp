// What a card face says and where: the title, then one line per property from
// inside the text plate by the text font's size + 2, the effect icon beside its
// line and clear of the lines round it, the costs in their own colours.
#include "ui/cardface.h"

#include "core/gamestate.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace mf {

// Lets gtest print CardFaceText values in failure messages, so that a mismatched layout line shows
// its flag, text, position, colour and icon.
void PrintTo(const CardFaceText& t, std::ostream* os)
{
    *os << (t.title ? "title " : "") << '"' << t.text.toStdString() << "\" at (" << t.pos.x() << ", " << t.pos.y()
        << ") rgb(" << t.colour.red() << ", " << t.colour.green() << ", " << t.colour.blue() << ")";
    // The icon rectangle is printed only when it is not empty.
    if (!t.icon.isEmpty())
        *os << " icon " << t.icon.x() << "," << t.icon.y() << " " << t.icon.width() << "x" << t.icon.height();
}

namespace {

const QColor lime(0, 255, 0), yellow(255, 255, 0), white(255, 255, 255), aqua(0, 255, 255), red(255, 0, 0);
const QString rule = QStringLiteral("-------------");

// Labels L0 to L400 let an expected text show which index it reads: damage uses L50, hit points
// L48 and mana L49.
StringTable labelled()
{
    StringTable t;
    for (int i = 0; i <= 400; ++i)
        t[i] = QStringLiteral("L%1").arg(i);
    return t;
}

// A card with nothing on it but its name, then the case's changes.
card make(const std::function<void(card&)>& set)
{
    card c;
    c.name = QStringLiteral("Bolt");
    // -1 so the card consumes nothing unless a case sets another item.
    c.consumes = -1;
    set(c);
    return c;
}

// The title always sits at (16, 93), and property lines start at x 21. The colour defaults to
// lime, which is what variant 2 gives.
CardFaceText title(const QColor& c) { return {true, QStringLiteral("Bolt"), QPoint(16, 93), c, QRect()}; }
CardFaceText at(int y, const QString& text, const QColor& c = lime) { return {false, text, QPoint(21, y), c, QRect()}; }

TEST(CardFaceLayout, LinesFollowTheCard)
{
    const StringTable t = labelled();
    // With an empty table every label is blank, and the layout still draws lines such as ": 5".
    const StringTable none; // before "ok": every label empty
    struct Case {
        const char* what;
        std::function<void(card&)> set;
        const StringTable& labels;
        std::vector<CardFaceText> expected;
    };
    // At text size 9 each line steps 11 px, that is 9 + 2, starting from 118: 118, 129, 140, 151.
    const std::vector<Case> cases = {
        {"no damage: only the closing rule", [](card&) {}, t, {title(lime), at(118, rule)}},
        {"min = max damage", [](card& c) { c.mindam = c.dmgph = 5; }, t,
         {title(lime), at(118, "L50: 5"), at(129, rule)}},
        {"min < max damage",
         [](card& c) {
             c.mindam = 3;
             c.dmgph = 5;
         },
         t, {title(lime), at(118, "L50: 3-5"), at(129, rule)}},
        {"damage 0 with a minimum", [](card& c) { c.mindam = 3; }, t, {title(lime), at(118, rule)}},
        {"percent, heal and mana",
         [](card& c) {
             c.dmgperc = 25;
             c.addhp = 8;
             c.addmp = 4;
         },
         t, {title(lime), at(118, "L50: 25% L48"), at(129, "+8 L48"), at(140, "+4 L49"), at(151, rule)}},
        {"effect 0 with a length draws no icon",
         [](card& c) {
             c.addeffect = 0;
             c.efflgth = 3;
         },
         t, {title(lime), at(118, rule)}},
        {"effect on the target with a strength",
         [](card& c) {
             c.addeffect = 7;
             c.efflgth = 3;
             // Effect text reads strength/length, then the label L199 and ">". It sits at x 44,
             // that is 2*9+26, right of an 18 x 18 icon at (21, 124). The rule follows at 145, 3
             // px below the icon's bottom edge at 142.
             c.effstrgth = 2;
             c.effdir = 1;
         },
         t,
         {title(lime), {false, " 2/3 L199 >", QPoint(44, 124), lime, QRect(21, 124, 18, 18)}, at(145, rule)}},
        {"consumed item", [](card& c) { c.consumes = 4; }, t, {title(lime), at(118, "-1 Rope"), at(129, rule)}},
        {"consumed item outside the table", [](card& c) { c.consumes = 1001; }, t, {title(lime), at(118, rule)}},
        {"bonus -20 still gives the species block",
         [](card& c) {
             // Species 2 shows L93 and species 0 shows L91. A negative bonus still draws the whole
             // block, a rule above and below.
             c.bont = 2;
             c.bonam = -20;
         },
         t, {title(lime), at(118, rule), at(129, "L93"), at(140, "L96: -20%"), at(151, rule)}},
        {"bonus against no species",
         [](card& c) {
             // A species index of 9 gives "--none--" in place of a label, while the percentage is
             // still shown.
             c.bont = 9;
             c.bonam = 50;
         },
         t, {title(lime), at(118, rule), at(129, "--none--"), at(140, "L96: 50%"), at(151, rule)}},
        {"costs in aqua and red",
         [](card& c) {
             // Costs follow the closing rule with no rule of their own: mana in aqua with L49, hit
             // points in red with L48.
             c.mc = 6;
             c.hpc = 3;
         },
         t, {title(lime), at(118, rule), at(129, "L52: 6 L49", aqua), at(140, "L52: 3 L48", red)}},
        {"labels before ok",
         [](card& c) {
             c.mindam = c.dmgph = 5;
             c.addeffect = 1;
             c.efflgth = 3;
         },
         none, {title(lime), at(118, ": 5"), {false, " 3  <", QPoint(44, 135), lime, QRect(21, 135, 18, 18)},
                at(156, rule)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Every case draws variant 2 at text size 9 with "Rope" as the consumed item's name.
        EXPECT_EQ(cardFaceLayout(make(k.set), 2, k.labels, QStringLiteral("Rope"), 9), k.expected);
    }
}

// Every line of every kind at once keeps the order and the step; another text
// size moves the lines and the icon with it.
TEST(CardFaceLayout, AllLinesInOrderAndTheStepFollowsTheTextSize)
{
    const card c = make([](card& c) {
        c.mindam = 2;
        c.dmgph = 4;
        c.dmgperc = 10;
        c.addhp = 1;
        c.addmp = 2;
        c.addeffect = 5;
        c.efflgth = 4;
        // 0 is set explicitly for the item and the species, since make leaves consumes at -1.
        c.consumes = 0;
        c.bont = 0;
        c.bonam = 30;
        c.mc = 1;
        c.hpc = 2;
    });
    // Variant 1 and text size 12 give a step of 14 and make every line but the costs yellow.
    const std::vector<CardFaceText> l = cardFaceLayout(c, 1, labelled(), QStringLiteral("Herb"), 12);
    const QStringList texts = {"Bolt",     "L50: 2-4", "L50: 10% L48", "+1 L48",     "+2 L49",    " 4 L199 <", "-1 Herb",
                               rule,       "L91",      "L96: 30%",     rule,         "L52: 1 L49", "L52: 2 L48"};
    // The effect line's icon starts 8 px into its step and the next line 4 px
    // below the icon.
    const int tops[] = {93, 118, 132, 146, 160, 182, 210, 224, 238, 252, 266, 280, 294};
    // The counts must match before both arrays are indexed.
    ASSERT_EQ(l.size(), size_t(texts.size()));
    for (size_t i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i].text, texts[int(i)]);
        EXPECT_EQ(l[i].pos.y(), tops[i]);
        // Indexes 11 and 12 are the mana and hit-point cost lines, whose colours do not follow the
        // variant.
        EXPECT_EQ(l[i].colour, i == 11 ? aqua : i == 12 ? red : yellow);
    }
    // The effect text starts at 2 * size + 26 and its icon is 2 * size square at x 21, the same
    // rule that gave 44 and 18 at size 9.
    EXPECT_EQ(l[5].pos, QPoint(2 * 12 + 26, 182));
    EXPECT_EQ(l[5].icon, QRect(21, 182, 24, 24));
}

// The name plate's end is found on the background itself, wherever its
// border is drawn and whatever its colours; grain inside the plate is not it.
TEST(CardFacePlate, EndIsTheBordersFirstColumn)
{
    // Builds a background filled with one colour, 140 x 220 unless a size is given, with the
    // case's drawing on top.
    auto back = [](QColor inside, const std::function<void(QPainter&)>& draw, QSize size = QSize(140, 220)) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(inside);
        QPainter p(&img);
        draw(p);
        return img;
    };
    const QColor dark(40, 12, 10), gold(214, 168, 72);
    struct Case {
        const char* what;
        QImage background;
        int end;
    } cases[] = {
        {"a gold line at x 100", back(dark, [&](QPainter& p) { p.fillRect(100, 90, 1, 30, gold); }), 100},
        {"an antialiased plate as the pack draws it",
         back(dark,
              [&](QPainter& p) {
                  // With antialiasing the border covers partly coloured columns, and the end found
                  // is still column 129.
                  p.setRenderHint(QPainter::Antialiasing);
                  p.setPen(QPen(gold, 1));
                  p.drawRoundedRect(QRectF(10, 95, 120, 18), 3, 3);
              }),
         129},
        {"a dark border on a light plate", back(QColor(220, 220, 200), [&](QPainter& p) { p.fillRect(120, 0, 2, 220, dark); }), 120},
        {"grain inside the plate",
         back(dark,
              [&](QPainter& p) {
                  // Dim specks in every other column from 16 must not count as the border; only
                  // the gold pixel at 125 does.
                  for (int x = 16; x < 140; x += 2)
                      p.fillRect(x, 103, 1, 1, QColor(60, 30, 25));
                  p.fillRect(125, 103, 1, 1, gold);
              }),
         125},
        {"no border: the whole width", back(dark, [](QPainter&) {}), 140},
        {"a picture too small for a title", back(dark, [](QPainter&) {}, QSize(20, 20)), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no border the end is the image width, 140, or 20 for a 20 x 20 picture.
        EXPECT_EQ(cardTitlePlateEnd(c.background), c.end);
    }
}

TEST(CardFaceLayout, VariantColours)
{
    // Variant 0 draws the title white and variant 1 yellow; under variant 2 the first line after
    // the title, here the rule, is lime.
    EXPECT_EQ(cardFaceLayout(make([](card&) {}), 0, labelled(), {}, 9)[0].colour, white);
    EXPECT_EQ(cardFaceLayout(make([](card&) {}), 1, labelled(), {}, 9)[0].colour, yellow);
    EXPECT_EQ(cardFaceLayout(make([](card&) {}), 2, labelled(), {}, 9)[1].colour, lime);
}

} // namespace
} // namespace mf
