#include "app/bindings.h"
#include "app/framewait.h"
#include "app/gamewindow.h"
#include "app/splash.h"
#include "app/windows.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/pump.h"
#include "ui/loadscreen.h"
#include "editors/battlelog.h"
#include "editors/cardeditor.h"
#include "editors/chareditor.h"
#include "editors/debugform.h"
#include "editors/itemeditor.h"
#include "editors/mapeditor.h"
#include "editors/mappicture.h"
#include "editors/monsterlist.h"
#include "editors/perkeditor.h"
#include "editors/settings.h"
#include "editors/texteditor.h"
#include "editors/vareditor.h"
#include "platform/forms/guard.h"
#include "platform/sound/device.h"
#include "support/testgame.h"

#include "mf_version.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

using namespace mf;

namespace {

class StartupGlTest : public mf::test::GameTest {
protected:
    StartupGlTest()
    {
        qputenv("ALSOFT_DRIVERS", "null");
        Memo1().reset();
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        QStringList strings;
        for (int i = 0; i <= 163; ++i)
            strings << QStringLiteral("entry %1@").arg(i);
        game.writeLines("text/en/strings.txt", strings);
        game.writeLines("text/en/cpe.txt", {"none", "regeneration"});
        // The one texture the material loader cannot do without: a 1 x 1 TGA.
        const char tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8,
                            char(0x40), char(0x40), char(0x40), char(0xff)};
        game.write("textures/lq/empty.tga", QByteArray(tga, sizeof tga));
        game.write("textures/spritelist.txt", "");
        game.write("textures/uilist.txt", "");
        // Start-up reads both sound lists: empty ones load nothing.
        game.write("sounds/audio/soundlist.txt", "");
        game.write("sounds/music/musiclist.txt", "");
        // A small menu backdrop level, written by the game's own writer.
        game.mkdir("levels");
        G().mapid = "mm";
        G().dw = G().dh = 4;
        SaveMap(game.path("levels/mm_map.map"));
        resetGameState();
        G().gameexe = game.root();
    }
    ~StartupGlTest() override
    {
        forms::setErrorBoxHook({});
        sound::releaseSoundDevice();
        Memo1().reset();
    }
    // The game's own start-up steps over the test's game folder.
    StartupHooks hooksFor(TForm1& w)
    {
        StartupHooks h = gameStartupHooks(w);
        h.executableFolder = [this] { return game.root(); };
        return h;
    }
    QStringList errors;
};

TEST_F(StartupGlTest, ShortConfigurationStopsStartUpWithTheSplashUp)
{
    game.writeLines("mf.cfg", mf::test::defaultConfigLines().mid(0, 16));
    TForm10 splash(game.path("textures/splash.jpg"));
    splash.show();
    TForm1 w;
    w.FormCreate(hooksFor(w));
    w.show();

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("mf.cfg")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("line 17")) << errors[0].toStdString();
    EXPECT_TRUE(G().loadinprogress);
    EXPECT_FALSE(w.frameClockEnabled());
    EXPECT_TRUE(G().strarr[162].isEmpty()) << "later steps do not run";

    splash.Timer1Timer();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.progressText(), "Loading config");
    EXPECT_FALSE(splash.hasPicture()); // none in the folder: a plain panel
    // The caption was set before the failing step.
    EXPECT_TRUE(w.windowTitle().startsWith("Morrowfen v. "));
}

TEST_F(StartupGlTest, MissingMenuLevelStopsStartUpAfterItsMessage)
{
    game.writeLines("mf.cfg", mf::test::defaultConfigLines());
    QFile::remove(game.path("levels/mm_map.map"));
    TForm1 w;
    w.FormCreate(hooksFor(w));

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("mm_map.map")) << errors[0].toStdString();
    EXPECT_EQ(G().loadmessage, "entry 163");
    EXPECT_TRUE(G().loadinprogress);
    EXPECT_FALSE(w.frameClockEnabled());
}

TEST_F(StartupGlTest, CompleteStartUpStartsTheClockAndHidesTheSplash)
{
    game.writeLines("mf.cfg", mf::test::defaultConfigLines());
    TForm10 splash(game.path("textures/splash.jpg"));
    splash.show();
    TForm1 w;
    w.FormCreate(hooksFor(w));
    w.show();

    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Morrowfen v. %1.%2.%3.%4")
                                   .arg(MF_VERSION_MAJOR)
                                   .arg(MF_VERSION_MINOR)
                                   .arg(MF_VERSION_PATCH)
                                   .arg(MF_VERSION_TWEAK + 0));
    EXPECT_FALSE(G().loadinprogress);
    EXPECT_TRUE(w.frameClockEnabled());
    EXPECT_EQ(G().strarr[163], "entry 163");
    EXPECT_EQ(G().cpeids[1], "regeneration");
    EXPECT_EQ(G().mapid, "mm") << "the menu backdrop level is loaded";
    EXPECT_EQ(G().dw, 4);
    EXPECT_FALSE(G().lip);
    splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());

    // The clock drives the tick: the surface is measured from the view.
    ASSERT_EQ(G().scrn.Width, 0);
    EXPECT_TRUE(mf::test::FrameWait::until([&] { return G().scrn.Width == w.view()->width(); }));
    EXPECT_EQ(G().scrn.Width, w.view()->width());
    EXPECT_EQ(G().scrn.Height, w.view()->height());
    // The view follows the configuration: brightness 100 gives ambient 0.5, fog and depth as set.
    EXPECT_FLOAT_EQ(w.scene().ambient().x(), 0.5f);
    EXPECT_FLOAT_EQ(w.scene().fog().end, 140.0f);
    ASSERT_NE(w.scene().camera(), nullptr);
    EXPECT_FLOAT_EQ(w.scene().camera()->depthOfView(), 200.0f);
}

TEST_F(StartupGlTest, WindowsAreCreatedWithTheirCaptionsAndSizes)
{
    // The game folder is the test binary's own, without content: start-up stops early.
    createWindows();
    Windows& w = windows();
    // The editors come once the game window has shown its first frame; the
    // clock only guards against a window that never draws, however busy the machine.
    QElapsedTimer waited;
    waited.start();
    while (!w.Form9 && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    struct Case {
        QWidget* window;
        const char* caption;
        int width, height;
    };
    const Case cases[] = {
        {w.Form10, "Morrowfen", 450, 300},
        {w.Form11, "perk editor", 600, 440},
        {w.Form12, "", 400, 400},
        {w.Form13, "monster list", 436, 524},
        {w.Form14, "debugging and system editing", 449, 299},
        {w.Form2, "MapEd", 1040, 976},
        {w.Form3, "Card editor", 463, 361},
        {w.Form4, "Character Editor", 611, 509},
        {w.Form5, "Settings", 524, 474},
        {w.Form6, "Variable editor", 213, 81},
        {w.Form7, "Item editor", 600, 440},
        {w.Form8, "Text Edit", 527, 262},
        {w.Form9, "Battle log", 246, 560},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.window, nullptr) << c.caption;
        EXPECT_EQ(c.window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.window->size(), QSize(c.width, c.height)) << c.caption;
        EXPECT_FALSE(c.window->isVisible() && c.window != w.Form10) << c.caption << " stays hidden";
    }
    EXPECT_TRUE(w.Form10->windowFlags() & Qt::FramelessWindowHint);
    // A window kept on top would hide the error box of a failed start.
    EXPECT_FALSE(w.Form10->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.Form1->isVisible());
    EXPECT_EQ(w.Form1->view()->size(), QSize(1024, 768));
    ASSERT_NE(w.Form15, nullptr);
    destroyWindows();
    EXPECT_EQ(windows().Form1, nullptr);
    EXPECT_FALSE(sound::soundAvailable()) << "the game window's destroy releases OpenAL";
}

TEST_F(StartupGlTest, F4AndF9AtOnceAfterStartMakeTheirWindows)
{
    createWindows(QStringLiteral(MF_GAME_DIR));
    Windows& w = windows();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    ASSERT_FALSE(G().loadinprogress);
    // Start-up leaves the editors for after the first frame...
    EXPECT_EQ(w.Form2, nullptr);
    EXPECT_EQ(w.Form5, nullptr);

    // ...but a key that needs one before then makes it.
    QTest::keyClick(w.Form1, Qt::Key_F4);
    ASSERT_NE(w.Form2, nullptr);
    EXPECT_TRUE(w.Form2->isVisible());
    QTest::keyClick(w.Form1, Qt::Key_F9);
    ASSERT_NE(w.Form5, nullptr);
    EXPECT_TRUE(w.Form5->isVisible());
    QApplication::processEvents();
    w.Form2->grab().save(test::shotPath(QStringLiteral("startup_gl_test_f4_at_once.png")));

    // The first frame then finds them made: none is made twice.
    const TForm2* made = w.Form2;
    int frames = 0;
    QObject::connect(w.Form1->view(), &QOpenGLWidget::frameSwapped, w.Form1, [&frames] { ++frames; });
    EXPECT_TRUE(mf::test::FrameWait::until([&frames] { return frames >= 2; }));
    EXPECT_EQ(w.Form2, made);
    EXPECT_TRUE(w.Form2->isVisible());
    destroyWindows();
}

TEST_F(StartupGlTest, CloseReleasesSoundAndEndsTheProgram)
{
    game.writeLines("mf.cfg", mf::test::defaultConfigLines());
    TForm1 w;
    w.FormCreate(hooksFor(w));
    w.show();
    ASSERT_TRUE(sound::soundAvailable());
    bool quit = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quit = true; });
    QTimer::singleShot(0, &w, [&] { w.close(); });
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(1); }); // a hang fails the test
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(quit);
    EXPECT_FALSE(sound::soundAvailable());
    w.FormDestroy(); // again at program end: harmless
}

} // namespace

namespace {

TEST_F(StartupGlTest, MinimisingTheGameWindowMinimisesTheApplication)
{
    TForm1 w;
    QWidget editor; // an open editor window
    QWidget hidden; // a window that is not shown stays as it is
    w.show();
    editor.show();
    QApplication::processEvents();

    EXPECT_FALSE(w.WMSysCommand(0xF030)) << "other commands go to the default handling";
    EXPECT_FALSE(editor.isMinimized());

    w.showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(editor.isMinimized());
    EXPECT_FALSE(hidden.isVisible());

    w.showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(editor.isMinimized());
}

} // namespace

namespace {

// Counts the load screen's redraws.
struct CountingLoadScreen : LoadScreenObjects {
    int updates = 0;
    bool layer = false;
    QString mat;
    bool layerVisible() const override { return layer; }
    void setLayerVisible(bool v) override { layer = v; }
    QString backdropMaterial() const override { return mat; }
    void setBackdropMaterial(const QString&) override {}
    void placeBackdrop(const SpritePlace&) override {}
    QString pictureMaterial() const override { return mat; }
    void setPictureMaterial(const QString& m) override { mat = m; }
    void placePicture(const SpritePlace&) override {}
    void placeText(int, int, const QString&) override { ++updates; }
};

TEST_F(StartupGlTest, LoadsRedrawTheLoadScreenAtMostEvery30ms)
{
    CountingLoadScreen screen;
    TForm1 w;
    // In place of the window's own load-screen objects.
    setLoadScreenObjects(&screen);
    w.show();
    w.setFrameClockEnabled(true);
    G().lip = true;

    QElapsedTimer t;
    t.start();
    int pumps = 0;
    // A busy machine may make each pump slow: count on pumps, not on time.
    while (t.elapsed() < 100 || pumps < 30) {
        pumpEvents(); // as a level loader does after every cell
        ++pumps;
    }
    EXPECT_GE(screen.updates, 1);
    EXPECT_LE(screen.updates, int(t.elapsed() / 30) + 1);

    // Back in the event loop the clock fires again.
    const int before = screen.updates;
    EXPECT_TRUE(mf::test::FrameWait::until([&] { return screen.updates > before; }));
    setLoadScreenObjects(nullptr);
}

} // namespace
