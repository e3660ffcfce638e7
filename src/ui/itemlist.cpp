/*
 * Builds the item or spell list into g.itemlist, a grid indexed by column, row and page, and lays
 * out the HUD slots for page g.ilpage; g.showspell picks which list. getilundercursor reads the
 * same grid and slot geometry to map a pointer to an id, so SetupItemList must run first.
 * LayoutItemPanel places the description panel right of the background that SetupItemList sized.
 * FindNextSpell walks a spellbook on its own.
 */
#include "ui/itemlist.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "ui/carddesc.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"
#include "world/loaderhud.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace mf {

namespace {

using scene::HudSprite;
using scene::HudText;
using scene::Object;

const QString kBr = QStringLiteral("\r\n");

// With kSlots 9, a page holds 81 entries and all ten pages hold 810.
constexpr int kSlots = 9;                        // columns and rows filled per page
constexpr int kPerPage = kSlots * kSlots;
constexpr int kPages = 10;
constexpr int kLastListed = 999;                 // the last id a list considers
constexpr real kBgSize = 720, kBgCentre = 364;
// Slot centres in pixels: column c at x 60 + 68c, row r at y 70 + 65r, so column 2, row 3 centres
// at (196, 265).
constexpr real kSlotX0 = 60, kSlotDX = 68, kSlotY0 = 70, kSlotDY = 65;

real slotX(int c) { return kSlotX0 + kSlotDX * c; }
real slotY(int r) { return kSlotY0 + kSlotDY * r; }

bool pageInRange(int32_t p) { return p >= 0 && p < kPages; }

// The id g.pitem gets sframe_3, the ids in asword, abow or aarm get sframe_2, the rest sframe_1;
// the pitem test wins if an id matches both.
QString itemFrame(int id)
{
    const GameState& g = G();
    if (id == g.pitem)
        return QStringLiteral("sframe_3");
    if (id == g.asword || id == g.abow || id == g.aarm)
        return QStringLiteral("sframe_2");
    return QStringLiteral("sframe_1");
}

QString itemIcon(int32_t itmtype)
{
    switch (itmtype) {
    case 0: return QStringLiteral("iico_misc");
    case 1: return QStringLiteral("iico_sword");
    case 2: return QStringLiteral("iico_bow");
    case 3: return QStringLiteral("iico_shield");
    default: return QString();
    }
}

QString spellIcon(int32_t govskill)
{
    switch (govskill) {
    case 0: return QStringLiteral("iico_sword");
    case 1: return QStringLiteral("iico_bow");
    case 2: return QStringLiteral("iico_wand");
    case 3: return QStringLiteral("iico_shield");
    default: return QString();
    }
}

QString itemTypeName(int32_t itmtype, const decltype(GameState::strarr)& s)
{
    switch (itmtype) {
    case 0: return s[205];
    case 1: return s[203];
    case 2: return s[204];
    case 3: return s[7];
    default: return QString();
    }
}

// The lines of an owned item; nothing for an empty slot.
QString itemLines(int id)
{
    const GameState& g = G();
    if (!decltype(g.itms)::inRange(id) || g.itms[id].count <= 0)
        return QString();
    const loot& it = g.itms[id];
    const auto& s = g.strarr;
    // A type label line, a blank line and the heading s[201]; below it come the count (only above
    // one), each nonzero bonus in the array's order, and the taught card.
    QString t = s[200] + QStringLiteral(": ") + itemTypeName(it.itmtype, s) + kBr + kBr;
    t += s[201] + kBr;

    QString lines;
    auto line = [&lines](const QString& label, const QString& value) {
        lines += label + QStringLiteral(": ") + value + kBr;
    };
    if (it.count > 1)
        line(s[312], QString::number(it.count));
    const std::array<std::pair<int32_t, int>, 8> bonuses{{{it.lb_str, 36}, {it.lb_int, 37}, {it.lb_spd, 38},
                                                          {it.lb_end, 39}, {it.lb_sw, 40}, {it.lb_mg, 43},
                                                          {it.lb_bw, 41}, {it.lb_ar, 42}}};
    for (const auto& [value, label] : bonuses)
        if (value != 0)
            line(s[label], QString::number(value));
    // A taught card outside the card table reads as none.
    if (it.lb_crd >= 0 && decltype(g.deck)::inRange(it.lb_crd))
        line(s[202], g.deck[it.lb_crd].name);
    t += lines.isEmpty() ? QStringLiteral("-") + kBr : lines;
    return t;
}

} // namespace

void SetupItemList()
{
    GameState& g = G();
    // Every entry of every page starts at -1, the empty-slot marker that the layout and
    // getilundercursor test for.
    for (auto& column : g.itemlist)
        for (auto& row : column)
            row.fill(-1);

    // Stable: equal keys keep their ids' order.
    std::array<int, kLastListed + 1> ids;
    for (int i = 0; i <= kLastListed; ++i)
        ids[std::size_t(i)] = i;
    // Spells go in ascending govskill, items in descending itmtype, so higher item types list
    // first.
    if (g.showspell)
        std::stable_sort(ids.begin(), ids.end(),
                         [&g](int a, int b) { return g.deck[a].govskill < g.deck[b].govskill; });
    else
        std::stable_sort(ids.begin(), ids.end(),
                         [&g](int a, int b) { return g.itms[a].itmtype > g.itms[b].itmtype; });

    int n = 0;
    for (int id : ids) {
        const bool listed = g.showspell ? g.player.spellbook[id] : g.itms[id].count > 0;
        if (!listed)
            continue;
        // The grid holds ten pages; later entries have no slot.
        if (n >= kPerPage * kPages)
            break;
        // Entries fill a row left to right, then the next row, then the next page: n 85 goes to
        // column 4, row 0, page 1.
        g.itemlist[n % kSlots][(n % kPerPage) / kSlots][n / kPerPage] = id;
        ++n;
    }

    LoaderHud& l = loaderHud();
    const bool page = pageInRange(g.ilpage);
    // Ten columns and rows are walked but only nine of each are filled, so slots in column or row
    // 9 stay hidden; an out-of-range page hides every slot.
    for (int c = 0; c <= 9; ++c)
        for (int r = 0; r <= 9; ++r) {
            const int id = page ? g.itemlist[c][r][g.ilpage] : -1;
            HudSprite* pic = l.itemslot[c][r];
            HudSprite* frame = l.itemslot_frame[c][r];
            HudSprite* icon = l.itemslot_icon[c][r];
            HudText* count = l.itemslot_text[c][r];
            const bool filled = id != -1;
            show(pic, filled);
            show(frame, filled);
            show(icon, filled);
            show(count, filled && !g.showspell);
            if (!filled)
                continue;
            const real x = slotX(c), y = slotY(r);
            if (pic) {
                setMaterial(pic, (g.showspell ? QStringLiteral("ch_") : QStringLiteral("itm_")) + QString::number(id));
                pic->setAlpha(1.0f);
                pic->setCenter(double(x), double(y));
                pic->setSize(60, g.showspell ? 35 : 60);
            }
            if (frame) {
                setMaterial(frame, g.showspell ? (g.player.spellen[id] ? QStringLiteral("sframe_2")
                                                                       : QStringLiteral("sframe_1"))
                                               : itemFrame(id));
                frame->setCenter(double(x), double(y));
                frame->setSize(60, 60);
            }
            if (icon) {
                // An unknown type keeps whatever icon the slot had.
                const QString m = g.showspell ? spellIcon(g.deck[id].govskill) : itemIcon(g.itms[id].itmtype);
                if (!m.isEmpty())
                    setMaterial(icon, m);
                icon->setCenter(double(x + 30), double(y - 30));
                icon->setSize(24, 24);
            }
            if (count && !g.showspell) {
                setText(count, QString::number(g.itms[id].count));
                count->setPosition(double(x), double(y + 10));
            }
        }

    if (HudSprite* bg = l.itemlistbg) {
        bg->setSize(float(kBgSize), float(kBgSize));
        bg->setCenter(double(kBgCentre), double(kBgCentre));
        bg->moveFirst();
    }
    if (HudText* t = l.itemlisttitle) {
        // Shows the page one-based; widening ilpage to 64 bits keeps the +1 from overflowing.
        setText(t, g.strarr[191] + QStringLiteral(" (") + g.strarr[192] + QStringLiteral(" ") +
                       QString::number(int64_t(g.ilpage) + 1) + QStringLiteral("/10)"));
        // With the 720-pixel background centred at 364, the title sits at x 180 and y 4, the
        // background's top edge.
        t->setPosition(double(kBgSize / 4), double(kBgCentre - kBgSize / 2));
    }
    setText(l.ilitemtitle, QString());
}

int getilundercursor(int x, int y)
{
    const GameState& g = G();
    // Maps the point to the nearest slot centre: x 100 gives (100 - 60) / 68 ≈ 0.59, column 1.
    // Points past the ten columns or rows, or an invalid page, give -1.
    const int c = dround((real(x) - kSlotX0) / kSlotDX);
    const int r = dround((real(y) - kSlotY0) / kSlotDY);
    if (c < 0 || c > 9 || r < 0 || r > 9 || !pageInRange(g.ilpage))
        return -1;
    return g.itemlist[c][r][g.ilpage];
}

QString itemListDescription(int id, bool spell)
{
    const auto& s = G().strarr;
    if (spell)
        return ShowCardInfo(id) + kBr + kBr + s[337];
    // An item's text is its lines followed by the hint lines s[334] to s[336]; a spell's is the
    // card info followed by s[337].
    return itemLines(id) + kBr + kBr + s[334] + kBr + s[335] + kBr + s[336];
}

void LayoutItemPanel()
{
    const GameState& g = G();
    Hud& h = hud();
    const LoaderHud& l = loaderHud();
    HudSprite* d = h.invitmdesc;
    HudText* txt = h.invitmdesctxt;
    HudSprite* pic = h.invitmimage;
    const HudSprite* bg = l.itemlistbg;
    // All the panel's geometry derives from the list background, so without it the panel stays
    // hidden.
    const bool on = g.itemlistmode && bg;
    show(d, on);
    show(txt, on);
    show(pic, on);
    if (!on)
        return;

    const real lw = bg->width(), lh = bg->height();
    const real lx = bg->center().x(), ly = bg->center().y();
    // Width is the space right of the list less a 20-pixel gap, capped at the list's width: a
    // 1280-wide screen with a 720 list centred at 364 gives dw 540 and dx 1014.
    const real dw = std::min(real(g.scrn.Width) - lw - 20, lw);
    const real dx = lx + lw / 2 + 20 + dw / 2;
    const real dy = ly;
    if (d) {
        d->setSize(float(dw), float(lh));
        d->setCenter(double(dx), double(dy));
    }

    const real nameX = dx - dw / 2 + 30, nameY = dy - lh / 2 + 40;
    if (HudText* name = l.ilitemtitle)
        name->setPosition(double(nameX), double(nameY));
    const real textX = nameX + 10, textY = nameY + 250;
    if (txt) {
        setText(txt, itemListDescription(g.iuc, g.showspell));
        txt->setPosition(double(textX), double(textY));
    }
    if (pic) {
        const real ph = pic->height();
        // textY - nameY is always 250, so the picture centres at y 175 wherever the panel lies.
        pic->setCenter(double(dx), double((textY - nameY) / 2 + 50));
        if (g.showspell) {
            pic->setWidth(float(real(0.6L) * ph));
            setMaterial(pic, QStringLiteral("card_") + QString::number(g.iuc) + QStringLiteral("_0"));
        } else {
            pic->setWidth(float(ph));
            // With nothing under the cursor this names no material and draws nothing.
            setMaterial(pic, QStringLiteral("itm_") + QString::number(g.iuc));
        }
    }
}

int FindNextSpell(int start, const character& ch)
{
    const GameState& g = G();
    // Only the loaded part of the card table is searched, and never past its end.
    const int64_t last = std::min<int64_t>(g.totcards, decltype(ch.spellbook)::high + 1) - 1;
    // Starts one after start, wrapping to 0 past the last card or from a negative index; a start
    // beyond the table also lands at 0.
    int64_t i = start;
    int wraps = 0;
    for (;;) {
        ++i;
        if (i > last || i < 0)
            i = 0;
        // Each arrival at 0 counts a wrap; past 100 the loop gives up at 0, which is how a
        // spellbook with no known card ends. Start 5, last 9, only card 2 known: 6 to 9, then 0,
        // 1, 2 returns 2.
        if (i == 0)
            ++wraps;
        if (ch.spellbook[i] || wraps > 100)
            break;
    }
    return int(i);
}

} // namespace mf
