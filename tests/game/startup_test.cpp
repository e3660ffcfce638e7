#include "core/errors.h"
#include "core/gamestate.h"
#include "game/startup.h"
#include "platform/sound/device.h"
#include "support/testgame.h"

#include "mf_version.h"

#include <QFile>
#include <QStringList>

using namespace mf;

namespace {

// The built pack: the sanitizer build has none of its own and is pointed at
// the normal build's by MF_PACK_DIR.
QString packDir()
{
    const QByteArray env = qgetenv("MF_PACK_DIR");
    return env.isEmpty() ? QStringLiteral(MF_GAME_DIR) : QString::fromLocal8Bit(env);
}

// Records what the window is asked for, with what the game state holds then.
struct Recorder {
    QStringList steps;
    QStringList messages; // loadmessage at each hand-off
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
        h.enableFrameClock = [this] { steps << (G().loadinprogress ? "enableFrameClock(loading)" : "enableFrameClock"); };
        return h;
    }
};

class StartupTest : public mf::test::GameTest {
protected:
    ~StartupTest() override { sound::releaseSoundDevice(); }
};

TEST_F(StartupTest, StepsRunInOrderWithTheirHandOffs)
{
    if (!QFile::exists(packDir() + QStringLiteral("/levels/mm_map.map")))
        GTEST_SKIP() << "the content pack is not built";
    Recorder r;
    r.folder = packDir();
    G().rqfpool[10000].active = true;
    G().invmode = G().chargen = true;
    G().deck[1000].enabled = true;
    G().itms[1000].count = 7;

    runLoadingSequence(r.hooks());

    EXPECT_EQ(r.steps, (QStringList{"setCaption", "pump", "executableFolder", "pump", "pump", "pump", "pump",
                                    "enableFrameClock"}));
    const GameState& g = G();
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
    EXPECT_EQ(g.celang, g.lang);
    EXPECT_GT(g.dw, 0); // the menu's level is loaded and built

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

TEST_F(StartupTest, AFailingStepEndsTheSequenceThere)
{
    // A configuration one line short: the first reading step fails.
    game.writeLines("mf.cfg", mf::test::defaultConfigLines().mid(0, 16));
    Recorder r;
    r.folder = game.root();
    try {
        runLoadingSequence(r.hooks());
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains("mf.cfg")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("line 17")) << e.message().toStdString();
    }
    EXPECT_EQ(r.steps, (QStringList{"setCaption", "pump", "executableFolder"}));
    EXPECT_TRUE(G().loadinprogress);
    EXPECT_EQ(G().loadmessage, "Loading config");
    EXPECT_TRUE(G().strarr[162].isEmpty()) << "later steps do not run";
}

} // namespace
