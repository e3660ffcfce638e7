/*
 * Tests OpenUI, which toggles the character screen. The fixture replaces the defineparbonuses and
 * FindNextSpell hooks with recorders, so the tests see each call, its start index and its
 * character, and can make the card search throw. Opening sets invmode and intren and selects the
 * card the search returns; a second call closes the screen. The destructor restores the default
 * hooks so later tests are unaffected.
 */
#include "core/gamestate.h"
#include "game/gamehooks.h"
#include "support/testgame.h"
#include "ui/charscreen.h"

#include <QStringList>
#include <stdexcept>

using namespace mf;

namespace {

class OpenUITest : public mf::test::GameTest {
protected:
    OpenUITest()
    {
        GameHooks& h = gameHooks();
        h.defineparbonuses = [this] { calls << "defineparbonuses"; };
        h.FindNextSpell = [this](int start, const character& ch) {
            // The character is told apart by address, since the enemy view must search the enemy's
            // cards.
            calls << QStringLiteral("FindNextSpell(%1,%2)").arg(start).arg(&ch == &G().enemy ? "enemy" : "player");
            if (failSearch)
                throw std::runtime_error("no card");
            return 42;
        };
        // With 52 cards the search starts from the last index, 51, as the recorded calls show.
        G().totcards = 52;
    }
    ~OpenUITest() override { resetGameHooks(); }
    QStringList calls;
    bool failSearch = false;
};

TEST_F(OpenUITest, OpensOnTheFirstKnownCardAndCloses)
{
    GameState& g = G();
    OpenUI();
    EXPECT_TRUE(g.invmode);
    EXPECT_EQ(g.spelltosee, 42);
    EXPECT_TRUE(g.intren);
    EXPECT_EQ(calls, (QStringList{"defineparbonuses", "FindNextSpell(51,player)"}));

    calls.clear();
    g.intren = false;
    OpenUI();
    EXPECT_FALSE(g.invmode);
    EXPECT_TRUE(g.intren);
    EXPECT_EQ(calls, QStringList{"defineparbonuses"});
}

TEST_F(OpenUITest, EnemyViewLooksAtTheEnemyAndEndsOnClosing)
{
    GameState& g = G();
    g.showenemy = true;
    OpenUI();
    EXPECT_TRUE(g.invmode);
    EXPECT_EQ(calls, QStringList{"FindNextSpell(51,enemy)"}) << "the player's bonuses are left alone";
    OpenUI();
    EXPECT_FALSE(g.invmode);
    EXPECT_FALSE(g.showenemy);
}

TEST_F(OpenUITest, AFailedCardSearchStillOpens)
{
    GameState& g = G();
    g.spelltosee = 3;
    failSearch = true;
    OpenUI();
    EXPECT_TRUE(g.invmode);
    // A thrown search leaves spelltosee at its old value while the screen still opens.
    EXPECT_EQ(g.spelltosee, 3);
}

} // namespace
