#include "rules/battle.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "support/playedsounds.h"
#include "support/testgame.h"
#include "ui/hud.h"

#include <QStringList>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace mf {
namespace {

using Ranges = std::vector<int32_t>;

class CardUseTest : public test::GameTest {
protected:
    CardUseTest()
    {
        GameState& g = G();
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QStringLiteral("s%1").arg(i);
        g.ucn = g.ucn2 = -1;

        character& p = g.player;
        p.name = QStringLiteral("Hero");
        p.strength = 20, p.intelligence = 10, p.speed = 30, p.endurance = 10;
        p.sword = 20, p.bow = 10, p.magic = 10, p.armor = 10;
        p.hp = 50, p.hpmax = 60, p.mana = 10, p.manamax = 10;
        p.spec = 0;
        p.luc = -1;

        character& e = g.enemy;
        e.name = QStringLiteral("Rat");
        e.strength = 10, e.intelligence = 50, e.speed = 100, e.endurance = 10;
        e.sword = 10, e.bow = 10, e.magic = 20, e.armor = 10;
        e.hp = 40, e.hpmax = 100, e.mana = 0, e.manamax = 5;
        e.spec = 2;

        // 0: a sword cut with a bonus against demons.
        card& slash = g.deck[0];
        slash.name = QStringLiteral("Slash");
        slash.govskill = 0, slash.mindam = 5, slash.dmgph = 9, slash.mc = 2;
        slash.bont = 2, slash.bonam = 50, slash.consumes = -1;
        // 1: a spell that heals and restores mana, with a bonus for the living.
        card& mend = g.deck[1];
        mend.name = QStringLiteral("Mend");
        mend.govskill = 2, mend.addhp = 10, mend.addmp = 5, mend.hpc = 3, mend.mc = 4;
        mend.bont = 0, mend.bonam = 10, mend.consumes = -1;
        // 2: poison cast on the target, stronger on angels.
        card& venom = g.deck[2];
        venom.name = QStringLiteral("Venom");
        venom.govskill = 2, venom.addeffect = 7, venom.efflgth = 3, venom.effstrgth = 2, venom.effdir = 1;
        venom.bont = 1, venom.bonam = 100, venom.consumes = -1;
        // 3: a flat hit governed by no skill.
        card& blow = g.deck[3];
        blow.name = QStringLiteral("Blow");
        blow.govskill = 4, blow.mindam = 10, blow.dmgph = 10, blow.bont = 3, blow.consumes = -1;

        g.player.hand.fill(0);
        g.enemy.hand.fill(0);

        BattleHost& h = battleHost();
        h.AddToBattleLog = [this](const QString& l) { log << l; };
        h.runCardScript = [this](int c) {
            scripts.push_back(c);
            return true;
        };
        // The figures the floating numbers and played cards start from.
        Hud& u = hud();
        u.monster_img = sprite(500, 100);
        u.pl_hpbar = sprite(300, 700);
        for (int slot = 0; slot <= 5; ++slot)
            u.gbtn[10 + slot] = sprite(100 + slot, 600);
    }
    ~CardUseTest() override
    {
        hud() = Hud{};
        resetBattleHost();
    }
    scene::HudSprite* sprite(double x, double y)
    {
        auto* s = sc.create<scene::HudSprite>();
        s->setCenter(x, y);
        return s;
    }
    scene::Scene sc;

    ScriptedRandom& script(std::vector<int32_t> values = {})
    {
        auto r = std::make_unique<ScriptedRandom>(std::move(values));
        rng = r.get();
        setRandomSource(std::move(r));
        return *rng;
    }
    Ranges ranges() const { return rng->ranges(); }

    // Queued notices as (title, text, position).
    std::vector<std::tuple<QString, QString, int>> notices() const
    {
        std::vector<std::tuple<QString, QString, int>> out;
        for (int i = 1; i <= 10000 && G().rqfpool[i].active; ++i) {
            const rqftp& f = G().rqfpool[i];
            EXPECT_EQ(f.tp, 0);
            EXPECT_EQ(f.fcase, 1);
            out.emplace_back(f.ttl_text, f.main_text, f.pos);
        }
        return out;
    }

    void play(int cardId, int side = 0, int slot = 0)
    {
        character& user = side == 0 ? G().player : G().enemy;
        character& target = side == 0 ? G().enemy : G().player;
        user.hand[slot] = cardId;
        UseCard(slot, side, user, target);
    }

    int enabledPops() const
    {
        int n = 0;
        for (const pop& p : G().dmpop)
            n += p.enabled ? 1 : 0;
        return n;
    }

    ScriptedRandom* rng = nullptr;
    QStringList log;
    test::PlayedSounds played{"skl_sword", "skl_bow", "skl_magic", "skl_armour"};
    QStringList sounds() const
    {
        QStringList names;
        for (const QString& p : played.played)
            names << p.mid(8, p.size() - 9); // inside "DoSound(...)"
        return names;
    }
    std::vector<int> scripts;
};

TEST_F(CardUseTest, DamageCardRunsTheChainInOrder)
{
    // base 3, attribute 4, dodge, damage pop, skill rise 50 then 5, mana pop.
    script({3, 4, 0, 0, 10, 20, 50, 5, 1, 30, 30});
    play(0, 0, 2);
    GameState& g = G();

    EXPECT_EQ(ranges(), (Ranges{4, 10, 1, 2, 100, 100, 100, 100, 2, 100, 100}));
    // 8 base; skill 24 gives 10; armour 1; strength +1; species +5 (logged from
    // the new 15 as 7.5 -> 8); nothing dodged.
    EXPECT_EQ(log, (QStringList{"Hero s103 Slash. ", "s133: 8", "s135: 2 (10)", "s136: 1 (9)",
                                "s137: 1 (10)", "s138: 8 (15)", "s140: 0 (15)", "s134: 0 (15)", "s143: 15"}));
    EXPECT_EQ(g.bmsgn, "Hero s103 Slash. Hero s64 Rat s65 15 s66");
    EXPECT_EQ(g.enemy.hp, 25);
    EXPECT_EQ(g.player.mana, 8);
    EXPECT_EQ(sounds(), QStringList{"skl_sword"});
    EXPECT_EQ(g.player.luc, 2);
    EXPECT_EQ(g.ucn2, 0);
    EXPECT_TRUE(g.manado);
    EXPECT_TRUE(g.cimx2);
    EXPECT_FALSE(g.cimx1);
    EXPECT_EQ(g.ucf2.sx, 102);
    EXPECT_EQ(g.ucf2.x, 102);
    EXPECT_EQ(g.ucf2.sy, 600);
    EXPECT_EQ(scripts, std::vector<int>{0});
    EXPECT_EQ(g.cside, 0);
    EXPECT_EQ(g.sw_, 24);
    EXPECT_EQ(g.tar, 10);
    // The skill rose: base sword + 1, experience for the skill before the rise.
    EXPECT_EQ(g.player.bsw, 1);
    EXPECT_EQ(g.player.xp, 20);
    EXPECT_TRUE(g.rqfpool[1].active);
    EXPECT_EQ(g.rqfpool[1].ttl_text, "s105: s40"); // for the sword
    EXPECT_EQ(g.rqfpool[1].main_text.section("\n", 0, 0), "s104: 20");

    // The damage number over the monster, the mana cost over the player.
    const pop& hit = g.dmpop[0];
    EXPECT_TRUE(hit.enabled);
    EXPECT_EQ(hit.txt, "15");
    EXPECT_EQ(hit.tp, 0);
    EXPECT_EQ(hit.x, 500);
    EXPECT_EQ(hit.y, 100);
    const pop& cost = g.dmpop[1];
    EXPECT_EQ(cost.txt, "-2");
    EXPECT_EQ(cost.tp, 2);
    EXPECT_EQ(cost.x, 300);
    EXPECT_EQ(cost.kx, -1);
}

TEST_F(CardUseTest, MonsterHealsGainsManaAndPaysOnlyHitPoints)
{
    G().enemy.spec = 0;
    script();
    play(1, 1);
    GameState& g = G();

    // magic 20 at intelligence 50 gives 30: heal 13 + 1 for the living; mana
    // 6.5 rounds to 6, + 1; mana is not capped after the gain.
    EXPECT_EQ(g.enemy.hp, 40 + 14 - 3);
    EXPECT_EQ(g.enemy.mana, 7);
    EXPECT_EQ(ranges(), (Ranges{2, 100, 100, 2, 100, 100, 2, 100, 100}));
    EXPECT_EQ(log, (QStringList{"Rat s103 Mend. ", "s134: 0 (0)"}));
    EXPECT_EQ(g.bmsgn, "Rat s103 Mend. Rat s68 14 s66 Rat s67 7 s66");
    EXPECT_EQ(sounds(), QStringList{"skl_magic"});
    EXPECT_EQ(g.ucn, 1);
    EXPECT_EQ(g.ucn2, -1);
    EXPECT_TRUE(g.cimx1);
    EXPECT_EQ(g.ucf1.sx, 500);
    EXPECT_EQ(g.ucf1.y, 100);
    EXPECT_EQ(g.player.xp, 0);
    EXPECT_EQ(g.enemy.xp, 0);
    // Heal, mana and the hit-point cost all stand over the monster.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.dmpop[i].x, 500) << i;
    EXPECT_EQ(g.dmpop[0].tp, 1);
    EXPECT_EQ(g.dmpop[1].tp, 2);
    EXPECT_EQ(g.dmpop[2].txt, "3");
    EXPECT_EQ(g.dmpop[2].tp, 0);
}

TEST_F(CardUseTest, EffectOnTargetScalesWithSkillAndSpecies)
{
    G().enemy.spec = 1;
    script({5});
    play(2);
    GameState& g = G();

    // length 3 and strength 2 at skill 11; the angel doubles the strength.
    EXPECT_EQ(g.enemy.e[7], 3);
    EXPECT_EQ(g.enemy.estr[7], 4);
    EXPECT_EQ(g.bmsgn, "Hero s103 Venom. Hero s72 s59 s73 Rat s70 3 s71.");
    // No damage, no pops; the skill roll of 5 is not above 10: no second draw.
    EXPECT_EQ(ranges(), (Ranges{100}));
    EXPECT_EQ(enabledPops(), 0);

    // An accumulating card adds onto what runs (old strength included).
    g.deck[2].accum = true;
    script({5});
    play(2);
    EXPECT_EQ(g.enemy.e[7], 6);
    EXPECT_EQ(g.enemy.estr[7], 8);
}

TEST_F(CardUseTest, StunCannotLandOnAnImmuneFighter)
{
    GameState& g = G();
    g.deck[2].addeffect = 1;
    g.enemy.e[4] = 1;
    script();
    play(2);
    EXPECT_EQ(g.enemy.e[1], 0);
    EXPECT_EQ(g.bmsgn, "Hero s103 Venom.");
}

TEST_F(CardUseTest, PerksMakeCriticalHitsAndReduceDamage)
{
    GameState& g = G();
    g.bperks[3].addcoded = 1;
    g.bperks[4].addcoded = 1;
    g.bperks[5].addcoded = 11;
    g.player.perks[3] = g.player.perks[4] = true;
    g.enemy.perks[5] = true;
    ASSERT_EQ(CheckCodedPerkEff(g.player, 1), 2);
    g.enemy.armor = 0, g.enemy.speed = 0;

    // base, intelligence 10 attribute, dodge, critical 95, reduction 9, pop, skill rise.
    script({0, 0, 0, 95, 9, 0, 0, 0, 50, 50});
    play(3);

    EXPECT_EQ(ranges(), (Ranges{0, 5, 0, 100, 51, 2, 100, 100, 100, 100}));
    // 10, x 2 x 2 perks = 40, less (9 + 1)% = 36.
    EXPECT_EQ(g.enemy.hp, 40 - 36);
    EXPECT_EQ(log.mid(4), (QStringList{"s208: 0 (10)", "s140: 0 (10)", "s134: 0 (10)", "s178 (40)",
                                       "s193 (36)", "s143: 36"}));
    EXPECT_EQ(g.dmpop[0].txt, "36!");
    EXPECT_EQ(g.bmsgn, "Hero s103 Blow. Hero s64 Rat s65 36 s66 s178");
    EXPECT_TRUE(sounds().isEmpty());

    // A roll of 89 is no critical hit.
    g.enemy.hp = 40;
    g.enemy.perks[5] = false;
    script({0, 0, 0, 89});
    play(3);
    EXPECT_EQ(g.enemy.hp, 30);
}

// One factor of the card rules per row, on a fresh fixture, in numbers where
// dropping the factor, doubling it or taking it from the other fighter (or
// from another attribute) changes the outcome. Unless a row says otherwise the
// player plays Blow (a flat 10, no skill) at a monster without armour or
// speed: 10 damage, the monster left with 30.
struct FactorCase {
    const char* name;
    int card;
    std::function<void(GameState&)> setup;
    std::vector<int32_t> draws;
    std::function<void(const GameState&)> check;
};

void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

void perks(character& c, int code, int n)
{
    for (int i = 0; i < n; ++i) {
        G().bperks[10 + i].addcoded = code;
        c.perks[10 + i] = true;
    }
}

// The user's boosted attributes read through the skills: at skill 100 a
// skill is 100 + its boosted attribute. Before any boost: strength 20,
// intelligence 10, speed 30, endurance 40.
struct Attributes {
    int str, intl, spd, end;
};

FactorCase boostRow(const char* name, std::function<void(character&)> boost, Attributes want)
{
    return {name, 3,
            [boost](GameState& g) {
                character& p = g.player;
                p.sword = p.bow = p.magic = p.armor = 100;
                p.endurance = 40;
                boost(p);
            },
            {},
            [want](const GameState& g) {
                EXPECT_EQ(g.sw_ - 100, want.str) << "strength";
                EXPECT_EQ(g.mg_ - 100, want.intl) << "intelligence";
                EXPECT_EQ(g.bw_ - 100, want.spd) << "speed";
                EXPECT_EQ(g.ar_ - 100, want.end) << "endurance";
            }};
}

// A cure played by each governing skill on one fixture where every value a
// cure could wrongly take gives another number. Boosted attributes: strength
// 20 -> 30, intelligence 10, speed 40 -> 80, endurance 50 -> 70; skills sword
// 40, bow 70, magic 90, armour 110, boosted 52, 126, 99, 187.
void cureFixture(GameState& g, int effect, int govskill)
{
    card& c = g.deck[4];
    c.name = "Cure", c.govskill = govskill, c.addeffect = effect, c.consumes = -1;
    character& p = g.player;
    p.strength = 20, p.intelligence = 10, p.speed = 40, p.endurance = 50;
    p.e[16] = 1, p.estr[16] = 50;
    p.e[18] = 1, p.estr[18] = 100;
    p.e[19] = 1, p.estr[19] = 40;
    p.sword = 40, p.bow = 70, p.magic = 90, p.armor = 110;
}

// Both fighters stunned for `stun` turns; a cure of length 1 takes a tenth
// of the governing skill's value off the user's stun (boosted strength,
// boosted speed, magic, armour).
FactorCase cureStunRow(const char* name, int govskill, int stun, int left)
{
    return {name, 4,
            [=](GameState& g) {
                cureFixture(g, 13, govskill);
                g.deck[4].efflgth = 1;
                g.player.e[1] = stun;
                g.enemy.e[1] = stun;
            },
            {},
            [=](const GameState& g) {
                EXPECT_EQ(g.player.e[1], left);
                EXPECT_EQ(g.enemy.e[1], stun);  // the user's stun only
            }};
}

// Bleeding of 30 turns cured by a card of strength 10, grown by the
// governing skill (15, 23, 20, 29; 10 with none).
FactorCase cureBleedingRow(const char* name, int govskill, int left)
{
    return {name, 4,
            [=](GameState& g) {
                cureFixture(g, 22, govskill);
                g.deck[4].efflgth = 10;
                g.player.e[10] = 30;
            },
            {}, [=](const GameState& g) { EXPECT_EQ(g.player.e[10], left); }};
}

// Skill rise by use, on effective skills sword 21, bow 32, magic 43, armour
// 54 (their boosted values are higher). A first roll above the governing
// skill (a roll equal to it raises nothing) and a second of 9 (below 10) raise
// that base skill by one and give its effective value as experience, for its
// own reason.
struct Skill {
    int govskill;
    int32_t character::*base;
    int value;
    const char* name;  // string-table entry of the skill
};
constexpr Skill kSkills[] = {{0, &character::bsw, 21, "s40"},
                             {1, &character::bbw, 32, "s41"},
                             {2, &character::bmg, 43, "s43"},
                             {3, &character::bar, 54, "s42"}};

FactorCase riseRow(const char* name, int govskill, int roll, bool rises)
{
    return {name, 4,
            [=](GameState& g) {
                card& c = g.deck[4];
                c.name = "Drill", c.govskill = govskill, c.consumes = -1;
                character& p = g.player;
                p.sword = 21, p.bow = 32, p.magic = 43, p.armor = 54;
            },
            {roll, 9},
            [=](const GameState& g) {
                const character& p = g.player;
                const Skill& own = kSkills[govskill];
                for (const Skill& s : kSkills)
                    EXPECT_EQ(p.*s.base, rises && s.govskill == govskill ? 1 : 0) << s.name;
                EXPECT_EQ(p.xp, rises ? own.value : 0);
                EXPECT_EQ(g.rqfpool[1].active, rises);
                if (rises) {
                    EXPECT_EQ(g.rqfpool[1].ttl_text, QStringLiteral("s105: %1").arg(own.name));
                    EXPECT_EQ(g.rqfpool[1].main_text,
                              QStringLiteral("s104: %1\n\r%2: %1").arg(own.value).arg(own.name));
                    EXPECT_FALSE(g.rqfpool[2].active);
                }
            }};
}

const FactorCase kFactorCases[] = {
    // Armour: the target's, with the target's protection added; a hit driven
    // below 0 is raised to 1, a hit of 0 stays 0.
    {"ArmourOfTheTargetStopsTheHit", 3, [](GameState& g) { g.enemy.armor = 100; }, {},
     [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 40); }},
    {"ProtectionOfTheTargetDrivesTheHitToOne", 3,
     [](GameState& g) {
         g.enemy.armor = 100;
         g.enemy.e[8] = 1, g.enemy.estr[8] = 5;
     },
     {}, [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 39); }},
    // Armour 50 cuts 5; the user's piercing of 40 (drawn from 50) leaves 3.
    {"PiercingOfTheUserCutsTheArmourCut", 3,
     [](GameState& g) {
         g.enemy.armor = 50;
         g.player.e[15] = 1, g.player.estr[15] = 50;
     },
     {0, 40}, [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 33); }},
    // Armour 40 cuts 4, a quarter more under the user's freeze.
    {"FreezeOfTheUserRaisesTheArmourCut", 3,
     [](GameState& g) {
         g.enemy.armor = 40;
         g.player.e[21] = 1;
     },
     {}, [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 35); }},
    {"WeaknessOfTheUserHalvesTheHit", 3, [](GameState& g) { g.player.e[6] = 1; }, {},
     [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 35); }},
    {"DoubleDamageOfTheUser", 3, [](GameState& g) { g.player.e[2] = 1; }, {},
     [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 20); }},
    // Frenzy of 3 turns: a draw of 1 from 3 multiplies by 2.
    {"FrenzyOfTheUser", 3, [](GameState& g) { g.player.e[3] = 3; }, {0, 0, 0, 1},
     [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 20); }},
    // A spell's attribute is intelligence: 60 draws from 30 (10 drawn) and
    // adds (10 + 30)% of 10.
    {"SpellBonusFromTheUsersIntelligence", 3, [](GameState& g) { g.player.intelligence = 60; }, {0, 10},
     [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 26); }},
    // Intelligence 10 doubled by its boost: (0 + 10)% of 10.
    {"IntelligenceBoostOfTheUser", 3, [](GameState& g) { g.player.e[17] = 1, g.player.estr[17] = 100; }, {},
     [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 29); }},
    // Then +50% of all four: 30, (0 + 15)% of 10 rounds to 2.
    {"AllBoostAfterTheSingleBoosts", 3,
     [](GameState& g) {
         g.player.e[17] = 1, g.player.estr[17] = 100;
         g.player.e[20] = 1, g.player.estr[20] = 50;
     },
     {}, [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 28); }},
    // Each skill from its own boosted attribute; the target's as they stand.
    {"SkillsFromTheUsersBoostedAttributes", 3,
     [](GameState& g) {
         g.player.e[18] = 1, g.player.estr[18] = 100; // speed 60
         g.player.endurance = 40;
         g.player.e[19] = 1, g.player.estr[19] = 25; // endurance 50
         g.enemy.sword = 31, g.enemy.bow = 32, g.enemy.magic = 33, g.enemy.armor = 34;
         g.enemy.e[16] = 1, g.enemy.estr[16] = 100;
     },
     {},
     [](const GameState& g) {
         EXPECT_EQ(g.sw_, 24);
         EXPECT_EQ(g.bw_, 16);
         EXPECT_EQ(g.mg_, 11);
         EXPECT_EQ(g.ar_, 15);
         EXPECT_EQ(g.tsw, 31);
         EXPECT_EQ(g.tbw, 32);
         EXPECT_EQ(g.tmg, 33);
         EXPECT_EQ(g.tar, 34);
     }},
    // Regeneration: the user's endurance 30 x 4 / 10.
    {"RegenerationFromTheUsersEndurance", 3,
     [](GameState& g) {
         g.player.hp = 20;
         g.player.endurance = 30;
         g.player.e[5] = 1, g.player.estr[5] = 4;
     },
     {}, [](const GameState& g) { EXPECT_EQ(g.player.hp, 32); }},
    // Mend at magic 11: heal 11 + 10% for the living user = 12, mana 6 + 1 = 7;
    // costs 3 hit points and 4 mana (the gain is not capped).
    {"HealAndManaWithTheUsersSpeciesBonus", 1, [](GameState& g) { g.player.hp = 20; }, {},
     [](const GameState& g) {
         EXPECT_EQ(g.player.hp, 29);
         EXPECT_EQ(g.player.mana, 13);
     }},
    // Two healing perks of the user: 12 x 2 x 2.
    {"HealingPerksDoubleTheHealPerPerk", 1,
     [](GameState& g) {
         g.player.hp = 20, g.player.hpmax = 200;
         perks(g.player, 10, 2);
         perks(g.enemy, 10, 1);
     },
     {}, [](const GameState& g) { EXPECT_EQ(g.player.hp, 20 + 48 - 3); }},
    // Venom at magic 55: length 3 and strength 2 grow by 55%.
    {"EffectGrowsWithTheGoverningSkill", 2, [](GameState& g) { g.player.magic = 50; }, {},
     [](const GameState& g) {
         EXPECT_EQ(g.enemy.e[7], 5);
         EXPECT_EQ(g.enemy.estr[7], 3);
     }},
    // A hit of 100 + 5 (intelligence); the target's three perks cut (20 + 3)%.
    {"DamageReductionOfTheTarget", 3,
     [](GameState& g) {
         g.deck[3].mindam = g.deck[3].dmgph = 100;
         perks(g.enemy, 11, 3);
         perks(g.player, 11, 1);
     },
     {0, 0, 0, 20}, [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 40 - 81); }},
    // The rise compares with the effective sword 20, not the boosted 24.
    {"SkillRiseComparesTheEffectiveSkill", 0, [](GameState& g) { g.enemy.spec = 0; },
     {0, 0, 0, 0, 0, 0, 22, 5}, [](const GameState& g) { EXPECT_EQ(g.player.bsw, 1); }},
    // Each boost raises its own attribute by its strength in percent; the
    // all-attributes boost raises each of the four, after the single boost.
    boostRow("StrengthBoostRaisesStrengthAlone", [](character& p) { p.e[16] = 1, p.estr[16] = 25; },
             {25, 10, 30, 40}),
    boostRow("IntelligenceBoostRaisesIntelligenceAlone", [](character& p) { p.e[17] = 1, p.estr[17] = 50; },
             {20, 15, 30, 40}),
    boostRow("SpeedBoostRaisesSpeedAlone", [](character& p) { p.e[18] = 1, p.estr[18] = 20; },
             {20, 10, 36, 40}),
    boostRow("EnduranceBoostRaisesEnduranceAlone", [](character& p) { p.e[19] = 1, p.estr[19] = 10; },
             {20, 10, 30, 44}),
    boostRow("AllBoostRaisesEachAttribute", [](character& p) { p.e[20] = 1, p.estr[20] = 50; },
             {30, 15, 45, 60}),
    // Endurance 17: + 50% is 25.5 -> 26, then + 10% is 29 (the other order
    // gives 18.7 -> 19, then 28.5 -> 28).
    boostRow("AllBoostRoundsAfterTheSingleBoost",
             [](character& p) {
                 p.endurance = 17;
                 p.e[19] = 1, p.estr[19] = 50;
                 p.e[20] = 1, p.estr[20] = 10;
             },
             {22, 11, 33, 29}),
    // A running boost with no turns left raises nothing.
    boostRow("EndedBoostsRaiseNothing",
             [](character& p) {
                 for (int k = 16; k <= 20; ++k)
                     p.estr[k] = 50;
             },
             {20, 10, 30, 40}),
    // Cure stun, 20 turns: sword takes 3 (boosted strength 30), bow 8 (boosted
    // speed 80), magic 9 (magic 90), armour 11 (armour 110), no skill nothing.
    cureStunRow("CureStunBySwordTakesBoostedStrength", 0, 20, 17),
    cureStunRow("CureStunByBowTakesBoostedSpeed", 1, 20, 12),
    cureStunRow("CureStunByMagicTakesMagic", 2, 20, 11),
    cureStunRow("CureStunByArmourTakesArmourUnboosted", 3, 20, 9),
    cureStunRow("CureStunWithoutAGoverningSkillTakesNothing", 4, 20, 20),
    cureStunRow("CureStunStopsAtZero", 3, 5, 0),
    // Cure bleeding, 30 turns, strength 10 grown by the governing skill.
    cureBleedingRow("CureBleedingBySwordGrowsWithBoostedSword", 0, 15),
    cureBleedingRow("CureBleedingByBowGrowsWithBoostedBow", 1, 7),
    cureBleedingRow("CureBleedingByMagicGrowsWithBoostedMagic", 2, 10),
    cureBleedingRow("CureBleedingByArmourGrowsWithBoostedArmour", 3, 1),
    cureBleedingRow("CureBleedingWithoutAGoverningSkillStaysAsItIs", 4, 20),
    // Each skill rises by use, compared with its own effective value.
    riseRow("SwordRisesAboveTheSword", 0, 22, true),
    riseRow("SwordStaysAtTheSword", 0, 21, false),
    riseRow("BowRisesAboveTheBow", 1, 33, true),
    riseRow("BowStaysAtTheBow", 1, 32, false),
    riseRow("MagicRisesAboveTheMagic", 2, 44, true),
    riseRow("MagicStaysAtTheMagic", 2, 43, false),
    riseRow("ArmourRisesAboveTheArmour", 3, 55, true),
    riseRow("ArmourStaysAtTheArmour", 3, 54, false),
    // A bow hit takes strength, like the sword: strength 60 draws 10 from 30
    // and adds (10 + 30)% of 11 (bow 10 at speed 30 makes the 10 an 11).
    {"BowHitsTakeStrength", 3,
     [](GameState& g) {
         g.deck[3].govskill = 1;
         g.player.strength = 60;
     },
     {0, 10}, [](const GameState& g) { EXPECT_EQ(g.enemy.hp, 25); }},
    // An effect onto the user takes the user's species bonus: 20 + 50%.
    {"EffectOntoTheUserTakesTheUsersSpeciesBonus", 4,
     [](GameState& g) {
         card& c = g.deck[4];
         c.name = "Bulk", c.govskill = 4, c.addeffect = 16, c.efflgth = 4, c.effstrgth = 20, c.consumes = -1;
         c.bont = 0, c.bonam = 50;
     },
     {},
     [](const GameState& g) {
         EXPECT_EQ(g.player.e[16], 4);
         EXPECT_EQ(g.player.estr[16], 30);
         EXPECT_EQ(g.enemy.e[16], 0);
     }},
    // Stun onto the user asks the user's immunity, not the target's.
    {"StunOntoTheUserAsksTheUsersImmunity", 4,
     [](GameState& g) {
         card& c = g.deck[4];
         c.name = "Daze", c.govskill = 4, c.addeffect = 1, c.efflgth = 2, c.consumes = -1;
         g.enemy.e[4] = 1;
     },
     {}, [](const GameState& g) { EXPECT_EQ(g.player.e[1], 2); }},
};

class CardUseFactorTest : public CardUseTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(CardUseFactorTest, ChangesTheOutcome)
{
    const FactorCase& c = GetParam();
    GameState& g = G();
    g.enemy.armor = 0, g.enemy.speed = 0;
    c.setup(g);
    script(c.draws);
    play(c.card);
    c.check(g);
}

INSTANTIATE_TEST_SUITE_P(Rows, CardUseFactorTest, ::testing::ValuesIn(kFactorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardUseTest, DodgeNeedsOneAndAHalfTimesTheBaseSpeed)
{
    struct Case {
        int speed, effect, boost, range, hp;
    };
    // The dodge roll is scripted to 1: with a range of 1 that is 0. The
    // target's speed counts boosted, by its own boost or by the boost of all.
    for (const Case c : {Case{149, 18, 0, 1, 30}, Case{150, 18, 0, 2, 40}, Case{250, 18, 0, 2, 40},
                         Case{100, 18, 50, 2, 40}, Case{100, 20, 50, 2, 40}}) {
        GameState& g = G();
        g.enemy.hp = 40;
        g.enemy.armor = 0;
        g.enemy.speed = c.speed;
        g.enemy.e[18] = g.enemy.e[20] = 0;
        g.enemy.e[c.effect] = c.boost > 0 ? 1 : 0;
        g.enemy.estr[c.effect] = c.boost;
        script({0, 0, 1});
        play(3);
        EXPECT_EQ(ranges()[2], c.range) << c.speed << " " << c.effect;
        EXPECT_EQ(g.enemy.hp, c.hp) << c.speed << " " << c.effect;
    }
}

TEST_F(CardUseTest, BoostsRoundInExtendedPrecision)
{
    GameState& g = G();
    // 30 x 1.05 falls just below 31.5.
    g.player.strength = 30;
    g.player.sword = 100;
    g.player.e[16] = 1;
    g.player.estr[16] = 5;
    script();
    play(3);
    EXPECT_EQ(g.sw_, 131);
}

TEST_F(CardUseTest, CleanseClearsRandomEffectsOfTheUser)
{
    GameState& g = G();
    card& c = g.deck[4];
    c.name = "Purge", c.govskill = 2, c.addeffect = 11, c.efflgth = 3, c.effdir = 1, c.consumes = -1, c.bont = 3;
    g.player.e[2] = 4, g.player.estr[2] = 7;
    g.player.e[6] = 2;
    g.player.e[7] = 3;
    script({1, 1, 5});
    play(4);

    EXPECT_EQ(ranges(), (Ranges{10, 10, 10, 100}));
    EXPECT_EQ(g.player.e[2], 0);
    EXPECT_EQ(g.player.estr[2], 7);
    EXPECT_EQ(g.player.e[6], 0);
    EXPECT_EQ(g.player.e[7], 3);
    // Cast on the target, the cleanse still acts on the user.
    EXPECT_EQ(g.enemy.e[11], 3);
    EXPECT_EQ(g.bmsgn, "Hero s103 Purge. Hero s72 s61 s73 Rat s70 3 s71. Hero s74s54. Hero s74s54. Hero s74s58.");
}

TEST_F(CardUseTest, CureBleedingShortensBleedingAndEndsItself)
{
    struct Case {
        int bleeding, strength, left, sentences;
    };
    for (const Case k : {Case{2, 5, 0, 2}, Case{5, 2, 3, 2}, Case{0, 5, 0, 1}}) {
        GameState& g = G();
        card& c = g.deck[4];
        c.name = "Bandage", c.govskill = 4, c.addeffect = 22, c.efflgth = k.strength, c.consumes = -1;
        g.player.e[10] = k.bleeding;
        script();
        play(4);
        EXPECT_EQ(g.player.e[10], k.left) << k.bleeding;
        EXPECT_EQ(g.player.e[22], 0);
        EXPECT_EQ(g.bmsgn.count("Hero s74s184."), k.sentences) << k.bleeding;
        EXPECT_TRUE(g.bmsgn.startsWith(QStringLiteral("Bandage. Hero s69 s332 s70 %1 s71.").arg(k.strength).prepend("Hero s103 ")));
    }
}

TEST_F(CardUseTest, StunRefusesAllButCureStun)
{
    GameState& g = G();
    g.player.e[1] = 3;
    g.player.e[5] = 1, g.player.estr[5] = 10;
    g.player.hp = 45;
    script();
    play(0);
    // Regeneration still ticks; nothing else happens, silently.
    EXPECT_EQ(g.player.hp, 55);
    EXPECT_EQ(ranges(), (Ranges{2, 100, 100}));
    EXPECT_EQ(g.dmpop[0].tp, 1);
    EXPECT_EQ(g.ucn2, -1);
    EXPECT_FALSE(g.manado);
    EXPECT_FALSE(g.cimx2);
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(g.player.luc, 0);

    // Cure stun, governed by the sword: strength 20 takes 2 turns off.
    card& c = g.deck[4];
    c.name = "Shake", c.govskill = 0, c.addeffect = 13, c.efflgth = 1, c.consumes = -1;
    g.player.e[5] = 0;
    script();
    play(4);
    EXPECT_EQ(g.player.e[1], 1);
    EXPECT_TRUE(g.bmsgn.endsWith("Hero s196."));
    EXPECT_EQ(g.ucn2, 4);
}

TEST_F(CardUseTest, CostsRefuseThePlayerButNeverTheMonster)
{
    GameState& g = G();
    g.deck[0].hpc = 5;
    g.player.mana = 1, g.player.hp = 4;
    script();
    play(0);
    EXPECT_EQ(notices(), (std::vector<std::tuple<QString, QString, int>>{{"s75", "s76", 1}, {"s75", "s77", 1}}));
    EXPECT_EQ(g.player.hp, 4);
    EXPECT_EQ(g.player.mana, 1);
    EXPECT_FALSE(g.cimx2);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(ranges().empty());
    // The sound came before the check; no card is shown as played.
    EXPECT_EQ(sounds(), QStringList{"skl_sword"});
    EXPECT_EQ(g.ucn2, -1);
    EXPECT_TRUE(g.manado);

    // Exactly the mana cost is enough and leaves 0.
    g.rqfpool[1].active = g.rqfpool[2].active = false;
    g.player.mana = 2, g.player.hp = 5;
    script();
    play(0);
    EXPECT_EQ(g.player.mana, 0);
    EXPECT_EQ(g.player.hp, 0);
    EXPECT_EQ(g.ucn2, 0);

    // A refused card leaves the card played before it on show, where it landed.
    g.cimx2 = false;
    g.player.mana = 1;
    script();
    play(1);
    EXPECT_EQ(g.ucn2, 0);
    EXPECT_FALSE(g.cimx2);

    // The monster plays at any cost and never pays mana.
    g.enemy.hp = 3, g.enemy.mana = 0;
    script();
    play(0, 1);
    EXPECT_EQ(g.enemy.hp, -2);
    EXPECT_EQ(g.enemy.mana, 0);
    EXPECT_TRUE(g.cimx1);

    // Frenzy waives paying, not the check.
    g.player.mana = 5, g.player.hp = 10, g.player.e[3] = 1;
    script();
    play(0);
    EXPECT_EQ(g.player.mana, 5);
    EXPECT_EQ(g.player.hp, 10);
}

TEST_F(CardUseTest, ConsumedItemIsCheckedAndUsedUpBeforeTheCosts)
{
    GameState& g = G();
    g.deck[0].consumes = 3;
    g.itms[3].overridename = "Herb";
    script();
    play(0);
    EXPECT_EQ(notices(), (std::vector<std::tuple<QString, QString, int>>{{"s315", "s316: Herb", 1}}));
    EXPECT_EQ(g.ucn2, -1);
    EXPECT_FALSE(g.manado);

    // One held, mana too low: the item is gone all the same.
    g.rqfpool[1].active = false;
    g.itms[3].count = 1;
    g.player.mana = 0;
    script();
    play(0);
    EXPECT_EQ(g.itms[3].count, 0);
    EXPECT_EQ(notices(), (std::vector<std::tuple<QString, QString, int>>{{"s313", "s313: Herb. s314: 0", 0},
                                                                         {"s75", "s76", 1}}));

    // The monster needs no item; an item id outside the table counts as none.
    g.rqfpool[1].active = g.rqfpool[2].active = false;
    script();
    play(0, 1);
    g.deck[0].consumes = 5000;
    g.player.mana = 10;
    script();
    play(0);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(g.itms[3].count, 0);
}

TEST_F(CardUseTest, NothingPlaysFromAnEmptySlotOrABadCard)
{
    GameState& g = G();
    for (int id : {-1, 1001}) {
        script();
        play(id);
        EXPECT_TRUE(ranges().empty());
        EXPECT_EQ(g.player.luc, -1);
        EXPECT_EQ(g.ucn2, -1);
        EXPECT_TRUE(log.isEmpty());
    }
    // An effect type outside the table is no effect.
    g.deck[2].addeffect = 500;
    script();
    play(2);
    EXPECT_EQ(g.bmsgn, "Hero s103 Venom.");
}

TEST_F(CardUseTest, MinimumAboveMaximumGivesTheMinimum)
{
    GameState& g = G();
    g.deck[3].mindam = 7;
    g.deck[3].dmgph = 3;
    script();
    play(3);
    EXPECT_EQ(ranges()[0], -4);
    EXPECT_EQ(log[1], "s133: 7");
}

TEST_F(CardUseTest, HugeProductsSaturate)
{
    GameState& g = G();
    g.deck[3].mindam = g.deck[3].dmgph = 2000000000;
    g.enemy.armor = 0, g.enemy.speed = 0;
    g.player.intelligence = 0;
    g.player.e[2] = 1;
    g.player.e[3] = 5;
    script({0, 0, 0, 4});
    play(3);
    EXPECT_EQ(log[6], "s141: 2147483647");
    EXPECT_EQ(log[7], "s142: 5 (2147483647)");
    EXPECT_EQ(g.enemy.hp, 40 - INT_MAX);
}

TEST_F(CardUseTest, PercentDamageIsLoggedEvenWithoutAHit)
{
    GameState& g = G();
    card& c = g.deck[4];
    c.name = "Drain", c.govskill = 4, c.dmgperc = 25, c.consumes = -1;
    g.enemy.hp = 40, g.enemy.armor = 0, g.enemy.speed = 0;
    script();
    play(4);
    // The damage block runs too (its base range is 0).
    EXPECT_EQ(log[1], "s133: 0");
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"s134: 10 (10)", "s143: 10"}));
    EXPECT_EQ(g.enemy.hp, 30);
}

TEST_F(CardUseTest, DrainAddsItsStrengthToDamageAndHeal)
{
    GameState& g = G();
    card& c = g.deck[4];
    c.name = "Leech", c.govskill = 4, c.addeffect = 12, c.efflgth = 4, c.effdir = 1, c.bont = 2, c.bonam = 50,
    c.consumes = -1;
    g.player.hp = 10;
    script();
    play(4);
    // 4 on the demon, + 50% = 6 (the recipient's bonus), drain again + 50% = 9.
    EXPECT_EQ(g.enemy.estr[12], 6);
    EXPECT_EQ(g.enemy.hp, 31);
    EXPECT_EQ(g.player.hp, 19);
    EXPECT_EQ(g.bmsgn, "Hero s103 Leech. Hero s72 s146 s73 Rat s70 4 s71. Hero s147 9 s148 Rat. "
                       "Hero s64 Rat s65 9 s66 Hero s68 9 s66");
}

// ------------------------------------------------------- the battle display's state

TEST_F(CardUseTest, DamagePopsTakeTheFirstFreeSlotAndThreeDraws)
{
    GameState& g = G();
    g.dmpop[0].enabled = true;
    script({1, 99, 0});
    AddDmgPop(0, "7", 0);
    EXPECT_EQ(ranges(), (Ranges{2, 100, 100}));
    const pop& p = g.dmpop[1];
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.kx, -1);
    EXPECT_EQ(p.ky, 1);
    EXPECT_DOUBLE_EQ(p.fx, 1.49);
    EXPECT_DOUBLE_EQ(p.fy, -1.5);
    EXPECT_EQ(p.txt, "7");

    // All of 0..99 in the air: slot 0 is taken over; 100 is never used.
    for (int i = 0; i <= 99; ++i)
        g.dmpop[i].enabled = true;
    script();
    AddDmgPop(1, "x", 2);
    EXPECT_EQ(g.dmpop[0].txt, "x");
    EXPECT_FALSE(g.dmpop[100].enabled);
}

TEST_F(CardUseTest, DamagePopsStandOverTheFighterConcerned)
{
    struct Case {
        int side, ptype;
        double x;
    };
    for (const Case c : {Case{0, 0, 500}, Case{1, 0, 300}, Case{0, 1, 300}, Case{1, 1, 500}, Case{0, 2, 300},
                         Case{1, 2, 500}}) {
        G().dmpop[0].enabled = false;
        AddDmgPop(c.side, "1", c.ptype);
        EXPECT_EQ(G().dmpop[0].x, c.x) << c.side << " " << c.ptype;
    }
    // Without the monster's picture the number stands at the corner.
    hud().monster_img = nullptr;
    G().dmpop[0].enabled = false;
    AddDmgPop(0, "1", 0);
    EXPECT_EQ(G().dmpop[0].x, 0);
}

TEST_F(CardUseTest, BattleMessageKeepsThePreviousLineAbove)
{
    UpdateBmsg("one");
    UpdateBmsg("two");
    EXPECT_EQ(G().bmsg, "one\r\ntwo");
    EXPECT_EQ(G().bmsgold, "one");
}

TEST_F(CardUseTest, EffectAndSpeciesNames)
{
    const StringTable& t = G().strarr;
    struct Case {
        int type;
        const char* name;
        const char* desc;
    };
    for (const Case c : {Case{0, "--none--", "--none--"}, Case{-1, "--none--", "--none--"},
                         Case{23, "--none--", "--none--"}, Case{1, "s53", "s221"}, Case{8, "s60", "s228"},
                         Case{9, "s170", "s229"}, Case{10, "s184", "s230"}, Case{11, "s61", "s231"},
                         Case{13, "s195", "s233"}, Case{16, "s252", "s256"}, Case{19, "s255", "s259"},
                         Case{20, "s260", "s261"}, Case{21, "s281", "s282"}, Case{22, "s332", "s333"}}) {
        EXPECT_EQ(GetETypeName(c.type, t), c.name) << c.type;
        EXPECT_EQ(GetETypeDesc(c.type, t), c.desc) << c.type;
    }
    EXPECT_EQ(GetEClassName(0, t), "s91");
    EXPECT_EQ(GetEClassName(3, t), "s94");
    EXPECT_EQ(GetEClassName(4, t), "--none--");
    EXPECT_EQ(GetEClassName(-1, t), "--none--");
}

TEST_F(CardUseTest, EffectListsPackTheRunningEffects)
{
    GameState& g = G();
    g.efflist[1][5] = {9, 9, 9};
    g.player.e[3] = 2, g.player.estr[3] = 5;
    g.player.e[50] = 1;
    g.player.e[7] = -1;
    g.enemy.e[100] = 4;
    fillefflist();
    EXPECT_EQ(g.efflist[0][1].en, 3);
    EXPECT_EQ(g.efflist[0][1].el, 2);
    EXPECT_EQ(g.efflist[0][1].es, 5);
    EXPECT_EQ(g.efflist[0][2].en, 50);
    EXPECT_EQ(g.efflist[0][3].en, -1);
    EXPECT_EQ(g.efflist[1][1].en, 100);
    EXPECT_EQ(g.efflist[1][5].en, -1);
    EXPECT_EQ(g.efflist[1][5].el, 0);
}

} // namespace
} // namespace mf
