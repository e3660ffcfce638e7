// One card played by one fighter against the other: the checks, the costs,
// the damage chain, heal, mana, the effect, the card's script, the results,
// the message and the skill rise. Draws happen in a fixed order, also where a
// result is thrown away, so a battle replays the same from the same seed.
#include "rules/battle.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "core/random.h"
#include "rules/progress.h"
#include "ui/hud.h"
#include "ui/sound.h"
#include "ui/requestform.h"

#include <QStringList>

#include <algorithm>

namespace mf {

namespace {

// Effect types the card rules act on.
enum : int {
    // Indices into a fighter's e array, which takes an effect's length, and its estr array, which
    // takes the effect's strength, as put writes them below.
    et_stun = 1,
    et_double_damage = 2,
    et_frenzy = 3,
    et_stun_immunity = 4,
    et_regeneration = 5,
    et_weakness = 6,
    et_protection = 8,
    et_bleeding = 10,
    et_cleanse = 11,
    et_drain = 12,
    et_cure_stun = 13,
    et_piercing = 15,
    et_strength_boost = 16,
    et_intelligence_boost = 17,
    et_speed_boost = 18,
    et_endurance_boost = 19,
    et_all_boost = 20,
    et_freeze = 21,
    et_cure_bleeding = 22,
};

// Coded perk effects read here.
enum : int { cpe_crit = 1, cpe_healing = 10, cpe_damage_reduction = 11 };

// Experience reasons for a skill that rose with use.
enum : int { xr_sword = 0, xr_bow = 3, xr_armor = 4, xr_magic = 5 };

// A cleanse or cure of absurd strength from content still makes all its draws,
// but the battle message stops growing after this many of its sentences.
constexpr int kMaxRepeatSentences = 100;

// A text from the game's string table, by index.
QString s(int i) { return G().strarr[i]; }
QString num(long long v) { return QString::number(v); }

// Adds in 64 bits, then saturates to 32, so a large cost or heal cannot wrap around.
int32_t add32(int32_t a, int64_t b) { return sat32(int64_t(a) + b); }

// rnd(x * pct / 100)
int32_t pctOf(int32_t x, int32_t pct) { return dround(real(int64_t(x) * pct) / 100); }
// rnd(x * pct / 100 + x)
int32_t scaled(int32_t x, int32_t pct) { return dround(real(int64_t(x) * pct) / 100 + x); }

// v boosted by a running boost effect k (strength in percent).
int32_t boost(const character& c, int k, int32_t v)
{
    // Example: strength 20 with a boost of strength 50 gives 30.
    if (c.e[k] > 0)
        v = dround((real(c.estr[k]) / 100 + 1) * v);
    return v;
}

struct Boosted {
    int32_t str, intl, spd, end;
};

// The single-attribute boost is applied first, then the all-attribute boost multiplies the result.
// Example: 20 with 50 then 10 gives 30, then 33.
Boosted boosted(const character& c)
{
    Boosted b{boost(c, et_strength_boost, c.strength), boost(c, et_intelligence_boost, c.intelligence),
              boost(c, et_speed_boost, c.speed), boost(c, et_endurance_boost, c.endurance)};
    b.str = boost(c, et_all_boost, b.str);
    b.intl = boost(c, et_all_boost, b.intl);
    b.spd = boost(c, et_all_boost, b.spd);
    b.end = boost(c, et_all_boost, b.end);
    return b;
}

void log(const QString& line) { callSeam(battleHost().AddToBattleLog, line); }

// Shows an ok-only notice at the given position.
void notice(const QString& title, const QString& text, int pos)
{
    ShowRequestForm(title, text, rft_ok, rfc_notice, pos, QString());
}

// Words of one sentence joined by single blanks.
QString words(std::initializer_list<QString> w) { return QStringList(w).join(QLatin1Char(' ')); }

// The item a card uses up; -1 also for an id outside the item table.
int consumedItem(const card& c)
{
    // A static range check on the item table, so an id outside the table means no item.
    return decltype(G().itms)::inRange(c.consumes) ? c.consumes : -1;
}

} // namespace

void UseCard(int no, int side, character& user, character& target)
{
    GameState& g = G();
    // An out-of-range slot returns before any draw or state change.
    if (!decltype(user.hand)::inRange(no))
        return;
    const int acd = user.hand[no];
    // An empty slot (nothing was left to draw) or an id outside the deck plays nothing.
    if (!decltype(g.deck)::inRange(acd))
        return;
    // Taken by value, so the rest of the play works from the card as it was when play began.
    const card c = g.deck[acd];
    const int item = consumedItem(c);
    // Effect types outside the table count as none.
    const int cardEffect = decltype(user.e)::inRange(c.addeffect) ? c.addeffect : 0;

    // luc is set before any refusal below, so even a refused card's slot is redrawn at the next
    // shuffle.
    user.luc = no;

    // Regeneration heals endurance times its strength over 10 on every card the fighter tries to
    // play, before the refusals below. Example: endurance 30 and strength 20 heal 60, capped at
    // hpmax.
    if (user.e[et_regeneration] > 0) {
        const int32_t e5s = dround(real(int64_t(user.endurance) * user.estr[et_regeneration]) / 10);
        user.hp = std::min(add32(user.hp, e5s), user.hpmax);
        AddDmgPop(side, num(e5s), 1);
    }

    if (side == 0 && item != -1 && g.itms[item].count <= 0) {
        notice(s(315), s(316) + QStringLiteral(": ") + g.itms[item].overridename, rfp_top);
        return;
    }

    // A stunned fighter can play only a cure-stun card. This test reads addeffect as stored, not
    // the range-checked cardEffect.
    if (user.e[et_stun] != 0 && c.addeffect != et_cure_stun)
        return;

    // The item is used up here, before the cost check below.
    if (side == 0) {
        g.manado = true;
        if (item != -1) {
            loot& it = g.itms[item];
            it.count = add32(it.count, -1);
            notice(s(313),
                   s(313) + QStringLiteral(": ") + it.overridename + QStringLiteral(". ") + s(314)
                       + QStringLiteral(": ") + num(it.count),
                   rfp_centre);
        }
    }

    // Only the target's boosted speed is used, for the dodge step.
    const Boosted u = boosted(user);
    const Boosted t = boosted(target);

    // Each skill is raised by its attribute taken as a percent. Example: sword 40 with strength 30
    // gives 52.
    const int32_t sw = scaled(user.sword, u.str);
    const int32_t bw = scaled(user.bow, u.spd);
    const int32_t mg = scaled(user.magic, u.intl);
    const int32_t ar = scaled(user.armor, u.end);
    int32_t gsl = 0, gslc = 0;
    // gsl is the raised governing skill and drives all scaling below. gslc is the raw skill and
    // sets the chance of a skill rise. Any other govskill leaves both at 0, so there is no scaling
    // and the rise test always passes its first draw.
    switch (c.govskill) {
    case 0: gsl = sw; gslc = user.sword; break;
    case 1: gsl = bw; gslc = user.bow; break;
    case 2: gsl = mg; gslc = user.magic; break;
    case 3: gsl = ar; gslc = user.armor; break;
    default: break;
    }
    g.sw_ = sw;
    g.bw_ = bw;
    g.mg_ = mg;
    g.ar_ = ar;
    g.tsw = target.sword;
    g.tbw = target.bow;
    g.tmg = target.magic;
    g.tar = target.armor;

    switch (c.govskill) {
    case 0: DoSound(QStringLiteral("skl_sword")); break;
    case 1: DoSound(QStringLiteral("skl_bow")); break;
    case 2: DoSound(QStringLiteral("skl_magic")); break;
    case 3: DoSound(QStringLiteral("skl_armour")); break;
    default: break;
    }

    // Only the player is checked for costs; a monster's card always goes on. Each short resource
    // gets its own notice.
    if (side != 1 && (user.hp < c.hpc || user.mana < c.mc)) {
        if (c.mc > user.mana)
            notice(s(75), s(76), rfp_top);
        if (c.hpc > user.hp)
            notice(s(75), s(77), rfp_top);
        return;
    }

    // The played card starts its flight from where it was. Its picture is set
    // only now: a card refused for its costs is not shown as played.
    if (side == 0) {
        // The player's card is tracked in ucn2, ucf2 and cimx2, the monster's in ucn, ucf1 and
        // cimx1.
        g.ucn2 = acd;
        // From the hand card's button; without its sprite, from the button's record.
        const gamebutton& b = g.gbtnv[10 + no];
        const scene::HudSprite* button = hud().gbtn[10 + no];
        const QPointF p = button ? button->center() : QPointF(b.x, b.y);
        g.ucf2.sx = g.ucf2.x = p.x();
        g.ucf2.sy = g.ucf2.y = p.y();
        g.cimx2 = true;
    } else {
        g.ucn = acd;
        const scene::HudSprite* monster = hud().monster_img;
        const QPointF p = monster ? monster->center() : QPointF();
        g.ucf1.sx = g.ucf1.x = p.x();
        g.ucf1.sy = g.ucf1.y = p.y();
        g.cimx1 = true;
    }

    const QString opening = words({user.name, s(103), c.name}) + QLatin1Char('.');
    log(opening + QLatin1Char(' '));
    QStringList bmsgk{opening};

    int32_t dmg = 0;
    // The damage chain runs only for a card with hit damage or percent damage. Percent damage is
    // added after the chain, below.
    if (c.dmgph > 0 || c.dmgperc > 0) {
        // Base damage is mindam plus a draw bounded by the span up to dmgph.
        dmg = add32(Random(sat32(int64_t(c.dmgph) - c.mindam)), c.mindam);
        log(s(133) + QStringLiteral(": ") + num(dmg));

        if (dmg > 0) {
            // Example: base 10 with gsl 52 gives 10 plus 5.2, rounded to 15.
            dmg = scaled(dmg, gsl);
            log(s(135) + QStringLiteral(": ") + num(pctOf(dmg, gsl)) + QStringLiteral(" (") + num(dmg)
                + QLatin1Char(')'));
        }

        // Armor takes its raw skill as a percent of the damage. Protection adds a flat amount.
        // Piercing removes a drawn percent of the armor. A freeze on the user makes the armor a
        // quarter larger.
        int32_t a = pctOf(dmg, target.armor);
        if (target.e[et_protection] > 0)
            a = add32(a, target.estr[et_protection]);
        if (user.e[et_piercing] > 0) {
            const int32_t r = Random(user.estr[et_piercing]);
            a = dround(real(a) - real(int64_t(r) * a) / 100);
        }
        if (user.e[et_freeze] > 0)
            a = dround(real(a) * 1.25L);
        // Damage may go below zero here; the clamp at the end of the chain handles that.
        dmg = add32(dmg, -int64_t(a));
        log(s(136) + QStringLiteral(": ") + num(a) + QStringLiteral(" (") + num(dmg) + QLatin1Char(')'));

        // Sword and bow add a strength bonus; magic and armor add an intelligence bonus. Example:
        // attribute 30 and a draw of 5 add 20 percent of the damage.
        const bool physical = c.govskill == 0 || c.govskill == 1;
        const int32_t A = physical ? u.str : u.intl;
        const int32_t r = Random(dround(real(A) / 2));
        const int32_t b = dround((real(r) + real(A) / 2) * dmg / 100);
        dmg = add32(dmg, b);
        log(s(physical ? 137 : 208) + QStringLiteral(": ") + num(b) + QStringLiteral(" (") + num(dmg)
            + QLatin1Char(')'));

        if (target.spec == c.bont) {
            dmg = add32(dmg, pctOf(dmg, c.bonam));
            log(s(138) + QStringLiteral(": ") + num(pctOf(dmg, c.bonam)) + QStringLiteral(" (") + num(dmg)
                + QLatin1Char(')'));
        }

        if (user.e[et_weakness] > 0) {
            dmg = dround(real(dmg) / 2);
            log(s(139) + QStringLiteral(": ") + num(dmg));
        }

        // The dodge is a whole multiple of the damage, drawn from the target's boosted speed over
        // 100.
        const int32_t d = sat32(int64_t(Random(dround(real(t.spd) / 100))) * dmg);
        dmg = add32(dmg, -int64_t(d));
        log(s(140) + QStringLiteral(": ") + num(d) + QStringLiteral(" (") + num(dmg) + QLatin1Char(')'));

        if (user.e[et_double_damage] > 0) {
            dmg = sat32(int64_t(dmg) * 2);
            log(s(141) + QStringLiteral(": ") + num(dmg));
        }

        // Frenzy multiplies the damage by 1 plus a draw bounded by the frenzy's length.
        if (user.e[et_frenzy] > 0) {
            const int32_t m = add32(Random(user.e[et_frenzy]), 1);
            dmg = sat32(int64_t(dmg) * m);
            log(s(142) + QStringLiteral(": ") + num(m) + QStringLiteral(" (") + num(dmg) + QLatin1Char(')'));
        }

        // Negative damage becomes 1, while zero stays 0 and later shows no hit.
        if (dmg < 0)
            dmg = 1;
    }

    // This part ignores armor and all bonuses. Example: target hp 200 and dmgperc 10 add 20.
    const int32_t p = pctOf(target.hp, c.dmgperc);
    dmg = add32(dmg, p);
    log(s(134) + QStringLiteral(": ") + num(p) + QStringLiteral(" (") + num(dmg) + QLatin1Char(')'));

    // Healing is scaled by gsl and may get the species bonus. Each healing perk then multiplies
    // it, by 2 times the perk count.
    int32_t heal = c.addhp;
    if (heal > 0) {
        heal = scaled(heal, gsl);
        if (user.spec == c.bont)
            heal = add32(heal, pctOf(heal, c.bonam));
        const int n = CheckCodedPerkEff(user, cpe_healing);
        if (n > 0)
            heal = sat32(int64_t(heal) * 2 * n);
    }

    int32_t rmana = c.addmp;
    if (rmana > 0) {
        rmana = scaled(rmana, gsl);
        if (user.spec == c.bont)
            rmana = add32(rmana, pctOf(rmana, c.bonam));
    }

    // Mana is cut back only here, before this card's mana is added at the end.
    if (user.mana > user.manamax)
        user.mana = user.manamax;

    // A zero strength falls back to the length. Both are scaled by gsl only when the strength and
    // the type are positive.
    const int etr = cardEffect;
    int32_t elg = c.efflgth;
    int32_t es = c.effstrgth != 0 ? c.effstrgth : c.efflgth;
    const QString ename = GetETypeName(etr, g.strarr);
    if (es > 0 && etr > 0) {
        elg = scaled(elg, gsl);
        es = scaled(es, gsl);
    }

    bool critical = false;
    // The crit draw happens only when the perk is owned. A crit multiplies damage by 2 times the
    // perk count, after every reduction above.
    if (const int n = CheckCodedPerkEff(user, cpe_crit); n > 0 && Random(100) > 89) {
        dmg = sat32(int64_t(dmg) * 2 * n);
        critical = true;
        log(s(178) + QStringLiteral(" (") + num(dmg) + QLatin1Char(')'));
    }

    // A drawn percent, plus the perk count capped at 50, is removed. Example: count 3 and a draw
    // of 20 cut 100 to 77.
    if (int n = CheckCodedPerkEff(target, cpe_damage_reduction); n > 0) {
        n = std::min(n, 50);
        const int32_t r = Random(51);
        dmg = add32(dmg, -int64_t(dround(real((int64_t(r) + n) * dmg) / 100)));
        log(s(193) + QStringLiteral(" (") + num(dmg) + QLatin1Char(')'));
    }

    if (es > 0 && etr > 0) {
        // Onto one fighter: its species may strengthen the effect; accumulating
        // cards add to what is running.
        auto put = [&](character& who) {
            // The species bonus changes es itself, so the sentence and the special effects below
            // see the raised strength.
            if (who.spec == c.bont)
                es = add32(es, pctOf(es, c.bonam));
            if (c.accum) {
                who.e[etr] = add32(who.e[etr], elg);
                who.estr[etr] = add32(who.estr[etr], es);
            } else {
                who.e[etr] = elg;
                who.estr[etr] = es;
            }
        };
        // effdir 0 targets the user, 1 the target. Stun immunity on the receiver blocks a stun.
        // Any other direction places nothing, but the special effects below still run.
        if (c.effdir == 0 && !(etr == et_stun && user.e[et_stun_immunity] != 0)) {
            put(user);
            bmsgk << words({user.name, s(69), ename, s(70), num(elg), s(71)}) + QLatin1Char('.');
        } else if (c.effdir == 1 && !(etr == et_stun && target.e[et_stun_immunity] != 0)) {
            put(target);
            bmsgk << words({user.name, s(72), ename, s(73), target.name, s(70), num(elg), s(71)})
                         + QLatin1Char('.');
        }

        // Each point of strength clears one random effect slot from 1 to 10 on the user, even one
        // that is not running.
        if (etr == et_cleanse) {
            for (int32_t i = 0; i < es; ++i) {
                const int k = Random(10) + 1;
                user.e[k] = 0;
                if (i < kMaxRepeatSentences)
                    bmsgk << words({user.name, s(74) + GetETypeName(k, g.strarr)}) + QLatin1Char('.');
            }
            es = 0;
        } else if (etr == et_drain) {
            if (target.spec == c.bont)
                es = add32(es, pctOf(es, c.bonam));
            heal = add32(heal, es);
            dmg = add32(dmg, es);
            bmsgk << words({user.name, s(147), num(es), s(148), target.name}) + QLatin1Char('.');
            es = 0;
        } else if (etr == et_cure_stun) {
            // Stun drops by a tenth of the governing value, never below 0. The sentence is added
            // even when the user was not stunned.
            if (user.e[et_stun] > 0) {
                int32_t x = 0;
                switch (c.govskill) {
                case 0: x = u.str; break;
                case 1: x = u.spd; break;
                case 2: x = user.magic; break;
                case 3: x = user.armor; break;
                default: break;
                }
                user.e[et_stun] = std::max(add32(user.e[et_stun], -int64_t(dround(real(x) / 10))), 0);
            }
            bmsgk << words({user.name, s(196)}) + QLatin1Char('.');
        } else if (etr == et_cure_bleeding) {
            // One turn of bleeding per point of strength, at least one, until
            // the strength or the bleeding is used up.
            const QString line = words({user.name, s(74) + GetETypeName(et_bleeding, g.strarr)}) + QLatin1Char('.');
            const int64_t bleeding = user.e[et_bleeding];
            // Example: bleeding 5 with strength 3 adds three sentences and leaves bleeding at 2.
            // Bleeding 0 still adds one sentence.
            int64_t steps = std::max<int64_t>(bleeding, 1);
            if (es >= 1)
                steps = std::min<int64_t>(steps, es);
            for (int64_t i = 0; i < std::min<int64_t>(steps, kMaxRepeatSentences); ++i)
                bmsgk << line;
            const int64_t bleed = bleeding - steps;
            user.e[et_bleeding] = sat32(std::max<int64_t>(bleed, 0));
            // Clears any cure-bleeding effect that put placed, so it does not stay running.
            user.e[et_cure_bleeding] = 0;
            es = 0;
        }
    }

    // The script learns which side played through cside. It runs after every amount is worked out
    // but before any is applied.
    g.cside = side;
    callSeam(battleHost().runCardScript, acd);

    if (dmg > 0) {
        log(s(143) + QStringLiteral(": ") + num(dmg));
        // A crit is marked in the sentence and by a trailing '!' on the damage pop.
        target.hp = add32(target.hp, -int64_t(dmg));
        QString line = words({user.name, s(64), target.name, s(65), num(dmg), s(66)});
        if (critical)
            line += QLatin1Char(' ') + s(178);
        bmsgk << line;
        AddDmgPop(side, critical ? num(dmg) + QLatin1Char('!') : num(dmg), 0);
    }
    if (heal > 0) {
        user.hp = add32(user.hp, heal);
        bmsgk << words({user.name, s(68), num(heal), s(66)});
        // The healing is capped at hpmax only after the sentence records the full amount.
        user.hp = std::min(user.hp, user.hpmax);
        AddDmgPop(side, num(heal), 1);
    }
    if (rmana > 0) {
        user.mana = add32(user.mana, rmana);
        bmsgk << words({user.name, s(67), num(rmana), s(66)});
        AddDmgPop(side, num(rmana), 2);
    }

    UpdateBmsg(bmsgk.join(QLatin1Char(' ')));

    // Only the player's plays can raise a skill, and the monster makes no draw here. The first
    // draw must beat the raw skill, so a high skill rises rarely. The second draw is made only
    // when the first passes.
    if (side == 0 && Random(100) > gslc && Random(100) < g.skupch) {
        auto xp = [&](int reason, int amount) {
            AddXP(reason, amount, user);
        };
        switch (c.govskill) {
        case 0: user.bsw = add32(user.bsw, 1); xp(xr_sword, user.sword); break;
        case 1: user.bbw = add32(user.bbw, 1); xp(xr_bow, user.bow); break;
        case 2: user.bmg = add32(user.bmg, 1); xp(xr_magic, user.magic); break;
        case 3: user.bar = add32(user.bar, 1); xp(xr_armor, user.armor); break;
        default: break;
        }
    }

    // A fighter in frenzy pays no costs. A monster pays hit points but never mana. Costs come
    // last, after the damage and healing.
    if (user.e[et_frenzy] <= 0) {
        user.hp = add32(user.hp, -int64_t(c.hpc));
        // A damage number stands over the fighter that loses the points.
        if (c.hpc > 0)
            AddDmgPop(1 - side, num(c.hpc), 0);
        // A pop of type 0 stands over the other side of the side given, so passing 1 - side places
        // it over the paying user.
        if (side == 0) {
            user.mana = add32(user.mana, -int64_t(c.mc));
            if (c.mc > 0)
                AddDmgPop(0, QLatin1Char('-') + num(c.mc), 2);
        }
    }
}

} // namespace mf
