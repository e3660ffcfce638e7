/*
 * Applies item and perk rules to the shared game state from G(): perk requirement checks, the
 * player's effective stats, adding and crafting items, and moving through or equipping the active
 * item. defineparbonuses rebuilds the ib* bonus totals from held items and owned perks, then
 * writes base plus bonus into the player's attributes. checkperkrq reads those derived values, so
 * it depends on defineparbonuses having run after any change. TryToCraft takes the ingredients and
 * hands the result to AddItem. AddItem may teach a card and steps the active item through
 * InventoryButtonClick.
 */
#include "rules/perks.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "rules/progress.h"
#include "ui/requestform.h"

#include <algorithm>
#include <cstdint>

namespace mf {

namespace {

// Inclusive last indices of the item, perk and card tables, used by the range checks below.
constexpr int kLastItem = 1000;
constexpr int kLastPerk = 100;
constexpr int kLastCard = 1000;

bool isItem(int64_t i) { return i >= 0 && i <= kLastItem; }
bool isPerk(int64_t i) { return i >= 0 && i <= kLastPerk; }

// Loaded items, never more than the table holds.
int loadedItems() { return std::clamp<int>(G().totitems, 0, kLastItem + 1); }

} // namespace

bool checkperkrq(int pn)
{
    if (!isPerk(pn))
        return false;
    const GameState& g = G();
    const perk& p = g.bperks[pn];
    const character& pl = g.player;
    // The comparisons use the bonus-included values, so items and perks count towards
    // requirements.
    if (pl.strength < p.recst || pl.speed < p.recagi || pl.intelligence < p.recin || pl.endurance < p.recend ||
        pl.sword < p.recsw || pl.magic < p.recmg || pl.bow < p.recbw || pl.armor < p.recar)
        return false;
    // A required perk outside the table reads as no requirement.
    if (isPerk(p.recperk) && !pl.perks[p.recperk])
        return false;
    // recrace -1 accepts any spec. Any other value must match the player's spec exactly.
    return p.recrace == -1 || p.recrace == pl.spec;
}

void defineparbonuses()
{
    GameState& g = G();
    // 64-bit sums: large counts times large bonuses must saturate, not wrap.
    int64_t str = 0, in = 0, spd = 0, end = 0, sw = 0, mg = 0, ar = 0, bw = 0;
    // Items count only when held and either of type 0 or equipped. Each adds its bonus times its
    // count: 3 held with lb_str 2 give 6 strength.
    for (int i = 0; i <= kLastItem; ++i) {
        const loot& it = g.itms[i];
        if (it.count <= 0)
            continue;
        if (it.itmtype != 0 && i != g.abow && i != g.asword && i != g.aarm)
            continue;
        const int64_t c = it.count;
        str += it.lb_str * c;
        in += it.lb_int * c;
        spd += it.lb_spd * c;
        end += it.lb_end * c;
        sw += it.lb_sw * c;
        mg += it.lb_mg * c;
        bw += it.lb_bw * c;
        ar += it.lb_ar * c;
    }
    // Perks add once each, and only when both enabled and owned.
    for (int i = 0; i <= kLastPerk; ++i) {
        const perk& p = g.bperks[i];
        if (!p.enabled || !g.player.perks[i])
            continue;
        str += p.addst;
        in += p.addin;
        spd += p.addagi;
        end += p.addend;
        sw += p.addsw;
        bw += p.addbw;
        ar += p.addar;
        mg += p.addmg;
    }
    g.ibstr = sat32(str);
    g.ibint = sat32(in);
    g.ibspd = sat32(spd);
    g.ibend = sat32(end);
    g.ibsw = sat32(sw);
    g.ibmg = sat32(mg);
    g.ibar = sat32(ar);
    g.ibbw = sat32(bw);

    character& pl = g.player;
    // Each step clamps through sat32, so a base of 10 plus a bonus near the 32-bit limit stops at
    // that limit.
    pl.strength = sat32(int64_t(pl.bstr) + g.ibstr);
    pl.intelligence = sat32(int64_t(pl.bint) + g.ibint);
    pl.speed = sat32(int64_t(pl.bspd) + g.ibspd);
    pl.endurance = sat32(int64_t(pl.bend) + g.ibend);
    pl.sword = sat32(int64_t(pl.bsw) + g.ibsw);
    pl.bow = sat32(int64_t(pl.bbw) + g.ibbw);
    pl.armor = sat32(int64_t(pl.bar) + g.ibar);
    pl.magic = sat32(int64_t(pl.bmg) + g.ibmg);
}

void AddItem(int n1, int n2)
{
    if (!isItem(n1))
        return;
    GameState& g = G();
    loot& it = g.itms[n1];
    // The count saturates first and is floored at 0 after the notice. Removing 5 of an item held 3
    // times leaves 0.
    it.count = sat32(int64_t(it.count) + n2);
    // The notice text is 303 for a gain and 304 for a loss. A zero change shows nothing.
    if (n2 != 0)
        ShowRequestForm(g.strarr[n2 > 0 ? 303 : 304], it.overridename, rft_ok, rfc_item, rfp_centre,
                        "itm_" + QString::number(n1));
    it.count = std::max(it.count, 0);
    // A taught card outside the card table reads as none.
    if (it.count > 0 && it.lb_crd >= 0 && it.lb_crd <= kLastCard && !g.player.spellbook[it.lb_crd])
        AddNewCard(true, int(it.lb_crd));
    // The active item steps on, as the list's next-item button (35) does; like
    // every button, not while a message form is on screen.
    if (!g.rqform) {
        InventoryButtonClick(1);
        g.intren = true;
    }
    g.gbtnv[35].state = 0;
    g.usepitem = false;
}

void TryToCraft(int it1, int it2)
{
    GameState& g = G();
    int r = -1;
    if (isItem(it1) && isItem(it2)) {
        const int n = loadedItems();
        // The loop does not stop, so when several recipes match the highest index wins.
        for (int i = 0; i < n; ++i) {
            const loot& it = g.itms[i];
            if ((it.crf1 == it1 && it.crf2 == it2) || (it.crf1 == it2 && it.crf2 == it1))
                r = i;
        }
    }
    // The ingredients must be held: two of the same item when it is crafted with itself.
    const bool held = r != -1 && (it1 == it2 ? g.itms[it1].count >= 2
                                             : g.itms[it1].count >= 1 && g.itms[it2].count >= 1);
    if (!held) {
        ShowRequestForm(g.strarr[318], g.strarr[319], rft_ok, rfc_notice, rfp_centre, QString());
        return;
    }
    // When both arguments are the same item, both decrements hit it, taking the two copies
    // required.
    g.itms[it1].count -= 1;
    g.itms[it2].count -= 1;
    AddItem(r, 1);
}

void InventoryButtonClick(int t)
{
    GameState& g = G();
    if (t == 0) {
        // t 0 always toggles usepitem. Only types 1, 2 and 3 also equip as sword, bow or armour.
        g.usepitem = !g.usepitem;
        if (!isItem(g.pitem))
            return;
        switch (g.itms[g.pitem].itmtype) {
        case 1:
            g.asword = g.pitem;
            g.intren = true;
            break;
        case 2:
            g.abow = g.pitem;
            g.intren = true;
            break;
        case 3:
            g.aarm = g.pitem;
            g.intren = true;
            break;
        default:
            break;
        }
        return;
    }
    // At most one round: with nothing owned the active item stays.
    const int n = loadedItems();
    // Only the sign of t matters, so any positive value steps forward.
    const int step = t > 0 ? 1 : -1;
    int64_t p = g.pitem;
    // The loop gives up after n steps. For example, with pitem 2, t 1 and only item 7 held, p
    // moves 3 to 7 and stops there.
    for (int k = 0; k < n; ++k) {
        p += step;
        if (p < 0)
            p = n;
        if (p > n - 1)
            p = 0;
        if (g.itms[int(p)].count > 0) {
            g.pitem = int(p);
            return;
        }
    }
}

} // namespace mf
