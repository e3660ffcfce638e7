#include "rules/turns.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "core/random.h"
#include "rules/battle.h"
#include "rules/progress.h"
#include "ui/battlehud.h"
#include "ui/requestform.h"

#include <cmath>

namespace mf {

namespace {

// Coded perk effects read here.
constexpr int cpe_revive = 2;
constexpr int cpe_escape = 5;
constexpr int cpe_mana_surge = 12;
constexpr int cpe_veteran = 14;
constexpr int cpe_hand_chaos = 15;

// Effect types read here.
constexpr int et_stun = 1;
constexpr int et_regeneration = 5;
constexpr int et_poison = 7;
constexpr int et_confusion = 9;
constexpr int et_bleeding = 10;
constexpr int et_mana_regen = 14;

// Floating number kinds.
constexpr int pop_damage = 0;
constexpr int pop_mana = 2;

constexpr int xr_battle = 1;


QString str(int i) { return G().strarr[i]; }

int32_t add(int32_t a, int64_t b) { return sat32(int64_t(a) + b); }
int32_t mul(int64_t a, int64_t b)
{
    // Both factors are 32-bit values, so the product fits in 64 bits.
    return sat32(a * b);
}

void logLine(const QString& line) { callSeam(battleHost().AddToBattleLog, line); }

void addXP(int amount)
{
    AddXP(xr_battle, amount, G().player);
}

void clearEffects(character& c)
{
    for (int k = 1; k <= 100; ++k) {
        c.e[k] = 0;
        c.estr[k] = 0;
    }
}

// Both fighters' effects end with the battle, and its display goes.
void closeBattle()
{
    GameState& g = G();
    clearEffects(g.player);
    clearEffects(g.enemy);
    VisualizeBattle(0);
}

bool cardFlying()
{
    const GameState& g = G();
    return g.cimx1 || g.cimx2;
}

// Damage over time of one fighter. The number stands over the one who is hurt:
// damage numbers are placed by the acting side, so the other side is passed.
void damageOverTime(character& c, int acting)
{
    if (c.e[et_poison] > 0) {
        const int32_t d = c.estr[et_poison];
        c.hp = add(c.hp, -int64_t(d));
        AddDmgPop(acting, QString::number(d), pop_damage);
        logLine(str(240) + QStringLiteral(": ") + QString::number(d));
    }
    if (c.e[et_bleeding] > 0) {
        const int32_t d = c.e[et_bleeding];
        c.hp = add(c.hp, -int64_t(d));
        AddDmgPop(acting, QString::number(d), pop_damage);
        logLine(str(239) + QStringLiteral(": ") + QString::number(d));
    }
}

// hp over hpmax; a maximum of 0 or less counts as an empty bar.
real ratio(int32_t v, int32_t max) { return max > 0 ? real(v) / real(max) : 0; }

bool validCard(int32_t id) { return id >= 0 && id <= 1000; }
bool validEffect(int32_t et) { return et >= 1 && et <= 100; }

} // namespace

void CheckBattleEnd()
{
    GameState& g = G();
    if (!g.btlmode || cardFlying())
        return;
    if (g.player.hp > 0 && g.enemy.hp > 0)
        return;

    if (g.player.hp <= 0 && CheckCodedPerkEff(g.player, cpe_revive) > 0 && Random(100) <= 9)
        g.player.hp = dround(real(g.player.hpmax) / 10);
    if (g.player.hp <= 0) {
        PlayerDiesInBattle();
        return;
    }
    g.btlmode = false;
    g.hpkept = g.player.hp;
    g.mpkept = g.player.mana;
    if (g.enemy.hp <= 0)
        addXP(mul(g.enemy.hpmax, g.enemy.lvl));
    closeBattle();
}

void PlayerDiesInBattle()
{
    GameState& g = G();
    g.btlmode = false;
    for (int i = 0; i <= 10; ++i)
        g.battlelist[i] = -2;
    g.hpkept = -1;
    g.mpkept = -1;
    KillPlayer();
    closeBattle();
}

void ScheduleTurn()
{
    GameState& g = G();
    if (!g.btlmode || cardFlying())
        return;
    if (g.player.hp <= 0 || g.enemy.hp <= 0)
        return;
    if (g.turn == 0) {
        PlayerBTurn();
    } else if (g.turn == 1) {
        // A pending keepturn lets the monster play again on the next pass.
        if (g.keepturn)
            g.keepturn = false;
        else
            g.turn = 2;
        MonsterTurn();
    }
}

void EndTurnCycle()
{
    GameState& g = G();
    if (g.turn > 1) {
        downeff();
        g.turn = 0;
    }
    if (g.turn < 0)
        g.turn = 0;
}

void PlayerBTurn()
{
    GameState& g = G();
    // Confusion is rolled once per turn: ia holds until the player acts.
    if (g.player.e[et_confusion] > 0 && !g.ia) {
        const int32_t n = CheckCodedPerkEff(g.player, cpe_hand_chaos);
        const int32_t tenN = mul(10, n);
        if (Random(tenN) < dround(real(tenN) / 2))
            PlayerDrawCard(Random(6));
        else
            g.ia = true;
    }

    const int32_t n = CheckCodedPerkEff(g.player, cpe_mana_surge);
    if (n > 0 && g.manado) {
        const int32_t totmb = mul(Random(dround(real(g.player.intelligence) / 10)), n);
        g.player.mana = add(g.player.mana, totmb);
        AddDmgPop(0, QString::number(totmb), pop_mana);
        if (g.player.mana > g.player.manamax)
            g.player.mana = g.player.manamax;
        g.manado = false;
    }
}

void MonsterTurn()
{
    GameState& g = G();
    g.skipped = false;
    ShuffleHand(g.enemy, false);
    ShuffleHand(g.player, false);

    damageOverTime(g.player, 1);

    int slot = MonsterAI();
    if (slot == -1 || slot > 5)
        slot = Random(6);
    UseCard(slot, 1, g.enemy, g.player);

    damageOverTime(g.enemy, 0);

    // The player's mana comes back a little every cycle; the monster's never.
    int32_t r = Random(dround(real(g.player.magic) / 10));
    if (g.player.e[et_mana_regen] > 0)
        r = add(r, g.player.estr[et_mana_regen]);
    g.player.mana = add(g.player.mana, r);
    if (r > 0)
        AddDmgPop(0, QStringLiteral("+") + QString::number(r), pop_mana);
    if (g.player.mana > g.player.manamax)
        g.player.mana = g.player.manamax;

    VisualizeBattle(g.eno);
}

int MonsterAI()
{
    GameState& g = G();
    const character& en = g.enemy;
    const character& pl = g.player;
    const real P = ratio(pl.hp, pl.hpmax);
    const real M = ratio(en.hp, en.hpmax);

    int best = -1;
    int32_t bestScore = 0;
    for (int i = 0; i <= 5; ++i) {
        const int32_t id = en.hand[i];
        // An empty slot (or a card id outside the deck) is never chosen.
        if (!validCard(id)) {
            g.cardball[i] = 0;
            continue;
        }
        const card& c = g.deck[id];

        int32_t score = dround(real(c.dmgph) + real(pl.hpmax) * real(c.dmgperc) / 100);
        score = mul(score, P < 0.25L ? 2 : 1);
        score = add(score, mul(c.addhp, M < 0.25L ? 2 : 1));

        int32_t w = (M < 0.25L || P < 0.25L) ? 1 : (M > 0.75L ? 20 : 10);
        // Effect types outside the table count as no effect.
        if (c.addeffect != 0 && validEffect(c.addeffect)) {
            const bool fresh = (c.effdir == 0 && en.e[c.addeffect] == 0) ||
                               (c.effdir == 1 && pl.e[c.addeffect] == 0);
            if (fresh) {
                const real amount = (real(w) * c.efflgth + real(w) * c.effstrgth) / 2;
                score = add(score, dround(amount));
            }
        }
        if (M < 0.25L)
            w = 40;
        if (c.addeffect == et_regeneration && c.effdir == 0 && en.e[et_regeneration] == 0)
            score = add(score, mul(mul(2, w), c.efflgth));

        g.cardball[i] = score;
        // The first of equal scores wins; nothing at 0 or below is worth playing.
        if (score > 0 && score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void downeff()
{
    GameState& g = G();
    for (int k = 1; k <= 100; ++k) {
        if (g.player.e[k] > 0)
            --g.player.e[k];
        if (g.enemy.e[k] > 0)
            --g.enemy.e[k];
    }
}

void TryToEscape()
{
    GameState& g = G();
    real ecb = CheckCodedPerkEff(g.player, cpe_escape) > 0 ? 0.25L : 0;
    if (g.player.e[et_stun] > 0)
        ecb -= 0.5L;
    if (g.enemy.e[et_stun] > 0)
        ecb += 0.5L;

    // Plain comparisons: nothing here divides by the enemy's speed.
    const int32_t te1 = dround(real(Random(g.player.speed)) * (1 + ecb));
    const int32_t te2 = g.enemy.speed;

    if (te1 > te2) {
        g.btlmode = false;
        int32_t givexp = dround(real(g.enemy.hpmax) * real(g.enemy.lvl) / 4);
        givexp = add(givexp, mul(CheckCodedPerkEff(g.player, cpe_veteran), givexp));
        addXP(givexp);
        clearEffects(g.player);
        clearEffects(g.enemy);
        VisualizeBattle(0);
    } else {
        ShowRequestForm(str(248),
                        str(250) + QStringLiteral(": ") + QString::number(te1) + QStringLiteral(". ") +
                            str(251) + QStringLiteral(": ") + QString::number(te2),
                        rft_ok, rfc_notice, rfp_centre, QString());
    }
}

} // namespace mf
