#include "ui/battlehud.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "ui/battledisplay.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"
#include "world/loaderhud.h"

#include <algorithm>

namespace mf {

namespace {

// Effects whose strength matters enough to be shown next to the turns left.
bool showsStrength(int type)
{
    return type == 5 || type == 7 || type == 8 || (type >= 14 && type <= 20);
}

int activeEffects(const character& c)
{
    int n = 0;
    for (int k = 1; k <= 100; ++k)
        if (c.e[k] > 0)
            ++n;
    return n;
}

// The screen corners hug the top edge; their ornament runs to their bottom.
real cornerBottom(const scene::HudSprite* corner)
{
    return corner ? real(corner->height()) : real(90);
}

} // namespace

void VisualizeBattle(int oppon)
{
    setMaterial(hud().monster_img, QStringLiteral("mon_") + QString::number(oppon));
    fillefflist();
    ShowChEffects();
}

void ShowChEffects()
{
    GameState& g = G();
    LoaderHud& lh = loaderHud();
    const character* fighters[2] = {&g.player, &g.enemy};
    const real width = g.scrn.Width;
    for (int side = 0; side <= 1; ++side) {
        const int n = activeEffects(*fighters[side]);
        const int size = std::min(32, int(dround(real(g.scrn.Height) / real(n + 1))));
        const scene::HudFont font = size < 25 ? scene::HudFont::Small : scene::HudFont::Large;
        // The player's column stands at the right edge, the monster's at the left,
        // each starting just under the screen corner's ornament.
        const real iconX = side == 0 ? width - 16 : 16;
        const real textX = side == 0 ? width - 87 : 53;
        const real top = cornerBottom(side == 0 ? hud().corner_tr : hud().corner_tl) + 4;
        const real shift = std::max<real>(0, top - (real(size) / 2 + 40));
        for (int i = 1; i <= 100; ++i) {
            scene::HudSprite* icon = lh.effstate[side][i];
            scene::HudText* text = lh.efflgtht[side][i];
            const edisp& ef = g.efflist[side][i];
            if (ef.el < 1) {
                show(icon, false);
                show(text, false);
                continue;
            }
            if (icon) {
                setMaterial(icon, QStringLiteral("effect_") + QString::number(ef.en));
                icon->setSize(size, size);
                icon->setCenter(double(iconX), double(real(size) * i + 40 + shift));
                show(icon, true);
            }
            if (text) {
                QString t = QString::number(ef.el);
                if (showsStrength(ef.en))
                    t += QLatin1Char('/') + QString::number(ef.es);
                if (text->text() != t)
                    text->setText(t);
                text->setFont(font);
                text->setPosition(double(textX), double(real(size) * i + 30 + shift));
                show(text, true);
            }
        }
    }
}

void HideChEffects()
{
    LoaderHud& lh = loaderHud();
    for (int side = 0; side <= 1; ++side)
        for (int i = 1; i <= 100; ++i) {
            show(lh.effstate[side][i], false);
            show(lh.efflgtht[side][i], false);
        }
}

void HandleDMGPops(double dt)
{
    GameState& g = G();
    const real t = dt;
    for (int i = 0; i <= 100; ++i) {
        pop& p = g.dmpop[i];
        if (!p.enabled)
            continue;
        real fx = p.fx;
        if (fx > 0) {
            fx = fx - fx / 2 * t;
            if (!(fx > 0))
                fx = 0;
        }
        p.fx = double(fx);
        if (p.fx == 0)
            p.kx = 0;
        p.fy = double(real(p.fy) + 2 * t);
        // Moves per frame: the speeds are not scaled by the frame time.
        p.x = double(real(p.x) + real(p.kx) * real(p.fx));
        p.y = double(real(p.y) + real(p.ky) * real(p.fy));
        // Rising above the top does not end a number: it falls back into view.
        if (p.x > g.scrn.Width || p.x < 0 || p.y > g.scrn.Height)
            p.enabled = false;
    }
    Hud& h = hud();
    // Like the effect icons, the numbers keep out of the character sheet (the
    // enemy's too) and the item list; they fly on underneath.
    const bool covered = g.invmode || g.itemlistmode;
    for (int i = 0; i <= 100; ++i) {
        scene::HudText* text = h.dmpops[i];
        if (!text)
            continue;
        const pop& p = g.dmpop[i];
        if (!p.enabled) {
            show(text, false);
            continue;
        }
        text->setPosition(p.x, p.y);
        if (text->text() != p.txt)
            text->setText(p.txt);
        switch (p.tp) {
        case 0: text->setColor(1, 0, 0); break;
        case 1: text->setColor(0, 1, 0); break;
        case 2: text->setColor(0, 0, 1); break;
        default: break;
        }
        show(text, !covered);
    }
}

void UpdateEffectIcons()
{
    const GameState& g = G();
    if (g.btlmode) {
        fillefflist();
        ShowChEffects();
    } else {
        HideChEffects();
    }
    if (g.btlmode && (g.invmode || g.itemlistmode))
        HideChEffects();
}

void ShowBattleQueueIcons()
{
    const GameState& g = G();
    Hud& h = hud();
    const scene::HudSprite* pic = h.monster_img;
    if (!pic || !g.btlmode || g.mmmode || g.invmode || g.itemlistmode) {
        for (int i = 0; i <= 10; ++i)
            show(h.ico_battlelist[i], false);
        return;
    }
    const real size = dround(real(pic->height()) / 11);
    // A column down the right edge of the monster's picture.
    const real left = real(pic->center().x()) + real(pic->width()) / 2 + size / 2;
    const real top = real(pic->center().y()) - real(pic->height()) / 2;
    for (int i = 0; i <= 10; ++i) {
        scene::HudSprite* icon = h.ico_battlelist[i];
        if (!icon)
            continue;
        const int id = g.battlelist[i];
        if (id == -2) {
            show(icon, false);
            continue;
        }
        setMaterial(icon, id == -1 ? QStringLiteral("unknown") : QStringLiteral("mon_") + QString::number(id));
        icon->setSize(float(size), float(size));
        icon->setCenter(double(left), double(top + size * i + size / 2));
        show(icon, true);
    }
}

} // namespace mf
