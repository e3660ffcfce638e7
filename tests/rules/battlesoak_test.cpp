// Thousands of seeded battles over the pack's cards and monsters: new and
// strong characters, every difficulty, auto-pump, random perks, queued chains
// and card scripts. After every frame the battle state stays sound, and every
// battle ends within its cap with all effects cleared.
#include "core/gamestate.h"
#include "core/random.h"
#include "rules/battle.h"
#include "rules/battledriver.h"
#include "script/script.h"
#include "support/packcontent.h"
#include "support/packdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <random>

using namespace mf;

namespace {

using mf::test::packDir;

bool packBuilt() { return QFile::exists(packDir() + QStringLiteral("/levels/startmap.map")); }

// The pack's content once; each battle starts from a copy of it.
const GameState& packState()
{
    static const GameState* s = [] {
        mf::test::loadPackContent(packDir());
        return new GameState(G());
    }();
    return *s;
}

class BattleSoak : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (!packBuilt())
            GTEST_SKIP() << "the content pack is not built";
        packState();
    }
    void TearDown() override
    {
        resetBattleHost();
        resetGameState();
    }
};

TEST_P(BattleSoak, EveryFrameStaysSoundAndEveryBattleEnds)
{
    const int difficulty = GetParam();
    std::mt19937_64 setup(uint64_t(1000 + difficulty));
    int battles = 0, deaths = 0, wins = 0, started = 0;
    for (int round = 0; round < 2000; ++round) {
        G() = packState();
        GameState& g = G();
        seedRandom(setup());
        g.difficulty = difficulty;
        g.autopump = round % 3 == 0;
        g.level = int(setup() % 4) - 1;
        g.lsk = double(setup() % 100) / 100.0;
        g.showtooltips = round % 2 == 0;
        const bool strong = round % 2 == 1;
        test::makeFighter(strong ? 10 : 1, strong ? 40 : 10);
        if (strong)
            for (int k = 0; k < 20; ++k)
                g.player.spellbook[int(setup() % uint64_t(std::max(1, g.totcards)))] = true;
        for (int k = 0; k <= 100; ++k)
            g.player.perks[k] = g.bperks[k].enabled && setup() % 8 == 0;

        BattleHost& host = battleHost();
        host.runCardScript = [](int card) {
            return runScriptFile(packDir() + QStringLiteral("/cards/") + QString::number(card) + QStringLiteral("_script.txt"));
        };

        test::BattleDriver driver(setup(), round % 5 != 0);
        auto check = [&] {
            const GameState& s = G();
            ASSERT_TRUE(s.turn == 0 || s.turn == 1) << s.turn;
            for (const character* c : {&s.player, &s.enemy}) {
                ASSERT_GE(c->luc, -1);
                ASSERT_LE(c->luc, 5);
                ASSERT_LE(c->hp, c->hpmax);
                for (int k = 0; k <= 5 && s.btlmode; ++k) {
                    const int card = c->hand[k];
                    // Card scripts may swap any loaded card into a hand.
                    ASSERT_TRUE(card == -1 || (card >= 0 && card <= 1000 && s.deck[card].enabled))
                        << (c == &s.player ? "player" : "monster") << " slot " << k << " holds " << card;
                }
            }
            // The queue is a prefix of the table, taken in order.
            bool gap = false;
            for (int v : s.battlelist) {
                if (v == -2)
                    gap = true;
                else
                    ASSERT_FALSE(gap) << "a queued battle behind an empty slot";
            }
        };
        driver.afterFrame = [&] {
            check();
            if (HasFatalFailure())
                driver.halted = true;
        };
        // A chain now and then: further monsters queued behind the first.
        StartBattle(-1);
        const bool fought = g.btlmode;
        started += fought;
        if (round % 4 == 0)
            for (int k = 0; k < 1 + round % 3; ++k)
                AddToBL(-1);
        const bool ended = driver.run(20000);
        ASSERT_FALSE(HasFatalFailure()) << "round " << round;
        ASSERT_TRUE(ended) << "round " << round << " did not end";
        ++battles;
        const bool died = g.mmmode; // death takes the player back to the menu
        if (died)
            ++deaths;
        else if (fought && g.enemy.hp <= 0)
            ++wins;
        for (int k = 1; k <= 100; ++k) {
            ASSERT_EQ(g.player.e[k], 0) << k;
            ASSERT_EQ(g.enemy.e[k], 0) << k;
        }
    }
    EXPECT_EQ(battles, 2000);
    // Both ways of ending occur over so many battles.
    EXPECT_GT(wins, 0);
    RecordProperty("deaths", deaths);
    RecordProperty("started", started);
    RecordProperty("wins", wins);
    EXPECT_EQ(started, battles) << "every monster of the pack may appear";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BattleSoak, ::testing::Values(-10, 0, 10));

// A played card lands at once or after its flight: the same draws, the same end.
TEST(BattleFlight, InstantAndFlyingCardsGiveTheSameBattle)
{
    if (!packBuilt())
        GTEST_SKIP() << "the content pack is not built";
    auto fight = [](bool instant, double dt) {
        G() = packState();
        GameState& g = G();
        test::makeFighter(3, 20);
        seedRandom(77);
        test::BattleDriver driver(5, instant, dt);
        StartBattle(-1);
        EXPECT_TRUE(g.btlmode);
        const bool ended = driver.run(200000);
        struct Result {
            bool ended;
            int playerHp, enemyHp;
        };
        return Result{ended, g.player.hp, g.enemy.hp};
    };
    const auto a = fight(true, 1.0 / 60);
    const auto b = fight(false, 1.0 / 60);
    const auto c = fight(false, 1.0); // one frame a second: cards still land
    EXPECT_TRUE(a.ended && b.ended && c.ended);
    EXPECT_EQ(a.playerHp, b.playerHp);
    EXPECT_EQ(a.enemyHp, b.enemyHp);
    EXPECT_EQ(a.playerHp, c.playerHp);
    EXPECT_EQ(a.enemyHp, c.enemyHp);
    resetBattleHost();
    resetGameState();
}

} // namespace
