// A new character's first deck against the start map's monsters, over the
// built pack: every card of the deck can be paid at the start of a battle, and
// seeded battles of the harness, with the player clicking hand cards at random,
// are mostly won and seldom refused for want of mana. Run for every way the
// character sheet can spend the first attribute points.
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/random.h"
#include "rules/battle.h"
#include "rules/battledriver.h"
#include "rules/perks.h"
#include "rules/progress.h"
#include "script/script.h"
#include "support/packcontent.h"
#include "support/packdir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <random>

using namespace mf;

namespace {

using mf::test::packDir;

const GameState& packState()
{
    static const GameState* s = [] {
        mf::test::loadPackContent(packDir());
        GameState& g = G();
        // The start map's monster list, as a new game meets it.
        LoadMap(packDir() + QStringLiteral("/levels/startmap.map"));
        g.level = -1;
        return new GameState(g);
    }();
    return *s;
}

// How the sheet's ten first attribute points are spent: strength,
// intelligence, speed, endurance.
struct Kind {
    const char* name;
    int str, intl, spd, end;
};
const Kind kKinds[] = {
    {"unspent", 0, 0, 0, 0},   {"strong", 10, 0, 0, 0}, {"clever", 0, 10, 0, 0},
    {"quick", 0, 0, 10, 0},    {"tough", 0, 0, 0, 10},  {"even", 3, 3, 2, 2},
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// A new character as the new-game button and the sheet make it.
void newCharacter(const Kind& k)
{
    ResetStats();
    GameState& g = G();
    character& p = g.player;
    p.name = QStringLiteral("Tester");
    p.bstr += k.str;
    p.bint += k.intl;
    p.bspd += k.spd;
    p.bend += k.end;
    p.bonuspoints -= k.str + k.intl + k.spd + k.end;
    defineparbonuses();
    UpdateMaxima(); // as every frame outside battle
    g.level = -1;
}

class FirstDeck : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        if (!QFile::exists(packDir() + QStringLiteral("/levels/startmap.map")))
            GTEST_SKIP() << "the content pack is not built";
        packState();
    }
    void TearDown() override
    {
        resetBattleHost();
        resetGameState();
    }
};

TEST_P(FirstDeck, AffordableAndWinsMostStartMapFights)
{
    const Kind kind = GetParam();
    G() = packState();
    newCharacter(kind);
    const character fresh = G().player;
    int known = 0;
    for (int c = 0; c <= 1000; ++c) {
        if (!fresh.spellbook[c])
            continue;
        ++known;
        const card& d = packState().deck[c];
        ASSERT_TRUE(d.enabled) << "card " << c;
        EXPECT_LE(d.mc, fresh.manamax) << kind.name << ": " << d.name.toStdString() << " costs more mana than a battle starts with";
        EXPECT_LT(d.hpc, fresh.hpmax) << kind.name << ": " << d.name.toStdString();
        EXPECT_EQ(d.consumes, -1) << d.name.toStdString() << " needs an item";
    }
    EXPECT_GT(known, 0);

    // Start-map fights: a random monster of its list, the danger factor of up
    // to 200 steps walked there.
    std::mt19937_64 setup(4242);
    const int rounds = 400;
    int wins = 0, clicks = 0, noMana = 0;
    for (int round = 0; round < rounds; ++round) {
        G() = packState();
        GameState& g = G();
        g.player = fresh;
        // Outside a queued chain: full hit points and mana at the start.
        g.hpkept = g.mpkept = -1;
        g.battlelist.fill(-2);
        seedRandom(setup());
        g.lsk = double(setup() % 51) / 100.0;
        BattleHost& host = battleHost();
        host.runCardScript = [](int card) {
            return runScriptFile(packDir() + QStringLiteral("/cards/") + QString::number(card) + QStringLiteral("_script.txt"));
        };
        test::BattleDriver driver(setup());
        driver.escapePercent = 0;
        driver.skipPercent = 0;
        // The player acted in a frame that ends on the monster's turn.
        driver.afterFrame = [&] { clicks += G().btlmode && G().turn == 1; };
        StartBattle(-1);
        ASSERT_TRUE(g.btlmode);
        ASSERT_TRUE(driver.run(20000)) << "round " << round;
        const bool died = g.mmmode; // death takes the player back to the menu
        wins += !died && g.enemy.hp <= 0;
        for (int i = 1; i <= 10000 && g.rqfpool[i].active; ++i)
            noMana += g.rqfpool[i].ttl_text == g.strarr[75] && g.rqfpool[i].main_text == g.strarr[76];
    }
    const double winShare = double(wins) / rounds, refused = clicks ? double(noMana) / clicks : 0;
    RecordProperty("wins", wins);
    RecordProperty("clicks", clicks);
    RecordProperty("no_mana", noMana);
    std::printf("%-8s won %d of %d (%.0f%%); %d of %d card clicks refused for mana (%.1f%%)\n", kind.name, wins, rounds,
                100 * winShare, noMana, clicks, 100 * refused);
    EXPECT_GT(winShare, 0.5) << kind.name;
    EXPECT_LT(refused, 0.1) << kind.name;
}

INSTANTIATE_TEST_SUITE_P(SheetKinds, FirstDeck, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

} // namespace
