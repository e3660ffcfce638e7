/*
 * Drives the startup loading sequence through recording hooks. runLoadingSequence calls each hook
 * in a fixed order, pumps messages between stages, and must leave the game state reset for the
 * main menu. Recorder stores each hook's name, the load message visible at each pump and the
 * values passed in. It can make one named hook throw a GameError, so an early stop can be checked.
 */
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/startup.h"
#include "support/testgame.h"

#include "mf_version.h"

#include <QStringList>

using namespace mf;

namespace {

// Records every hook as it runs, with what the game state holds at that moment.
struct Recorder {
    QStringList steps;
    QStringList messages; // loadmessage at each hand-off
    QString caption, mapPath, folder;
    QString failAt;       // the hook that throws

    void step(const QString& name)
    {
        steps << name;
        if (name == failAt)
            throw GameError(QStringLiteral("mf.cfg"), 17, QStringLiteral("not a whole number"));
    }

    StartupHooks hooks()
    {
        StartupHooks h;
        h.setCaption = [this](const QString& c) { caption = c; step("setCaption"); };
        h.processMessages = [this] { messages << G().loadmessage; step("pump"); };
        h.initSound = [this] { step("initSound"); };
        h.setGlyphRanges = [this] { step("setGlyphRanges"); };
        h.executableFolder = [this] { step("executableFolder"); return folder; };
        h.enableFrameClock = [this] { step("enableFrameClock"); };
        h.ReadConfig = [this] {
            step("ReadConfig");
            G().lang = QStringLiteral("en");
            // These values are dirtied inside ReadConfig, so the expected clean values show that
            // clearing happens after the config is read.
            G().deck[1000].enabled = true; // must be cleared right after
            G().itms[0].count = 7;
        };
        // Strings 162 and 163 become the later load messages, so those messages come from the
        // table filled for the configured language.
        h.fillstrarr = [this](const QString& locale, DArray<QString, 0, 10000>& t) {
            step("fillstrarr:" + locale);
            t[162] = QStringLiteral("Preparing");
            t[163] = QStringLiteral("Loading the menu");
        };
        h.getcpeids = [this] { step("getcpeids"); };
        h.preparematerials = [this] { step("preparematerials"); };
        h.prepareuiobjects = [this] { step("prepareuiobjects"); };
        h.definebutsets = [this] { step("definebutsets"); };
        h.ClearLevel = [this] { step("ClearLevel"); };
        h.ResetStats = [this] { step("ResetStats"); };
        h.LoadMap = [this](const QString& p) {
            mapPath = p;
            const GameState& g = G();
            // The menu flags are set before the backdrop level loads.
            step(QStringLiteral("LoadMap mm=%1 gm=%2").arg(g.mmmode).arg(g.gmmode));
        };
        h.GoToStart = [this] { step("GoToStart"); };
        // Records whether loadinprogress is still set when the level is built.
        h.BuildLevel = [this] { step(G().loadinprogress ? "BuildLevel(loading)" : "BuildLevel"); };
        return h;
    }
};

using StartupTest = mf::test::GameTest;

// The full expected order, where pump marks a processMessages hand-off; the failure test cuts this
// list just after the failing step.
const QStringList kAllSteps = {
    "setCaption",       "initSound",         "pump",          "setGlyphRanges",
    "executableFolder", "ReadConfig",        "pump",          "fillstrarr:en",
    "getcpeids",        "preparematerials",  "pump",          "prepareuiobjects",
    "pump",             "definebutsets",     "ClearLevel",    "ResetStats",
    "pump",             "LoadMap mm=1 gm=0", "GoToStart",     "BuildLevel(loading)",
    "enableFrameClock"};

TEST_F(StartupTest, StepsRunInOrderWithTheirHandOffs)
{
    Recorder r;
    r.folder = game.root();
    // The last request-pool entry and the menu flags are dirtied beforehand, so resetting them
    // shows.
    G().rqfpool[10000].active = true;
    G().invmode = G().chargen = true;

    runLoadingSequence(r.hooks());

    EXPECT_EQ(r.steps, kAllSteps);
    // The first two messages come from the sequence itself; the last three are the strings
    // fillstrarr put at 162 and 163.
    EXPECT_EQ(r.messages, (QStringList{"Loading config", "Loading localization", "Preparing", "Preparing",
                                       "Loading the menu"}));
    // verno joins the four version numbers with points, and the window caption puts the game title
    // before it.
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(MF_VERSION_MAJOR)
                                .arg(MF_VERSION_MINOR)
                                .arg(MF_VERSION_PATCH)
                                .arg(MF_VERSION_TWEAK + 0);
    EXPECT_EQ(G().verno, version);
    EXPECT_EQ(r.caption, "Morrowfen v. " + version);
    EXPECT_EQ(G().gameexe, game.root());
    EXPECT_EQ(r.mapPath, game.root() + "/levels/mm_map.map");
    EXPECT_EQ(G().celang, "en");

    const GameState& g = G();
    for (long long i = 0; i <= 10; ++i)
        EXPECT_EQ(g.battlelist[i], -2) << i;
    EXPECT_FALSE(g.rqfpool[10000].active);
    EXPECT_FALSE(g.deck[1000].enabled);
    EXPECT_EQ(g.itms[0].count, 0);
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode || g.invmode || g.chargen);
    EXPECT_FALSE(g.loadinprogress);
}

TEST_F(StartupTest, AFailingStepEndsTheSequenceThere)
{
    struct Case {
        const char* failAt;
        const char* lastMessage;
    };
    // lastMessage is the load message at the moment of failure. Each message is set just before
    // the pump that shows it, so a failure at initSound comes before any message, and one at
    // preparematerials still shows "Loading localization".
    const Case cases[] = {
        {"initSound", ""},
        {"ReadConfig", "Loading config"},
        {"fillstrarr:en", "Loading localization"},
        {"preparematerials", "Loading localization"},
        {"definebutsets", "Preparing"},
        {"LoadMap mm=1 gm=0", "Loading the menu"},
        {"BuildLevel(loading)", "Loading the menu"},
    };
    for (const Case& c : cases) {
        resetGameState();
        Recorder r;
        r.folder = game.root();
        r.failAt = QString::fromUtf8(c.failAt);
        try {
            runLoadingSequence(r.hooks());
            ADD_FAILURE() << c.failAt << ": no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.message(), "mf.cfg, line 17: not a whole number");
        }
        const int at = kAllSteps.indexOf(r.failAt);
        // Steps run exactly up to and including the failing one; loadinprogress stays set, and the
        // frame clock is never enabled.
        EXPECT_EQ(r.steps, kAllSteps.mid(0, at + 1)) << c.failAt;
        EXPECT_TRUE(G().loadinprogress) << c.failAt;
        EXPECT_EQ(G().loadmessage, QString::fromUtf8(c.lastMessage)) << c.failAt;
        EXPECT_FALSE(r.steps.contains("enableFrameClock")) << c.failAt;
    }
}

} // namespace
