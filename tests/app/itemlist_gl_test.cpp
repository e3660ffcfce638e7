// The item and spell lists in the real game window over the built content
// pack, played through its input: items and cards gained on the start map,
// the character screen opened with Tab, the lists opened with their buttons,
// slots hovered and clicked.
#include "app/gamewindowtest.h"
#include "core/gamestate.h"
#include "rules/perks.h"
#include "ui/hud.h"
#include "world/loaderhud.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace mf;

namespace {

bool near(QRgb p, QColor c, int tol = 40)
{
    return std::abs(qRed(p) - c.red()) <= tol && std::abs(qGreen(p) - c.green()) <= tol &&
           std::abs(qBlue(p) - c.blue()) <= tol;
}

// The slot frames' colours as the pack draws them.
const QColor kFrame1(120, 110, 100), kFrame2(120, 180, 240), kFrame3(250, 200, 70);

class ItemListGlTest : public mf::test::GameWindowTest {
protected:
    ItemListGlTest() : GameWindowTest(QStringLiteral("itemlist_gl_test")) {}

    // Closes the notices one by one; the queue brings the next up a frame later.
    void closeForms()
    {
        for (;;) {
            run(9);
            if (!G().rqform)
                return;
            ASSERT_TRUE(waitFor([] { return G().gbtnv[48].visible; }));
            click(48);
        }
    }
    void moveTo(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void clickAt(QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        moveTo(at);
        moveTo(at);
        mouse(QEvent::MouseButtonPress, at, b, b);
        mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    }
    // The centre of the slot holding id on the page shown.
    static QPoint slotOf(int id)
    {
        const GameState& g = G();
        for (int c = 0; c <= 8; ++c)
            for (int r = 0; r <= 8; ++r)
                if (g.itemlist[c][r][g.ilpage] == id)
                    return QPoint(60 + 68 * c, 70 + 65 * r);
        return QPoint(-1, -1);
    }
    QImage frame()
    {
        run(6);
        return w->view()->grabFramebuffer();
    }
    // Some pixel along the middle of the slot's left edge has the frame's colour.
    static bool framed(const QImage& img, QPoint slot, QColor c)
    {
        for (int dx = -30; dx <= -24; ++dx)
            if (near(img.pixel(slot.x() + dx, slot.y()), c, 30))
                return true;
        return false;
    }
};

TEST_F(ItemListGlTest, ItemsAndSpellsFromTheCharacterScreen)
{
    openWindow();
    if (HasFatalFailure())
        return;
    putOnStartMap();
    GameState& g = G();
    ASSERT_TRUE(waitFor([] { return !G().lip; }));
    run(12);

    // What the player finds, from nothing: each gain brings its notice.
    for (int i = 0; i <= 1000; ++i)
        g.itms[i].count = 0;
    for (auto [item, count] : {std::pair{4, 1}, {2, 1}, {3, 1}, {17, 5}, {0, 1}})
        AddItem(item, count);
    closeForms();
    if (HasFatalFailure())
        return;
    g.asword = 4;
    g.abow = 2;
    g.aarm = 3;
    g.pitem = 0;
    for (int c : {1, 7, 10, 9}) {
        g.player.spellbook[c] = true;
        g.player.spellen[c] = c != 9;
    }

    QTest::keyClick(w.get(), Qt::Key_Tab);
    ASSERT_TRUE(waitFor([&] { return g.invmode && g.gbtnv[29].visible; })) << errors.join("\n").toStdString();
    click(29);
    ASSERT_TRUE(waitFor([&] { return g.itemlistmode && hud().inventory->visible() && hud().invitmdesc->visible(); }))
        << g.itemlistmode << hud().inventory->visible() << hud().invitmdesc->visible() << g.invmode << g.rqform
        << g.mmmode << " " << g.gbtnv[29].x << "," << g.gbtnv[29].y << " ab " << g.ab;
    EXPECT_FALSE(g.invmode);
    EXPECT_FALSE(g.showspell);
    // Armour, bow, sword, then the two misc items in id order.
    const QPoint armour = slotOf(3), bow = slotOf(2), sword = slotOf(4), charm = slotOf(0), herb = slotOf(17);
    EXPECT_EQ(armour, QPoint(60, 70));
    EXPECT_EQ(bow, QPoint(128, 70));
    EXPECT_EQ(sword, QPoint(196, 70));
    EXPECT_EQ(charm, QPoint(264, 70));
    EXPECT_EQ(herb, QPoint(332, 70));
    EXPECT_EQ(loaderHud().itemslot_text[4][0]->text(), "5");

    // Nothing under the pointer: the panel with its footer and no picture.
    const QPoint empty(60 + 68 * 4, 70 + 65 * 6);
    moveTo(empty);
    QImage img = frame();
    shot("items");
    EXPECT_TRUE(framed(img, armour, kFrame2));
    EXPECT_TRUE(framed(img, bow, kFrame2));
    EXPECT_TRUE(framed(img, sword, kFrame2));
    EXPECT_TRUE(framed(img, charm, kFrame3));
    EXPECT_TRUE(framed(img, herb, kFrame1));
    EXPECT_FALSE(framed(img, empty, kFrame1));
    const scene::HudSprite* panel = hud().invitmdesc;
    const scene::HudSprite* pic = hud().invitmimage;
    ASSERT_TRUE(panel->shown());
    EXPECT_EQ(panel->center(), QPointF(886, 364));
    EXPECT_TRUE(hud().invitmdesctxt->text().endsWith(g.strarr[336]));
    EXPECT_EQ(loaderHud().ilitemtitle->text(), "");
    // Where the picture would be, only the dark panel: the picture names no material.
    const QPoint picAt(int(pic->center().x()), int(pic->center().y()));
    EXPECT_EQ(pic->materialName(), "itm_-1");
    const QImage bare = img;
    int bright = 0;
    for (int dy = -90; dy <= 90; dy += 10)
        for (int dx = -90; dx <= 90; dx += 10)
            bright += qGray(bare.pixel(picAt + QPoint(dx, dy))) > 90;
    EXPECT_EQ(bright, 0);

    // Over the sword: its name, its lines and its picture.
    moveTo(sword);
    img = frame();
    shot("hover");
    EXPECT_EQ(g.iuc, 4);
    EXPECT_EQ(loaderHud().ilitemtitle->text(), g.itms[4].overridename);
    EXPECT_TRUE(hud().invitmdesctxt->text().startsWith(g.strarr[200] + ": " + g.strarr[203]));
    EXPECT_EQ(pic->materialName(), "itm_4");
    int changed = 0;
    for (int dy = -60; dy <= 60; dy += 10)
        for (int dx = -60; dx <= 60; dx += 10)
            changed += img.pixel(picAt + QPoint(dx, dy)) != bare.pixel(picAt + QPoint(dx, dy));
    EXPECT_GT(changed, 20);

    // A left click makes the herb the active item, in hand.
    clickAt(herb);
    img = frame();
    EXPECT_EQ(g.pitem, 17);
    EXPECT_TRUE(g.usepitem);
    EXPECT_TRUE(framed(img, herb, kFrame3));
    EXPECT_TRUE(framed(img, charm, kFrame1));

    // Back to the sheet, then the spells.
    click(50);
    ASSERT_TRUE(waitFor([&] { return g.invmode && !g.itemlistmode && g.gbtnv[47].visible; }));
    click(47);
    ASSERT_TRUE(waitFor([&] { return g.itemlistmode && g.showspell && hud().inventory->visible(); }));
    // Sword skill, bow, then magic.
    const QPoint thrust = slotOf(1), quick = slotOf(7), bolt = slotOf(9), touch = slotOf(10);
    EXPECT_EQ(thrust, QPoint(60, 70));
    EXPECT_EQ(quick, QPoint(128, 70));
    EXPECT_EQ(bolt, QPoint(196, 70));
    EXPECT_EQ(touch, QPoint(264, 70));
    EXPECT_EQ(loaderHud().itemslot[0][0]->height(), 35);
    EXPECT_FALSE(loaderHud().itemslot_text[0][0]->visible());
    moveTo(bolt);
    img = frame();
    shot("spells");
    EXPECT_TRUE(framed(img, thrust, kFrame2));
    EXPECT_TRUE(framed(img, bolt, kFrame1));
    EXPECT_EQ(g.iuc, 9);
    EXPECT_EQ(pic->materialName(), "card_9_0");
    EXPECT_EQ(pic->width(), 120);
    EXPECT_TRUE(hud().invitmdesctxt->text().endsWith(g.strarr[337]));
    EXPECT_TRUE(hud().invitmdesctxt->text().startsWith(g.strarr[210]));

    // A click puts the card into the deck.
    clickAt(bolt);
    img = frame();
    EXPECT_TRUE(g.player.spellen[9]);
    EXPECT_TRUE(framed(img, bolt, kFrame2));
    shot("spell_added");

    // Esc closes the list with the menu.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !g.itemlistmode; }));
    run(6);
    EXPECT_FALSE(hud().inventory->visible());
    EXPECT_FALSE(hud().invitmdesc->visible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(w->windowTitle().contains("Render errors")) << w->windowTitle().toStdString();
}

} // namespace
