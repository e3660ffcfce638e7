/*
 * Exercises the four-file save slot under saves/: level map, character, progress and light data.
 * It checks the exact line layout of the progress file and byte-identical save-load-save round
 * trips. Damaged slots must be refused with the file and line named while the game in memory stays
 * untouched. A save writes ".new" files beside the slot and commits them through a commit.mark
 * marker; loading and RecoverSaveSlot either finish a marked commit or drop unmarked leftovers.
 * The kill tests rerun this test binary as a child that is stopped in the middle of a save.
 */
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/savegame.h"
#include "support/testgame.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <cstdlib>
#include <limits>
#include <random>

using namespace mf;

namespace {

// A game in play on a level of (dw + 1) x (dh + 1) cells whose stored values
// all differ, so a value read from the wrong line shows. `salt` makes two
// games differ.
void makeGame(int dw, int dh, int salt = 0)
{
    GameState& g = G();
    g.mapid = QStringLiteral("saved_lvl");
    g.dw = dw;
    g.dh = dh;
    g.envir = 1 + salt;
    g.spx = 0;
    g.spy = dh;
    g.epx = dw;
    g.epy = 0;
    g.stdx = 2;
    for (int x = 0; x <= dw; ++x) {
        for (int y = 0; y <= dh; ++y) {
            lcell& c = g.cells[x][y];
            // k is distinct for every cell because y never exceeds 100 in these tests, below the
            // stride 131; cell (1, 0) gets 131 and (0, 100) gets 100. Odd k gives the sprite name
            // "0", even k a name carrying k, and k % 4 == 1 marks the cell visited.
            const int k = x * 131 + y + salt;
            c.x = x;
            c.y = y;
            c.passable = k % 3 != 0;
            c.floor = true;
            c.chestno = k;
            c.spritename = k % 2 ? QStringLiteral("0") : QStringLiteral("spr%1").arg(k);
            g.minimapc[x][y] = (k % 4) == 1;
        }
    }
    // Free sprites 0..200 are all filled, each with its own x and name.
    for (int s = 0; s <= 200; ++s) {
        g.gfreesprite[s].x = s + salt;
        g.gfreesprite[s].name = QStringLiteral("fs%1").arg(s);
    }
    character& p = g.player;
    p.name = salt ? QStringLiteral("Ёжик Bob") : QStringLiteral("Hero Ярослав");
    p.lvl = 4 + salt;
    p.strength = 9;
    p.intelligence = 8;
    p.speed = 7;
    p.endurance = 6;
    p.sword = 5;
    p.bow = 4;
    p.magic = 3;
    p.armor = 2;
    p.spec = 1;
    // Both ends of the indexed arrays are set, so a layout off by one at either end shows.
    p.spellbook[3] = p.spellbook[1000] = true;
    p.perks[0] = p.perks[100] = true;
    p.face = 1;
    p.hair = 2;
    p.cloth = 3;
    p.xp = 150 + salt;
    p.xpreq = 300;
    p.bonuspoints = 5;
    p.sex = 1;
    p.bstr = 11;
    p.bint = 12;
    p.bspd = 13;
    p.bend = 14;
    p.bsw = 15;
    p.bbw = 16;
    p.bar = 17;
    p.bmg = 18;
    p.spellen[3] = true;
    g.perkpoints = 2;
    g.plx = dw;
    g.ply = dh / 2;
    g.lookside = 3;
    g.skeys = 4;
    g.gkeys = 5;
    g.level = 6 + salt;
    g.levelsteps = 77;
    // Non-ASCII, empty and comma-bearing texts check that strings go out verbatim, one per line.
    g.sv[0] = QStringLiteral("café");
    g.sv[1] = QString();
    g.sv[500] = QStringLiteral("Привет, мир");
    g.sv[1000] = QStringLiteral("end");
    g.iv[0] = -1;
    g.iv[1000] = 123456;
    g.itms[0].count = 3;
    g.itms[1000].count = 9;
    g.asword = 10;
    g.abow = 11;
    g.aarm = 12;
    g.randommode = true;
    g.playerlight.constAtt = 0.25;
    g.playerlight.r = 0.5;
}

QStringList fileLines(const QString& path)
{
    LineBuffer b;
    b.loadFromFile(path);
    return b.lines();
}

// The slot's files in a fixed order; slotBytes and the staging lambda index them by position.
const QStringList kSlot = {QStringLiteral("saves/saved.map"), QStringLiteral("saves/chsave1.sav"),
                           QStringLiteral("saves/chsave2.sav"), QStringLiteral("saves/lightdata.txt")};

class SaveGameFilesTest : public mf::test::GameTest {
protected:
    SaveGameFilesTest() { game.mkdir("saves"); }

    // A fresh game state over the same game folder.
    void freshState()
    {
        // gameexe is set again after the reset so that slot paths resolve under the test folder.
        resetGameState();
        G().gameexe = game.root();
    }

    QList<QByteArray> slotBytes() const
    {
        QList<QByteArray> out;
        for (const QString& f : kSlot)
            out << game.read(f);
        return out;
    }
};

TEST_F(SaveGameFilesTest, ProgressFileLayout)
{
    makeGame(19, 19);
    SavePlayer(game.path("saves/chsave2.sav"));
    const QStringList l = fileLines(game.path("saves/chsave2.sav"));
    ASSERT_EQ(l.size(), 4431);
    EXPECT_EQ(progressFileLines(19, 19), 4431);
    // Booleans are written as -1 for true and 0 for false.
    EXPECT_EQ(l[0], "1");   // face
    EXPECT_EQ(l[6], "2");   // perk points
    EXPECT_EQ(l[7], "19");  // x
    EXPECT_EQ(l[8], "9");   // y
    EXPECT_EQ(l[12], "1");  // sex between the keys and the base values
    EXPECT_EQ(l[19], "17"); // armour before magic
    EXPECT_EQ(l[20], "18");
    EXPECT_EQ(l[21], "6");
    EXPECT_EQ(l[23], "café");
    EXPECT_EQ(l[24], "");
    EXPECT_EQ(l[523], "Привет, мир");
    EXPECT_EQ(l[1024], "-1");
    EXPECT_EQ(l[2024], "123456");
    EXPECT_EQ(l[2025], "3");
    EXPECT_EQ(l[3029], "-1"); // spellen[3]
    EXPECT_EQ(l[4027], "10");
    EXPECT_EQ(l[4028], "11");
    // Visited cells x outer: cell (1, 0) is the 21st.
    EXPECT_EQ(l[4029 + 20], G().minimapc[1][0] ? "-1" : "0");
    EXPECT_EQ(l[4029 + 11], G().minimapc[0][11] ? "-1" : "0");
    EXPECT_EQ(l[4429], "12"); // armour item after the visited cells
    EXPECT_EQ(l[4430], "-1"); // random mode
    EXPECT_FALSE(G().lip);
    EXPECT_TRUE(G().sip);
}

TEST_F(SaveGameFilesTest, SaveLoadSaveGivesTheSameFiles)
{
    // Sizes run from a single cell to 101 x 101 cells.
    for (const int n : {0, 19, 100}) {
        freshState();
        makeGame(n, n);
        // A text with a line break would shift every later line.
        G().sv[2] = QStringLiteral("two\r\nlines");
        WriteSaveSlot();
        const QList<QByteArray> first = slotBytes();

        freshState();
        ReadSaveSlot();
        const GameState& g = G();
        EXPECT_EQ(g.dw, n);
        EXPECT_EQ(g.player.name, "Hero Ярослав");
        EXPECT_EQ(g.player.bar, 17);
        EXPECT_EQ(g.player.strength, 9);
        EXPECT_EQ(g.sv[500], "Привет, мир");
        EXPECT_EQ(g.sv[2], "two  lines");
        EXPECT_EQ(g.plx, n);
        EXPECT_EQ(g.aarm, 12);
        EXPECT_TRUE(g.randommode);
        EXPECT_DOUBLE_EQ(g.playerlight.constAtt, 0.25);
        EXPECT_FALSE(g.lip);

        WriteSaveSlot();
        // The reloaded game must save to the same bytes, and no commit marker may be left behind.
        EXPECT_EQ(slotBytes(), first) << n;
        EXPECT_FALSE(QFile::exists(game.path("saves/commit.mark")));
    }
}

// Only the final random-mode line may be missing: it then reads as off while everything before it,
// such as the armour item, is kept.
TEST_F(SaveGameFilesTest, ProgressWithoutItsLastLineLoadsWithRandomModeOff)
{
    makeGame(4, 4);
    WriteSaveSlot();
    QStringList l = fileLines(game.path("saves/chsave2.sav"));
    l.removeLast();
    game.writeLines("saves/chsave2.sav", l);
    freshState();
    G().randommode = true;
    ReadSaveSlot();
    EXPECT_FALSE(G().randommode);
    EXPECT_EQ(G().aarm, 12);
}

TEST_F(SaveGameFilesTest, BadSlotNamesFileAndLineAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(mf::test::TempGame&)> spoil;
        const char* error; // a part of the message
    };
    // Returns a spoiler that drops the last `drop` lines of one slot file.
    auto cut = [](const char* rel, int drop) {
        return [rel, drop](mf::test::TempGame& t) {
            QStringList l = fileLines(t.path(rel));
            for (int i = 0; i < drop; ++i)
                l.removeLast();
            t.writeLines(rel, l);
        };
    };
    // For a 5 x 6 level the map has 2470 lines, the character 1114, the progress 4061 and the
    // light data 6, so a cut file is reported at its first missing index. Progress is cut by two
    // because dropping only its last line still loads. Files that are too long are reported at the
    // line number equal to their line count.
    const Case cases[] = {
        {"map cut short", cut("saves/saved.map", 1), "saved.map, line 2469"},
        {"character cut short", cut("saves/chsave1.sav", 1), "chsave1.sav, line 1113"},
        {"progress cut short", cut("saves/chsave2.sav", 2), "chsave2.sav, line 4059"},
        {"light cut short", cut("saves/lightdata.txt", 1), "lightdata.txt, line 5"},
        {"progress of another size",
         [](mf::test::TempGame& t) {
             QStringList l = fileLines(t.path("saves/chsave2.sav"));
             l.insert(4029, QStringLiteral("0"));
             t.writeLines("saves/chsave2.sav", l);
         },
         "chsave2.sav, line 4062"},
        {"level file as the character",
         [](mf::test::TempGame& t) { t.write("saves/chsave1.sav", t.read("saves/saved.map")); },
         "chsave1.sav, line 2470"},
        {"bad number on line 3001",
         [](mf::test::TempGame& t) {
             QStringList l = fileLines(t.path("saves/chsave2.sav"));
             l[3001] = QStringLiteral("12a");
             t.writeLines("saves/chsave2.sav", l);
         },
         "chsave2.sav, line 3001"},
        {"position outside the level",
         [](mf::test::TempGame& t) {
             QStringList l = fileLines(t.path("saves/chsave2.sav"));
             l[7] = QStringLiteral("5");
             t.writeLines("saves/chsave2.sav", l);
         },
         "chsave2.sav, line 7"},
        {"no saves folder", [](mf::test::TempGame& t) { QDir(t.path("saves")).removeRecursively(); }, "saves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshState();
        game.mkdir("saves");
        makeGame(4, 5); // a level of 5 x 6 cells: 2470 map lines, 4061 progress lines
        WriteSaveSlot();
        c.spoil(game);

        // The game in memory: another level and player.
        freshState();
        // The game in memory differs from the saved one, with a 3 x 4 level, salt 1 and menu flags
        // set, so any partial load would show.
        makeGame(2, 3, 1);
        G().chargen = true;
        G().mmmode = true;
        G().lip = false;
        const auto snapshot = std::make_unique<GameState>(G());
        const GameState& before = *snapshot;

        try {
            ReadSaveSlot();
            ADD_FAILURE() << "loaded";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.error))) << e.message().toStdString();
        }
        const GameState& g = G();
        EXPECT_FALSE(g.lip);
        EXPECT_EQ(g.mapid, before.mapid);
        EXPECT_EQ(g.dw, 2);
        EXPECT_EQ(g.dh, 3);
        EXPECT_EQ(g.envir, before.envir);
        EXPECT_EQ(g.player.name, before.player.name);
        EXPECT_EQ(g.player.xp, before.player.xp);
        EXPECT_EQ(g.level, before.level);
        EXPECT_EQ(g.itms[0].count, 3);
        EXPECT_EQ(g.sv[500], before.sv[500]);
        EXPECT_DOUBLE_EQ(g.playerlight.constAtt, before.playerlight.constAtt);
        EXPECT_TRUE(g.chargen);
        EXPECT_TRUE(g.mmmode);
        // The check spans the saved level's 5 x 6 cells, not only the 3 x 4 level in memory, so
        // writes past the current level would also show.
        for (int x = 0; x <= 4; ++x)
            for (int y = 0; y <= 5; ++y) {
                EXPECT_EQ(g.cells[x][y].chestno, before.cells[x][y].chestno);
                EXPECT_EQ(g.cells[x][y].spritename, before.cells[x][y].spritename);
                EXPECT_EQ(g.minimapc[x][y], before.minimapc[x][y]);
            }
    }
}

TEST_F(SaveGameFilesTest, MarkerFinishesAnInterruptedSaveAndLeftoversWithoutOneGo)
{
    makeGame(3, 3);
    WriteSaveSlot();
    const QList<QByteArray> a = slotBytes();
    makeGame(3, 3, 1);
    WriteSaveSlot();
    const QList<QByteArray> b = slotBytes();

    // Asides of save b over slot a: with the marker they are the save.
    auto stage = [&](const QList<QByteArray>& asides, const QList<QByteArray>& slot, bool marker) {
        for (int i = 0; i < kSlot.size(); ++i) {
            game.write(kSlot[i], slot[i]);
            game.write(kSlot[i] + QStringLiteral(".new"), asides[i]);
        }
        if (marker)
            game.write("saves/commit.mark", "x");
    };

    // With the marker, the asides win: the loaded game is b at level 6 + 1 = 7, and the slot files
    // now hold b's bytes.
    stage(b, a, true);
    freshState();
    ReadSaveSlot();
    EXPECT_EQ(G().level, 7);
    EXPECT_EQ(slotBytes(), b);

    // Without the marker, the asides are discarded: the game is a at level 6, and the slot stays
    // as it was.
    stage(b, a, false);
    freshState();
    ReadSaveSlot();
    EXPECT_EQ(G().level, 6);
    EXPECT_EQ(slotBytes(), a);

    for (const QString& f : kSlot)
        EXPECT_FALSE(QFile::exists(game.path(f + QStringLiteral(".new")))) << f.toStdString();
    EXPECT_FALSE(QFile::exists(game.path("saves/commit.mark")));
}

TEST_F(SaveGameFilesTest, FailedSaveKeepsThePreviousSlot)
{
    makeGame(3, 3);
    WriteSaveSlot();
    const QList<QByteArray> a = slotBytes();
    // What the reader would refuse is not written, and the message names the
    // slot's file, never the one written aside.
    struct Spoil {
        std::function<void(GameState&)> spoil;
        const char* file;
        const char* message; // after "<file>, line "
    } const spoils[] = {
        {[](GameState& g) { g.spx = 50; }, "saves/saved.map",
         "4: start cell (50, 3) is outside the level (0..3, 0..3)"},
        {[](GameState& g) { g.plx = 4; }, "saves/chsave2.sav", // the editor made the level smaller
         "7: player's cell (4, 1) is outside the level (0..3, 0..3)"},
        {[](GameState& g) { g.ply = -1; }, "saves/chsave2.sav",
         "8: player's cell (1, -1) is outside the level (0..3, 0..3)"},
        {[](GameState& g) { g.aarm = 1001; }, "saves/chsave2.sav", "4045: armour item 1001 is outside 0..1000"},
        {[](GameState& g) { g.player.name = QString(QChar(0xd800)); }, "saves/chsave1.sav",
         "0: half of a UTF-16 surrogate pair at character 1"},
    };
    for (const Spoil& sp : spoils) {
        SCOPED_TRACE(sp.message);
        makeGame(3, 3, 1);
        G().plx = G().ply = 1;
        sp.spoil(G());
        try {
            WriteSaveSlot();
            ADD_FAILURE() << "saved";
        } catch (const GameError& e) {
            // The message must end with the slot file's full path and line, and never mention a
            // ".new" file.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("%1, line %2").arg(game.path(sp.file), sp.message)))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral(".new"))) << e.message().toStdString();
        }
        // After each refused save, the slot keeps save a byte for byte and no asides remain.
        EXPECT_EQ(slotBytes(), a);
        for (const QString& f : kSlot)
            EXPECT_FALSE(QFile::exists(game.path(f + QStringLiteral(".new"))));
        EXPECT_FALSE(G().lip);
    }

    // With no saves folder the save fails, and the folder is not recreated.
    QDir(game.path("saves")).removeRecursively();
    makeGame(3, 3);
    EXPECT_THROW(WriteSaveSlot(), GameError);
    EXPECT_FALSE(QDir(game.path("saves")).exists());
}

// A facing is any number of quarter turns, in a save written earlier and in
// its level alike; a direction at the edge of the number range still loads.
TEST_F(SaveGameFilesTest, FacingsAndDirectionsOfEarlierSavesLoad)
{
    makeGame(3, 3);
    // Rounding the largest double to 15 significant digits gives 1.79769313486232e308, which is
    // past the double range and refused by parseReal. The expected reload of 1.79769313486231e308
    // shows the written text stays inside the range.
    G().gfreesprite[7].dirx = std::numeric_limits<double>::max();
    G().gfreesprite[7].diry = -std::numeric_limits<double>::max();
    WriteSaveSlot();
    QStringList progress = fileLines(game.path("saves/chsave2.sav"));
    QStringList map = fileLines(game.path("saves/saved.map"));
    // Facings of 7 and -3 quarter turns load as 3 and 1, their non-negative remainders modulo 4.
    progress[9] = QStringLiteral("7");
    map[8] = QStringLiteral("-3");
    game.writeLines("saves/chsave2.sav", progress);
    game.writeLines("saves/saved.map", map);

    freshState();
    ReadSaveSlot();
    EXPECT_EQ(G().lookside, 3);
    EXPECT_EQ(G().stdx, 1);
    EXPECT_EQ(G().gfreesprite[7].dirx, 1.79769313486231e308);
    EXPECT_EQ(G().gfreesprite[7].diry, -1.79769313486231e308);
    WriteSaveSlot();
    freshState();
    ReadSaveSlot();
    EXPECT_EQ(G().lookside, 3);
}

// Seeded games of every size, with texts of both alphabets from empty to
// 4096 characters and numbers at their extremes: save, load, save gives the
// same bytes in all four files.
TEST_F(SaveGameFilesTest, SeededGamesRoundTripByteForByte)
{
    // A fixed seed makes every run build the same eight games.
    std::mt19937 rng(11);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const QString letters = QStringLiteral("abcXYZ Ярослав-мирЁё_0189");
    auto text = [&](int maxLen) {
        QString t;
        // A quarter of the texts take the full length, so maximum-length texts are common rather
        // than rare.
        const int len = pick(0, 3) == 0 ? maxLen : pick(0, maxLen);
        for (int i = 0; i < len; ++i)
            t += letters[pick(0, int(letters.size()) - 1)];
        return t;
    };
    const int32_t extremes[] = {INT32_MIN, -1, 0, 1, INT32_MAX};
    for (int round = 0; round < 8; ++round) {
        freshState();
        // Round 0 uses the smallest level, round 1 the largest, and later rounds random sizes.
        const int dw = round == 0 ? 0 : round == 1 ? 100 : pick(0, 100);
        const int dh = round == 0 ? 0 : round == 1 ? 100 : pick(0, 100);
        makeGame(dw, dh, round);
        GameState& g = G();
        g.player.name = text(4096);
        g.player.xp = extremes[pick(0, 4)];
        g.player.bonuspoints = extremes[pick(0, 4)];
        for (int k = 0; k < 20; ++k) {
            g.iv[pick(0, 1000)] = extremes[pick(0, 4)];
            g.sv[pick(0, 1000)] = text(pick(0, 1) ? 4096 : 40);
        }
        // Keys are drawn only from 0, 1 and INT32_MAX.
        g.skeys = extremes[pick(2, 4)];
        g.gkeys = extremes[pick(2, 4)];
        WriteSaveSlot();
        const QList<QByteArray> first = slotBytes();

        freshState();
        ReadSaveSlot();
        EXPECT_EQ(G().dw, dw);
        EXPECT_EQ(G().dh, dh);
        WriteSaveSlot();
        EXPECT_EQ(slotBytes(), first) << "round " << round << " (" << dw << " x " << dh << ")";
    }
}

// The child of the kill test: saves two games in turn until it is killed.
TEST(SaveKillChild, SavesTwoGamesInTurn)
{
    // The kill test starts this binary with the slot folder in the environment; run on its own,
    // the test skips.
    const QByteArray dir = qgetenv("MF_SAVE_KILL_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "runs only as the kill test's child";
    resetGameState();
    makeGame(12, 9, 0);
    const auto a = std::make_unique<GameState>(G()); // far too big for the stack
    makeGame(20, 14, 1);
    const auto b = std::make_unique<GameState>(G());
    // Stopped at one step of a single save of the second game.
    const QByteArray stopAt = qgetenv("MF_SAVE_KILL_STEP");
    // With a step given, one save of b runs, and the hook ends the process at that step.
    // std::_Exit skips destructors and exit handlers, so it stops as abruptly as a kill.
    if (!stopAt.isEmpty()) {
        const int k = stopAt.toInt();
        setSaveStepHook([k](int step) {
            if (step == k)
                std::_Exit(0);
        });
        G() = *b;
        G().gameexe = QString::fromLocal8Bit(dir);
        WriteSaveSlot();
        return;
    }
    // Otherwise saves of a and b alternate until the parent kills the process.
    for (;;) {
        for (const GameState* s : {a.get(), b.get()}) {
            G() = *s;
            G().gameexe = QString::fromLocal8Bit(dir);
            WriteSaveSlot();
        }
    }
}

// A save killed at any moment leaves the slot holding one whole game, the
// one before or the one being written, never a mix.
TEST_F(SaveGameFilesTest, KilledSavesLeaveOneWholeGame)
{
    // b is saved first and a last, so the slot starts out holding a.
    makeGame(20, 14, 1);
    WriteSaveSlot();
    const QList<QByteArray> b = slotBytes();
    freshState();
    makeGame(12, 9, 0);
    WriteSaveSlot();
    const QList<QByteArray> a = slotBytes();
    ASSERT_NE(a, b);

    // The child is this same executable, found through the Linux /proc link; MF_SAVE_KILLS
    // overrides the default of 1000 kills.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QByteArray n = qgetenv("MF_SAVE_KILLS");
    const int kills = n.isEmpty() ? 1000 : n.toInt();
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> wait(0, 30);
    int sawA = 0, sawB = 0;
    for (int i = 0; i < kills; ++i) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MF_SAVE_KILL_DIR"), game.root());
        child.setProcessEnvironment(env);
        child.start(self, {QStringLiteral("--gtest_filter=SaveKillChild.*")});
        ASSERT_TRUE(child.waitForStarted(5000));
        // A random pause of 0 to 30 ms lands the kill at varying points of a save, and kill() ends
        // the child with no cleanup.
        QThread::msleep(unsigned(wait(rng)));
        child.kill();
        child.waitForFinished(5000);

        freshState();
        // After recovery the slot must be exactly a or b, and it must load.
        RecoverSaveSlot();
        const QList<QByteArray> now = slotBytes();
        ASSERT_TRUE(now == a || now == b) << "kill " << i << ": the slot holds a mix";
        (now == a ? sawA : sawB)++;
        // And it loads.
        ASSERT_NO_THROW(ReadSaveSlot()) << "kill " << i;
    }
    // The count of each outcome is recorded, showing whether kills landed on both sides of the
    // commit.
    RecordProperty("whole_a", sawA);
    RecordProperty("whole_b", sawB);

    // Stopped once after each step of saving the second game over the first:
    // before the marker the first game stays, from the marker on the second.
    for (int step = 1; step <= 11; ++step) {
        freshState();
        makeGame(12, 9, 0);
        WriteSaveSlot();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MF_SAVE_KILL_DIR"), game.root());
        env.insert(QStringLiteral("MF_SAVE_KILL_STEP"), QString::number(step));
        child.setProcessEnvironment(env);
        child.start(self, {QStringLiteral("--gtest_filter=SaveKillChild.*")});
        ASSERT_TRUE(child.waitForFinished(10000)) << "step " << step;
        freshState();
        RecoverSaveSlot();
        // The expected slot switches from a to b at step 6, which by the comment above is when the
        // marker is in place; the marker is gone after recovery either way.
        EXPECT_EQ(slotBytes(), step < 6 ? a : b) << "stopped after step " << step;
        EXPECT_FALSE(QFile::exists(game.path("saves/commit.mark")));
    }
}

} // namespace
