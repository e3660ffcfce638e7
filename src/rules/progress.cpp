#include "rules/progress.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "rules/perks.h"
#include "rules/battle.h"
#include "ui/hud.h"
#include "ui/requestform.h"
#include "world/cellplan.h"
#include "world/levelscene.h"

#include <algorithm>

namespace mf {

namespace {

enum : int { xr_sword = 0, xr_battle = 1, xr_card = 2, xr_bow = 3, xr_armor = 4, xr_magic = 5 };
enum : int { cpe_xp_bonus = 4 };

// The string-table entry naming the skill of a skill-rise reason, and that
// skill's current value; -1 when the reason is not a skill rise.
int skillEntry(int reason)
{
    switch (reason) {
    case xr_sword: return 40;
    case xr_bow: return 41;
    case xr_armor: return 42;
    case xr_magic: return 43;
    default: return -1;
    }
}

int32_t skillValue(const character& p, int reason)
{
    switch (reason) {
    case xr_sword: return p.sword;
    case xr_bow: return p.bow;
    case xr_armor: return p.armor;
    default: return p.magic;
    }
}

// The index of the player's best skill (0 sword, 1 bow, 2 magic, 3 armour);
// ties go to the first, and none is best when no skill is above 0.
int bestSkill(const character& p)
{
    const int32_t values[4] = {p.sword, p.bow, p.magic, p.armor};
    int best = -1;
    int32_t bestValue = 0;
    for (int s = 0; s < 4; ++s) {
        if (values[s] > bestValue) {
            best = s;
            bestValue = values[s];
        }
    }
    return best;
}

// The card a search teaches, or -1. The scan over the deck repeats in passes;
// the first two only take the best skill's cards, the later ones any skill's,
// and the passes after the third find nothing new, so two scans say it all.
int findNewCard()
{
    const GameState& g = G();
    const character& p = g.player;
    const int last = std::min(g.totcards, 1001) - 1;
    bool allKnown = true;
    for (int n = 0; n <= last; ++n)
        if (!p.spellbook[n]) {
            allKnown = false;
            break;
        }
    if (allKnown)
        return -1;

    const int best = bestSkill(p);
    auto qualifies = [&](int n, bool anySkill) {
        const card& c = g.deck[n];
        return !p.spellbook[n] && !c.monly && c.mc < p.manamax && (anySkill || c.govskill == best);
    };
    for (bool anySkill : {false, true})
        for (int n = 0; n <= last; ++n)
            if (qualifies(n, anySkill))
                return n;
    return -1;
}

int32_t cardXpAmount()
{
    const GameState& g = G();
    return sat32(int64_t(g.player.lvl) * g.levelsteps);
}

} // namespace

void AddXP(int reason, int amount, character& cta)
{
    GameState& g = G();
    cta.xp = sat32(int64_t(cta.xp) + amount);
    int64_t shown = amount;
    // The bonus is gained once but shown once per perk.
    const int n = CheckCodedPerkEff(g.player, cpe_xp_bonus);
    if (n > 0) {
        cta.xp = sat32(int64_t(cta.xp) + dround(real(amount) * 0.1L));
        shown = int64_t(amount) + dround(real(amount) * 0.1L * n);
    }

    const QString sep = QStringLiteral(": ");
    const int skill = skillEntry(reason);
    QString title;
    QString text = g.strarr[104] + sep;
    if (skill >= 0) {
        title = g.strarr[105] + sep + g.strarr[skill];
        text += QString::number(shown) + QStringLiteral("\n\r") + g.strarr[skill] + sep
            + QString::number(skillValue(g.player, reason));
    } else {
        if (reason == xr_battle)
            title = g.strarr[106];
        else if (reason == xr_card)
            title = g.strarr[107];
        text += QString::number(amount);
    }
    ShowRequestForm(title, text, rft_ok, rfc_notice, rfp_centre, QString());
}

void AddNewCard(bool /*sd*/, int fc)
{
    GameState& g = G();
    character& p = g.player;
    // Card ids come from content, scripts and events: an id off the table teaches nothing.
    if (fc < -1 || fc > 1000)
        return;

    QString picture;
    if (fc >= 0) {
        if (p.spellbook[fc]) {
            picture = QStringLiteral("card_xp");
            AddXP(xr_card, cardXpAmount(), p);
        } else {
            p.spellbook[fc] = true;
            picture = QStringLiteral("card_%1_0").arg(fc);
        }
    } else {
        const int n = findNewCard();
        if (n >= 0) {
            p.spellbook[n] = true;
            picture = QStringLiteral("card_%1_0").arg(n);
        } else {
            picture = QStringLiteral("card_xp");
            AddXP(xr_card, cardXpAmount(), p);
        }
    }

    if (scene::HudSprite* s = hud().spellfound; s && s->materialName() != picture)
        s->setMaterialName(picture);
    ShowRequestForm(g.strarr[25], g.strarr[33], rft_ok, rfc_new_card, rfp_centre, picture);
}

QString DefaultCharacterName()
{
    // Named in the game's language where the table has the word.
    const QString& word = G().strarr[339];
    return word.isEmpty() ? QStringLiteral("Character") : savedText(word);
}

void ResetStats()
{
    GameState& g = G();
    character& p = g.player;
    g.level = 0;
    p.bstr = 10;
    p.bend = 10;
    p.bint = 10;
    p.bspd = 10;
    p.bsw = 10;
    p.bbw = 10;
    p.bar = 10;
    p.bmg = 10;
    p.bonuspoints = 10;
    g.perkpoints = 1;
    p.xp = 0;
    p.lvl = 1;
    p.xpreq = 1000;
    p.name = DefaultCharacterName();
    p.spec = 0;
    p.spellbook.fill(false);
    p.spellen.fill(true);
    for (loot& it : g.itms)
        it.count = 0;
    p.perks.fill(false);
    g.perkpoints = 1;
    g.itms[0].count = 1;
    g.itms[4].count = 1;
    g.itms[5].count = 1;
    g.itms[8].count = 1;
    g.itms[17].count = 5;
    g.asword = 4;
    g.abow = 5;
    g.aarm = 8;
    p.spellbook[10] = true;
    p.spellbook[7] = true;
    p.spellbook[1] = true;
    g.skeys = 0;
    g.gkeys = 0;
    g.levelsteps = 0;
    g.level = 0;
    g.hpkept = -1;
    g.mpkept = -1;
    g.battlelist.fill(-2);
    g.iv.fill(0);
    g.sv.fill(QString());
    defineparbonuses();
}

void UpdateMaxima()
{
    GameState& g = G();
    if (g.btlmode)
        return;
    g.player.hpmax = sat32(int64_t(g.player.endurance) * 5);
    g.player.manamax = g.player.intelligence;
}

void CheckLevelUp()
{
    GameState& g = G();
    character& p = g.player;
    // xp saturates like xpreq, so a saturated xpreq is never passed.
    if (p.xp <= p.xpreq)
        return;
    p.xpreq = sat32(int64_t(p.xpreq) * 2);
    p.lvl = sat32(int64_t(p.lvl) + 1);
    p.bonuspoints = sat32(int64_t(p.bonuspoints) + 4);
    if (p.lvl % 4 == 0)
        g.perkpoints = sat32(int64_t(g.perkpoints) + 1);
    ShowRequestForm(g.strarr[46], p.name + g.strarr[47] + QString::number(p.lvl), rft_ok, rfc_notice,
                    rfp_top, QString());
    AddNewCard(true, -1);
}

void KillPlayer()
{
    GameState& g = G();
    auto toMenu = [&g] {
        g.gmmode = false;
        g.invmode = false;
        g.itemlistmode = false;
        g.mmmode = true;
    };
    ClearLevel();
    try {
        LoadMap(gamePath(QStringLiteral("levels/mm_map.map")));
    } catch (...) {
        // The menu still comes up, over the cleared level.
        toMenu();
        throw;
    }
    g.level = -1;
    BuildLevel();
    GoToStart();
    toMenu();
    ResetStats();
    ShowRequestForm(g.strarr[128], g.strarr[129], rft_ok, rfc_notice, rfp_top, QString());
}

} // namespace mf
