/*
 * Places and shows the exploration display each time LayoutExplorationHud runs, measuring
 * everything from the screen's width and height in GameState. Two place helpers set a text's or a
 * sprite's position and its visibility, and they do nothing for a null handle, so the layout can
 * run before the objects exist. The key and danger group shows only while gmmode is set and mmmode
 * is not. The maxima line also gives way to a long battle message.
 */
#include "ui/explorehud.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "platform/scene/fonts.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"

namespace mf {

namespace {

using scene::HudSprite;
using scene::HudText;
using scene::HudFont;

void place(HudText* t, real x, real y, const QString& text, bool on)
{
    if (!t)
        return;
    t->setPosition(double(x), double(y));
    t->setText(text);
    show(t, on);
}

void place(HudSprite* s, real x, real y, bool on)
{
    if (!s)
        return;
    s->setCenter(double(x), double(y));
    show(s, on);
}

// A long battle message is given the bottom band, where this line would
// stand under its words.
bool battleMessageReaches(real y)
{
    const HudText* t = hud().battle_message;
    if (!t || !t->visible() || t->text().isEmpty())
        return false;
    // The message's bottom is its top plus one line step per extra row plus one font height. For
    // example, three rows at y 500 with a 16 px step and 14 px height end at 546.
    const int rows = int(scene::splitTextLines(t->text()).size());
    const real bottom = real(t->position().y()) + real(rows - 1) * scene::fontMetrics().lineHeight(HudFont::Small) +
                        scene::fontPixelHeight(HudFont::Small);
    return bottom > y;
}

} // namespace

void LayoutExplorationHud()
{
    const GameState& g = G();
    Hud& h = hud();
    const real W = g.scrn.Width, H = g.scrn.Height;
    const bool inPlay = g.gmmode && !g.mmmode;

    place(h.key_gold_no, W - 50, 15, QString::number(g.gkeys), inPlay);
    place(h.key_gold, W - 80, 25, inPlay);
    place(h.key_silver_no, W - 130, 15, QString::number(g.skeys), inPlay);
    place(h.key_silver, W - 160, 25, inPlay);
    // lsk is scaled by 100 and passed through dround, so 0.25 shows as 25.
    place(h.monster_ico_no, W - 210, 15, QString::number(dround(real(g.lsk) * 100)), inPlay);
    place(h.monster_ico, W - 240, 25, inPlay);

    // The corners keep their own sizes.
    if (HudSprite* s = h.corner_tl)
        place(s, real(s->width()) / 2, real(s->height()) / 2, inPlay && !g.invmode && !g.itemlistmode);
    if (HudSprite* s = h.corner_tr)
        place(s, W - real(s->width()) / 2, real(s->height()) / 2, inPlay);
    // Only under the minimap.
    if (HudSprite* s = h.corner_bl)
        place(s, real(s->width()) / 2, H - real(s->height()) / 2,
              inPlay && !g.invmode && g.showmm && !g.btlmode);

    place(h.PL_HPMP, 5, H - 20,
          g.strarr[48] + QStringLiteral(": ") + QString::number(g.player.hpmax) + QStringLiteral(" ") +
              g.strarr[49] + QStringLiteral(": ") + QString::number(g.player.manamax),
          inPlay && !battleMessageReaches(H - 20));

    // The item in hand is sized and placed from the frame after it is shown.
    if (HudSprite* s = h.aitem_ui) {
        // Size and centre are set only once the sprite is already visible, so the frame that first
        // shows it keeps its old geometry.
        if (s->visible()) {
            s->setSize(128, 128);
            s->setCenter(double(W - 64), double(H - 64));
        }
        if (g.usepitem && !s->visible()) {
            const QString m = QStringLiteral("itm_") + QString::number(g.pitem);
            // The material is set only when the name differs.
            if (s->materialName() != m)
                s->setMaterialName(m);
            s->setVisible(true);
        } else if (!g.usepitem && s->visible()) {
            s->setVisible(false);
        }
    }

    // The bar hides in the character screen, the main menu and battle.
    const bool bar = !g.invmode && !g.mmmode && !g.btlmode;
    if (HudSprite* bg = h.xpbar_bg) {
        bg->setSize(200, 40);
        place(bg, W / 2, 30, bar);
        if (HudSprite* s = h.xpbar) {
            const real bgw = bg->width();
            // No requirement, no bar (rather than a division by zero).
            const real fill = g.player.xpreq > 0 ? real(g.player.xp) * bgw / real(g.player.xpreq) : 0;
            s->setSize(float(fill), 28);
            // The centre is the background's left edge plus half the fill, so the bar grows from
            // the left. For example, xp 50 of 100 on a 200 px background gives a 100 px bar
            // starting at that edge.
            place(s, real(bg->center().x()) - bgw / 2 + fill / 2, 30, bar);
        }
    }
}

} // namespace mf
