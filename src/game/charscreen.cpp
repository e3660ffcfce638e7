/*
 * Builds the character sheet for the player or, in enemy view, for the enemy: stat lines, perk
 * icons with tooltip rectangles, the active item, and a perk detail panel. OpenUI toggles the
 * screen and sets intren; RefreshCharacterScreen lays out perk icons, fills the lines, places the
 * item and then clears intren. Every position is measured from the sheet box, which is taken from
 * the background sprite or, when that is missing, the default box spanning 25..535 by 30..730.
 * LayoutPerkPanel is independent of intren and lays the panel out anew on each call.
 */
#include "game/charscreen.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "rules/battle.h"
#include "rules/perks.h"
#include "ui/portrait.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"
#include "ui/itemlist.h"

#include <algorithm>
#include <cstdlib>

namespace mf {

// Closing also leaves enemy view, so the next open starts on the player. The player's bonuses are
// recomputed first unless the enemy is shown.
void OpenUI()
{
    GameState& g = G();
    if (!g.showenemy)
        defineparbonuses();
    if (g.invmode) {
        g.invmode = false;
        g.showenemy = false;
    } else {
        g.invmode = true;
        // The first card the shown character knows: the search starts after the last card.
        g.spelltosee = FindNextSpell(g.totcards - 1, g.showenemy ? g.enemy : g.player);
    }
    g.intren = true;
}

namespace {

using scene::HudFont;
using scene::HudSprite;
using scene::HudText;

const QString crlf = QStringLiteral("\r\n");

QString num(long long v) { return QString::number(v); }

// The sheet's box; its declared one when the object is missing.
struct Sheet {
    real x = 280, y = 380, w = 510, h = 700;
    real left() const { return x - w / 2; }
    real top() const { return y - h / 2; }
    real right() const { return x + w / 2; }
};

// It is read on each call, so layouts follow the background sprite's current place and size.
Sheet sheet()
{
    Sheet s;
    if (const HudSprite* b = hud().csbackground) {
        s.x = real(b->center().x());
        s.y = real(b->center().y());
        s.w = real(b->width());
        s.h = real(b->height());
    }
    return s;
}

// " +3" or " -2" after a base value that items or perks change.
QString bonusMark(int32_t base, int32_t effective, int32_t bonus)
{
    // The sign comes from comparing base with effective, and the magnitude from bonus. Base 10,
    // effective 13, bonus 3 gives " +3". Equal values give nothing, even with a non-zero bonus.
    if (base == effective)
        return QString();
    return (base < effective ? QStringLiteral(" +") : QStringLiteral(" -")) + num(std::llabs(bonus));
}

// A header line (string 236), then one line for each effect type 1..100 whose count in c.e is
// positive.
QString effectLines(const character& c, const StringTable& table)
{
    QString s = table[236] + crlf;
    try {
        for (int k = 1; k <= 100; ++k)
            if (c.e[k] > 0)
                s += QStringLiteral(" - ") + GetETypeName(k, table) + crlf;
    } catch (...) {
        // The list stays as far as it got.
    }
    return s;
}

// In player view the stat values always come from the player's base, effective and bonus fields.
// Enemy view shows only the shown character's current values, with no bonus marks, points or
// experience.
void fillLines()
{
    GameState& g = G();
    Hud& u = hud();
    const StringTable& str = g.strarr;
    const Sheet sh = sheet();
    const real L = sh.left(), T = sh.top();
    const bool enemyView = g.showenemy;
    const character& c = enemyView ? g.enemy : g.player;

    static const char* const icons[] = {"ico_strength", "ico_intelligence", "ico_speed", "ico_endurance",
                                        "ico_sword",    "ico_bow",          "ico_armor", "ico_magic"};
    HudText* const texts[] = {u.char_strength, u.char_intelligence, u.char_speed, u.char_endurence,
                              u.char_sword,    u.char_bow,          u.char_armor, u.char_magic};
    // Rows are 30 units apart, and row 6 is left blank between the four attributes and the four
    // skills. With top 30, strength (row 2) sits at y 90 and sword (row 7) at y 240.
    const int rows[] = {2, 3, 4, 5, 7, 8, 9, 10};
    struct Value {
        int32_t base, effective, bonus;
    };
    const character& pl = g.player;
    const Value values[] = {{pl.bstr, pl.strength, g.ibstr}, {pl.bint, pl.intelligence, g.ibint},
                            {pl.bspd, pl.speed, g.ibspd},    {pl.bend, pl.endurance, g.ibend},
                            {pl.bsw, pl.sword, g.ibsw},      {pl.bbw, pl.bow, g.ibbw},
                            {pl.bar, pl.armor, g.ibar},      {pl.bmg, pl.magic, g.ibmg}};
    const int32_t enemyValues[] = {c.strength, c.intelligence, c.speed, c.endurance,
                                   c.sword,    c.bow,          c.armor, c.magic};

    g.formfontsize = 40;
    if (HudText* t = u.char_name) {
        t->setFont(HudFont::Large);
        t->setPosition(double(L + 20), double(T + 30));
        setText(t, c.name + QStringLiteral(" (") + GetEClassName(c.spec, str) + QLatin1Char(' ') + str[95] +
                       QLatin1Char(' ') + num(c.lvl) + QLatin1Char(')'));
    }

    for (int i = 0; i < 8; ++i) {
        const real y = T + 30 * rows[i];
        // Icons use slots 1..8, one above the text index. Each is centred 5 right of the sheet's
        // left edge and 10 below its line.
        if (HudSprite* ic = u.icon[i + 1]) {
            setMaterial(ic, QLatin1String(icons[i]));
            ic->setSize(30, 30);
            ic->setCenter(double(L + 5), double(y + 10));
            show(ic, true);
        }
        g.formfontsize = 25;
        HudText* t = texts[i];
        if (!t)
            continue;
        t->setFont(HudFont::Large);
        t->setPosition(double(L + 30), double(y));
        // Labels 36..43 follow the order of the icons and texts, and LayoutPerkPanel uses the same
        // labels.
        const QString label = str[36 + i] + QStringLiteral(": ");
        if (enemyView)
            setText(t, label + num(enemyValues[i]));
        else
            setText(t, label + num(values[i].base) + bonusMark(values[i].base, values[i].effective, values[i].bonus));
    }

    if (HudText* t = u.char_bp) {
        t->setFont(HudFont::Large);
        t->setPosition(double(L + 30), double(T + 360));
        setText(t, enemyView ? QString() : str[44] + QStringLiteral(": ") + num(pl.bonuspoints));
    }
    if (HudText* t = u.char_xp) {
        t->setFont(HudFont::Large);
        t->setPosition(double(L + 30), double(T + 390));
        setText(t, enemyView ? QString()
                             : str[45] + QStringLiteral(": ") + num(pl.xp) + QLatin1Char('/') + num(pl.xpreq));
    }
    if (HudText* t = u.char_effects) {
        t->setFont(HudFont::Large);
        t->setPosition(double(L + 30), double(T + 450));
        setText(t, g.btlmode ? effectLines(c, str) : QString());
    }
    if (u.char_name)
        u.char_name->moveLast();
}

// The picture is a square a third of the sheet's width. With the default box it is 170 wide and
// centred at (445, 205), so its right edge is 5 inside the sheet and its top is 90 below the
// sheet's top. The picture and its name are set up here but left hidden.
void placeActiveItem()
{
    GameState& g = G();
    Hud& u = hud();
    const Sheet sh = sheet();
    const real side = sh.w / 3;
    if (HudSprite* a = u.aitem) {
        setMaterial(a, QStringLiteral("itm_") + num(g.pitem));
        a->setSize(float(side), float(side));
        a->setCenter(double(sh.right() - sh.w / 6 - 5), double(sh.top() + sh.w / 6 + 90));
        show(a, false);
        if (HudText* t = u.aitem_name) {
            QString name;
            // An index outside 0..1000 leaves the name empty. A stack of more than one shows its
            // count, as "Name (3)".
            if (DArray<loot, 0, 1000>::inRange(g.pitem)) {
                const loot& it = g.itms[g.pitem];
                name = it.overridename.isEmpty() ? it.name : it.overridename;
                if (it.count > 1)
                    name += QStringLiteral(" (") + num(it.count) + QLatin1Char(')');
            }
            setText(t, name);
            t->setPosition(a->center().x() - a->width() / 2.0, a->center().y() - a->height() / 2.0 - 10);
            show(t, false);
        }
    }
    if (HudText* t = u.spellbook_txt) {
        const gamebutton& b = g.gbtnv[30];
        setText(t, g.strarr[169]);
        // The text sits 10 left of and 35 above the top-left corner of button 30, and is shown
        // only in enemy view.
        t->setPosition(double(real(b.x) - real(b.w) / 2 - 10), double(real(b.y) - real(b.h) / 2 - 35));
        show(t, g.showenemy);
    }
}

} // namespace

// defineparbonuses runs before fillLines, which reads the player's effective values and bonuses.
// The character picture is shown only in enemy view.
void RefreshCharacterScreen()
{
    GameState& g = G();
    Hud& u = hud();

    // The enemy's picture stands where the portrait was.
    if (g.btlmode && g.showenemy)
        for (int i = 1; i <= 9; ++i)
            if (i != 6 || g.player.spec != 0)
                show(u.bpart[i], false);

    formperkvisuals(g.showenemy ? g.enemy : g.player);

    defineparbonuses();
    if (u.csbackground)
        u.csbackground->moveFirst();

    fillLines();
    placeActiveItem();

    ConstructCharacter();
    show(u.charpic, g.showenemy);
    g.intren = false;
}

// Every perk icon is hidden and every tooltip area cleared first. Owned perks 0..100 are then
// stacked in perk order in a column 5 right of the sheet, each with a 35-square tooltip around its
// icon.
void formperkvisuals(const character& perkman)
{
    GameState& g = G();
    if (g.loadinprogress)
        return;
    Hud& u = hud();
    for (HudSprite* p : u.perkicon)
        show(p, false);

    int owned[101];
    int n = 0;
    for (int i = 0; i <= 100; ++i)
        if (perkman.perks[i])
            owned[n++] = i;

    const Sheet sh = sheet();
    // The icons spread over the sheet height less 60, with a gap of at most 70. At height 700,
    // five perks give about 107, capped to 70, and twelve give about 49.
    const int32_t d = std::min(dround((sh.h - 60) / (n + 1)), 70);
    const int32_t x0 = dround(sh.right() + 5);
    int32_t y = dround(sh.top() + 30);

    for (tooltiparea& a : g.tta)
        a = tooltiparea{};

    for (int k = 0; k < n; ++k) {
        const int i = owned[k];
        if (HudSprite* p = u.perkicon[k]) {
            p->setCenter(x0, y);
            p->setSize(35, 35);
            setMaterial(p, QStringLiteral("perkico_") + num(i));
            show(p, true);
        }
        tooltiparea& a = g.tta[k];
        a.x1 = dround(real(x0) - real(17.5L));
        a.y1 = dround(real(y) - real(17.5L));
        a.x2 = dround(real(x0) + real(17.5L));
        a.y2 = dround(real(y) + real(17.5L));
        a.text = g.bperks[i].name;
        // ttam ends as the index of the last area filled.
        g.ttam = k;
        y += d;
    }
}

// The panel describes currperk, falling back to perk 0 when currperk is out of range.
void LayoutPerkPanel()
{
    GameState& g = G();
    Hud& u = hud();
    HudSprite* bg = u.csperkbg;
    if (!bg)
        return;
    const Sheet sh = sheet();
    const bool wanted = g.invmode && !g.showenemy && g.showperks;
    if (wanted) {
        // A fixed width, whatever the screen's.
        const real w = 1024 - (sh.right() + 20);
        // With the default right edge of 535, the width is 469 and the centre is 779.5, so the
        // panel spans 545..1014, 10 right of the sheet, and is centred on the screen's height.
        bg->setSize(float(w), 350);
        bg->setCenter(double(sh.right() + w / 2 + 10), double(real(g.scrn.Height) / 2));
    }
    show(bg, wanted);
    show(u.dcperked, wanted);
    if (!wanted)
        return;

    const real PL = real(bg->center().x()) - real(bg->width()) / 2;
    const real PT = real(bg->center().y()) - real(bg->height()) / 2;
    HudText* name = u.perk_name;
    HudText* labels = u.perkdesc;
    HudText* values = u.perkdesc2;
    if (name) {
        name->setPosition(double(PL + 15), double(PT + 15));
        if (labels)
            labels->setPosition(double(PL + 20), name->position().y() + 30);
    }
    if (values && labels)
        values->setPosition(double(PL + 200), labels->position().y());
    show(name, true);
    show(labels, true);
    show(values, true);

    const int cp = DArray<perk, 0, 100>::inRange(g.currperk) ? g.currperk : 0;
    const perk& p = g.bperks[cp];
    const StringTable& str = g.strarr;

    // The colour follows the perk shown, not what happens to it while shown.
    if (name && name->text() != p.name) {
        name->setText(p.name);
        if (g.player.perks[cp])
            name->setColor(1, 1, 1);
        else if (checkperkrq(cp))
            name->setColor(0, 1, 0);
        else
            name->setColor(1, 0, 0);
    }

    // The two columns are built line for line and joined with CRLF. The heading on the right
    // stands over an empty label, and every later label has its value on the same line.
    QStringList left{QString()};
    QStringList right{str[172] + QLatin1Char('/') + str[173]};
    const QString S = QStringLiteral("  |  ");
    const struct {
        int label;
        int32_t rec, add;
    } pairs[] = {{36, p.recst, p.addst}, {37, p.recin, p.addin}, {38, p.recagi, p.addagi},
                 {39, p.recend, p.addend}, {40, p.recsw, p.addsw}, {41, p.recbw, p.addbw},
                 {42, p.recar, p.addar}, {43, p.recmg, p.addmg}};
    // A stat is listed only when its requirement or its addition is non-zero, for example "10  |
    // 0" for a requirement of 10 and no addition.
    for (const auto& q : pairs)
        if (q.rec != 0 || q.add != 0) {
            left << str[q.label] + QStringLiteral(": ");
            right << num(q.rec) + S + num(q.add);
        }
    // A reference outside its table shows no name rather than reading past it.
    if (p.addcard != -1) {
        left << str[194] + QStringLiteral(": ");
        right << (DArray<card, 0, 1000>::inRange(p.addcard) ? g.deck[p.addcard].name : QString());
    }
    if (p.recperk != -1) {
        left << str[179] + QStringLiteral(": ");
        right << (DArray<perk, 0, 100>::inRange(p.recperk) ? g.bperks[p.recperk].name : QString());
    }
    if (p.recrace != -1) {
        left << str[182] + QStringLiteral(": ");
        right << GetEClassName(p.recrace, str);
    }
    // No coded effect (-1), or one the table does not have, shows as code 0.
    left << str[177] + QStringLiteral(": ");
    right << g.cpeids[DArray<QString, 0, 100>::inRange(p.addcoded) ? p.addcoded : 0];

    setText(labels, left.join(crlf));
    setText(values, right.join(crlf));

    if (HudSprite* img = u.perkimage) {
        setMaterial(img, QStringLiteral("perkico_") + num(cp));
        img->setSize(100, 100);
        // The image is 100 square and centred 55 above the panel's top, so its bottom edge is 5
        // above the panel.
        img->setCenter(bg->center().x(), double(PT - 50 - 5));
        show(img, true);
    }
}

} // namespace mf
