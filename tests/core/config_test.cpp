/*
 * Tests the reading and writing of mf.cfg and the loading of language text files, each over a game
 * folder built for the test. ConfigTest clears Memo1 before and after each test and writes mf.cfg
 * line by line. ReadConfig then either fills the global game state G() or throws a GameError whose
 * message starts with the file path and a line number. StringTableTest adds a fresh StringTable
 * for fillstrarr, and getcpeids fills G().cpeids from the language's cpe.txt. Most cases start
 * from defaultConfigLines and change a single index.
 */
#include "core/config.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "support/testgame.h"

#include <memory>

using namespace mf;

namespace {

class ConfigTest : public mf::test::GameTest {
protected:
    ConfigTest() { Memo1().reset(); }
    ~ConfigTest() override { Memo1().reset(); }
    void writeConfig(const QStringList& lines) { game.writeLines("mf.cfg", lines); }
    // Runs ReadConfig, expecting it to fail at the given line.
    void expectFailsAt(int line)
    {
        // The message must start with exactly "<path>, line N:"; a ReadConfig that returns instead
        // of throwing is recorded as a failure, not a crash.
        try {
            ReadConfig();
            ADD_FAILURE() << "ReadConfig must fail at line " << line;
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().startsWith(game.path("mf.cfg") + ", line " + QString::number(line) + ":"))
                << e.what();
        }
    }
};

TEST_F(ConfigTest, ReadsEveryLineAndAppliesTheView)
{
    // Twenty-six lines in the order ReadConfig takes them. The derived view values follow from
    // them: texqual 1 gives qs "hq", and fogEnd and depthOfView copy fogd 150 and camd 250.
    // Brightness gives the ambient, and both cases here fit brightness / 200 (150 gives 0.75, the
    // default 100 gives 0.5).
    writeConfig({"ru", "700", "40", "9", "150", "250", "70", "30", "22050", "True", "false", "1", "0",
                 "1",  "150", "-1", "3", "-20", "1", "0", "TRUE", "-4", "0", "1280", "1024", "75"});
    ReadConfig();
    const GameState& g = G();
    EXPECT_EQ(g.lang, "ru");
    EXPECT_EQ(g.mspeed, 700);
    EXPECT_EQ(g.tspeed, 40);
    EXPECT_EQ(g.mbd, 9);
    EXPECT_EQ(g.fogd, 150);
    EXPECT_EQ(g.camd, 250);
    EXPECT_EQ(g.snd, 70);
    EXPECT_EQ(g.msk, 30);
    EXPECT_EQ(g.squality, 22050);
    EXPECT_TRUE(g.sndon);
    EXPECT_FALSE(g.mskon);
    EXPECT_TRUE(g.showblog);
    EXPECT_FALSE(g.autopump);
    EXPECT_EQ(g.texqual, 1);
    EXPECT_EQ(g.brightness, 150);
    EXPECT_TRUE(g.spareproc);
    EXPECT_EQ(g.aaIndex, 3);
    EXPECT_EQ(g.cardmod, -20);
    EXPECT_TRUE(g.randommode);
    EXPECT_FALSE(g.showtooltips);
    EXPECT_TRUE(g.hardcore);
    EXPECT_EQ(g.difficulty, -4);
    EXPECT_FALSE(g.fullscreen);
    EXPECT_EQ(g.xres, 1280);
    EXPECT_EQ(g.yres, 1024);
    EXPECT_EQ(g.RR, 75);
    EXPECT_EQ(g.qs, "hq");
    EXPECT_EQ(g.ambientR, 0.75);
    EXPECT_EQ(g.ambientG, 0.75);
    EXPECT_EQ(g.ambientB, 0.75);
    EXPECT_EQ(g.fogEnd, 150);
    EXPECT_EQ(g.depthOfView, 250);

    // Reading the defaults again resets every derived value, so nothing from the first read
    // carries over.
    writeConfig(mf::test::defaultConfigLines());
    ReadConfig();
    EXPECT_EQ(g.qs, "lq");
    EXPECT_EQ(g.ambientR, 0.5);
    EXPECT_EQ(g.fogEnd, 140);
    EXPECT_EQ(g.depthOfView, 200);
    EXPECT_EQ(g.aaIndex, 0);
}

TEST_F(ConfigTest, BooleansAreStrict)
{
    struct Case {
        const char* text;
        int want; // -1: an error
    };
    // Words are matched without regard to case, and any number counts, nonzero as true (so "-1",
    // "2" and "0.5" are true). Other words and an empty line raise an error.
    const Case cases[] = {{"True", 1}, {"FALSE", 0}, {"-1", 1}, {"2", 1}, {"0.5", 1},
                          {"0", 0},    {"yes", -1},  {"", -1},  {"on", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList cfg = mf::test::defaultConfigLines();
        cfg[9] = c.text; // sndon
        writeConfig(cfg);
        // sndon is preset to the opposite of the expected result, so a read that leaves it
        // untouched fails the check.
        G().sndon = c.want != 1;
        if (c.want < 0) {
            expectFailsAt(9);
        } else {
            ReadConfig();
            EXPECT_EQ(G().sndon, c.want == 1);
        }
    }
}

TEST_F(ConfigTest, SixteenLinesFailAtLine17AfterLine16IsPassed)
{
    QStringList cfg = mf::test::defaultConfigLines().mid(0, 16);
    cfg[14] = "120";
    cfg[15] = "-1";
    writeConfig(cfg);
    G().aaIndex = 3;
    expectFailsAt(17);
    const GameState& g = G();
    EXPECT_EQ(g.brightness, 120); // earlier lines took effect
    EXPECT_TRUE(g.spareproc);
    // aaIndex is preset to 3 above, so the 0 here shows that the missing line was acted on before
    // the read stopped.
    EXPECT_EQ(g.aaIndex, 0);      // the missing line 16 switched anti-aliasing off
    EXPECT_EQ(g.qs, "");          // nothing after the failure
    EXPECT_EQ(g.ambientR, 0);
    EXPECT_EQ(g.fogEnd, 0);
    EXPECT_EQ(g.depthOfView, 0);
}

TEST_F(ConfigTest, UnreadableNumberStopsAtItsLine)
{
    QStringList cfg = mf::test::defaultConfigLines();
    // An integer line holding a fraction fails. Lines before it are applied (lang, tspeed) and
    // mbd, the failing one, stays at its reset value.
    cfg[3] = "7.5";
    writeConfig(cfg);
    expectFailsAt(3);
    EXPECT_EQ(G().lang, "en");
    EXPECT_EQ(G().tspeed, 50);
    EXPECT_EQ(G().mbd, 0);
}

TEST_F(ConfigTest, AntiAliasingLine)
{
    struct Case {
        const char* text;
        int want;
    };
    // Preset 2: an index outside 0..4 leaves it, an unreadable line turns it off.
    const Case cases[] = {{"4", 4}, {"0", 0}, {"7", 2}, {"-1", 2}, {"abc", 0}, {"", 0}, {"1.0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList cfg = mf::test::defaultConfigLines();
        cfg[16] = c.text;
        writeConfig(cfg);
        // The preset 2 makes it possible to tell "left unchanged" apart from "set to 2".
        G().aaIndex = 2;
        ReadConfig();
        EXPECT_EQ(G().aaIndex, c.want);
    }
}

TEST_F(ConfigTest, TextureQualityOutsideZeroOneLeavesQs)
{
    QStringList cfg = mf::test::defaultConfigLines();
    cfg[13] = "2";
    writeConfig(cfg);
    ReadConfig();
    // Texture quality 2 leaves qs as it was: empty on a first start, and "hq" once set.
    EXPECT_EQ(G().qs, ""); // first start: no quality folder at all
    G().qs = "hq";
    ReadConfig();
    EXPECT_EQ(G().qs, "hq");
}

TEST_F(ConfigTest, DifficultyAndSpeedsAreClampedWhenRead)
{
    struct Case {
        const char *mspeed, *tspeed, *difficulty;
        int wantM, wantT, wantD;
    };
    // mspeed and tspeed are raised to at least 1 and difficulty is held to -10..10. The extreme
    // 32-bit values check that parsing and clamping do not overflow: INT_MIN for mspeed becomes 1,
    // and INT_MAX for tspeed is kept.
    const Case cases[] = {
        {"0", "-5", "20", 1, 1, 10},
        {"1", "1", "-11", 1, 1, -10},
        {"1999", "100", "10", 1999, 100, 10},
        {"-2147483648", "2147483647", "-2147483648", 1, 2147483647, -10},
    };
    for (const Case& c : cases) {
        QStringList cfg = mf::test::defaultConfigLines();
        cfg[1] = c.mspeed;
        cfg[2] = c.tspeed;
        cfg[21] = c.difficulty;
        writeConfig(cfg);
        ReadConfig();
        EXPECT_EQ(G().mspeed, c.wantM);
        EXPECT_EQ(G().tspeed, c.wantT);
        EXPECT_EQ(G().difficulty, c.wantD);
    }
}

TEST_F(ConfigTest, MissingFileNamesIt)
{
    try {
        ReadConfig();
        FAIL() << "a missing mf.cfg must raise";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(game.path("mf.cfg"))) << e.what();
    }
}

TEST_F(ConfigTest, SaveSettingsWritesTheTwentySixLinesReadConfigReads)
{
    GameState& g = G();
    g.lang = "ru";
    g.mspeed = 700;
    g.tspeed = 40;
    g.mbd = -9;
    g.fogd = 150;
    g.camd = 250;
    g.snd = 70;
    g.msk = 30;
    g.squality = 22050; // no visible control changes it: written back as it is
    g.sndon = true;
    g.mskon = false;
    g.showblog = true;
    g.autopump = false;
    g.texqual = 2;
    g.brightness = 150;
    g.spareproc = true;
    g.aaIndex = 1;
    g.cardmod = -20;
    g.randommode = true;
    g.showtooltips = false;
    g.hardcore = true;
    g.difficulty = -4;
    g.fullscreen = true;
    g.xres = 1440;
    g.yres = 810;
    g.RR = 75;
    game.write("mf.cfg", "old");

    SaveSettings(3); // the list's index, not the one in force
    const QByteArray want = "ru\r\n700\r\n40\r\n-9\r\n150\r\n250\r\n70\r\n30\r\n22050\r\n-1\r\n0\r\n-1\r\n0\r\n"
                            "2\r\n150\r\n-1\r\n3\r\n-20\r\n-1\r\n0\r\n-1\r\n-4\r\n-1\r\n1440\r\n810\r\n75\r\n";
    EXPECT_EQ(game.read("mf.cfg"), want);
    EXPECT_EQ(g.aaIndex, 1) << "writing switches nothing";

    // Reading the file back into a reset state and saving again must give the same bytes, so read
    // and write agree line for line.
    resetGameState();
    G().gameexe = game.root();
    ReadConfig();
    EXPECT_EQ(G().lang, "ru");
    EXPECT_EQ(G().mbd, -9);
    EXPECT_EQ(G().aaIndex, 3);
    EXPECT_TRUE(G().hardcore);
    EXPECT_EQ(G().RR, 75);
    SaveSettings(3);
    EXPECT_EQ(game.read("mf.cfg"), want) << "a read-back file writes out the same";
}

TEST_F(ConfigTest, LanguageNeedsBothFilesUnderOneSafeName)
{
    game.write("text/en/strings.txt", "a@");
    game.write("text/en/cpe.txt", "none");
    game.write("text/st/strings.txt", "a@");     // no coded-perk names
    game.write("text/cp/cpe.txt", "none");       // no string table
    game.mkdir("text/dir/strings.txt");          // folders are no files
    game.write("text/dir/cpe.txt", "none");
    game.write("strings.txt", "a@");             // reachable only by leaving text/
    game.write("cpe.txt", "none");
    struct Case {
        const char* name;
        bool want;
    };
    // Only an exact lower-case name whose folder under text/ holds both strings.txt and cpe.txt as
    // files is accepted. Case changes, trailing characters, separators and dot names are all
    // rejected.
    const Case cases[] = {{"en", true},  {"st", false},  {"cp", false},    {"dir", false}, {"de", false},
                          {"", false},   {".", false},   {"..", false},    {"en/", false}, {"../text/en", false},
                          {"EN", false}, {"en ", false}, {"a\\b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(languageAvailable(c.name), c.want) << c.name;
}

TEST_F(ConfigTest, FullScreenSizeIndexFollowsTheWidthThenTheHeight)
{
    struct Case {
        int xres, yres, want;
    };
    // The width picks the entry first and the height second. 320x240 gives 0 and any other height
    // at 320 gives 6. 1440 gives 11 at either height. A width not in the list (1366, 0, negative)
    // gives the fallback passed in, here 4.
    const Case cases[] = {{320, 240, 0},   {320, 180, 6},    {320, 999, 6},     {640, 480, 1},   {640, 360, 7},
                          {800, 600, 2},   {800, 450, 8},    {1024, 768, 3},    {1024, 576, 9},  {1280, 1024, 4},
                          {1280, 720, 10}, {1440, 810, 11},  {1440, 900, 11},   {1920, 1280, 5}, {1920, 1080, 12},
                          {1920, 1200, 12}, {1366, 768, 4},  {0, 0, 4},         {-640, 480, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(fullscreenSizeIndex(c.xres, c.yres, 4), c.want) << c.xres << "x" << c.yres;
    // A list entry found again gives its own index.
    for (int i = 0; i < int(fullscreenSizes.size()); ++i)
        EXPECT_EQ(fullscreenSizeIndex(fullscreenSizes[i].width, fullscreenSizes[i].height, -1), i);
}

class StringTableTest : public ConfigTest {
protected:
    // A new table for each test, so entries from one test never reach another.
    StringTableTest() : table(std::make_unique<StringTable>()) {}
    std::unique_ptr<StringTable> table;
};

TEST_F(StringTableTest, SplitsEntriesAtAtSigns)
{
    struct Case {
        QByteArray file;
        QStringList want; // entries from 0; every later one is empty
    };
    // '@' ends an entry and '&' becomes CR LF. Bare CR and LF are dropped, a leading UTF-8
    // byte-order mark is skipped, and a trailing piece without '@' is kept as an entry.
    const Case cases[] = {
        {"Yes@No&Maybe@", {"Yes", "No\r\nMaybe", ""}},
        {"Hel\r\nlo@", {"Hello", ""}},
        {"Hel\nlo@wor\rld", {"Hello", "world"}},
        {"\xEF\xBB\xBF@@&@x", {"", "", "\r\n", "x"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        game.write("text/en/strings.txt", c.file);
        (*table)[7] = "stale";
        fillstrarr("en", *table);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ((*table)[i], i < c.want.size() ? c.want[i] : QString()) << "entry " << i;
    }
}

TEST_F(StringTableTest, StopsFillingAtTheLastEntry)
{
    // The file holds entries 0 to 10005. Filling must stop at entry 10000 and keep it intact
    // rather than write past the end.
    QByteArray file;
    for (int i = 0; i <= 10005; ++i)
        file += QByteArray::number(i) + "@";
    game.write("text/en/strings.txt", file);
    fillstrarr("en", *table);
    EXPECT_EQ((*table)[0], "0");
    EXPECT_EQ((*table)[10000], "10000");
}

TEST_F(StringTableTest, MissingFileOrUnsafeLanguageChangesNothing)
{
    // A strings file reachable only by leaving text/: never read.
    game.write("strings.txt", "evil@");
    game.write("text/strings.txt", "evil@");
    (*table)[0] = "kept";
    (*table)[1] = "too";
    // Each unsafe or absent language name throws a GameError before the table is touched. The
    // decoy files outside text/ are never read.
    for (const char* lang : {"de", "..", ".", "", "../en", "en/..", "a\\b", "/tmp"}) {
        SCOPED_TRACE(lang);
        EXPECT_THROW(fillstrarr(lang, *table), GameError);
        EXPECT_EQ((*table)[0], "kept");
        EXPECT_EQ((*table)[1], "too");
    }
    try {
        fillstrarr("de", *table);
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(game.path("text/de/strings.txt"))) << e.what();
    }
}

TEST_F(StringTableTest, CodedPerkEffectNames)
{
    G().lang = "en";
    // Names are split at LF or CR LF, and entries past the file are emptied (50 loses "stale").
    game.write("text/en/cpe.txt", "none\nRegeneration\r\nThorns");
    G().cpeids[50] = "stale";
    getcpeids();
    EXPECT_EQ(G().cpeids[0], "none");
    EXPECT_EQ(G().cpeids[1], "Regeneration");
    EXPECT_EQ(G().cpeids[2], "Thorns");
    EXPECT_EQ(G().cpeids[3], "");
    EXPECT_EQ(G().cpeids[50], "");

    G().lang = "fr";
    EXPECT_THROW(getcpeids(), GameError);
    G().lang = "../en";
    EXPECT_THROW(getcpeids(), GameError);
    // A failed load leaves the names from the last good load in place.
    EXPECT_EQ(G().cpeids[1], "Regeneration");
}

} // namespace
