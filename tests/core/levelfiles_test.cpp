/*
 * Exercises the saving and loading of level files, and of the side files kept in a folder named
 * after the level id. SaveMap writes 10 header lines, then 15 lines per cell with x as the outer
 * loop, then 10 lines for each of the 201 free sprites, each line ended by CRLF. LoadMap reads the
 * level back and then reads the per-cell and per-level side files. Most tests build a level whose
 * fields all differ, save it, reset the state and load it again. On bad input they check that the
 * error names the file and line and that nothing in memory changed. Hooks for pumping and the load
 * screen, and a scripted random source, count the calls made along the way.
 */
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/pump.h"
#include "core/random.h"
#include "support/testgame.h"

#include <QFile>
#include <QStringList>

#include <functional>

using namespace mf;

namespace {

// A level whose every stored field differs from its neighbours', so a line
// read from the wrong place shows.
void makeLevel(int dw, int dh)
{
    GameState& g = G();
    g.mapid = QStringLiteral("lvl1");
    g.dw = dw;
    g.dh = dh;
    g.envir = 2;
    g.spx = dw;
    g.spy = 0;
    g.epx = 0;
    g.epy = dh;
    g.stdx = 3;
    g.stdy = -1;
    for (int x = 0; x <= dw; ++x) {
        for (int y = 0; y <= dh; ++y) {
            lcell& c = g.cells[x][y];
            // k is different for each cell while y stays at or below 100: cell (2, 4) gives 2004.
            // Each field takes a different modulus of k, so a field read from a neighbouring line
            // or cell comes out wrong.
            const int k = x * 1000 + y;
            c.x = x;
            c.y = y;
            c.wall = (k % 2) == 0;
            c.passable = (k % 3) == 0;
            c.chest = (k % 5) == 0;
            c.door = (k % 7) == 0;
            c.trap = (k % 11) == 0;
            c.chestno = k + 1;
            c.doorno = -k - 2;
            c.traptype = k % 18;
            c.power = k % 3;
            c.textid = k % 4 - 1;
            c.spritename = k % 2 ? QStringLiteral("0") : QStringLiteral("spr_%1").arg(k);
            c.floor = (k % 13) == 0;
            c.ceil = (k % 17) == 0;
        }
    }
    // All 201 free sprites are filled whatever the level size, because the file holds every one of
    // them: 10 lines each, 2010 in all.
    for (int s = 0; s <= 200; ++s) {
        freesprite& f = g.gfreesprite[s];
        f.x = s * 20;
        f.y = -s;
        f.z = s % 7;
        f.w = 10 + s;
        f.h = 5 + s;
        f.dirx = s * 0.25;
        f.diry = -0.125 * (s % 10);
        f.enabled = s % 2;
        f.fixed = s % 3 == 0;
        f.name = QStringLiteral("fs%1").arg(s);
    }
}

void expectCellBlocksEqual(const lcell& a, const lcell& b, int x, int y)
{
    SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.wall, b.wall);
    EXPECT_EQ(a.passable, b.passable);
    EXPECT_EQ(a.chest, b.chest);
    EXPECT_EQ(a.door, b.door);
    EXPECT_EQ(a.trap, b.trap);
    EXPECT_EQ(a.chestno, b.chestno);
    EXPECT_EQ(a.doorno, b.doorno);
    EXPECT_EQ(a.traptype, b.traptype);
    EXPECT_EQ(a.power, b.power);
    EXPECT_EQ(a.textid, b.textid);
    EXPECT_EQ(a.spritename, b.spritename);
    EXPECT_EQ(a.floor, b.floor);
    EXPECT_EQ(a.ceil, b.ceil);
}

QStringList fileLines(const QByteArray& bytes)
{
    // Saved files break lines with CRLF and end with one. The split therefore leaves one empty
    // piece after the last line, and that piece is dropped so the count is the number of lines.
    QStringList l = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

class LevelFilesTest : public mf::test::GameTest {
protected:
    // The hooks hold lambdas that capture a test's locals, so they are cleared here and no hook
    // outlives the test that set it.
    ~LevelFilesTest() override
    {
        setPumpHook(nullptr);
        setLoadScreenHook(nullptr);
    }
    QString levelPath() const { return game.path(QStringLiteral("levels/test.map")); }
    void saveLevel(int dw, int dh)
    {
        game.mkdir(QStringLiteral("levels"));
        makeLevel(dw, dh);
        SaveMap(levelPath());
    }
};

TEST_F(LevelFilesTest, RoundTripOfLevelsOfEverySize)
{
    struct Case {
        int dw, dh, lines;
    };
    // The expected counts follow 10 + 15 * (dw + 1) * (dh + 1) + 2010. A 0 x 0 level still has one
    // cell, giving 10 + 15 + 2010 = 2035, and a 19 x 19 level has 400 cells, giving 8020.
    for (const Case& t : {Case{0, 0, 2035}, Case{19, 19, 8020}, Case{100, 100, 10 + 15 * 101 * 101 + 2010},
                          Case{3, 7, 10 + 15 * 4 * 8 + 2010}}) {
        SCOPED_TRACE(testing::Message() << t.dw << " x " << t.dh);
        resetGameState();
        G().gameexe = game.root();
        saveLevel(t.dw, t.dh);
        // A snapshot of the state as saved, compared field by field after the reset and the load
        // below.
        const auto want = std::make_unique<GameState>(G());
        EXPECT_EQ(fileLines(game.read(QStringLiteral("levels/test.map"))).size(), t.lines);

        resetGameState();
        G().gameexe = game.root();
        // Set before loading, so the check further down shows that LoadMap clears it.
        G().minimapc[4][4] = true;
        LoadMap(levelPath());
        const GameState& g = G();
        EXPECT_EQ(g.mapid, want->mapid);
        EXPECT_EQ(g.dw, t.dw);
        EXPECT_EQ(g.dh, t.dh);
        EXPECT_EQ(g.envir, 2);
        EXPECT_EQ(g.spx, want->spx);
        EXPECT_EQ(g.spy, want->spy);
        EXPECT_EQ(g.epx, want->epx);
        EXPECT_EQ(g.epy, want->epy);
        EXPECT_EQ(g.stdx, 3);
        EXPECT_EQ(g.stdy, -1);
        for (int x = 0; x <= t.dw; ++x)
            for (int y = 0; y <= t.dh; ++y)
                expectCellBlocksEqual(g.cells[x][y], want->cells[x][y], x, y);
        for (int s = 0; s <= 200; ++s) {
            const freesprite &a = g.gfreesprite[s], &b = want->gfreesprite[s];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w && a.h == b.h && a.dirx == b.dirx &&
                        a.diry == b.diry && a.enabled == b.enabled && a.fixed == b.fixed && a.name == b.name)
                << "sprite " << s;
        }
        // A level folder without side files gives the defaults.
        EXPECT_EQ(g.skybox, 0);
        EXPECT_DOUBLE_EQ(g.playerlight.constAtt, 0.5);
        EXPECT_DOUBLE_EQ(g.playerlight.linAtt, 0.01);
        EXPECT_DOUBLE_EQ(g.playerlight.quadAtt, 0.01);
        EXPECT_DOUBLE_EQ(g.playerlight.r, 1.0);
        EXPECT_DOUBLE_EQ(g.playerlight.g, 127.0 / 255.0);
        EXPECT_DOUBLE_EQ(g.playerlight.b, 0.0);
        for (int n = 0; n <= 100; ++n)
            EXPECT_TRUE(g.monsterlist[n]);
        // A minimapc entry set before the load is cleared, port is raised, and lip is down once
        // LoadMap returns.
        EXPECT_FALSE(g.minimapc[4][4]);
        EXPECT_TRUE(g.port);
        EXPECT_FALSE(g.lip);
    }
}

TEST_F(LevelFilesTest, FileLayoutPutsCellsXOuterAndSpritesLast)
{
    saveLevel(19, 9);
    const QStringList l = fileLines(game.read(QStringLiteral("levels/test.map")));
    ASSERT_EQ(l.size(), 10 + 15 * 20 * 10 + 2010);
    // The header order is mapid, dw, dh, envir, spx, spy, epx, epy, stdx, stdy, matching how
    // makeLevel sets them: spx equals dw and epy equals dh.
    EXPECT_EQ(l.mid(0, 10), QStringList({"lvl1", "19", "9", "2", "19", "0", "0", "9", "3", "-1"}));
    // Cell (2, 4) begins at 10 + 15 * (2 * 10 + 4).
    const int b = 10 + 15 * 24;
    // With k = 2004: k is even, so wall is -1; k is divisible by 3, so passable is -1 and power is
    // 0; chest, door, trap, floor and ceil are 0. The numbers are chestno 2005, doorno -2006,
    // traptype 2004 % 18 = 6 and textid 0 - 1 = -1. True is written as -1 and false as 0.
    EXPECT_EQ(l.mid(b, 15), QStringList({"2", "4", "-1", "-1", "0", "0", "0", "2005", "-2006", "6", "0", "-1",
                                         "spr_2004", "0", "0"}));
    // Free sprite 3 after all cells.
    const int s = 10 + 15 * 200 + 30;
    EXPECT_EQ(l.mid(s, 10), QStringList({"60", "-3", "3", "13", "8", "0.75", "-0.375", "-1", "-1", "fs3"}));
}

TEST_F(LevelFilesTest, SideFilesOfTheLevelFolderAreRead)
{
    saveLevel(3, 3);
    game.writeLines("levels/lvl1/1_2_w.txt", {"wallmat"});
    game.writeLines("levels/lvl1/1_2_f.txt", {"floormat", "ignored"});
    game.writeLines("levels/lvl1/1_2_c.txt", {"ceilmat"});
    // A mesh file holds the name, a line reading null, then ta, ra, pa, dx, dy and dz in that
    // order.
    game.writeLines("levels/lvl1/1_2_mo.txt", {"m_arch", "null", "90", "-15", "30", "1", "-2", "3"});
    game.writeLines("levels/lvl1/1_2_fo.txt", {"m_pit"});
    // A word among the numbers raises no error here. The name is still taken and all six numbers
    // read as 0.
    game.writeLines("levels/lvl1/0_1_mo.txt", {"m_bent", "null", "x", "1", "2", "3", "4", "5"});
    game.writeLines("levels/lvl1/skybox.txt", {"3"});
    // The first three lines are hundredths and the last three are divided by 255, so 25 gives 0.25
    // and 51 gives 0.2.
    game.writeLines("levels/lvl1/lightdata.txt", {"25", "2", "0", "255", "51", "0"});
    QStringList ml;
    // Multiples of 10 get -1, index 55 gets a word and the rest get 0. With index 100 dropped,
    // only 0, 10, ..., 90 should read true.
    for (int n = 0; n <= 100; ++n)
        ml << (n % 10 == 0 ? "-1" : n == 55 ? "junk" : "0");
    ml.removeLast(); // a missing line reads as false
    game.writeLines("levels/lvl1/monsterlist.txt", ml);

    // Stale overrides in memory are replaced, missing files clear them.
    G().cells[3][3].wco = QStringLiteral("stale");
    G().cells[3][3].ta = 9;
    LoadMap(levelPath());
    const GameState& g = G();
    const lcell& c = g.cells[1][2];
    EXPECT_EQ(c.wco, "wallmat");
    EXPECT_EQ(c.fco, "floormat");
    EXPECT_EQ(c.cco, "ceilmat");
    EXPECT_EQ(c.wmo, "m_arch");
    EXPECT_EQ(c.fmo, "m_pit");
    EXPECT_EQ((std::array{c.ta, c.ra, c.pa, c.dx, c.dy, c.dz}), (std::array{90, -15, 30, 1, -2, 3}));
    const lcell& bent = g.cells[0][1];
    EXPECT_EQ(bent.wmo, "m_bent");
    EXPECT_EQ((std::array{bent.ta, bent.ra, bent.pa, bent.dx, bent.dy, bent.dz}), (std::array{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g.cells[3][3].wco, "");
    EXPECT_EQ(g.cells[3][3].ta, 0);
    EXPECT_EQ(g.skybox, 3);
    EXPECT_DOUBLE_EQ(g.playerlight.constAtt, 0.25);
    EXPECT_DOUBLE_EQ(g.playerlight.linAtt, 0.02);
    EXPECT_DOUBLE_EQ(g.playerlight.quadAtt, 0.0);
    EXPECT_DOUBLE_EQ(g.playerlight.r, 1.0);
    EXPECT_DOUBLE_EQ(g.playerlight.g, 0.2);
    for (int n = 0; n <= 100; ++n)
        EXPECT_EQ(g.monsterlist[n], n % 10 == 0 && n != 100) << n;
}

TEST_F(LevelFilesTest, EmptyLevelIdKeepsOverridesAndReadsTheLevelsFolder)
{
    game.mkdir(QStringLiteral("levels"));
    makeLevel(2, 2);
    // With an empty mapid the per-level files come from levels itself, but per-cell files are not
    // read there. A cell override set in memory therefore survives both LoadMap and
    // ReadCellOverrides.
    G().mapid.clear();
    SaveMap(levelPath());
    game.writeLines("levels/skybox.txt", {"4"});
    game.writeLines("levels/0_0_w.txt", {"never"});
    G().cells[0][0].wco = QStringLiteral("kept");
    LoadMap(levelPath());
    EXPECT_EQ(G().mapid, "");
    EXPECT_EQ(G().cells[0][0].wco, "kept");
    EXPECT_EQ(G().skybox, 4);
    ReadCellOverrides(0, 0);
    EXPECT_EQ(G().cells[0][0].wco, "kept");
}

TEST_F(LevelFilesTest, CellsOutsideTheNewSizeKeepWhatTheyHeld)
{
    // A 1 x 1 level covers cells up to (1, 1); cell (5, 5) lies outside it, and LoadMap leaves it
    // untouched.
    saveLevel(1, 1);
    G().cells[5][5].spritename = QStringLiteral("left over");
    G().cells[5][5].chestno = 77;
    LoadMap(levelPath());
    EXPECT_EQ(G().cells[5][5].spritename, "left over");
    EXPECT_EQ(G().cells[5][5].chestno, 77);
}

// Bad input: the error names the file and line, and the level in memory,
// the light and the visited cells stay as they were.
TEST_F(LevelFilesTest, BadLevelFileFailsAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(QStringList&)> edit;
        QString where; // text the message must hold
    };
    // A 3 x 2 level has 4 * 3 = 12 cells, so 180 cell lines, and sprite n starts at 10 + 180 + 10
    // * n.
    const int cells = 15 * 4 * 3;
    const Case cases[] = {
        {"negative width", [](QStringList& l) { l[1] = "-1"; }, "line 1"},
        {"width over 100", [](QStringList& l) { l[1] = "101"; }, "line 1"},
        {"height over 100", [](QStringList& l) { l[2] = "250"; }, "line 2"},
        {"start outside", [](QStringList& l) { l[4] = "4"; }, "line 4"},
        {"start negative", [](QStringList& l) { l[5] = "-1"; }, "line 4"},
        {"exit outside", [](QStringList& l) { l[7] = "3"; }, "line 6"},
        {"level id with ..", [](QStringList& l) { l[0] = ".."; }, "line 0"},
        {"level id with a path", [](QStringList& l) { l[0] = "../../etc"; }, "line 0"},
        {"word in a cell", [](QStringList& l) { l[10 + 15 * 5 + 9] = "trap"; }, "line 94"},
        {"word in a sprite angle", [cells](QStringList& l) { l[10 + cells + 10 * 7 + 5] = "north"; }, QString("line %1").arg(10 + cells + 75)},
        {"truncated in the cells", [](QStringList& l) { l = l.mid(0, 100); }, "line 100"},
        {"truncated at the last sprite angle", [](QStringList& l) { l = l.mid(0, l.size() - 4); }, QString("line %1").arg(10 + cells + 2006)},
        {"bad sky box", [](QStringList&) {}, "skybox.txt, line 0"},
    };
    game.mkdir(QStringLiteral("levels"));
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        resetGameState();
        G().gameexe = game.root();
        // Removed each round, so the unreadable sky box written for its own case does not reach
        // the other cases.
        QFile::remove(game.path("levels/lvl1/skybox.txt"));
        makeLevel(3, 2);
        SaveMap(levelPath());
        QStringList lines = fileLines(game.read(QStringLiteral("levels/test.map")));
        t.edit(lines);
        game.writeLines(QStringLiteral("levels/test.map"), lines);
        if (QString(t.name) == "bad sky box")
            game.writeLines("levels/lvl1/skybox.txt", {"cloudy"});

        // What is in memory: another level.
        resetGameState();
        G().gameexe = game.root();
        // A different level with marked values is put in memory, so any partial load shows up in
        // the checks below.
        makeLevel(5, 5);
        G().mapid = QStringLiteral("before");
        G().minimapc[1][1] = true;
        G().playerlight.r = 0.3;
        G().skybox = 9;
        const auto before = std::make_unique<GameState>(G());
        try {
            LoadMap(levelPath());
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(t.where)) << e.message().toStdString();
            const QString file = QString(t.name) == "bad sky box" ? "skybox.txt" : "test.map";
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        }
        const GameState& g = G();
        // After the failure lip is down, port stays false, and every checked value matches the
        // snapshot taken before the call.
        EXPECT_FALSE(g.lip);
        EXPECT_EQ(g.mapid, "before");
        EXPECT_EQ(g.dw, 5);
        EXPECT_EQ(g.spx, before->spx);
        EXPECT_TRUE(g.minimapc[1][1]);
        EXPECT_EQ(g.playerlight.r, 0.3);
        EXPECT_EQ(g.skybox, 9);
        EXPECT_FALSE(g.port);
        for (int x = 0; x <= 5; ++x)
            for (int y = 0; y <= 5; ++y)
                expectCellBlocksEqual(g.cells[x][y], before->cells[x][y], x, y);
        EXPECT_EQ(g.gfreesprite[7].dirx, before->gfreesprite[7].dirx);
    }
}

// Missing lines read as empty: the last sprite's flags and name may be
// absent (a text editor drops the trailing empty name line), its numbers not.
TEST_F(LevelFilesTest, FileEndingBeforeTheLastSpriteFlagsAndNameLoads)
{
    game.mkdir(QStringLiteral("levels"));
    makeLevel(2, 1);
    // Both flags are set true, so a missing flag line, which reads as false, shows up.
    G().gfreesprite[200].enabled = G().gfreesprite[200].fixed = true;
    SaveMap(levelPath());
    const QStringList lines = fileLines(game.read(QStringLiteral("levels/test.map")));
    // Cut 1 drops the name, cut 2 also drops fixed, and cut 3 also drops enabled. Each missing
    // line reads as empty or false and the load still succeeds, unlike the truncated angle case
    // above.
    for (int cut = 1; cut <= 3; ++cut) {
        SCOPED_TRACE(cut);
        game.writeLines(QStringLiteral("levels/test.map"), lines.mid(0, lines.size() - cut));
        resetGameState();
        G().gameexe = game.root();
        LoadMap(levelPath());
        const freesprite& s = G().gfreesprite[200];
        EXPECT_EQ(s.name, QString());
        EXPECT_EQ(s.fixed, cut < 2);
        EXPECT_EQ(s.enabled, cut < 3);
        EXPECT_EQ(s.diry, -0.0);
        EXPECT_EQ(G().gfreesprite[199].name, "fs199");
        EXPECT_EQ(G().dw, 2);
    }
}

TEST_F(LevelFilesTest, MissingLevelFileIsAnErrorNamingIt)
{
    try {
        LoadMap(game.path("levels/none.map"));
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains("none.map"));
    }
    EXPECT_FALSE(G().lip);
}

TEST_F(LevelFilesTest, LoadAndSaveRaiseTheLoadFlagAndPumpAfterEveryCell)
{
    int pumps = 0, screens = 0;
    bool lipInPump = true;
    setPumpHook([&] {
        ++pumps;
        lipInPump = lipInPump && G().lip;
    });
    std::vector<std::pair<bool, bool>> flags; // lip, sip at each load-screen call
    setLoadScreenHook([&] {
        ++screens;
        flags.emplace_back(G().lip, G().sip);
    });
    // With loadscrs at 4, every random draw in save and load asks for range 4. The script answers
    // 2 and then 3, and each answer ends up in clsr.
    G().loadscrs = 4;
    auto rnd = std::make_unique<ScriptedRandom>(std::vector<int32_t>{2, 3});
    ScriptedRandom* r = rnd.get();
    setRandomSource(std::move(rnd));

    // A 3 x 4 level has 4 * 5 = 20 cells. The save pumps once per cell and once per sprite.
    saveLevel(3, 4); // 20 cells, 201 sprites
    EXPECT_EQ(pumps, 20 + 201);
    EXPECT_EQ(G().clsr, 2);
    EXPECT_FALSE(G().lip);
    EXPECT_TRUE(G().sip);

    pumps = 0;
    LoadMap(levelPath());
    EXPECT_EQ(pumps, 20 + 20); // the cells, then their side files
    EXPECT_TRUE(lipInPump);
    EXPECT_EQ(G().clsr, 3);
    EXPECT_EQ(r->ranges(), (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(screens, 2);
    // Across the save and the load, the screen hook runs twice. lip is up both times, and sip only
    // the first time.
    EXPECT_EQ(flags, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));
    EXPECT_FALSE(G().lip);
    EXPECT_FALSE(G().sip);
}

TEST_F(LevelFilesTest, SaveMapErrorsLeaveTheGameUsable)
{
    makeLevel(2, 2);
    // No such folder.
    EXPECT_THROW(SaveMap(game.path("nofolder/x.map")), GameError);
    EXPECT_FALSE(G().lip);
    // A level that could not be read back is not written.
    game.mkdir(QStringLiteral("levels"));
    // A level id that climbs out of the levels folder makes SaveMap throw before the file is
    // written. The side-file calls below throw for the same id.
    G().mapid = QStringLiteral("../up");
    try {
        SaveMap(levelPath());
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains("test.map"));
    }
    EXPECT_FALSE(QFile::exists(levelPath()));
    EXPECT_FALSE(G().lip);
    // Nor are side files read or written through such an id.
    EXPECT_THROW(ReadCellOverrides(0, 0), GameError);
    EXPECT_THROW(WriteCellMeshData(0, 0), GameError);
    EXPECT_THROW(SaveMonsterList(), GameError);
    EXPECT_THROW(savelight(0.5, 0, 0, 1, 1, 1, 1), GameError);
}

TEST_F(LevelFilesTest, SavedLevelKeepsItsIdAndLoadsThatFolder)
{
    game.mkdir(QStringLiteral("saves"));
    makeLevel(2, 2);
    game.writeLines("levels/lvl1/2_1_w.txt", {"mossy"});
    // Saved outside levels, the file still carries mapid, so after loading it the side files come
    // from levels/lvl1.
    SaveMap(game.path("saves/saved.map"));
    resetGameState();
    G().gameexe = game.root();
    LoadMap(game.path("saves/saved.map"));
    EXPECT_EQ(G().mapid, "lvl1");
    EXPECT_EQ(G().cells[2][1].wco, "mossy");
}

TEST_F(LevelFilesTest, WallMeshSideFileRoundTripAndReportsAFailedWrite)
{
    makeLevel(2, 2);
    lcell& c = G().cells[1][1];
    c.wmo = QStringLiteral("m_col");
    c.ta = 45, c.ra = -5, c.pa = 10, c.dx = 1, c.dy = 2, c.dz = -3;
    // WriteCellMeshData does not create the level folder; it throws while that folder is missing.
    EXPECT_THROW(WriteCellMeshData(1, 1), GameError); // no level folder
    game.mkdir(QStringLiteral("levels/lvl1"));
    WriteCellMeshData(1, 1);
    EXPECT_EQ(fileLines(game.read("levels/lvl1/1_1_mo.txt")),
              QStringList({"m_col", "null", "45", "-5", "10", "1", "2", "-3"}));
    // Clearing the cell before reading it back shows that every value comes from the file.
    c = lcell();
    ReadCellOverrides(1, 1);
    const lcell& r = G().cells[1][1];
    EXPECT_EQ(r.wmo, "m_col");
    EXPECT_EQ((std::array{r.ta, r.ra, r.pa, r.dx, r.dy, r.dz}), (std::array{45, -5, 10, 1, 2, -3}));
}

TEST_F(LevelFilesTest, ScanOfTheLevelFolderSeesFilesWrittenThroughIt)
{
    makeLevel(2, 2);
    game.mkdir(QStringLiteral("levels/lvl1"));
    game.writeLines("levels/lvl1/0_0_f.txt", {"sand"});
    // The scan exists before the mesh file is written. The reads after that must still find that
    // file as well as the one already there.
    LevelFolderScan scan;
    G().cells[2][2].wmo = QStringLiteral("m_new");
    WriteCellMeshData(2, 2);
    G().cells[2][2].wmo.clear();
    ReadCellOverrides(0, 0);
    ReadCellOverrides(2, 2);
    EXPECT_EQ(G().cells[0][0].fco, "sand");
    EXPECT_EQ(G().cells[2][2].wmo, "m_new");
}

TEST_F(LevelFilesTest, LightFilesRoundHalvesToEven)
{
    game.mkdir(QStringLiteral("levels/lvl1"));
    game.mkdir(QStringLiteral("saves"));
    G().mapid = QStringLiteral("lvl1");
    // The first three values are scaled by 100 and the colours by 255, then rounded half to even:
    // 12.5 gives 12, 37.5 gives 38 and 127.5 gives 128. The last argument picks the target: 1 is
    // the level folder and 2 is saves.
    savelight(0.125, 0.01, 0.375, 0.5, 1.0, 0.0, 1);
    EXPECT_EQ(fileLines(game.read("levels/lvl1/lightdata.txt")), QStringList({"12", "1", "38", "128", "255", "0"}));
    savelight(0.5, 0.01, 0.01, 0.2, 0.4, 0.6, 2);
    EXPECT_EQ(fileLines(game.read("saves/lightdata.txt")), QStringList({"50", "1", "1", "51", "102", "153"}));
    savelight(1, 1, 1, 1, 1, 1, 3); // no file for any other reason
    EXPECT_EQ(fileLines(game.read("saves/lightdata.txt")), QStringList({"50", "1", "1", "51", "102", "153"}));

    G().playerlight = lightparams{};
    // LoadSavedLight reads saves/lightdata.txt back: 50 gives 0.5 and 153 / 255 gives 0.6.
    LoadSavedLight();
    EXPECT_DOUBLE_EQ(G().playerlight.constAtt, 0.5);
    EXPECT_DOUBLE_EQ(G().playerlight.b, 0.6);
    EXPECT_FALSE(G().lip);

    // Without the file the light stays; a bad line is an error that changes nothing.
    QFile::remove(game.path("saves/lightdata.txt"));
    G().playerlight.r = 0.9;
    LoadSavedLight();
    EXPECT_EQ(G().playerlight.r, 0.9);
    game.writeLines("saves/lightdata.txt", {"50", "1", "1", "bright", "0", "0"});
    EXPECT_THROW(LoadSavedLight(), GameError);
    EXPECT_EQ(G().playerlight.r, 0.9);
    EXPECT_FALSE(G().lip);
}

TEST_F(LevelFilesTest, MonsterListRoundTrip)
{
    game.mkdir(QStringLiteral("levels/lvl1"));
    G().mapid = QStringLiteral("lvl1");
    LoadMonsterList(); // no file: every monster
    for (int n = 0; n <= 100; ++n)
        EXPECT_TRUE(G().monsterlist[n]);
    for (int n = 0; n <= 100; ++n)
        G().monsterlist[n] = n % 3 == 1;
    SaveMonsterList();
    // The file has one line per entry, indexes 0 to 100.
    EXPECT_EQ(fileLines(game.read("levels/lvl1/monsterlist.txt")).size(), 101);
    G().monsterlist.fill(false);
    LoadMonsterList();
    for (int n = 0; n <= 100; ++n)
        EXPECT_EQ(G().monsterlist[n], n % 3 == 1) << n;
}

} // namespace
