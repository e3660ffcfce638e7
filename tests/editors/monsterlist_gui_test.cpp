// The monster-list editor: 101 entries whose ticks are the current level's
// monsterlist, read from and saved to the level's monster list file.
#include "editors/monsterlist.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace mf {
namespace {

class MonsterList : public test::GameTest {
protected:
    MonsterList()
    {
        GameState& g = G();
        g.mapid = QStringLiteral("crypt");
        game.mkdir("levels/crypt");
        g.monsters[0].oname = QStringLiteral("Goblin");
        g.monsters[42].oname = QStringLiteral("Wraith");
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
        ed = std::make_unique<TForm13>();
        ed->show();
    }
    ~MonsterList() override
    {
        ed.reset();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    int ticked() const
    {
        int n = 0;
        for (int v = 0; v < ed->CheckListBox1->count(); ++v)
            n += ed->CheckListBox1->item(v)->checkState() == Qt::Checked;
        return n;
    }
    // Clicks an entry's check box as the user would.
    void toggle(int v)
    {
        QListWidget* l = ed->CheckListBox1;
        l->scrollToItem(l->item(v));
        const QRect r = l->visualItemRect(l->item(v));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.height() / 2, r.center().y()));
    }

    std::unique_ptr<TForm13> ed;
    QStringList errors;
};

TEST_F(MonsterList, EmptyUntilReadThenAllowedWithoutAFile)
{
    EXPECT_EQ(ed->windowTitle(), "monster list");
    EXPECT_EQ(ed->size(), QSize(436, 524));
    EXPECT_EQ(ed->CheckListBox1->count(), 0);
    click(ed->Button1);
    ASSERT_EQ(ed->CheckListBox1->count(), 101);
    EXPECT_EQ(ticked(), 101);
    EXPECT_EQ(ed->CheckListBox1->item(0)->text(), "0) Goblin");
    EXPECT_EQ(ed->CheckListBox1->item(1)->text(), "1");
    EXPECT_EQ(ed->CheckListBox1->item(42)->text(), "42) Wraith");
    for (bool b : G().monsterlist)
        EXPECT_TRUE(b);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(MonsterList, SelectClearClickSaveAndReadBack)
{
    GameState& g = G();
    click(ed->Button1);
    click(ed->Button3);
    click(ed->Button4);
    ASSERT_EQ(ed->CheckListBox1->count(), 101);
    EXPECT_EQ(ticked(), 0);
    for (bool b : g.monsterlist)
        EXPECT_FALSE(b);

    toggle(42);
    toggle(100);
    EXPECT_TRUE(g.monsterlist[42]);
    EXPECT_TRUE(g.monsterlist[100]);
    EXPECT_FALSE(g.monsterlist[41]);
    toggle(100);
    EXPECT_FALSE(g.monsterlist[100]);

    click(ed->Button2);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    click(ed->Button3);
    EXPECT_EQ(ticked(), 101);
    click(ed->Button1);
    EXPECT_EQ(ticked(), 1);
    EXPECT_EQ(ed->CheckListBox1->item(42)->checkState(), Qt::Checked);
    EXPECT_TRUE(g.monsterlist[42]);
    EXPECT_FALSE(g.monsterlist[0]);
}

TEST_F(MonsterList, SaveWithoutAUsableLevelFolderWritesNothing)
{
    GameState& g = G();
    click(ed->Button1); // a list to save
    for (const char* mapid : {"../crypt", "", "nowhere"}) {
        SCOPED_TRACE(mapid);
        errors.clear();
        g.mapid = QString::fromLatin1(mapid);
        click(ed->Button2);
        EXPECT_EQ(errors.size(), 1);
    }
    EXPECT_FALSE(QFile::exists(game.path("levels/monsterlist.txt")));
    EXPECT_FALSE(QFile::exists(game.path("monsterlist.txt")));
    EXPECT_FALSE(QFile::exists(game.path("levels/nowhere/monsterlist.txt")));
}

} // namespace
} // namespace mf
