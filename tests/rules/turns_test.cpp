#include "core/gamestate.h"
#include "core/random.h"
#include "rules/battle.h"
#include "rules/progress.h"
#include "rules/turns.h"
#include "core/levelfiles.h"
#include "support/battlesprites.h"
#include "support/testgame.h"
#include "game/buttons.h"

#include <QStringList>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace mf {
namespace {

constexpr int monsterNo = 7;

// Draws and the values they return, built in the order they must happen.
struct Draws {
    std::vector<int32_t> ranges, values;
    void draw(int32_t range, int32_t value = 0)
    {
        ranges.push_back(range);
        values.push_back(value);
    }
    // A floating number: whatever draws the display makes for one.
    void pop(const std::vector<int32_t>& popRanges)
    {
        for (int32_t r : popRanges)
            draw(r);
    }
};

class TurnsTest : public test::GameTest {
protected:
    TurnsTest()
    {
        // The menu's level, where a death takes the player.
        game.mkdir("levels");
        GameState& g = G();
        g.dw = g.dh = 3;
        for (int i = 0; i <= 3; ++i)
            for (int j = 0; j <= 3; ++j)
                g.cells[i][j].passable = g.cells[i][j].floor = true;
        g.spx = g.spy = 1;
        SaveMap(game.path("levels/mm_map.map"));
        resetGameState();
        G().gameexe = game.root();
        // The draws the way back to the menu makes, after the battle's own.
        ScriptedRandom* r = script({});
        KillPlayer();
        deathDraws = r->ranges();
        resetGameState();
        G().gameexe = game.root();
    }
    void SetUp() override
    {
        popDraws = measurePopDraws();
        GameState& g = G();
        g.strarr[239] = QStringLiteral("Bleeding");
        g.strarr[240] = QStringLiteral("Poison");
        g.strarr[248] = QStringLiteral("Escape");
        g.strarr[250] = QStringLiteral("You");
        g.strarr[251] = QStringLiteral("Enemy");
        g.scrn.Width = 1024;
        g.scrn.Height = 768;
        g.btlmode = true;
        g.eno = monsterNo;
        g.turn = 0;
        for (int i = 0; i <= 10; ++i)
            g.battlelist[i] = -2;
        g.battlelist[0] = 3;
        // Hands that neither the refresh nor a play draws for: fast fighters,
        // no slot played last, empty slots.
        for (character* c : {&g.player, &g.enemy}) {
            c->hp = 50;
            c->hpmax = 100;
            c->mana = 10;
            c->manamax = 40;
            c->speed = 40;
            c->luc = -1;
            c->lvl = 2;
            for (int i = 0; i <= 5; ++i)
                c->hand[i] = -1;
        }
        g.enemy.hp = 40;

        BattleHost& h = battleHost();
        h.AddToBattleLog = [this](const QString& l) { log << l; };
        g.strarr[104] = QStringLiteral("Experience");
        g.strarr[106] = QStringLiteral("Victory");
        g.mmmode = false;
        sprites.monster().setMaterialName(QString());
    }
    void TearDown() override
    {
        resetBattleHost();
    }

    // The draws one floating number makes (none until the display's rules are in).
    static std::vector<int32_t> measurePopDraws()
    {
        ScriptedRandom* r = script({});
        AddDmgPop(0, QStringLiteral("1"), 0);
        std::vector<int32_t> out = r->ranges();
        for (int i = 0; i <= 100; ++i)
            G().dmpop[i] = pop{};
        return out;
    }
    static ScriptedRandom* script(std::vector<int32_t> values)
    {
        auto owned = std::make_unique<ScriptedRandom>(std::move(values));
        ScriptedRandom* r = owned.get();
        setRandomSource(std::move(owned));
        return r;
    }
    // A perk of the given coded effect, owned by the player. False while the
    // perk rules are not in this build (they count nothing yet).
    static bool givePerk(int slot, int code)
    {
        G().bperks[slot].addcoded = code;
        G().player.perks[slot] = true;
        return CheckCodedPerkEff(G().player, code) > 0;
    }

    // One frame of the battle as the tick runs it: the flight (section 3),
    // then the end test, the scheduler and the end of the cycle (section 5).
    static void frame(double dt)
    {
        MoveUsedCards(dt);
        CheckBattleEnd();
        ScheduleTurn();
        EndTurnCycle();
    }

    std::vector<int32_t> popDraws;
    std::vector<int32_t> deathDraws;
    // The monster shown anew since the last look ("mon_<n>" on its picture).
    std::vector<int> visualized()
    {
        const QString name = sprites.monster().materialName();
        sprites.monster().setMaterialName(QString());
        if (!name.startsWith(QLatin1String("mon_")))
            return {};
        return {name.mid(4).toInt()};
    }
    // The battle experience gained, as (reason, amount) from its notices.
    static std::vector<std::pair<int, int>> xp()
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 1; i <= 100; ++i)
            if (const rqftp& f = G().rqfpool[i]; f.active && f.ttl_text == QLatin1String("Victory"))
                out.emplace_back(1, f.main_text.section(QStringLiteral(": "), 1).toInt());
        return out;
    }
    static void clearNotices()
    {
        for (int i = 1; i <= 100; ++i)
            G().rqfpool[i] = rqftp{};
    }
    // Death takes the player back to the menu.
    static bool died() { return G().mmmode; }

    test::BattleSprites sprites;
    QStringList log;
};

// ------------------------------------------------------------ the turn machine

struct FrameCase {
    const char* name;
    bool btlmode, cimx1, cimx2;
    int turn;
    bool keepturn;
    int playerHp;
    int turnAfter;
    bool keepturnAfter;
    bool monsterPlayed;
    bool countedDown;
};

TEST_F(TurnsTest, OneFrameOfTheTurnMachine)
{
    const FrameCase cases[] = {
        {"monster due: plays, cycle ends", true, false, false, 1, false, 50, 0, false, true, true},
        {"monster due, keepturn: plays again next frame", true, false, false, 1, true, 50, 1, false, true, false},
        {"monster due, monster card flying", true, true, false, 1, false, 50, 1, false, false, false},
        {"monster due, player card flying", true, false, true, 1, false, 50, 1, false, false, false},
        {"player's turn: waits", true, false, false, 0, false, 50, 0, false, false, false},
        {"cycle over outside battle", false, false, false, 3, false, 50, 0, false, false, true},
        {"cycle over while a card flies", true, false, true, 2, false, 50, 0, false, false, true},
        {"below zero", false, false, false, -4, false, 50, 0, false, false, false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState& g = G();
        g.btlmode = c.btlmode;
        g.cimx1 = c.cimx1;
        g.cimx2 = c.cimx2;
        g.turn = c.turn;
        g.keepturn = c.keepturn;
        g.player.hp = c.playerHp;
        g.enemy.hp = 40;
        g.player.e[4] = 3;
        // Cards resting at their edges: the flight leaves the flags alone.
        g.ucf1.x = 75;
        g.ucf2.x = 1024 - 75;
        visualized();
        script({});

        CheckBattleEnd();
        ScheduleTurn();
        EndTurnCycle();

        EXPECT_EQ(g.turn, c.turnAfter);
        EXPECT_EQ(g.keepturn, c.keepturnAfter);
        EXPECT_EQ(visualized() == std::vector<int>{monsterNo}, c.monsterPlayed);
        EXPECT_EQ(g.player.e[4], c.countedDown ? 2 : 3);
        EXPECT_EQ(g.btlmode, c.btlmode);
    }
}

TEST_F(TurnsTest, MonsterPlaysOnTheFrameThePlayersCardLands)
{
    GameState& g = G();
    // The player has just played: the turn is the monster's, the card is in the air.
    g.turn = 1;
    g.cimx2 = true;
    g.ucf2 = usdc{512, 600, 512, 600, 0, 0};
    g.ucf1.x = 75;
    g.enemy.e[2] = 2;
    script({});

    int frames = 0;
    while (g.cimx2 && frames < 100) {
        frame(1.0 / 60);
        ++frames;
        if (g.cimx2) {
            EXPECT_EQ(g.turn, 1) << "frame " << frames;
            EXPECT_TRUE(visualized().empty());
        }
    }
    // 437 px to go at 2000 px/s; the card lands once it is within 200 px.
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(visualized(), std::vector<int>{monsterNo});
    EXPECT_EQ(g.turn, 0);
    EXPECT_EQ(g.enemy.e[2], 1);

    // The player's turn now waits for a click; the monster does not play again.
    for (int i = 0; i < 10; ++i)
        frame(1.0 / 60);
    EXPECT_TRUE(visualized().empty()); // not again
    EXPECT_EQ(g.turn, 0);
}

// ------------------------------------------------------------ the monster's turn

TEST_F(TurnsTest, MonsterTurnDrawsInOrderAndHurtsBothSides)
{
    GameState& g = G();
    g.player.e[7] = 2;
    g.player.estr[7] = 3;
    g.player.e[10] = 4;
    g.enemy.e[7] = 1;
    g.enemy.estr[7] = 5;
    g.enemy.e[10] = 2;
    g.player.magic = 25; // rnd(2.5) = 2
    g.player.e[14] = 3;
    g.player.estr[14] = 5;
    g.player.mana = 30;
    g.skipped = true;

    Draws d;
    d.pop(popDraws);  // the player's poison
    d.pop(popDraws);  // the player's bleeding
    d.draw(6, 4);     // no card worth playing: a random slot
    d.pop(popDraws);  // the monster's poison
    d.pop(popDraws);  // the monster's bleeding
    d.draw(2, 1);     // mana regeneration
    d.pop(popDraws);  // "+6"
    ScriptedRandom* r = script(d.values);

    MonsterTurn();

    EXPECT_EQ(r->ranges(), d.ranges);
    EXPECT_FALSE(g.skipped);
    EXPECT_EQ(g.player.hp, 50 - 3 - 4);
    EXPECT_EQ(g.enemy.hp, 40 - 5 - 2);
    EXPECT_EQ(log, (QStringList{"Poison: 3", "Bleeding: 4", "Poison: 5", "Bleeding: 2"}));
    EXPECT_EQ(g.player.mana, 36);
    EXPECT_EQ(visualized(), std::vector<int>{monsterNo});
    // Counters are not touched here; the monster never regains mana.
    EXPECT_EQ(g.player.e[7], 2);
    EXPECT_EQ(g.enemy.mana, 10);
}

TEST_F(TurnsTest, ManaRegenerationIsCappedAndGoesOnForADyingPlayer)
{
    GameState& g = G();
    // Magic 9: rnd(0.9) = 1, so the roll is Random(1) = 0 and the effect alone counts.
    g.player.magic = 9;
    g.player.e[14] = 2;
    g.player.estr[14] = 5;
    g.player.mana = 36;
    g.player.hp = 2;
    g.player.e[7] = 1;
    g.player.estr[7] = 3;

    Draws d;
    d.pop(popDraws);
    d.draw(6);
    d.draw(1);
    d.pop(popDraws);
    ScriptedRandom* r = script(d.values);
    MonsterTurn();
    EXPECT_EQ(r->ranges(), d.ranges);
    EXPECT_EQ(g.player.hp, -1);
    EXPECT_EQ(g.player.mana, 40);

    g.player.mana = 0;
    g.player.e[7] = 0;
    Draws d2;
    d2.draw(6);
    d2.draw(1);
    d2.pop(popDraws);
    script(d2.values);
    MonsterTurn();
    EXPECT_EQ(g.player.mana, 5);
}

// ------------------------------------------------------------ the player's turn

TEST_F(TurnsTest, ConfusionWithoutHandChaosIsRolledOncePerTurnAndDoesNothing)
{
    GameState& g = G();
    g.player.e[9] = 2;
    ScriptedRandom* r = script({});
    PlayerBTurn();
    PlayerBTurn();
    EXPECT_EQ(r->ranges(), std::vector<int32_t>{0});
    EXPECT_TRUE(g.ia);
    EXPECT_EQ(g.turn, 0);

    // Not confused: no roll at all.
    g.ia = false;
    g.player.e[9] = 0;
    ScriptedRandom* r2 = script({});
    PlayerBTurn();
    EXPECT_TRUE(r2->ranges().empty());
    EXPECT_FALSE(g.ia);
}

TEST_F(TurnsTest, ConfusionWithHandChaosPlaysARandomSlotHalfTheTime)
{
    ASSERT_TRUE(givePerk(4, 15));
    GameState& g = G();
    g.player.e[9] = 2;

    ScriptedRandom* r = script({4, 3}); // 4 < rnd(10 / 2): plays slot 3
    PlayerBTurn();
    EXPECT_EQ(r->ranges(), (std::vector<int32_t>{10, 6}));
    EXPECT_FALSE(g.ia);

    g.ia = false;
    g.turn = 0;
    ScriptedRandom* r2 = script({5});
    PlayerBTurn();
    EXPECT_EQ(r2->ranges(), std::vector<int32_t>{10});
    EXPECT_TRUE(g.ia);
}

TEST_F(TurnsTest, ManaSurgeAfterACardUsed)
{
    ASSERT_TRUE(givePerk(6, 12) && givePerk(7, 12));
    GameState& g = G();
    g.player.intelligence = 35; // rnd(3.5) = 4
    g.player.mana = 35;
    g.manado = true;

    Draws d;
    d.draw(4, 3); // 3 x two perks = 6
    d.pop(popDraws);
    ScriptedRandom* r = script(d.values);
    PlayerBTurn();
    EXPECT_EQ(r->ranges(), d.ranges);
    EXPECT_EQ(g.player.mana, 40); // capped
    EXPECT_FALSE(g.manado);

    // Once per card used.
    ScriptedRandom* r2 = script({});
    PlayerBTurn();
    EXPECT_TRUE(r2->ranges().empty());
}

// ------------------------------------------------------------ the end of a battle

TEST_F(TurnsTest, BattleEnd)
{
    struct Case {
        const char* name;
        int playerHp, enemyHp;
        bool cardFlying;
        bool ends, dies;
        int xpGiven; // -1 none
    };
    const Case cases[] = {
        {"both fighters at 0: the player dies, no experience", 0, 0, false, true, true, -1},
        {"the player falls", -3, 20, false, true, true, -1},
        {"the monster falls", 30, -2, false, true, false, 100 * 2},
        {"a card still flies", 0, 0, true, false, false, -1},
        {"both standing", 1, 1, false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        G().mmmode = false;
        clearNotices();
        visualized();
        GameState& g = G();
        g.player.hp = c.playerHp;
        g.player.mana = 17;
        g.enemy.hp = c.enemyHp;
        g.cimx1 = c.cardFlying;
        g.hpkept = 5;
        g.mpkept = 6;
        g.player.e[3] = 2;
        g.player.estr[3] = 9;
        g.enemy.e[7] = 4;
        g.enemy.estr[7] = 1;
        ScriptedRandom* r = script({});

        CheckBattleEnd();
        ScheduleTurn();

        EXPECT_EQ(r->ranges(), c.dies ? deathDraws : std::vector<int32_t>{});
        EXPECT_EQ(g.btlmode, !c.ends);
        EXPECT_EQ(died(), c.dies);
        EXPECT_EQ(g.battlelist[0], c.dies ? -2 : 3);
        if (c.xpGiven < 0) {
            EXPECT_TRUE(xp().empty());
        } else {
            EXPECT_EQ(xp(), (std::vector<std::pair<int, int>>{{1, c.xpGiven}}));
        }
        if (!c.ends) {
            EXPECT_EQ(g.hpkept, 5);
            EXPECT_EQ(g.player.e[3], 2);
            continue;
        }
        EXPECT_EQ(g.hpkept, c.dies ? -1 : c.playerHp);
        EXPECT_EQ(g.mpkept, c.dies ? -1 : 17);
        EXPECT_EQ(g.player.e[3] + g.player.estr[3] + g.enemy.e[7] + g.enemy.estr[7], 0);
        EXPECT_EQ(visualized(), std::vector<int>{0});
    }
}

TEST_F(TurnsTest, ExperienceForAKillSaturates)
{
    GameState& g = G();
    g.enemy.hp = 0;
    g.enemy.hpmax = 100000;
    g.enemy.lvl = 100000;
    CheckBattleEnd();
    EXPECT_EQ(xp(), (std::vector<std::pair<int, int>>{{1, INT32_MAX}}));
}

TEST_F(TurnsTest, Revival)
{
    ASSERT_TRUE(givePerk(9, 2));
    struct Case {
        const char* name;
        int hpmax, enemyHp, roll;
        int hpAfter;
        bool dies;
        bool xpGiven;
    };
    const Case cases[] = {
        {"revived, the monster stands", 100, 20, 9, 10, false, false},
        {"revived, the monster fell too", 105, 0, 0, 10, false, true}, // rnd(10.5) = 10
        {"the roll fails", 100, 20, 10, 0, true, false},
        {"hpmax 5: rnd(0.5) is 0", 5, 20, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(givePerk(9, 2)); // a death leaves a fresh character without it
        G().btlmode = true;
        G().mmmode = false;
        clearNotices();
        G().player.hp = 0;
        G().player.hpmax = c.hpmax;
        G().enemy.hp = c.enemyHp;
        ScriptedRandom* r = script({c.roll});
        CheckBattleEnd();
        std::vector<int32_t> draws{100};
        if (c.dies)
            draws.insert(draws.end(), deathDraws.begin(), deathDraws.end());
        EXPECT_EQ(r->ranges(), draws);
        EXPECT_FALSE(G().btlmode);
        EXPECT_EQ(died(), c.dies);
        EXPECT_EQ(G().player.hp, c.hpAfter); // a failed roll revives no one
        EXPECT_EQ(!xp().empty(), c.xpGiven);
        if (!c.dies) {
            EXPECT_EQ(G().hpkept, c.hpAfter);
        }
    }
}

// ------------------------------------------------------------ the monster's choice

TEST_F(TurnsTest, MonsterChoosesTheBestCard)
{
    GameState& g = G();
    auto def = [&](int id, int dmgph, int dmgperc, int addhp, int eff, int len, int str, int dir) {
        card& c = g.deck[id];
        c.dmgph = dmgph;
        c.dmgperc = dmgperc;
        c.addhp = addhp;
        c.addeffect = eff;
        c.efflgth = len;
        c.effstrgth = str;
        c.effdir = dir;
    };
    def(1, 10, 0, 0, 0, 0, 0, 0);    // a hit of 10
    def(2, 5, 5, 0, 0, 0, 0, 0);     // 5 + 5 % of the player's 100
    def(3, 0, 0, 0, 0, 0, 0, 0);     // nothing
    def(4, -5, 0, 0, 0, 0, 0, 0);    // below nothing
    def(5, 0, 0, 15, 0, 0, 0, 0);    // a heal of 15
    def(6, 0, 0, 0, 7, 3, 2, 1);     // poison on the player: rnd((10*3 + 10*2) / 2) = 25 at w 10
    def(7, 0, 0, 0, 5, 2, 0, 0);     // regeneration on itself
    def(8, 0, 0, 0, 150, 3, 3, 1);   // an effect type outside the table
    def(9, 10, 20, 0, 0, 0, 0, 0);   // 10 + 20 % of the player's 100

    struct Case {
        const char* name;
        std::vector<int> hand;
        int playerHp, enemyHp, playerPoison;
        int expected;
        // The scores of the six slots, when the row pins them.
        std::vector<int32_t> scores = {};
        int enemyHpMax = 100;
        int playerRegen = 0, enemyPoison = 0;
    };
    const Case cases[] = {
        {"equal scores: the lower slot", {-1, 2, 1, -1, 1, -1}, 50, 40, 0, 1},
        {"nothing above 0", {3, 4, 3, -1, 4, 8}, 50, 40, 0, -1},
        {"all slots empty", {-1, -1, -1, -1, -1, -1}, 50, 40, 0, -1},
        {"a fresh effect beats a hit", {1, 6, -1, -1, -1, -1}, 50, 40, 0, 1},
        {"an effect already on counts nothing", {6, 1, -1, -1, -1, -1}, 50, 40, 2, 1},
        {"heal beats a hit", {1, 5, -1, -1, -1, -1}, 50, 40, 0, 1},
        {"a weak player doubles the hit", {5, 1, -1, -1, -1, -1}, 20, 40, 0, 1},
        {"a weak monster doubles the heal", {1, 5, -1, -1, -1, -1}, 20, 20, 0, 1},
        // rnd(1 / 2) + 2 x 40 x 2 = 160 against a doubled heal of 30
        {"a weak monster wants regeneration", {5, 7, -1, -1, -1, -1}, 50, 20, 0, 1},
        // Every factor by itself, the monster's maximum 200 and the player's 100.
        // At ease (w 10): 30; rnd((30 + 20) / 2); rnd(20 / 2) + 2 x 10 x 2; 15; 10.
        {"at ease", {9, 6, 7, 5, 2, -1}, 50, 100, 0, 2, {30, 25, 50, 15, 10, 0}, 200},
        // A weak player doubles the hits, and effects weigh 1.
        {"a weak player, scored", {9, 6, 7, 5, 2, -1}, 20, 100, 0, 0, {60, 2, 5, 15, 20, 0}, 200},
        // A weak monster doubles the heal, effects weigh 1, regeneration 40.
        {"a weak monster, scored", {9, 6, 7, 5, 2, -1}, 50, 40, 0, 2, {30, 2, 161, 30, 10, 0}, 200},
        // A healthy monster weighs effects 20.
        {"a healthy monster, scored", {9, 6, 7, 5, 2, -1}, 50, 180, 0, 2, {30, 50, 100, 15, 10, 0}, 200},
        // Each effect looks only at its own recipient.
        {"effects on the other fighter count nothing", {9, 6, 7, 5, 2, -1}, 50, 100, 0, 2,
         {30, 25, 50, 15, 10, 0}, 200, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i <= 5; ++i)
            g.enemy.hand[i] = c.hand[i];
        g.player.hp = c.playerHp;
        g.enemy.hp = c.enemyHp;
        g.player.e[7] = c.playerPoison;
        g.enemy.hpmax = c.enemyHpMax;
        g.player.e[5] = c.playerRegen;
        g.enemy.e[7] = c.enemyPoison;
        ScriptedRandom* r = script({});
        EXPECT_EQ(MonsterAI(), c.expected);
        EXPECT_TRUE(r->ranges().empty());
        for (std::size_t i = 0; i < c.scores.size(); ++i)
            EXPECT_EQ(g.cardball[long(i)], c.scores[i]) << "slot " << i;
    }
    g.enemy.hpmax = 100;

    // A player with no hit points to have counts as badly hurt.
    g.player.hpmax = 0;
    g.player.hp = 0;
    g.enemy.hp = 40;
    g.enemy.hand[0] = 1;
    g.enemy.hand[1] = 5;
    EXPECT_EQ(MonsterAI(), 0);
}

// ------------------------------------------------------------ effects count down

TEST_F(TurnsTest, DowneffCountsDownBothFightersAndKeepsStrengths)
{
    GameState& g = G();
    g.player.e[1] = 1;
    g.player.e[7] = 3;
    g.player.estr[7] = 4;
    g.player.e[8] = 0;
    g.player.e[9] = -2;
    g.enemy.e[100] = 1;
    g.enemy.estr[100] = 6;
    g.enemy.e[22] = 2;
    downeff();
    EXPECT_EQ(g.player.e[1], 0);
    EXPECT_EQ(g.player.e[7], 2);
    EXPECT_EQ(g.player.estr[7], 4);
    EXPECT_EQ(g.player.e[8], 0);
    EXPECT_EQ(g.player.e[9], -2);
    EXPECT_EQ(g.enemy.e[100], 0);
    EXPECT_EQ(g.enemy.estr[100], 6);
    EXPECT_EQ(g.enemy.e[22], 1);
}

// ------------------------------------------------------------ escape

TEST_F(TurnsTest, Escape)
{
    struct Case {
        const char* name;
        int playerSpeed, enemySpeed;
        bool playerStunned, enemyStunned;
        int roll;
        bool escapes;
        int te1;
    };
    const Case cases[] = {
        {"speed 0 never escapes", 0, 5, false, false, 0, false, 0},
        {"speed 1 never escapes", 1, 0, false, false, 0, false, 0},
        {"both at speed 0", 0, 0, false, false, 0, false, 0},
        {"a standing monster at speed 0", 10, 0, false, false, 1, true, 1},
        {"a roll of 0 at speed 0", 10, 0, false, false, 0, false, 0},
        {"faster than the monster", 20, 10, false, false, 15, true, 15},
        {"equal is not enough", 20, 10, false, false, 10, false, 10},
        {"stunned: rnd(7.5)", 20, 10, true, false, 15, false, 8},
        {"monster stunned: rnd(10.5)", 20, 10, false, true, 7, false, 10},
        {"monster stunned: rnd(12)", 20, 10, false, true, 8, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        clearNotices();
        visualized();
        GameState& g = G();
        for (int i = 1; i <= 100; ++i)
            g.rqfpool[i] = rqftp{};
        g.player.speed = c.playerSpeed;
        g.enemy.speed = c.enemySpeed;
        g.player.e[1] = c.playerStunned ? 1 : 0;
        g.enemy.e[1] = c.enemyStunned ? 1 : 0;
        g.enemy.hpmax = 30;
        g.enemy.lvl = 3;
        g.hpkept = 12;
        ScriptedRandom* r = script({c.roll});

        TryToEscape();

        EXPECT_EQ(r->ranges(), std::vector<int32_t>{c.playerSpeed});
        EXPECT_EQ(g.btlmode, !c.escapes);
        EXPECT_EQ(g.hpkept, 12);
        if (c.escapes) {
            // rnd(30 x 3 / 4) = rnd(22.5) = 22
            EXPECT_EQ(xp(), (std::vector<std::pair<int, int>>{{1, 22}}));
            EXPECT_EQ(g.enemy.e[1] + g.player.e[1], 0);
            EXPECT_EQ(visualized(), std::vector<int>{0});
            EXPECT_EQ(g.rqfpool[1].ttl_text, "Victory"); // the experience only, no escape notice
            EXPECT_FALSE(g.rqfpool[2].active);
        } else {
            EXPECT_TRUE(xp().empty());
            EXPECT_TRUE(g.rqfpool[1].active);
            EXPECT_EQ(g.rqfpool[1].ttl_text, QStringLiteral("Escape"));
            EXPECT_EQ(g.rqfpool[1].main_text, QStringLiteral("You: %1. Enemy: %2").arg(c.te1).arg(c.enemySpeed));
            EXPECT_EQ(g.rqfpool[1].fcase, 1);
            EXPECT_EQ(g.rqfpool[1].tp, 0);
        }
    }
}

TEST_F(TurnsTest, EscapeAndVeteranPerks)
{
    ASSERT_TRUE(givePerk(1, 5) && givePerk(2, 5) && givePerk(3, 14));
    GameState& g = G();
    g.player.speed = 20;
    g.enemy.speed = 10;
    g.enemy.hpmax = 30;
    g.enemy.lvl = 3;
    script({9}); // rnd(9 x 1.25) = 11: two escape perks count once
    TryToEscape();
    EXPECT_FALSE(g.btlmode);
    EXPECT_EQ(xp(), (std::vector<std::pair<int, int>>{{1, 44}}));
}

TEST_F(TurnsTest, EscapeButtonPassesTheTurnWhateverTheOutcome)
{
    GameState& g = G();
    g.player.speed = 1; // always fails
    g.enemy.speed = 10;
    g.ucf1.x = 75;
    g.ucf2.x = 1024 - 75;
    script({});

    ClickGButton(17);
    EXPECT_EQ(g.turn, 1);
    EXPECT_TRUE(g.btlmode);

    // The monster answers before the player's next attempt.
    frame(1.0 / 60);
    EXPECT_EQ(g.turn, 0);
    EXPECT_EQ(visualized(), std::vector<int>{monsterNo});

    g.keepturn = true;
    ClickGButton(17);
    EXPECT_EQ(g.turn, 0);
    EXPECT_FALSE(g.keepturn);
}

// ------------------------------------------------------------ flying cards

TEST_F(TurnsTest, MonsterCardFollowsItsLineAndLandsAtTheLeftEdge)
{
    GameState& g = G();
    g.ucf1 = usdc{512, 200, 512, 200, 0, 0};
    g.cimx1 = true;
    g.ucf2.x = 1024 - 75;

    MoveUsedCards(1.0 / 60);
    EXPECT_TRUE(g.cimx1);
    EXPECT_NEAR(g.ucf1.x, 512 - 2000.0 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(g.ucf1.y, 200); // the height is taken before the step
    MoveUsedCards(1.0 / 60);
    // On the line from (512, 200) to (75, 384).
    const double x1 = 512 - 2000.0 / 60;
    EXPECT_NEAR(g.ucf1.y, 200 + (x1 - 512) * (384.0 - 200) / (75 - 512), 1e-9);

    int frames = 2;
    while (g.cimx1 && frames < 100) {
        MoveUsedCards(1.0 / 60);
        ++frames;
    }
    // Within 200 px of the edge after 8 steps of 33.3 px; the 9th frame lands it.
    EXPECT_EQ(frames, 9);
    EXPECT_DOUBLE_EQ(g.ucf1.x, 75);
    EXPECT_DOUBLE_EQ(g.ucf1.y, 384);
    EXPECT_FALSE(g.cimx2);
}

TEST_F(TurnsTest, CardsLandAtOneFrameASecond)
{
    GameState& g = G();
    // A step of 2000 px would jump over the landing zone back and forth.
    g.ucf2 = usdc{100, 600, 100, 600, 0, 0};
    g.cimx2 = true;
    g.ucf1 = usdc{1000, 100, 1000, 100, 0, 0};
    g.cimx1 = true;
    MoveUsedCards(1.0);
    EXPECT_DOUBLE_EQ(g.ucf2.x, 1024 - 75);
    EXPECT_DOUBLE_EQ(g.ucf1.x, 75);
    EXPECT_TRUE(g.cimx1 && g.cimx2);
    MoveUsedCards(1.0);
    EXPECT_FALSE(g.cimx1 || g.cimx2);
    EXPECT_DOUBLE_EQ(g.ucf2.y, 384);
}

TEST_F(TurnsTest, CardsMoveOnlyInBattle)
{
    GameState& g = G();
    g.btlmode = false;
    g.ucf1 = usdc{900, 100, 900, 100, 0, 0};
    g.cimx1 = true;
    MoveUsedCards(0.1);
    EXPECT_DOUBLE_EQ(g.ucf1.x, 900);
    EXPECT_TRUE(g.cimx1);

    // The first card of a run starts at the corner, close to the left edge.
    g.btlmode = true;
    g.ucf1 = usdc{};
    MoveUsedCards(0.1);
    EXPECT_FALSE(g.cimx1);
    EXPECT_DOUBLE_EQ(g.ucf1.y, 384);
}

} // namespace
} // namespace mf
