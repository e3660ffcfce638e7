// F7 battles in the real game window over the built content pack, fought
// through its input: a strong player wins by clicking hand cards, a weak one
// dies and lands back in the main menu, a fast one escapes.
#include "app/gamewindowtest.h"
#include "app/bindings.h"
#include "app/gamewindow.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "game/levelflow.h"
#include "platform/forms/guard.h"
#include "platform/sound/device.h"
#include "rules/battle.h"
#include "support/glview.h"
#include "ui/hud.h"
#include "world/levelscene.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mf;

namespace {

// Attributes, skills and the level of a hand-made character.
struct Build {
    int lvl, attr, skill;
    int speed = -1; // -1: as attr
};

class BattleGlTest : public mf::test::GameWindowTest {
protected:
    BattleGlTest() : GameWindowTest(QStringLiteral("battle_gl_test")) {}

    // The window over the built pack and a player on the start map as a new
    // game puts him, with a character made by hand.
    void newGame(const Build& b)
    {
        openWindow();
        if (HasFatalFailure())
            return;
        putOnStartMap();
        GameState& g = G();

        character& p = g.player;
        p.name = QStringLiteral("Tester");
        p.lvl = b.lvl;
        p.strength = p.intelligence = p.endurance = b.attr;
        p.speed = b.speed < 0 ? b.attr : b.speed;
        p.sword = p.bow = p.magic = p.armor = b.skill;
        p.hpmax = p.hp = 5 * p.endurance;
        p.manamax = p.mana = p.intelligence;
        for (int c : {1, 7, 10}) {
            p.spellbook[c] = true;
            p.spellen[c] = true;
        }
        for (int i = 0; i <= 100; ++i)
            g.monsterlist[i] = true;
        ASSERT_TRUE(waitFor([] { return !G().lip; }));
        run(12);
    }

    void startBattle()
    {
        QTest::keyClick(w.get(), Qt::Key_F7);
        ASSERT_TRUE(waitFor([] { return G().btlmode; }, 120)) << errors.join("\n").toStdString();
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    }

    static bool playersMove()
    {
        const GameState& g = G();
        return g.btlmode && g.turn == 0 && !g.cimx1 && !g.cimx2 && !g.rqform;
    }

    // Plays the battle out: on each of the player's turns, once the tick has
    // shown the buttons, `act` picks what to click. A notice on the way is closed.
    // Returns the clicks made, or -1 when the battle outlasts `maxMoves` clicks
    // or the game stops coming back to the player.
    int fight(const std::function<int(int move)>& act, int maxMoves = 300)
    {
        int move = 0;
        for (int round = 0; G().btlmode; ++round) {
            if (move > maxMoves || round > 2 * maxMoves)
                return -1;
            const bool ready = waitFor(
                [&] {
                    const GameState& g = G();
                    return !g.btlmode || (g.rqform && g.gbtnv[48].visible) ||
                           (playersMove() && g.gbtnv[act(move)].visible);
                },
                1200);
            if (!ready)
                return -1;
            const GameState& g = G();
            // What comes up after the battle is left to the caller.
            if (!g.btlmode)
                break;
            if (g.rqform && g.gbtnv[48].visible) {
                click(48);
                continue;
            }
            if (move == 1)
                shot("mid");
            click(act(move));
            ++move;
        }
        return move;
    }
};

TEST_F(BattleGlTest, StrongPlayerWinsByPlayingHandCards)
{
    newGame({5, 400, 400});
    startBattle();
    const GameState& g = G();
    EXPECT_GT(g.enemy.hp, 0);
    EXPECT_EQ(g.player.hp, 2000);
    // The hand holds only the cards the player knows.
    for (int k = 0; k <= 5; ++k)
        EXPECT_TRUE(g.player.hand[k] == 1 || g.player.hand[k] == 7 || g.player.hand[k] == 10) << g.player.hand[k];

    const int played = fight([](int move) { return 10 + move % 6; });
    ASSERT_GT(played, 0) << "hp " << g.player.hp << " / " << g.enemy.hp;
    EXPECT_LE(g.enemy.hp, 0);
    EXPECT_GT(g.player.hp, 0);
    EXPECT_FALSE(g.mmmode);
    EXPECT_EQ(g.hpkept, g.player.hp);
    run(6);
    // Back to exploring: the hand is gone, the map's buttons are back.
    for (int id = 10; id <= 17; ++id)
        EXPECT_FALSE(g.gbtnv[id].visible) << id;
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(w->windowTitle().contains("Render errors")) << w->windowTitle().toStdString();
}

TEST_F(BattleGlTest, WeakPlayerDiesAndReturnsToTheMainMenu)
{
    newGame({5, 1, 0});
    startBattle();
    GameState& g = G();
    EXPECT_EQ(g.player.hp, 5);
    const QString deathTitle = g.strarr[128];
    ASSERT_FALSE(deathTitle.isEmpty());

    // The player only passes his turns; the monster does the rest.
    const int skips = fight([](int) { return 16; });
    ASSERT_GE(skips, 0) << "hp " << g.player.hp << " / " << g.enemy.hp;
    EXPECT_LE(g.player.hp, 0);
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode);
    EXPECT_EQ(g.mapid, "mm_map");
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(g.battlelist[i], -2) << i;

    // The death notice comes up on its own over the menu.
    ASSERT_TRUE(waitFor([&] { return g.rqform && g.rf_ttl_text == deathTitle && hud().reqform && hud().reqform->visible(); }))
        << g.rf_ttl_text.toStdString();
    EXPECT_EQ(g.rf_main_text, g.strarr[129]);
    EXPECT_TRUE(g.gbtnv[48].visible);
    shot("death");
    click(48);
    ASSERT_TRUE(waitFor([&] { return !g.rqform; }));
    EXPECT_TRUE(g.mmmode);
    run(6);
    EXPECT_TRUE(g.gbtnv[20].visible);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(BattleGlTest, FastPlayerEscapes)
{
    newGame({5, 100, 50, 1000});
    startBattle();
    GameState& g = G();
    ASSERT_TRUE(waitFor([&] { return g.gbtnv[17].visible; }));
    // The caption shows the chance against this monster's speed.
    ASSERT_GT(g.enemy.speed, 0);
    EXPECT_TRUE(g.gbtnv[17].caption.endsWith(QStringLiteral("(100%)")) || g.enemy.speed > 500)
        << g.gbtnv[17].caption.toStdString() << " vs speed " << g.enemy.speed;

    const int tries = fight([](int) { return 17; });
    ASSERT_GT(tries, 0) << "hp " << g.player.hp << " / " << g.enemy.hp;
    EXPECT_FALSE(g.btlmode);
    EXPECT_GT(g.player.hp, 0);
    EXPECT_GT(g.enemy.hp, 0);
    EXPECT_FALSE(g.mmmode);
    run(6);
    EXPECT_FALSE(g.gbtnv[17].visible);
    // The escape brings a quarter of the battle's experience, with its notice.
    ASSERT_TRUE(waitFor([&] { return g.rqform; }));
    EXPECT_EQ(g.rf_ttl_text, g.strarr[106]);
    EXPECT_FALSE(g.rqfpool[1].active);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

} // namespace
