/*
 * Runs the startup sequence runLoadingSequence against the built content pack, and skips when that
 * pack has not been built. Recorder hands the sequence a set of StartupHooks that log each call by
 * name, take a snapshot of loadmessage at each message pump, record the caption and answer
 * executableFolder with a chosen folder. One test checks the full order of calls and messages, the
 * version caption and that stale state is reset to a fresh main menu. The other builds a linked
 * copy of the pack, takes one file away per case and checks that the GameError names that file,
 * the run stops there and the frame clock never starts.
 */
#include "core/errors.h"
#include "core/gamestate.h"
#include "game/startup.h"
#include "platform/sound/device.h"
#include "support/testgame.h"

#include "mf_version.h"
#include "support/packdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStringList>

using namespace mf;

namespace {

using mf::test::packDir;

// Records what the window is asked for, with what the game state holds then.
struct Recorder {
    // Hook names in call order, with "pump" for each message hand-off.
    QStringList steps;
    QStringList messages; // loadmessage at each hand-off
    // The last caption set, and the folder executableFolder answers with.
    QString caption, folder;

    StartupHooks hooks()
    {
        StartupHooks h;
        h.setCaption = [this](const QString& c) { caption = c; steps << "setCaption"; };
        h.processMessages = [this] {
            messages << G().loadmessage;
            steps << "pump";
        };
        h.executableFolder = [this] {
            steps << "executableFolder";
            return folder;
        };
        // The loading flag is read when the clock is enabled, so the log shows whether loading had
        // already ended by then.
        h.enableFrameClock = [this] { steps << (G().loadinprogress ? "enableFrameClock(loading)" : "enableFrameClock"); };
        return h;
    }
};

class StartupTest : public mf::test::GameTest {
protected:
    // The sequence reads the sound list; the device is released after each test, as the failing
    // cases also do after each run.
    ~StartupTest() override { sound::releaseSoundDevice(); }
};

TEST_F(StartupTest, StepsRunInOrderWithTheirHandOffs)
{
    if (!QFile::exists(packDir() + QStringLiteral("/levels/mm_map.map")))
        GTEST_SKIP() << "the content pack is not built";
    Recorder r;
    r.folder = packDir();
    // Stale values in far slots of the form pool, deck and items show that the sequence clears
    // whole tables.
    G().rqfpool[10000].active = true;
    G().invmode = G().chargen = true;
    G().deck[1000].enabled = true;
    G().itms[1000].count = 7;

    runLoadingSequence(r.hooks());

    // The folder is asked for after the first pump; four more pumps follow, and the frame clock is
    // enabled last of all.
    EXPECT_EQ(r.steps, (QStringList{"setCaption", "pump", "executableFolder", "pump", "pump", "pump", "pump",
                                    "enableFrameClock"}));
    const GameState& g = G();
    // One message per pump: two fixed ones, the string-table message 162 twice, then 163.
    EXPECT_EQ(r.messages, (QStringList{"Loading config", "Loading localization", g.strarr[162], g.strarr[162],
                                       g.strarr[163]}));
    EXPECT_FALSE(g.strarr[162].isEmpty()) << "the string table is read before its messages";
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(MF_VERSION_MAJOR)
                                .arg(MF_VERSION_MINOR)
                                .arg(MF_VERSION_PATCH)
                                .arg(MF_VERSION_TWEAK + 0);
    EXPECT_EQ(g.verno, version);
    EXPECT_EQ(r.caption, "Morrowfen v. " + version);
    EXPECT_EQ(g.gameexe, packDir());
    EXPECT_EQ(g.mapid, "mm_map");
    // The language in use ends equal to the configured one.
    EXPECT_EQ(g.celang, g.lang);
    EXPECT_GT(g.dw, 0); // the menu's level is loaded and built
    EXPECT_FALSE(g.soundarr[0].name.isEmpty()) << "the sound list is read";

    for (long long i = 0; i <= 10; ++i)
        EXPECT_EQ(g.battlelist[i], -2) << i;
    EXPECT_FALSE(g.rqfpool[10000].active);
    EXPECT_FALSE(g.deck[1000].enabled);
    EXPECT_EQ(g.itms[1000].count, 0);
    EXPECT_EQ(g.player.name, "Character"); // a fresh character
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode || g.invmode || g.chargen);
    EXPECT_FALSE(g.loadinprogress);
}

// A copy of the pack made of links to its files, so that a case can take one away.
void linkPack(const QString& from, const QString& to)
{
    // Directories are recreated and walked recursively; each file becomes a link, so removing it
    // from the copy leaves the pack itself untouched.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QLatin1Char('/') + it.fileName();
        if (it.fileInfo().isDir())
            linkPack(src, dst);
        else
            QFile::link(src, dst);
    }
}

TEST_F(StartupTest, AFailingStepEndsTheSequenceThere)
{
    if (!QFile::exists(packDir() + QStringLiteral("/levels/mm_map.map")))
        GTEST_SKIP() << "the content pack is not built";
    struct Case {
        const char* missing;     // the pack file taken away
        const char* lastMessage; // the load screen's message when it fails ("" for the menu's)
        int pumps;               // hand-offs before the failure
    };
    // Each missing file fails at its own stage, e.g. a missing config fails after one pump, the
    // menu's level after all five.
    const Case cases[] = {
        {"mf.cfg", "Loading config", 1},
        {"text/en/strings.txt", "Loading localization", 2},
        {"textures/uilist.txt", "Loading: Cards", 2},
        {"sounds/audio/soundlist.txt", "Loading sounds and music", 2},
        {"levels/mm_map.map", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        resetGameState();
        // The temporary folder and its links are removed when dir goes out of scope at the end of
        // each case.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        linkPack(packDir(), dir.path());
        ASSERT_TRUE(QFile::remove(dir.filePath(QString::fromUtf8(c.missing))));
        Recorder r;
        r.folder = dir.path();
        try {
            runLoadingSequence(r.hooks());
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            // Only the file name, not its path in the temporary copy, is required in the message.
            EXPECT_TRUE(e.message().contains(QFileInfo(QString::fromUtf8(c.missing)).fileName()))
                << e.message().toStdString();
        }
        EXPECT_EQ(r.steps.count("pump"), c.pumps);
        EXPECT_FALSE(r.steps.contains("enableFrameClock")) << "the frame clock stays off";
        // After a failure the loading flag stays set.
        EXPECT_TRUE(G().loadinprogress);
        if (*c.lastMessage)
            EXPECT_EQ(G().loadmessage, QString::fromUtf8(c.lastMessage));
        else
            EXPECT_EQ(G().loadmessage, G().strarr[163]);
        sound::releaseSoundDevice();
    }
}

} // namespace
