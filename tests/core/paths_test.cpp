/*
 * Checks the path helpers. It covers which names from game data may serve as one path component,
 * how game-relative paths with either separator map under the game folder, atomic file replacement
 * and the regular-file test. The fixture's `game` object creates and reads files under a test
 * folder.
 */
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/paths.h"
#include "support/testgame.h"

#include <QDir>

using namespace mf;

namespace {

using PathsTest = mf::test::GameTest;

TEST_F(PathsTest, NamesFromDataAreOnePlainComponent)
{
    // Dots are allowed except as the whole name "." or ".."; separators, colons, spaces,
    // wildcards, tildes, control and NUL characters and non-ASCII letters are refused.
    for (const char* ok : {"en", "ru", "map_1", "a-b.c", "m_wall01.obj", "...", ".hidden", "X9"})
        EXPECT_TRUE(isSafeName(ok)) << ok;
    const QString bad[] = {"", ".", "..", "../x", "a/b", "a\\b", "/etc", "..\\..\\x", "a b", "a:b",
                           "~", "*", "a\tb", QString::fromUtf8("é"), QString::fromUtf8("ж"),
                           QString(QChar(0)) + "a"};
    for (const QString& name : bad)
        EXPECT_FALSE(isSafeName(name)) << name.toStdString();

    // The error message must name both what the name was for and the name itself.
    try {
        requireSafeName("../saves", "level id");
        FAIL() << "an unsafe name must be refused";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains("level id")) << e.what();
        EXPECT_TRUE(e.message().contains("../saves")) << e.what();
    }
    EXPECT_NO_THROW(requireSafeName("map_2", "level id"));
}

TEST_F(PathsTest, GamePathTurnsBackslashesAndFoldsSeparators)
{
    // Backslashes become slashes, runs of separators fold into one and a leading separator is
    // dropped before the path is joined under gameexe.
    G().gameexe = "/game";
    EXPECT_EQ(gamePath("\\levels\\mm_map.map"), "/game/levels/mm_map.map");
    EXPECT_EQ(gamePath("levels\\\\skybox.txt"), "/game/levels/skybox.txt"); // an empty level id
    EXPECT_EQ(gamePath("text/en\\strings.txt"), "/game/text/en/strings.txt");
    EXPECT_EQ(gamePath("mf.cfg"), "/game/mf.cfg");
}

TEST_F(PathsTest, AtomicWriteReplacesWholeAndFailsNamingTheFile)
{
    const QString target = game.path("saves/x.sav");
    game.mkdir("saves");
    game.write("saves/x.sav", "old and longer content");
    // The shorter new content must replace the old entirely, and no temporary file, hidden or not,
    // may remain beside the target.
    writeFileAtomic(target, "new");
    EXPECT_EQ(game.read("saves/x.sav"), QByteArray("new"));
    EXPECT_EQ(QDir(game.path("saves")).entryList(QDir::Files | QDir::Hidden), QStringList{"x.sav"});

    try {
        // A missing folder raises an error that names the target path, and the folder is not
        // created.
        writeFileAtomic(game.path("nosuch/x.sav"), "data");
        FAIL() << "writing into a missing folder must raise";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(game.path("nosuch/x.sav"))) << e.what();
    }
    EXPECT_FALSE(QDir(game.path("nosuch")).exists());
}

TEST_F(PathsTest, FileExistsOnlyForRegularFiles)
{
    game.write("a.txt", "x");
    game.mkdir("dir");
    // Directories and missing paths both count as absent.
    EXPECT_TRUE(fileExists(game.path("a.txt")));
    EXPECT_FALSE(fileExists(game.path("dir")));
    EXPECT_FALSE(fileExists(game.path("b.txt")));
}

} // namespace
