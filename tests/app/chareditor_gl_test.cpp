// The character editor over the running game and the built pack: the monster
// list shows the pack's monsters, choosing one loads it, and "fight" starts a
// battle against it in the game window.
#include "app/gamewindowtest.h"
#include "editors/chareditor.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace mf;

namespace {

// The fixture only names its run for the shared game-window base. The one test gives a small
// hand-made character the start map, opens the editor, picks a monster by a real mouse click on
// its row and presses the fight button. Editor and game share the global state, so every check
// reads the battle straight from G().
class CharEditorGlTest : public mf::test::GameWindowTest {
protected:
    CharEditorGlTest() : GameWindowTest(QStringLiteral("chareditor_gl_test")) {}
};

TEST_F(CharEditorGlTest, FightStartsABattleAgainstTheChosenMonster)
{
    openWindow();
    if (HasFatalFailure())
        return;
    putOnStartMap();
    GameState& g = G();
    g.player.name = QStringLiteral("Tester");
    g.player.lvl = 3;
    g.player.strength = g.player.intelligence = g.player.speed = g.player.endurance = 10;
    g.player.hpmax = g.player.hp = 50;
    g.player.manamax = g.player.mana = 10;
    for (int c : {1, 7, 10})
        g.player.spellbook[c] = g.player.spellen[c] = true;
    ASSERT_TRUE(waitFor([] { return !G().lip; }));
    run(12);

    TForm4 ed;
    ed.show();
    ASSERT_EQ(ed.ListBox1->count(), 101);
    // The row at index 2 carries "2) " and that monster's oname, so the row index and the monster
    // number agree here.
    EXPECT_EQ(ed.ListBox1->item(2)->text(), QStringLiteral("2) ") + g.monsters[2].oname);

    QListWidgetItem* item = ed.ListBox1->item(2);
    // The click lands on the centre of the row's rectangle through the viewport, so the choice
    // goes through the list's own mouse handling.
    QTest::mouseClick(ed.ListBox1->viewport(), Qt::LeftButton, {}, ed.ListBox1->visualItemRect(item).center());
    EXPECT_EQ(ed.Edit1->text(), "2");
    EXPECT_EQ(ed.LabeledEdit1->text(), g.monsters[2].oname);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    QTest::mouseClick(ed.Button3, Qt::LeftButton);
    // The battle starts through the game's loop, so the test polls for battle mode instead of
    // checking at once.
    ASSERT_TRUE(waitFor([] { return G().btlmode; }, 120)) << errors.join("\n").toStdString();
    // The enemy number 2 ties the battle to the chosen row.
    EXPECT_EQ(g.eno, 2);
    EXPECT_EQ(g.enemy.oname, g.monsters[2].oname);
    run(18);
    shot("battle");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

} // namespace
