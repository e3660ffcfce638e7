/*
 * Starts battles, keeps the queue of waiting ones, deals hands, and handles the player's draw,
 * skip and deck-toggle actions. StartBattle takes a given monster index, or a random one that fits
 * the level. startFrom copies that monster into g.enemy and scales its stats by lsk and
 * difficulty, and it may pump the monster up to the player's level. It then refills both fighters'
 * vitals, deals both hands and draws who moves first. ProcessBattleQueue starts the head of
 * battlelist when no battle runs, then shifts the queue down. Once the queue is empty, hpkept and
 * mpkept are cleared, so the next battle starts at full vitals.
 */
#include "rules/battle.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/numbers.h"
#include "core/random.h"
#include "platform/forms/guard.h"
#include "ui/battlehud.h"
#include "ui/carddesc.h"
#include "ui/hud.h"
#include "ui/requestform.h"

#include <algorithm>
#include <exception>

namespace mf {

namespace {

// The name that marks an empty monster slot.
const QString noMonster = QStringLiteral("none");

QString num(long long v) { return QString::number(v); }

// A monster that may be met on this level.
bool fitsLevel(int i)
{
    // The level test is done in 64 bits. Example: level 3 and player level 5 admit monsters below
    // level 10 that are not bosses and are enabled in monsterlist.
    const GameState& g = G();
    if (!g.monsters.inRange(i))
        return false;
    const character& m = g.monsters[i];
    return int64_t(m.lvl) - g.player.lvl < int64_t(g.level) + 2 && !m.boss && m.name != noMonster
           && g.monsterlist[i];
}

// (0.25 n + 1) times the value, for n owned perks of the given code.
int32_t perkScaled(const character& c, int code, int32_t v)
{
    // Example: two owned perks of the code give 1.5 times the value, so 100 becomes 150.
    const int n = CheckCodedPerkEff(c, code);
    if (n > 0)
        return dround((0.25L * n + 1.0L) * v);
    return v;
}

// Full battle hit points and mana, effects cleared, starting effects from perks.
void setBattleVitals(character& c, bool veteran)
{
    // Hit points come from endurance times five, mana from intelligence. Example: endurance 20
    // gives hpmax 100, or 150 with two perks of code 6.
    c.hpmax = sat32(int64_t(c.endurance) * 5);
    c.hpmax = perkScaled(c, 6, c.hpmax);
    c.hp = c.hpmax;
    c.manamax = c.intelligence;
    c.manamax = perkScaled(c, 7, c.manamax);
    c.mana = c.manamax;
    c.e.fill(0);
    c.estr.fill(0);
    if (const int n = CheckCodedPerkEff(c, 8); n > 0)
        c.e[3] = 2 * n;
    // Only the player's start passes veteran, so the code-14 starting effect never reaches a
    // monster.
    if (veteran) {
        if (const int n = CheckCodedPerkEff(c, 14); n > 0) {
            c.e[8] = 2 * n;
            c.estr[8] = 20;
        }
    }
}

int32_t scaled(int32_t x)
{
    const GameState& g = G();
    // Example: x 40 with lsk 0.5 gives 60, and difficulty 10 then doubles it through diffmod,
    // giving 120.
    x = dround(real(x) + real(x) * real(g.lsk));
    return diffmod(g.difficulty, x);
}

void autoPump(character& en, const character& pl)
{
    // L is the level gap. Callers pass only an enemy below the player, so L is at least 1.
    // Example: L 8 gives 6 plus a draw below about 4. A result of zero or below is raised to 1, so
    // the enemy always gains at least one level.
    const int64_t L = int64_t(pl.lvl) - en.lvl;
    int64_t g = int64_t(Random(dround(L * 0.5L))) + L - dround(L * 0.25L);
    if (g <= 0)
        g = 1;
    // Each gained level adds ten skill points and four attribute points, each to a stat drawn at
    // random.
    for (int64_t t = 0; t < 10 * g; ++t) {
        int32_t* skill[] = {&en.sword, &en.bow, &en.magic, &en.armor};
        ++*skill[Random(4)];
    }
    for (int64_t t = 0; t < 4 * g; ++t) {
        int32_t* attr[] = {&en.strength, &en.intelligence, &en.speed, &en.endurance};
        ++*attr[Random(4)];
    }
    en.lvl = sat32(int64_t(en.lvl) + g);
}

void startFrom(int m)
{
    GameState& g = G();
    // An index outside the table or an empty slot is no monster to fight.
    if (!g.monsters.inRange(m) || g.monsters[m].name == noMonster)
        throw GameError(QStringLiteral("No monster ") + num(m));
    // The fight uses a copy, so scaling and pumping never change the monster table.
    g.eno = m;
    g.enemy = g.monsters[m];

    character& en = g.enemy;
    // All eight stats are scaled before the vitals below, because hpmax and manamax are derived
    // from the scaled endurance and intelligence.
    for (int32_t* x : {&en.strength, &en.intelligence, &en.speed, &en.endurance, &en.sword, &en.magic,
                       &en.bow, &en.armor})
        *x = scaled(*x);

    if (g.autopump && en.lvl < g.player.lvl)
        autoPump(en, g.player);

    const QString opening = g.strarr[63] + QStringLiteral(" ") + en.name + QStringLiteral(" (") + num(m)
                            + QStringLiteral(")");
    UpdateBmsg(opening);
    callSeam(battleHost().AddToBattleLog, opening);

    // Effects are cleared for both fighters on every start.
    setBattleVitals(g.player, true);
    setBattleVitals(en, false);

    VisualizeBattle(g.eno);

    // Setting luc to -1 means no slot counts as last used. The forced shuffles below redraw all
    // six slots anyway.
    g.player.luc = -1;
    en.luc = -1;
    g.keepturn = false;

    ShuffleHand(g.player, true);
    ShuffleHand(g.enemy, true);

    // The player moves first only on a strictly higher draw; a tie goes to the monster (turn 1).
    const int32_t a = Random(g.player.speed);
    const int32_t b = Random(g.enemy.speed);
    g.turn = a > b ? 0 : 1;

    g.btlmode = true;
    // These come after setBattleVitals, which would otherwise overwrite them with full values.
    if (g.hpkept != -1)
        g.player.hp = g.hpkept;
    if (g.mpkept != -1)
        g.player.mana = g.mpkept;
}

void showBox(const QString& text)
{
    forms::showMessage(text);
}

} // namespace

// The multiplier is d cubed over 1000, plus 1. Example: difficulty 10 gives 2, so par 60 becomes
// 120. Difficulty 0 leaves par unchanged.
int diffmod(int d, int par)
{
    const real d3 = real(d) * real(d) * real(d);
    return dround(real(par) * (d3 * 0.5L / 500.0L + 1.0L));
}

int GetRandomMonsterToFight()
{
    const GameState& g = G();
    // The scan covers indices 0 to range minus 1, capped at 100. Example: monstersno 5 gives range
    // 4 and scans 0 to 3. A table of one monster or fewer scans only index 0.
    const int32_t range = g.monstersno - 1;
    // Decide first whether any monster fits, so the draws below always end.
    const int top = range <= 0 ? 0 : int(std::min<int64_t>(range - 1, 100));
    bool any = false;
    for (int i = 0; i <= top && !any; ++i)
        any = fitsLevel(i);
    if (!any)
        throw GameError(QStringLiteral("No monster fits this level"));
    for (;;) {
        const int i = Random(range);
        if (fitsLevel(i))
            return i;
    }
}

void StartBattle(int fo)
{
    GameState& g = G();
    try {
        // The monster picture is shrunk before the new battle is drawn.
        if (scene::HudSprite* picture = hud().monster_img)
            picture->setSize(10, 10);
        callSeam(battleHost().ShowBattleLog);
        g.ucn = -1;
        g.ucn2 = -1;
        // fo of -1 asks for a random fitting monster; any other value is used as the index.
        const int m = fo == -1 ? GetRandomMonsterToFight() : fo;
        startFrom(m);
    } catch (const std::exception&) {
        showBox(QStringLiteral("Error starting battle."));
    }
}

void AddToBL(int mn)
{
    GameState& g = G();
    // Eleven slots, with -2 marking a free one. The monster goes into the first free slot, and
    // nothing happens when all eleven are taken.
    for (int i = 0; i <= 10; ++i) {
        if (g.battlelist[i] == -2) {
            g.battlelist[i] = mn;
            return;
        }
    }
}

void ProcessBattleQueue()
{
    GameState& g = G();
    // The queue waits while a battle is running. The head is read only when no battle runs, so a
    // queued entry starts only after the current battle ends.
    if (g.battlelist[0] != -2 && !g.btlmode) {
        // The entry is used up whether or not the battle starts.
        struct Shift {
            // Runs when the scope ends, even by an exception, so every entry moves down one and
            // slot 10 becomes free.
            ~Shift()
            {
                GameState& g = G();
                for (int i = 0; i <= 9; ++i)
                    g.battlelist[i] = g.battlelist[i + 1];
                g.battlelist[10] = -2;
            }
        } shift;
        StartBattle(g.battlelist[0]);
    }
    // With the queue empty, the kept values are dropped, so the next battle starts fresh.
    if (g.battlelist[0] == -2) {
        g.hpkept = -1;
        g.mpkept = -1;
    }
}

void ShuffleHand(character& hando, bool forceall)
{
    GameState& g = G();
    // The player's hand is the player's own record, whatever names the fighters carry.
    const bool isPlayer = &hando == &g.player;
    for (int i = 0; i <= 5; ++i) {
        int stage = 2;
        int64_t att = 0;
        int32_t k = 0;
        try {
            // A running effect 21 freezes the whole hand. Otherwise a slot is redrawn when all are
            // forced, when it held the last played card, or when a fighter below speed 35 did not
            // keep the turn.
            const bool redraw = hando.e[21] == 0
                                && (forceall || i == hando.luc || (hando.speed < 35 && !g.keepturn));
            if (!redraw)
                continue;
            stage = 3;
            auto zoom = [&] {
                if (scene::HudSprite* face = hud().cardind[i]; isPlayer && face)
                    face->setSize(float(sat32(int64_t(g.gbtnv[10 + i].w) * 2)),
                               float(sat32(int64_t(g.gbtnv[10 + i].h) * 2)));
            };
            // A card must be known and enabled in the deck, and for the player also switched on in
            // spellen. After 100000 failed draws the search stops.
            for (;;) {
                k = Random(g.totcards);
                ++att;
                if (hando.spellbook[k] && g.deck[k].enabled && (!isPlayer || hando.spellen[k])) {
                    zoom();
                    break;
                }
                if (att > 100000)
                    break;
            }
            // The fallback ignores spellen, so the player may get a card they switched off.
            if (att > 100000) {
                stage = 4;
                // The lowest known card; none known leaves the slot empty.
                int32_t found = -1;
                for (int32_t c = 0; c <= 1000; ++c) {
                    k = c;
                    if (hando.spellbook[c] && g.deck[c].enabled) {
                        found = c;
                        break;
                    }
                }
                k = found;
                if (found >= 0)
                    zoom();
            }
            // stage tells the error message which step failed.
            stage = 5;
            hando.hand[i] = k;
        } catch (const std::exception&) {
            showBox(QStringLiteral("Shuffle error: stage=") + num(stage) + QStringLiteral(" (") + hando.name
                    + QStringLiteral(", att=") + num(att) + QStringLiteral(", i=") + num(i)
                    + QStringLiteral(", k=") + num(k) + QStringLiteral(")"));
        }
    }
    // Clearing luc keeps the last played slot from being redrawn again on the next shuffle.
    hando.luc = -1;

    // With effect 21 running, each slot may be replaced by card 49, with a chance that depends on
    // the count of code-15 perks. With no such perk, no draws are made.
    if (hando.e[21] > 0) {
        const int n = CheckCodedPerkEff(hando, 15);
        for (int i = 0; i <= 5; ++i)
            if (Random(10 * n) < dround(10.0L * n / 2.0L))
                hando.hand[i] = 49;
    }

    // Tooltips are always built from the player's hand, whichever hand was shuffled. A slot
    // outside the deck gets an empty name and info.
    if (g.showtooltips) {
        for (int i = 0; i <= 5; ++i) {
            const int32_t c = g.player.hand[i];
            QString name, info;
            if (g.deck.inRange(c)) {
                name = g.deck[c].name;
                info = ShowCardInfo(c);
            }
            g.gbtnv[10 + i].tooltip = name + QStringLiteral("\r\n") + QString(26, QLatin1Char('-'))
                                      + QStringLiteral("\r\n") + info;
        }
    }
}

void PlayerDrawCard(int n)
{
    GameState& g = G();
    UseCard(n, 0, g.player, g.enemy);
    // A kept turn is used up once; otherwise the turn passes to the other side.
    if (g.keepturn)
        g.keepturn = false;
    else
        ++g.turn;
    g.ia = false;
}

void SkipTurn()
{
    GameState& g = G();
    // At speed 35 or more, the first skip in a turn redraws the whole hand and keeps the turn.
    // Trace: first skip shuffles and sets keepturn, then clears it at once without advancing the
    // turn. A second skip finds skipped set, advances the turn and resets skipped.
    if (g.turn == 0 && g.player.speed >= 35 && !g.skipped) {
        ShuffleHand(g.player, true);
        g.keepturn = true;
        g.skipped = true;
    }
    if (g.keepturn) {
        g.keepturn = false;
    } else {
        ++g.turn;
        g.skipped = false;
    }
    g.ia = false;
}

void ToggleSpell(int sts)
{
    GameState& g = G();
    character& p = g.player;
    if (!p.spellen.inRange(sts))
        return;
    // Switching a card on is always allowed.
    if (!p.spellen[sts]) {
        p.spellen[sts] = true;
        return;
    }
    int known = 0, enabled = 0;
    for (int i = 0; i <= 1000; ++i) {
        if (p.spellbook[i]) {
            ++known;
            if (p.spellen[i])
                ++enabled;
        }
    }
    // Nothing known counts as an empty share: the deck stays.
    const real share = known > 0 ? real(enabled) / real(known) : 0.0L;
    // The share counts the card being switched off. Example: 9 known and 4 on gives 0.44, so it is
    // switched off. 3 known and 1 on gives 0.33, so it stays and a notice is shown.
    if (share > 0.34L)
        p.spellen[sts] = false;
    else
        ShowRequestForm(g.strarr[283], g.strarr[284], 0, rfc_notice, 0, QString());
}

int CheckCodedPerkEff(const character& chr, int n)
{
    const GameState& g = G();
    int count = 0;
    // Only perk slots 0 to 100 are counted.
    for (int i = 0; i <= 100; ++i)
        if (chr.perks[i] && g.bperks[i].addcoded == n)
            ++count;
    return count;
}

} // namespace mf
