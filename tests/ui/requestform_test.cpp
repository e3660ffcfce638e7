#include "ui/requestform.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "game/buttons.h"
#include "platform/scene/fonts.h"
#include "script/scriptfaults.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "world/loaderhud.h"
#include "world/materials.h"

#include <stdexcept>

using namespace mf;

namespace {

class RequestFormTest : public mf::test::GameTest {
protected:
    RequestFormTest()
    {
        scene::setFontMetrics(&metrics);
        buildInterfaceObjects(sc);
        G().scrn = {1024, 768};
    }
    ~RequestFormTest() override
    {
        setScriptFaultHandler({});
        detachInterfaceObjects();
        scene::setFontMetrics(nullptr);
    }

    // One frame as the tick runs it: the layout of section 4, then section 5
    // takes the next form when none is on screen.
    void frame()
    {
        LayoutRequestForm();
        if (!G().rqform && G().rqfpool[1].active)
            DisplayRequestForm();
    }
    // A form shown and laid out.
    void show(const QString& body, int rcase, int rtype = rft_ok, int rpos = rfp_centre, const QString& img = {})
    {
        ShowRequestForm(QStringLiteral("T"), body, rtype, rcase, rpos, img);
        frame();
        frame();
    }

    scene::FixedFontMetrics metrics{10, 7};
    scene::Scene sc;
};

TEST_F(RequestFormTest, QueuedFormsFollowOneAnotherWithAFrameBetween)
{
    const Hud& h = hud();
    ShowRequestForm(QStringLiteral("A"), QStringLiteral("a"), rft_ok, rfc_notice, rfp_centre, {});
    ShowRequestForm(QStringLiteral("B"), QStringLiteral("b"), rft_ok_cancel, rfc_notice, rfp_centre, {});
    ShowRequestForm(QStringLiteral("C"), QStringLiteral("c"), rft_ok, rfc_scroll, rfp_centre, QStringLiteral("pic"));
    EXPECT_TRUE(G().rqfpool[3].active);
    EXPECT_FALSE(G().rqfpool[4].active);

    QStringList seen;
    for (int f = 0; f < 12; ++f) {
        frame();
        // What the player sees this frame.
        seen << (h.reqform->visible() ? h.rf_title->text() : QStringLiteral("-"));
        // The player answers each form on the frame after it appeared.
        if (h.reqform->visible())
            f % 2 ? RequestFormOk() : RequestFormCancel();
    }
    EXPECT_EQ(seen, (QStringList{"-", "A", "-", "B", "-", "C", "-", "-", "-", "-", "-", "-"}));
    EXPECT_FALSE(G().rqfpool[1].active);
    EXPECT_EQ(G().rf_type, rft_ok);
    EXPECT_EQ(G().rf_case, rfc_scroll);
    EXPECT_EQ(G().rf_img, QStringLiteral("pic"));
    // Without a form the whole panel is hidden.
    EXPECT_FALSE(h.rf_text->visible());
    EXPECT_FALSE(h.rf_title->visible());
    EXPECT_FALSE(h.spellfound->visible());
}

TEST_F(RequestFormTest, AFullQueueDropsTheNewFormAndTheLastSlotEmpties)
{
    for (int a = 1; a <= 10000; ++a)
        ShowRequestForm(QString::number(a), {}, rft_ok, rfc_notice, rfp_centre, {});
    ShowRequestForm(QStringLiteral("late"), {}, rft_ok, rfc_notice, rfp_centre, {});
    EXPECT_EQ(G().rqfpool[10000].ttl_text, QStringLiteral("10000"));

    DisplayRequestForm();
    EXPECT_EQ(G().rf_ttl_text, QStringLiteral("1"));
    EXPECT_EQ(G().rqfpool[1].ttl_text, QStringLiteral("2"));
    EXPECT_EQ(G().rqfpool[9999].ttl_text, QStringLiteral("10000"));
    EXPECT_FALSE(G().rqfpool[10000].active);
    // Room again: the next form goes to the end.
    ShowRequestForm(QStringLiteral("next"), {}, rft_ok, rfc_notice, rfp_centre, {});
    EXPECT_EQ(G().rqfpool[10000].ttl_text, QStringLiteral("next"));
}

TEST_F(RequestFormTest, PlayerNamePlaceholder)
{
    G().player.name = QStringLiteral("Ann");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Hi @PlName!", "Hi Ann!"},
        {"Bye @PlName", "Bye Ann"},
        {"@PlNamely", "@PlNamely"},
        {"@PlName\r\nnext", "@PlName\r\nnext"},
        {"@plname.", "@plname."},
        {"@PlName.@PlName", "Ann.Ann"},
        {"@PlName@PlName", "Ann@PlName"}, // the delimiter is copied, not scanned
        {"mail@host", "mail@host"},
        {"a @ b", "a @ b"},
        {"@", "@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preparerftext(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Every listed delimiter ends the keyword.
    for (QChar d : QStringLiteral(" ,;:\"`*!@#$%^&()-_+=|/?\\."))
        EXPECT_EQ(preparerftext(QStringLiteral("@PlName") + d), QStringLiteral("Ann") + d) << int(d.unicode());

    // The body is processed when the form is taken; the title is not.
    ShowRequestForm(QStringLiteral("@PlName"), QStringLiteral("@PlName"), rft_ok, rfc_notice, rfp_centre, {});
    DisplayRequestForm();
    EXPECT_EQ(G().rf_ttl_text, QStringLiteral("@PlName"));
    EXPECT_EQ(G().rf_main_text, QStringLiteral("Ann"));
}

// Characters of different widths, so "most characters" and "widest" differ.
class UnevenMetrics : public scene::FontMetrics {
public:
    int textWidth(scene::HudFont, const QString& text) const override
    {
        int w = 0;
        for (QChar c : text)
            w += c == QLatin1Char('W') ? 50 : 5;
        return w;
    }
    int lineHeight(scene::HudFont f) const override { return scene::fontPixelHeight(f); }
};

TEST_F(RequestFormTest, PanelWidthFollowsTheLineWithMostCharacters)
{
    EXPECT_EQ(GetRfWidth({}), 80);
    EXPECT_EQ(GetRfWidth(QStringLiteral("abc\r\nabcdef\r\nab")), 6 * 7 + 80); // longest in the middle
    EXPECT_EQ(GetRfWidth(QStringLiteral("\r\n")), 80);                        // the empty line between
    UnevenMetrics uneven;
    scene::setFontMetrics(&uneven);
    EXPECT_EQ(GetRfWidth(QStringLiteral("WW\r\niiii")), 4 * 5 + 80);
    EXPECT_EQ(GetRfWidth(QStringLiteral("iiW\niWi")), 60 + 80); // of equal lines the first
    scene::setFontMetrics(&metrics);
}

TEST_F(RequestFormTest, LayoutByCaseAndPosition)
{
    const Hud& h = hud();
    // A notice: the plain panel in the middle, white text.
    show(QStringLiteral("short"), rfc_notice);
    EXPECT_EQ(h.reqform->materialName(), QStringLiteral("ui_bg"));
    EXPECT_EQ(h.reqform->center(), QPointF(512, 384));
    EXPECT_EQ(QSizeF(h.reqform->width(), h.reqform->height()), QSizeF(400, 200));
    EXPECT_EQ(h.rf_title->position(), QPointF(332, 304));
    EXPECT_EQ(h.rf_text->position(), QPointF(352, 344));
    EXPECT_EQ(h.rf_text->font(), scene::HudFont::Small);
    EXPECT_EQ(h.rf_text->color().x(), 1.0f);
    EXPECT_TRUE(h.rf_text->visible());
    RequestFormOk();

    // A line wider than the screen: the panel stops at the screen's width.
    frame();
    show(QString(200, QLatin1Char('x')), rfc_notice);
    EXPECT_EQ(h.reqform->width(), 1024);
    RequestFormOk();

    // A scroll on a 768-pixel-high screen, black text.
    frame();
    show(QStringLiteral("text"), rfc_scroll);
    EXPECT_EQ(h.reqform->materialName(), QStringLiteral("rf_scrollbg"));
    EXPECT_EQ(QSizeF(h.reqform->width(), h.reqform->height()), QSizeF(500, 668));
    EXPECT_EQ(h.rf_title->color().x(), 0.0f);
    RequestFormOk();

    // An altar after the scroll: the plain look again, at its base width.
    frame();
    show(QStringLiteral("x"), rfc_altar_demon, rft_ok_cancel);
    EXPECT_EQ(h.reqform->materialName(), QStringLiteral("ui_bg"));
    EXPECT_EQ(h.rf_text->color().x(), 1.0f);
    EXPECT_EQ(h.reqform->width(), 500);
    RequestFormCancel();

    // A picture on 1024 x 768.
    frame();
    show(QStringLiteral("x"), rfc_picture, rft_ok, rfp_centre, QStringLiteral("pic_1"));
    EXPECT_EQ(h.reqform->materialName(), QStringLiteral("pic_1"));
    EXPECT_EQ(QSizeF(h.reqform->width(), h.reqform->height()), QSizeF(957, 718));
    RequestFormOk();
    // Portrait screen: from the width.
    G().scrn = {600, 800};
    frame();
    show(QStringLiteral("x"), rfc_picture, rft_ok, rfp_centre, QStringLiteral("pic_1"));
    EXPECT_EQ(QSizeF(h.reqform->width(), h.reqform->height()), QSizeF(550, 412)); // 412.5 to even
    RequestFormOk();
    G().scrn = {1024, 768};

    // A new card: its picture beside the panel.
    frame();
    show(QStringLiteral("x"), rfc_new_card, rft_ok, rfp_centre, QStringLiteral("card_3_0"));
    EXPECT_EQ(h.spellfound->materialName(), QStringLiteral("card_3_0"));
    EXPECT_TRUE(h.spellfound->visible());
    EXPECT_EQ(QSizeF(h.spellfound->width(), h.spellfound->height()), QSizeF(120, 200));
    EXPECT_EQ(h.spellfound->center(), QPointF(512 + 200 + 5 + 60, 384));
    RequestFormOk();
    frame();
    EXPECT_FALSE(h.spellfound->visible());

    // An item: square picture; the panel's base width is 500.
    show(QStringLiteral("x"), rfc_item, rft_ok, rfp_centre, QStringLiteral("itm_4"));
    EXPECT_EQ(QSizeF(h.spellfound->width(), h.spellfound->height()), QSizeF(200, 200));
    EXPECT_EQ(h.spellfound->center(), QPointF(512 + 250 + 5 + 100, 384));
    RequestFormOk();
}

TEST_F(RequestFormTest, TopPositionUsesTheHeightLastLaidOut)
{
    const Hud& h = hud();
    h.reqform->setHeight(16);
    ShowRequestForm(QStringLiteral("T"), QStringLiteral("x"), rft_ok, rfc_notice, rfp_top, {});
    frame();
    frame();
    EXPECT_EQ(h.reqform->center(), QPointF(512, 16 / 2 + 10));
    frame();
    EXPECT_EQ(h.reqform->center(), QPointF(512, 200 / 2 + 10));
    RequestFormOk();

    // A choice form sits at the top too, with its picture beside it.
    frame();
    show(QStringLiteral("x"), rfc_choice, rft_ok, rfp_centre, QStringLiteral("pic"));
    EXPECT_EQ(h.reqform->center(), QPointF(512, 110));
    EXPECT_TRUE(h.spellfound->visible());
    EXPECT_EQ(h.spellfound->width(), 120);
}

TEST_F(RequestFormTest, OkRunsTheActionOfItsCase)
{
    // No numbered next level here: descending makes a random one.
    GameState& g = G();
    g.mapid = QStringLiteral("level2");
    g.level = 2;
    g.player.spec = 0;
    g.player.bint = g.player.bstr = g.player.bend = 10;

    // Name entry: the CR that Enter typed does not reach the name; an entry
    // left empty or blank keeps the name the sheet shows, or gives a nameless
    // character the default one.
    g.strarr[339] = QStringLiteral("Hero");
    const struct {
        const char* before;
        const char* typed;
        const char* after;
    } names[] = {
        {"old", "Bo\rb\r\n", "Bob"}, {"old", "", "old"},   {"old", "  \r", "old"},
        {"old", " Ann \r", "Ann"},   {"", "\r", "Hero"},  {" ", "", "Hero"},
    };
    g.rf_case = rfc_name;
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        g.player.name = QString::fromUtf8(n.before);
        g.intren = false;
        g.rqform = true;
        g.rf_main_text = QString::fromUtf8(n.typed);
        RequestFormOk();
        EXPECT_EQ(g.player.name, QString::fromUtf8(n.after));
        EXPECT_TRUE(g.intren);
        EXPECT_FALSE(g.rqform);
    }

    for (int c : std::initializer_list<int>{rfc_notice, rfc_descend, rfc_scroll, rfc_altar_angel, rfc_altar_demon, rfc_altar_undead, rfc_choice,
                  rfc_item, 7, 40}) {
        g.rqform = true;
        g.rf_case = c;
        RequestFormOk();
        EXPECT_FALSE(g.rqform) << c;
    }
    EXPECT_EQ(g.level, 3);
    EXPECT_TRUE(g.mapid.isEmpty()); // a random level has no folder
    // Each altar raises its attribute; the last one chosen names the path.
    EXPECT_EQ(g.player.bint, 30);
    EXPECT_EQ(g.player.bstr, 30);
    EXPECT_EQ(g.player.bend, 30);
    EXPECT_EQ(g.player.spec, 3);

    // Cancel leaves the player where the question was asked.
    g.rqform = true;
    g.rf_case = rfc_descend;
    RequestFormCancel();
    EXPECT_FALSE(g.rqform);
    // No form on screen: the buttons do nothing.
    RequestFormOk();
    EXPECT_EQ(g.level, 3);
}

TEST_F(RequestFormTest, OkClosesItsFormEvenWhenTheActionFails)
{
    // The next level's file is broken.
    game.write(QStringLiteral("levels/map_1.map"), "not a level\r\n");
    G().level = 0;
    G().rqform = true;
    G().rf_case = rfc_descend;
    EXPECT_THROW(RequestFormOk(), GameError);
    EXPECT_FALSE(G().rqform);
}

TEST_F(RequestFormTest, ChoiceRunsTheFollowUpScript)
{
    // Every script here leaves its mark in variable 5; a fault names its file.
    QStringList origins;
    setScriptFaultHandler([&origins](const ScriptFault& f) { origins << f.origin; });
    GameState& g = G();
    game.writeLines(QStringLiteral("scripts/after.txt"), {"SetInt 5,1;SetInt 1001,1;"});
    game.writeLines(QStringLiteral("x.txt"), {"SetInt 5,2;"});
    game.writeLines(QStringLiteral("scripts/sub/x.txt"), {"SetInt 5,3;"});

    g.afterch = QStringLiteral("after");
    g.rqform = true;
    RequestFormChoice(3);
    EXPECT_EQ(g.bchoice, 3);
    EXPECT_FALSE(g.rqform);
    EXPECT_EQ(g.iv[5], 1);
    EXPECT_EQ(g.stext, QStringLiteral("SetInt 5,1;SetInt 1001,1;"));
    EXPECT_EQ(origins, QStringList{"scripts/after.txt"});

    // A missing script, or a name that is not one plain file name: the choice
    // is still taken, nothing runs.
    g.iv[5] = 0;
    for (const char* name : {"missing", "../x", "sub/x", "", ".."}) {
        g.afterch = QString::fromUtf8(name);
        g.rqform = true;
        RequestFormChoice(1);
        EXPECT_EQ(g.bchoice, 1) << name;
        EXPECT_FALSE(g.rqform) << name;
        g.bchoice = 0;
    }
    EXPECT_EQ(g.iv[5], 0);

    // Enter on a choice form closes it without a choice.
    g.afterch = QStringLiteral("after");
    g.bchoice = 4;
    g.rqform = true;
    g.rf_case = rfc_choice;
    RequestFormOk();
    EXPECT_FALSE(g.rqform);
    EXPECT_EQ(g.bchoice, 4);
    EXPECT_EQ(g.iv[5], 0);
}

} // namespace
