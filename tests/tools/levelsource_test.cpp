// Level sources: the readable form the pack's levels are drawn in, turned into
// the game state and written through the game's own level writer.
#include "text/levelsource.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "support/testgame.h"

#include <gtest/gtest.h>

namespace {

using mf::G;

const char* kGood = R"(// a small level
[level]
mapid cellar
envir 2
skybox 1
light 50 1 1 255 0 0
monsters 0 3

[grid]
#######
#@.T+$#
#.kLw.#
#######

[legend]
@ floor start facing=3
T floor event=8,@k
k solid sprite=spr_keyshrines event=5
L wall wtex=etex_0_9 event=7,4
w wall id=4 floor=1 ceil=1

[sprites]
0 name=spr_barrel_1 cell=@k z=5 size=10,8
7 name=altar1 pos=1,2,3 hidden fixed dir=0,1

[script k]
Teleport {@},1;
SetupEvent {T.x},{T.y},9,1,0;

[events 4]
5, {k}
)";

// Each test writes its level text to src/test.lvl in the fixture's temporary folder, so every
// parse error carries that file name.
class LevelSource : public mf::test::GameTest {
protected:
    QString write(const QString& text)
    {
        game.write(QStringLiteral("src/test.lvl"), text.toUtf8());
        return game.path(QStringLiteral("src/test.lvl"));
    }
    // Returns the parse error's message, or an empty string when the text parses, so a case that
    // expects an error then fails its search.
    std::string errorOf(const QString& text)
    {
        try {
            pack::parseLevelSource(write(text));
        } catch (const mf::GameError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(LevelSource, GridLegendAndReferencesBecomeTheLevel)
{
    // Grid rows and columns count from 0 in kGood: '@' sits at (1, 1), 'T' at (3, 1), 'k' at (2,
    // 2), 'L' at (3, 2) and 'w' at (4, 2).
    const pack::LevelSource s = pack::parseLevelSource(write(QString::fromUtf8(kGood)));
    EXPECT_EQ(s.dw, 6);
    EXPECT_EQ(s.dh, 3);
    EXPECT_EQ(s.start, QPoint(1, 1));
    EXPECT_EQ(s.facing, 3);
    // @k names the cell drawn as k; {L} in text becomes "x,y", {L.x} one coordinate.
    EXPECT_EQ(s.at(3, 1).traptype, 8);
    // The trap's target @k is the cell (2, 2), and it lands as 2 in both doorno and chestno.
    EXPECT_EQ(s.at(3, 1).doorno, 2);
    EXPECT_EQ(s.at(3, 1).chestno, 2);
    ASSERT_EQ(s.scripts.size(), 1u);
    // {@} expands to "1,1", and {T.x},{T.y} expand to 3 and 1.
    EXPECT_EQ(s.scripts[0].text, QStringLiteral("Teleport 1,1,1;\nSetupEvent 3,1,9,1,0;"));
    ASSERT_EQ(s.eventLists.size(), 1u);
    // {k} in the event list becomes "2,2".
    EXPECT_EQ(s.eventLists[0].text, QStringLiteral("5, 2,2"));
    ASSERT_EQ(s.sprites.size(), 2u);
    // cell=@k places the sprite on (2, 2), and 2 times 20 gives 40 on each axis.
    EXPECT_EQ(s.sprites[0].x, 40); // a cell is 20 world units
    EXPECT_EQ(s.sprites[0].y, 40);

    // This is a round trip: the parsed level is applied, saved with SaveMap, the state is cleared,
    // and the file is loaded back, so the checks below see only what the writer and reader keep.
    pack::applyLevel(s);
    G().gameexe = game.root();
    game.mkdir(QStringLiteral("levels"));
    mf::SaveMap(game.path(QStringLiteral("levels/cellar.map")));
    // The reset also clears gameexe, so it is set again before loading.
    mf::resetGameState();
    G().gameexe = game.root();
    mf::LoadMap(game.path(QStringLiteral("levels/cellar.map")));

    EXPECT_EQ(G().mapid, QStringLiteral("cellar"));
    EXPECT_EQ(G().envir, 2);
    EXPECT_EQ(G().stdx, 3);
    // cells is indexed [x][y], so (4, 1) is the '+' of the second grid row.
    const mf::lcell& door = G().cells[4][1];
    EXPECT_TRUE(door.door);
    EXPECT_FALSE(door.passable);
    EXPECT_TRUE(G().cells[5][1].chest);
    EXPECT_EQ(G().cells[2][2].spritename, QStringLiteral("spr_keyshrines"));
    EXPECT_FALSE(G().cells[2][2].passable);
    EXPECT_TRUE(G().cells[2][2].floor);
    EXPECT_EQ(G().cells[4][2].textid, 4);
    EXPECT_TRUE(G().cells[4][2].wall && G().cells[4][2].floor);
    // The '.' at (1, 2) has no legend line, and it keeps a plain cell's sprite name and texture
    // id.
    EXPECT_EQ(G().cells[1][2].spritename, QStringLiteral("0"));
    EXPECT_EQ(G().cells[1][2].textid, -1);
    EXPECT_TRUE(G().gfreesprite[0].enabled);
    // Sprite 7 is marked hidden, so it comes back disabled but still fixed, with z taken from the
    // third number of pos.
    EXPECT_FALSE(G().gfreesprite[7].enabled);
    EXPECT_TRUE(G().gfreesprite[7].fixed);
    EXPECT_EQ(G().gfreesprite[7].z, 3);
    EXPECT_EQ(G().gfreesprite[0].h, 8);
}

TEST_F(LevelSource, FaultsNameTheLine)
{
    const QString base = QString::fromUtf8(kGood);
    struct Case {
        QString text;
        const char* message; // expected in the error, with its line (counted from 0)
    } cases[] = {
        {QString(base).replace(QStringLiteral("#@.T+$#"), QStringLiteral("#@.T+$")), "line 10: row 1 is 6 wide"},
        {QString(base).replace(QStringLiteral("#.kLw.#"), QStringLiteral("#.kLwZ#")), "line 11: 'Z' at (5, 2) is not in the legend"},
        {QString(base).replace(QStringLiteral("@ floor start facing=3"), QStringLiteral("@ floor start facing=4")), "line 15: facing"},
        {QString(base).replace(QStringLiteral("event=8,@k"), QStringLiteral("event=8,@q")), "line 16: no cell is drawn as 'q'"},
        {QString(base).replace(QStringLiteral("event=5"), QStringLiteral("event=18")), "line 17: event types are 0..17"},
        {QString(base).replace(QStringLiteral("Teleport {@}"), QStringLiteral("Teleport {.}")), "line 25: '.' is drawn"},
        {QString(base).replace(QStringLiteral("mapid cellar"), QStringLiteral("mapid ../up")), "line 2: the map id"},
        {QString(base).replace(QStringLiteral("#######\n#@"), QStringLiteral("#.#####\n#@")), "the level must be closed"},
        {QString(base).replace(QStringLiteral("@ floor start"), QStringLiteral("@ floor")), "no start cell"},
        {QString(base).replace(QStringLiteral("0 name=spr_barrel_1"), QStringLiteral("201 name=spr_barrel_1")), "line 22: free sprites are 0..200"},
        {QString(base).replace(QStringLiteral("wtex=etex_0_9"), QStringLiteral("wtex=a/b")), "line 18: \"a/b\" is not a plain"},
        {QString(base).replace(QStringLiteral("[sprites]"), QStringLiteral("[sprite]")), "line 21: unknown section"},
    };
    // Each case changes one thing in kGood, and its error must name both the fault and the file.
    for (const Case& c : cases) {
        const std::string e = errorOf(c.text);
        EXPECT_NE(e.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot: " << e;
        EXPECT_NE(e.find("test.lvl"), std::string::npos) << e;
    }
}

} // namespace
