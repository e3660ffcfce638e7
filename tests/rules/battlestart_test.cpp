/*
 * Checks how a battle is set up from a monster template. The cases cover the enemy copy scaled by
 * danger and difficulty, optional level pumping, hit points and mana from perks or carried values,
 * both hands dealt, and who moves first. Each case installs a ScriptedRandom whose recorded ranges
 * show how many draws each step made and in which order, so the expected range lists pin down the
 * call sequence inside StartBattle. Message boxes, the battle log and the log window all write
 * into one QStringList, which also fixes the order of display calls. The last cases cover random
 * monster choice and the queue that AddToBL fills and ProcessBattleQueue drains one entry per
 * call.
 */
#include "core/gamestate.h"
#include "core/random.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "support/battlesprites.h"
#include "support/testgame.h"

#include <QStringList>

#include <vector>

using namespace mf;

namespace {

// A small world: three loaded cards, the player knowing card 1 (in the deck),
// monster 1 knowing card 2. Every hand draw of a script value 1 (player) or
// 2 (monster) hits at once.
class BattleStartTest : public test::GameTest {
protected:
    BattleStartTest()
    {
        // The destructor resets the host again, so the lambdas below, which capture this, never
        // outlive the fixture.
        resetBattleHost();
        GameState& g = G();
        // With three cards every hand draw has range 3, which is the 3 filling the first twelve
        // entries of the expected range lists.
        g.totcards = 3;
        for (int c = 0; c < 3; ++c) {
            g.deck[c].enabled = true;
            g.deck[c].name = QString("card%1").arg(c);
        }
        g.monsterlist.fill(true);
        // -2 marks a free queue slot: AddToBL fills the first one, and a drained queue reads -2
        // again.
        g.battlelist.fill(-2);
        // -1 means nothing is carried in, so the player starts at the maximum (50 hit points, 8
        // mana); a kept 0 is a real value.
        g.hpkept = -1;
        g.mpkept = -1;
        g.lsk = 0;
        g.difficulty = 0;
        g.autopump = false;
        g.level = 1;
        // Gives the log line "Battle with Rat (1)" that the start test expects.
        g.strarr[63] = "Battle with";

        character& p = g.player;
        p.name = "Hero";
        p.lvl = 3;
        p.strength = 10, p.intelligence = 8, p.speed = 20, p.endurance = 10;
        p.spellbook[1] = true;
        p.spellen[1] = true;

        for (character& m : g.monsters)
            m.name = "none";
        character& m = g.monsters[1];
        m.name = "Rat";
        m.lvl = 3;
        m.strength = 5, m.intelligence = 3, m.speed = 8, m.endurance = 6;
        m.sword = 4, m.bow = 2, m.magic = 1, m.armor = 7;
        m.spellbook[2] = true;
        g.monstersno = 3;

        BattleHost& h = battleHost();
        forms::setMessageHook([this](const QString& s) { log << "box " + s; });
        h.AddToBattleLog = [this](const QString& s) { log << "log " + s; };
        h.ShowBattleLog = [this] { log << "showlog"; };
        // Any size other than 10×10 lets the tests see the start shrink the sprite.
        sprites.monster().setSize(64, 64);
    }
    ~BattleStartTest() override
    {
        resetBattleHost();
        forms::setMessageHook({});
    }

    // Ownership goes to setRandomSource and the test keeps a reference; each test reads ranges()
    // from the source it just scripted, before scripting again.
    ScriptedRandom& script(std::vector<int32_t> v, int32_t fallback = 0)
    {
        auto s = std::make_unique<ScriptedRandom>(std::move(v), fallback);
        ScriptedRandom* raw = s.get();
        setRandomSource(std::move(s));
        return *raw;
    }

    // Hands of the fixture: six hits for the player, six for the monster, then
    // the two speed rolls.
    static std::vector<int32_t> handsThen(int32_t a, int32_t b)
    {
        // Twelve draws fill hand slots 0 to 5 of each side. a and b are the speed rolls, drawn
        // with the player's speed and the enemy's scaled speed as ranges.
        return {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, a, b};
    }

    QStringList log;
    test::BattleSprites sprites;
};

// The rows fit par × (1 + (d/10)³), rounded half to even. d = 10 doubles and d = −10 gives 0. d =
// −5 gives 0.875, so 8 → 7, 4 → 3.5 → 4 and 12 → 10.5 → 10. d = 1 makes 1500 × 1.001 = 1501.5,
// which lands on 1502.
TEST(DiffMod, ScalesByTheCubeOfTheDifficulty)
{
    struct Case {
        int d, par, want;
    };
    for (const Case& c : std::vector<Case>{{0, 137, 137},
                                           {10, 7, 14},
                                           {-10, 55, 0},
                                           {-5, 8, 7},
                                           {-5, 4, 4},    // 3.5: half to even
                                           {-5, 12, 10},  // 10.5
                                           {1, 1500, 1502}, // extended precision lands above the half
                                           {3, 100, 103}}) {
        EXPECT_EQ(diffmod(c.d, c.par), c.want) << c.d << " " << c.par;
    }
}

// Each enemy value is the template's times (1 + lsk), rounded half to even, then passed through
// diffmod. For example lsk 0.5 turns armour 7 into 10.5 → 10, and difficulty −5 then turns 10 into
// 8.75 → 9.
TEST_F(BattleStartTest, ScalesTheMonsterByDangerAndDifficulty)
{
    struct Case {
        double lsk;
        int difficulty;
        int str, intel, spd, end, sw, bw, mg, ar;
    };
    // Template: str 5, int 3, spd 8, end 6, sword 4, bow 2, magic 1, armor 7.
    for (const Case& c : std::vector<Case>{
             {0.0, 0, 5, 3, 8, 6, 4, 2, 1, 7},
             {0.5, 0, 8, 4, 12, 9, 6, 3, 2, 10},   // 7.5 -> 8, 4.5 -> 4, 1.5 -> 2, 10.5 -> 10
             {0.0, 10, 10, 6, 16, 12, 8, 4, 2, 14},
             {0.5, -5, 7, 4, 10, 8, 5, 3, 2, 9},  // then x 0.875
             {0.0, -10, 0, 0, 0, 0, 0, 0, 0, 0},
         }) {
        G().lsk = c.lsk;
        G().difficulty = c.difficulty;
        // StartBattle turns btlmode on, and every row runs in the same fixture, so each row clears
        // it first.
        G().btlmode = false;
        ScriptedRandom& r = script(handsThen(0, 0));
        StartBattle(1);
        const character& e = G().enemy;
        SCOPED_TRACE(testing::Message() << c.lsk << " " << c.difficulty);
        EXPECT_EQ((std::vector<int>{e.strength, e.intelligence, e.speed, e.endurance, e.sword, e.bow,
                                    e.magic, e.armor}),
                  (std::vector<int>{c.str, c.intel, c.spd, c.end, c.sw, c.bw, c.mg, c.ar}));
        // Twelve hand draws of range 3, then the player's speed 20, then the enemy's scaled speed;
        // that last range is why the list differs per row.
        std::vector<int32_t> want(6, 3);
        want.insert(want.end(), 6, 3);
        want.push_back(20);
        want.push_back(c.spd);
        EXPECT_EQ(r.ranges(), want);
        EXPECT_EQ(e.hpmax, c.end * 5);
        EXPECT_EQ(e.hp, e.hpmax);
        EXPECT_EQ(e.manamax, c.intel);
        EXPECT_TRUE(G().btlmode);
        // The template itself is untouched.
        EXPECT_EQ(G().monsters[1].strength, 5);
    }
}

TEST_F(BattleStartTest, StartsInOrderWithBothHandsDealt)
{
    // Leftovers of an earlier battle: the start must clear the card marks, turn keeping, luck and
    // effect 5 on the player.
    G().ucn = 4, G().ucn2 = 5;
    G().keepturn = true;
    G().player.luc = 2;
    G().player.e[5] = 3;
    G().player.estr[5] = 9;
    script(handsThen(0, 0));
    StartBattle(1);
    const GameState& g = G();
    // The log window is shown before the title line is added.
    EXPECT_EQ(log, (QStringList{"showlog", "log Battle with Rat (1)"}));
    EXPECT_EQ(sprites.monster().materialName(), "mon_1");
    EXPECT_EQ(sprites.monster().width(), 10); // shrunk, to grow in as the battle opens
    EXPECT_EQ(sprites.monster().height(), 10);
    // eno records which monster is being fought.
    EXPECT_EQ(g.eno, 1);
    EXPECT_EQ(g.ucn, -1);
    EXPECT_EQ(g.ucn2, -1);
    EXPECT_FALSE(g.keepturn);
    EXPECT_EQ(g.player.luc, -1);
    EXPECT_EQ(g.enemy.luc, -1);
    EXPECT_EQ(g.player.e[5], 0);
    EXPECT_EQ(g.player.estr[5], 0);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(g.player.hand[i], 1);
        EXPECT_EQ(g.enemy.hand[i], 2);
    }
}

// The player is one level above the monster's 3, so pumping adds one level. Each gained level
// costs 14 draws of range 4. Ten draws each add a skill point (0 sword, 1 bow, 2 magic, 3 armour),
// so seven zeros give sword +7. Four draws each add one attribute point.
TEST_F(BattleStartTest, AutoPumpRaisesAWeakerMonster)
{
    GameState& g = G();
    g.autopump = true;
    g.player.lvl = 4;
    // One level below: g = Random(0) + 1 - 0 = 1; ten skill points, four attribute points.
    std::vector<int32_t> v{0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    const auto tail = handsThen(0, 0);
    v.insert(v.end(), tail.begin(), tail.end());
    ScriptedRandom& r = script(v);
    StartBattle(1);
    const character& e = g.enemy;
    EXPECT_EQ(e.lvl, 4);
    EXPECT_EQ((std::vector<int>{e.sword, e.bow, e.magic, e.armor}), (std::vector<int>{4 + 7, 2 + 1, 1 + 1, 7 + 1}));
    EXPECT_EQ((std::vector<int>{e.strength, e.intelligence, e.speed, e.endurance}),
              (std::vector<int>{6, 4, 9, 7}));
    std::vector<int32_t> want{0};
    want.insert(want.end(), 14, 4);
    want.insert(want.end(), 12, 3);
    want.push_back(20);
    // The pumped speed 9 becomes the range of the monster's speed roll.
    want.push_back(9);
    EXPECT_EQ(r.ranges(), want);
}

// Pumping happens only with autopump on and the player above the monster. At a four-level gap the
// first draw has range 2, and the gain is that roll plus 3. Each gained level then costs 14 draws.
TEST_F(BattleStartTest, AutoPumpSizeAndWhenItStaysOff)
{
    GameState& g = G();
    struct Case {
        bool on;
        int playerLvl;
        int32_t roll;       // the first draw when pumping
        int firstRange;     // -1: no pumping
        int gain;
    };
    // Four levels below: Random(2) + 4 - 1.
    for (const Case& c : std::vector<Case>{{true, 7, 1, 2, 4},
                                           {true, 7, 0, 2, 3},
                                           {true, 3, 0, -1, 0},
                                           {true, 2, 0, -1, 0},
                                           {false, 7, 0, -1, 0}}) {
        g.autopump = c.on;
        g.player.lvl = c.playerLvl;
        std::vector<int32_t> v;
        if (c.firstRange >= 0) {
            v.push_back(c.roll);
            // Fourteen zeros per gained level, so the draw count alone shows the gain.
            v.insert(v.end(), 14 * c.gain, 0);
        }
        const auto tail = handsThen(0, 0);
        v.insert(v.end(), tail.begin(), tail.end());
        ScriptedRandom& r = script(v);
        StartBattle(1);
        SCOPED_TRACE(testing::Message() << c.on << " " << c.playerLvl);
        EXPECT_EQ(g.enemy.lvl, 3 + c.gain);
        if (c.firstRange < 0) {
            // Without pumping only the twelve hand draws and the two speed rolls are made.
            EXPECT_EQ(r.ranges().size(), 14u);
        } else {
            ASSERT_EQ(r.ranges().size(), std::size_t(1 + 14 * c.gain + 14));
            EXPECT_EQ(r.ranges()[0], c.firstRange);
        }
    }
}

TEST_F(BattleStartTest, HitPointsManaAndStartingEffectsFromPerks)
{
    GameState& g = G();
    auto givePerk = [&](character& c, int id, int code) {
        g.bperks[id].addcoded = code;
        c.perks[id] = true;
    };
    givePerk(g.player, 10, 6);
    givePerk(g.player, 11, 6);
    givePerk(g.player, 12, 7);
    givePerk(g.player, 13, 8);
    givePerk(g.player, 14, 14);
    // Perks count by the character's flag and the addcoded code alone; the enabled flag of bperks
    // does not stop them.
    g.bperks[11].enabled = false; // still counts
    givePerk(g.monsters[1], 13, 8);
    givePerk(g.monsters[1], 14, 14);
    givePerk(g.monsters[1], 15, 7);
    script(handsThen(0, 0));
    StartBattle(1);
    const character& p = g.player;
    // Two code-6 perks lift 50 to 75, and one code-7 perk lifts 8 to 10. That is a quarter each,
    // added up; compounding would give 78 hit points.
    EXPECT_EQ(p.hpmax, 75); // 50 x 1.5
    EXPECT_EQ(p.hp, 75);
    EXPECT_EQ(p.manamax, 10); // 8 x 1.25
    EXPECT_EQ(p.mana, 10);
    EXPECT_EQ(p.e[3], 2);
    EXPECT_EQ(p.e[8], 2);
    EXPECT_EQ(p.estr[8], 20);
    const character& e = g.enemy;
    EXPECT_EQ(e.hpmax, 30);
    // The monster has no code-6 perk, so it keeps 6 × 5 = 30 hit points. Its code-7 perk turns
    // mana 3 into 3.75, which rounds to 4.
    EXPECT_EQ(e.manamax, 4); // 3.75
    EXPECT_EQ(e.e[3], 2);
    EXPECT_EQ(e.e[8], 0); // veterans only help the player
    EXPECT_EQ(e.estr[8], 0);
}

TEST_F(BattleStartTest, FirstMoveGoesToTheMonsterOnTies)
{
    struct Case {
        int playerSpeed;
        int32_t a, b;
        int turn;
    };
    // The player moves first (turn 0) only when its roll beats the monster's. Equal rolls,
    // including two zero rolls at player speed 0, give the turn to the monster (1).
    for (const Case& c : std::vector<Case>{{20, 3, 2, 0}, {20, 2, 2, 1}, {20, 1, 2, 1}, {0, 0, 0, 1}}) {
        G().player.speed = c.playerSpeed;
        ScriptedRandom& r = script(handsThen(c.a, c.b));
        StartBattle(1);
        EXPECT_EQ(G().turn, c.turn) << c.a << " " << c.b;
        // Index 12 is the player's speed roll, right after the twelve hand draws; at speed 0 its
        // range is 0.
        EXPECT_EQ(r.ranges()[12], c.playerSpeed);
    }
}

TEST_F(BattleStartTest, KeptHitPointsAndManaCarryIn)
{
    GameState& g = G();
    struct Case {
        int hpkept, mpkept, hp, mana;
    };
    // Hit points and mana carry in independently. Only -1 means a full start, and hpmax stays 50
    // in every row.
    for (const Case& c : std::vector<Case>{{-1, -1, 50, 8}, {17, -1, 17, 8}, {-1, 2, 50, 2}, {0, 0, 0, 0}}) {
        g.hpkept = c.hpkept;
        g.mpkept = c.mpkept;
        script(handsThen(0, 0));
        StartBattle(1);
        EXPECT_EQ(g.player.hp, c.hp);
        EXPECT_EQ(g.player.mana, c.mana);
        EXPECT_EQ(g.player.hpmax, 50);
    }
}

TEST_F(BattleStartTest, NoMonsterToFightFailsTheStart)
{
    GameState& g = G();
    // Each of these ids fails the same way, without any draw.
    for (int m : {101, -2, 2 /* an empty slot */, 100}) {
        log.clear();
        g.eno = 7;
        g.ucn = 3;
        ScriptedRandom& r = script({});
        // The sprite is grown back each round so the check below sees it shrink again.
        sprites.monster().setSize(64, 64);
        StartBattle(m);
        EXPECT_EQ(log, (QStringList{"showlog", "box Error starting battle."})) << m;
        // The sprite shrinks and ucn is cleared before the monster is checked; eno and btlmode
        // keep their old values.
        EXPECT_EQ(sprites.monster().width(), 10) << m;
        EXPECT_FALSE(g.btlmode);
        EXPECT_EQ(g.eno, 7);
        EXPECT_EQ(g.ucn, -1);
        EXPECT_TRUE(r.ranges().empty());
    }
}

// With monstersno 6 every draw has range 5. Candidates are tried in draw order until one passes;
// the boss, the too-high level, the unlisted one and the one named "none" are rejected.
TEST_F(BattleStartTest, RandomMonsterSuitsTheLevel)
{
    GameState& g = G();
    g.monstersno = 6;
    for (int i = 0; i <= 4; ++i) {
        g.monsters[i].name = QString("m%1").arg(i);
        g.monsters[i].lvl = 1;
    }
    g.monsters[0].boss = true;
    g.monsters[1].lvl = 6;       // 6 - 3 < 1 + 2 fails
    g.monsterlist[2] = false;
    g.monsters[3].name = "none";
    // Monster 4 is the only one that fits.
    ScriptedRandom& r = script({0, 1, 2, 3, 4});
    // The first four draws land on rejected monsters, so five draws are made.
    EXPECT_EQ(GetRandomMonsterToFight(), 4);
    EXPECT_EQ(r.ranges(), (std::vector<int32_t>{5, 5, 5, 5, 5}));

    // On the start map only monsters up to the player's level qualify.
    g.level = -1;
    // On level -1, monster 4 at level 4 is above the player's 3 and is rejected; monster 1 at
    // level 3 passes on the second draw.
    g.monsters[4].lvl = 4;
    g.monsters[1].lvl = 3;
    script({4, 1});
    EXPECT_EQ(GetRandomMonsterToFight(), 1);
}

TEST_F(BattleStartTest, NoSuitableMonsterFailsWithoutDrawing)
{
    GameState& g = G();
    // Each round resets monster 1, the only named one, before making it unfit in one way, because
    // state carries across iterations.
    for (int setup = 0; setup < 4; ++setup) {
        g.monstersno = 3;
        g.monsters[0].name = "none";
        g.monsters[1].boss = false;
        g.monsters[1].lvl = 3;
        g.monsterlist[1] = true;
        switch (setup) {
        case 0: g.monsters[1].boss = true; break;
        case 1: g.monsters[1].lvl = 9; break;
        case 2: g.monsterlist[1] = false; break;
        case 3: g.monstersno = 1; break; // no monster files at all
        }
        ScriptedRandom& r = script({});
        // The throw comes before any draw, which the empty range list below confirms.
        EXPECT_THROW(GetRandomMonsterToFight(), std::exception) << setup;
        log.clear();
        // In the same state, StartBattle(-1) also ends in the error box.
        StartBattle(-1);
        EXPECT_EQ(log.last(), "box Error starting battle.");
        EXPECT_FALSE(g.btlmode);
        EXPECT_TRUE(r.ranges().empty());
    }
}

TEST_F(BattleStartTest, QueueFillsInOrderAndDropsTheTwelfth)
{
    GameState& g = G();
    // The first entry is -1, showing that any value other than -2 is kept as an entry.
    for (int i = 0; i < 12; ++i)
        AddToBL(i == 0 ? -1 : i);
    std::vector<int> want{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The queue has eleven slots; the twelfth call (value 11) finds none free and is dropped.
    EXPECT_EQ(std::vector<int>(g.battlelist.begin(), g.battlelist.end()), want);
}

TEST_F(BattleStartTest, QueuedChainCarriesHitPointsAndClearsAfterwards)
{
    GameState& g = G();
    AddToBL(1);
    AddToBL(1);
    AddToBL(1);
    // The battle end sets the carried values; the next frame starts the next one.
    ProcessBattleQueue();
    EXPECT_TRUE(g.btlmode);
    EXPECT_EQ(g.player.hp, 50);
    EXPECT_EQ(g.battlelist[0], 1);
    EXPECT_EQ(g.battlelist[2], -2);

    // While a battle runs, nothing starts.
    ProcessBattleQueue();
    // While btlmode is on, the call neither starts a battle nor shifts the queue.
    EXPECT_EQ(g.battlelist[1], 1);

    // Each pass clears btlmode and sets hpkept and mpkept as the end of a battle does; the next
    // start then takes them in.
    for (int hp : {31, 12}) {
        g.btlmode = false;
        g.player.hp = hp;
        g.hpkept = hp;
        g.mpkept = 5;
        ProcessBattleQueue();
        EXPECT_TRUE(g.btlmode);
        EXPECT_EQ(g.player.hp, hp);
        EXPECT_EQ(g.player.mana, 5);
    }
    // The last one started: the queue is empty and the carried values are gone.
    EXPECT_EQ(g.battlelist[0], -2);
    // The carried values are reset once the queue empties, so a later battle starts at full.
    EXPECT_EQ(g.hpkept, -1);
    EXPECT_EQ(g.mpkept, -1);
}

TEST_F(BattleStartTest, AFailedQueuedStartIsUsedUp)
{
    GameState& g = G();
    // A queued empty slot still takes its turn at the head.
    AddToBL(2); // an empty slot
    AddToBL(1);
    ProcessBattleQueue();
    EXPECT_FALSE(g.btlmode);
    EXPECT_TRUE(log.contains("box Error starting battle."));
    // The failed start uses up its entry, and the 1 moves to the head for the next call.
    EXPECT_EQ(g.battlelist[0], 1);
    EXPECT_EQ(g.battlelist[1], -2);
    ProcessBattleQueue();
    EXPECT_TRUE(g.btlmode);
    EXPECT_EQ(g.eno, 1);
    EXPECT_EQ(g.battlelist[0], -2);
}

} // namespace
