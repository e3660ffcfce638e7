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
    const Case cases[] = {{"True", 1}, {"FALSE", 0}, {"-1", 1}, {"2", 1}, {"0.5", 1},
                          {"0", 0},    {"yes", -1},  {"", -1},  {"on", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList cfg = mf::test::defaultConfigLines();
        cfg[9] = c.text; // sndon
        writeConfig(cfg);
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
    EXPECT_EQ(g.aaIndex, 0);      // the missing line 16 switched anti-aliasing off
    EXPECT_EQ(g.qs, "");          // nothing after the failure
    EXPECT_EQ(g.ambientR, 0);
    EXPECT_EQ(g.fogEnd, 0);
    EXPECT_EQ(g.depthOfView, 0);
}

TEST_F(ConfigTest, UnreadableNumberStopsAtItsLine)
{
    QStringList cfg = mf::test::defaultConfigLines();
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

class StringTableTest : public ConfigTest {
protected:
    StringTableTest() : table(std::make_unique<StringTable>()) {}
    std::unique_ptr<StringTable> table;
};

TEST_F(StringTableTest, SplitsEntriesAtAtSigns)
{
    struct Case {
        QByteArray file;
        QStringList want; // entries from 0; every later one is empty
    };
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
    EXPECT_EQ(G().cpeids[1], "Regeneration");
}

} // namespace
