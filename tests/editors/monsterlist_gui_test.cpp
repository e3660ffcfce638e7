// The monster-list editor: 101 entries whose ticks are the current level's
// monsterlist, read from and saved to the level's monster list file.
#include "editors/monsterlist.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "editors/writeguard.h"
#include "game/levelflow.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"
#include "world/cellplan.h"
#include "world/randomlevel.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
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
        ASSERT_EQ(errors.size(), 1);
        if (g.mapid.isEmpty()) // a random level: it is in play, it has no id
            EXPECT_TRUE(errors[0].startsWith("Save: the level in play has no level id")) << errors[0].toStdString();
    }
    EXPECT_FALSE(QFile::exists(game.path("levels/monsterlist.txt")));
    EXPECT_FALSE(QFile::exists(game.path("monsterlist.txt")));
    EXPECT_FALSE(QFile::exists(game.path("levels/nowhere/monsterlist.txt")));
}

// A list read on one level shows nothing of it once another level is in
// play: it empties (before a click or key acts, else on its own soon after),
// a tick clicked then changes nothing, and Save refuses until Read.
TEST_F(MonsterList, AnotherLevelInPlayEmptiesTheList)
{
    // Two levels of their own folders: crypt allows 0..5, map_0 (fen) all but 1.
    GameState& g = G();
    const auto level = [&](const char* id, const QString& file, std::function<bool(int)> allowed) {
        g.mapid = QString::fromLatin1(id);
        game.mkdir(QStringLiteral("levels/") + g.mapid);
        for (int m = 0; m <= 100; ++m)
            g.monsterlist[m] = allowed(m);
        SaveMonsterList();
        SaveMap(game.path(file));
    };
    level("fen", "levels/map_0.map", [](int m) { return m != 1; });
    level("crypt", "levels/crypt.map", [](int m) { return m <= 5; });
    const auto readCrypt = [&] {
        LoadMap(game.path("levels/crypt.map"));
        click(ed->Button1);
        toggle(3); // an edit of crypt's list, never saved
        ASSERT_FALSE(g.monsterlist[3]);
    };

    struct Route {
        const char* what;
        std::function<void()> run;
    };
    const Route routes[] = {
        {"a level loaded", [&] { LoadMap(game.path("levels/map_0.map")); }},
        {"the next level", [&] {
             g.level = -1;
             NextLevel();
         }},
        {"a random level", [] { RandomMap(); }},
        {"the level cleared", [] { ClearLevel(); }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        readCrypt();
        r.run();
        const auto live = g.monsterlist;
        const test::Files files = test::filesOf(game);
        toggle(1); // where "1" was
        EXPECT_EQ(ed->CheckListBox1->count(), 0);
        EXPECT_EQ(g.monsterlist, live) << "the tick changed the new level's list";
        click(ed->Button2);
        EXPECT_EQ(errors.size(), 1) << "Save is refused";
        EXPECT_EQ(test::filesOf(game), files);
        errors.clear();
    }

    // Unasked: the list empties on its own, and a tick set on it meanwhile
    // reaches no level.
    readCrypt();
    LoadMap(game.path("levels/map_0.map"));
    ed->CheckListBox1->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(g.monsterlist[2]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed->CheckListBox1->count() == 0; }, 1000));
    readCrypt();
    LoadMap(game.path("levels/map_0.map"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed->CheckListBox1->count() == 0; }, 1000));

    // Read shows the new level's list, and Save writes it to its own folder.
    click(ed->Button1);
    ASSERT_EQ(ed->CheckListBox1->count(), 101);
    EXPECT_EQ(ed->CheckListBox1->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ticked(), 100);
    toggle(1);
    click(ed->Button2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(game.read("levels/fen/monsterlist.txt").count("-1"), 101);
    EXPECT_EQ(game.read("levels/crypt/monsterlist.txt").count("-1"), 6) << "crypt's file is as it was";
}

} // namespace
} // namespace mf
