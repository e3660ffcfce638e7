#include "ui/tooltips.h"

#include "core/gamestate.h"
#include "platform/scene/fonts.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "world/levelscene.h"

using namespace mf;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Every character the same width, but for "W" and "Ж", three times as wide:
// a line with fewer characters can be the wider one.
class WideLetterMetrics : public scene::FixedFontMetrics {
public:
    using FixedFontMetrics::FixedFontMetrics;
    int textWidth(scene::HudFont font, const QString& text) const override
    {
        const int one = FixedFontMetrics::textWidth(font, QStringLiteral("x"));
        int best = 0;
        for (const QString& line : scene::splitTextLines(text)) {
            int w = 0;
            for (QChar c : line)
                w += c == u'W' || c == u'Ж' ? 3 * one : one;
            best = std::max(best, w);
        }
        return best;
    }
};

// The interface in a scene of its own, 7 pixels a character in the small font
// (21 for "W" and "Ж"), 10 in the large one, lines 13 pixels apart in the
// small font, on a 1024 x 768 screen.
class TooltipTest : public mf::test::GameTest {
protected:
    TooltipTest()
    {
        scene::setFontMetrics(&metrics);
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        G().scrn = {1024, 768};
    }
    ~TooltipTest() override
    {
        detachInterfaceObjects();
        detachWorldScene();
        scene::setFontMetrics(nullptr);
    }
    static bool shown() { return hud().dctooltip->visible(); }
    static QPointF boxCentre() { return hud().tooltipbg->center(); }

    WideLetterMetrics metrics{10, 7};
    scene::Scene sc;
};

struct TipCase {
    const char* name;
    int x, y;
    QString text;
    QString shownText;
    float w, h;
    double cx, cy;
};

const QString letters100(100, QLatin1Char('x'));
const QString letters61(61, QLatin1Char('x'));
const QString letters39(39, QLatin1Char('x'));
const QString a38(38, QLatin1Char('a'));
const QString a20(20, QLatin1Char('a'));
const QString wide10(10, QChar(u'Ж'));
const QString wide25(25, QLatin1Char('W'));

TEST_F(TooltipTest, WrapsSizesAndPlacesTheBox)
{
    const TipCase cases[] = {
        // 13 characters are 91 pixels: the box keeps its least width; one line.
        {"short text", 100, 100, "Save the game", "Save the game", 200, 53, 200, 126.5},
        // The 61st letter forces a break; the box fits the longer line.
        {"100 letters", 100, 100, letters100, letters61 + "\r\n" + letters39, 61 * 7 + 30, 66, 100 + 228.5, 133},
        // The space at 39 is too early; the full stop at 42 breaks and stays on its line.
        {"punctuation from 40", 100, 100, a38 + " bb. cc", a38 + " bb.\r\n cc", 42 * 7 + 30, 66, 100 + 162, 133},
        // A line end counts twice: two lines in a box three lines high.
        {"CR LF", 100, 100, "Line one\r\nLine two", "Line one\r\nLine two", 200, 79, 200, 139.5},
        {"lone LF", 100, 100, "Line one\nLine two", "Line one\r\nLine two", 200, 79, 200, 139.5},
        // The box fits the line widest in pixels, not the one with most
        // characters, wherever it stands.
        {"wide letters first", 100, 100, wide10 + "\n" + a20, wide10 + "\r\n" + a20, 10 * 21 + 30, 79, 220, 139.5},
        {"wide letters last", 100, 100, a20 + "\n" + wide10, a20 + "\r\n" + wide10, 10 * 21 + 30, 79, 220, 139.5},
        {"wide line after a break", 100, 100, letters61 + wide25, letters61 + "\r\n" + wide25, 25 * 21 + 30, 66,
         100 + 277.5, 133},
        // A line end on an empty line is dropped and not counted.
        {"leading LF", 100, 100, "\nabc", "abc", 200, 53, 200, 126.5},
        {"right edge", 900, 100, "Save", "Save", 200, 53, 800, 126.5},
        {"bottom edge", 100, 740, "Save", "Save", 200, 53, 200, 713.5},
        {"both edges", 1000, 760, "Save", "Save", 200, 53, 900, 733.5},
        // Touching the edge is not crossing it.
        {"flush with the corner", 824, 715, "Save", "Save", 200, 53, 924, 741.5},
    };
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.name);
        G().cttt.clear();
        handletooltip(c.x, c.y, c.text, true);
        const Hud& h = hud();
        EXPECT_TRUE(shown());
        EXPECT_TRUE(h.tooltipbg->visible());
        EXPECT_TRUE(h.tooltiptxt->visible());
        EXPECT_EQ(G().cttt, c.text);
        EXPECT_EQ(h.tooltiptxt->text(), c.shownText);
        EXPECT_EQ(h.tooltipbg->width(), c.w);
        EXPECT_EQ(h.tooltipbg->height(), c.h);
        EXPECT_EQ(boxCentre(), QPointF(c.cx, c.cy));
        EXPECT_EQ(h.tooltiptxt->position(), QPointF(c.cx - c.w / 2 + 15, c.cy - c.h / 2 + 15));
    }
}

TEST_F(TooltipTest, StaysPutForTheSameTextAndHidesForAnother)
{
    handletooltip(100, 100, "Search", true);
    handletooltip(300, 300, "Search", true); // moving within the button
    EXPECT_TRUE(shown());
    EXPECT_EQ(boxCentre(), QPointF(200, 126.5));

    handletooltip(0, 0, "Search", false); // asked to hide its own text: stays
    EXPECT_TRUE(shown());
    handletooltip(0, 0, "-", false);
    EXPECT_FALSE(shown());
    EXPECT_EQ(G().cttt, "Search"); // the mouse handler empties it

    G().cttt.clear();
    handletooltip(300, 300, "Search", true);
    EXPECT_EQ(boxCentre(), QPointF(400, 326.5));
    handletooltip(300, 300, "", true); // nothing to show
    EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, NothingShowsWhileTooltipsAreOff)
{
    handletooltip(100, 100, "Search", true);
    G().showtooltips = false;
    handletooltip(100, 100, "Search", true); // the shown text: nothing changes
    EXPECT_TRUE(shown());
    handletooltip(100, 100, "Use", true);
    EXPECT_FALSE(shown());
    EXPECT_EQ(G().cttt, "Search");
    G().cttt.clear();
    handletooltip(100, 100, "Use", true);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(G().cttt.isEmpty());
}

struct HitCase {
    int x, y;
    bool in;
};

TEST(HudHitTest, EdgesAreOutside)
{
    // A text at (10, 20), 30 wide and 8 high.
    for (const HitCase& c : {HitCase{10, 21, false}, {11, 21, true}, {39, 27, true}, {40, 27, false},
                             {11, 20, false}, {11, 28, false}})
        EXPECT_EQ(CheckMouseOnHUDObj(c.x, c.y, 10, 20, 30, 8, true), c.in) << c.x << "," << c.y;
    // A sprite centred at (100, 100), 32 x 31: the odd half counts in real numbers.
    for (const HitCase& c : {HitCase{84, 100, false}, {85, 100, true}, {115, 100, true}, {116, 100, false},
                             {100, 84, false}, {100, 85, true}, {100, 115, true}, {100, 116, false}})
        EXPECT_EQ(CheckMouseOnHUDObj(c.x, c.y, 100, 100, 32, 31, false), c.in) << c.x << "," << c.y;
    EXPECT_FALSE(CheckMouseOnHUDObj(0, 0, 0, 0, 0, 0, false));
}

TEST_F(TooltipTest, NamedObjectsUseTheirFontWidthAndTheWindowFontHeight)
{
    Hud& h = hud();
    h.char_name->setPosition(10.6, 40); // taken as (11, 40)
    h.char_name->setText("Hero");       // large font: 40 pixels
    h.char_name->setVisible(false);     // tested whether shown or not
    EXPECT_FALSE(CheckMouseOnHUDObj("char_name", 11, 41));
    EXPECT_TRUE(CheckMouseOnHUDObj("char_name", 12, 41));
    EXPECT_TRUE(CheckMouseOnHUDObj("char_name", 50, 41));
    EXPECT_FALSE(CheckMouseOnHUDObj("char_name", 51, 41));
    EXPECT_FALSE(CheckMouseOnHUDObj("char_name", 12, 48));
    G().formfontsize = 25; // after the character screen's rebuild
    EXPECT_TRUE(CheckMouseOnHUDObj("char_name", 12, 48));
    EXPECT_FALSE(CheckMouseOnHUDObj("char_name", 12, 65));

    h.key_gold_no->setPosition(100, 100);
    h.key_gold_no->setText("12"); // small font: 14 pixels
    EXPECT_TRUE(CheckMouseOnHUDObj("key_gold_no", 113, 101));
    EXPECT_FALSE(CheckMouseOnHUDObj("key_gold_no", 114, 101));

    h.monster_ico->setCenter(200, 200); // 32 x 32
    EXPECT_TRUE(CheckMouseOnHUDObj("monster_ico", 215, 185));
    EXPECT_FALSE(CheckMouseOnHUDObj("monster_ico", 216, 200));
    EXPECT_FALSE(CheckMouseOnHUDObj("no_such_object", 200, 200));
}

} // namespace
