// The settings dialog over the real game window and the built content pack:
// opened by F9 and the menu button, driven by keys and clicks, laid out with
// both languages' captions; and the full-screen viewer its hidden group starts.
#include "app/fullscreen.h"
#include "app/gamewindowtest.h"
#include "app/windows.h"
#include "core/config.h"
#include "editors/settings.h"
#include "support/testgame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

using namespace mf;

namespace {

// A fixture over the real game window. Each test calls open() first, which points G().gameexe at a
// copy of the pack's configuration and string tables, so that whatever the dialog saves lands in
// the copy.
class SettingsGlTest : public mf::test::GameWindowTest {
protected:
    SettingsGlTest() : GameWindowTest(QStringLiteral("settings_gl_test")) {}
    // The dialog is released before windows() is cleared. Form15 is deleted here because the
    // full-screen tests leave it behind, and deleting a null pointer does nothing in the others.
    // The hook is emptied so the viewer cannot start in a later fixture.
    ~SettingsGlTest() override
    {
        dlg.reset();
        delete windows().Form15;
        windows() = Windows{};
        initFullscreenHook() = {};
    }

    // The game over the pack, with mf.cfg and the string tables copied to a
    // folder of the test's own: OK must not write into the pack.
    void open()
    {
        openWindow();
        // An ASSERT inside openWindow() only leaves that helper, so a fatal failure there must
        // also stop open() here.
        if (HasFatalFailure())
            return;
        const QString pack = QStringLiteral(MF_GAME_DIR);
        ASSERT_TRUE(QFile::copy(pack + "/mf.cfg", copy.path("mf.cfg")));
        for (const char* lang : {"en", "ru"}) {
            // QFile::copy makes no folders, so each language folder is created before its two
            // files are copied into it.
            copy.mkdir(QStringLiteral("text/%1").arg(lang));
            for (const char* f : {"strings.txt", "cpe.txt"}) {
                const QString rel = QStringLiteral("text/%1/%2").arg(lang, f);
                ASSERT_TRUE(QFile::copy(pack + "/" + rel, copy.path(rel))) << rel.toStdString();
            }
        }
        // A snapshot of the pack's own mf.cfg, compared after OK to show that the pack is left as
        // it was.
        packCfg = packConfig();
        G().gameexe = copy.root();
        dlg = std::make_unique<TForm5>();
        windows().Form1 = w.get();
        windows().Form5 = dlg.get();
        run(6);
    }

    QStringList cfgLines() const
    {
        // The file is split on CRLF. A trailing terminator leaves one empty element, which is
        // dropped: "en\r\n50\r\n" gives ["en", "50", ""], then ["en", "50"].
        QStringList l = QString::fromUtf8(copy.read("mf.cfg")).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

    void shotOf(QWidget* window, const QString& name)
    {
        window->grab().save(test::shotPath(QStringLiteral("settings_gl_test_%1.png").arg(name)));
    }

    static QByteArray packConfig()
    {
        QFile f(QStringLiteral(MF_GAME_DIR "/mf.cfg"));
        // An unreadable file gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    mf::test::TempGame copy;
    QByteArray packCfg;
    std::unique_ptr<TForm5> dlg;
};

TEST_F(SettingsGlTest, F9AndTheMenuButtonOpenTheDialog)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    // The game must be on its main menu, where the menu button 32 checked below lives.
    ASSERT_TRUE(G().mmmode);
    QTest::keyClick(w.get(), Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return dlg->isVisible(); }, 120));
    EXPECT_EQ(dlg->windowTitle(), G().strarr[108]);
    dlg->close();

    ASSERT_TRUE(G().mmbutset[32]);
    click(32);
    ASSERT_TRUE(waitFor([&] { return dlg->isVisible(); }, 120));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(SettingsGlTest, DrivenByKeysAndClicksOkWritesTheExpectedFile)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    QTest::keyClick(w.get(), Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return dlg->isVisible(); }, 120));
    GameState& g = G();
    // The block distance read from the copied configuration is 7.
    ASSERT_EQ(g.mbd, 7);

    // The block distance: "12a" is no number, "12" is taken at once.
    QTest::mouseClick(dlg->Edit1, Qt::LeftButton);
    // Ctrl+A selects the field's text and "a" replaces it. Home then puts "12" in front, giving
    // "12a", which is not a number, so mbd must stay 7.
    QTest::keyClick(dlg->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg->Edit1, "a");
    QTest::keyClick(dlg->Edit1, Qt::Key_Home);
    QTest::keyClicks(dlg->Edit1, "12");
    EXPECT_EQ(dlg->Edit1->text(), "12a");
    EXPECT_EQ(g.mbd, 7);
    QTest::keyClick(dlg->Edit1, Qt::Key_End);
    // Removing the trailing "a" leaves "12", which is applied at once without pressing OK.
    QTest::keyClick(dlg->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(dlg->Edit1->text(), "12");
    EXPECT_EQ(g.mbd, 12);

    QTest::mouseClick(dlg->Button3, Qt::LeftButton);
    EXPECT_EQ(g.mspeed, 50);
    EXPECT_EQ(g.tspeed, 10);
    QTest::mouseClick(dlg->Button4, Qt::LeftButton);
    EXPECT_EQ(g.mbd, 5);
    EXPECT_EQ(g.fogd, 100);
    EXPECT_EQ(g.camd, 250);

    // Sliders: the label and the settings follow at once.
    dlg->TrackBar7->setFocus();
    // Three single steps with the Right key must end on difficulty 3, and the label must show the
    // same value.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(dlg->TrackBar7, Qt::Key_Right);
    EXPECT_EQ(g.difficulty, 3);
    EXPECT_EQ(dlg->Label14->text(), "3");
    dlg->TrackBar4->setFocus();
    QTest::keyClick(dlg->TrackBar4, Qt::Key_PageDown);
    EXPECT_EQ(g.msk, dlg->TrackBar4->value());
    EXPECT_LT(g.msk, 60);
    const int msk = g.msk;
    // A click near the slider's left end moves it toward its minimum. The value it ends on depends
    // on the style, so it is read back for the expected file rather than fixed.
    QTest::mouseClick(dlg->TrackBar3, Qt::LeftButton, {}, QPoint(2, dlg->TrackBar3->height() / 2));
    EXPECT_LT(g.snd, 80);
    const int snd = g.snd;
    // The click lands on the check box's indicator, 6 pixels in from the left.
    QTest::mouseClick(dlg->CheckBox3, Qt::LeftButton, {}, QPoint(6, dlg->CheckBox3->height() / 2));
    EXPECT_TRUE(g.showblog);
    shotOf(dlg.get(), "driven");

    QTest::mouseClick(dlg->Button2, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    // One value per line, in the configuration's fixed order; the sound and mouse values read
    // above fill the seventh and eighth lines.
    const QStringList want = {"en", "50", "10", "5", "100", "250", QString::number(snd), QString::number(msk),
                              "44100", "-1", "-1", "-1", "0", "0", "100", "0", "0", "0", "0", "-1", "0", "3",
                              "0", "1024", "768", "60"};
    EXPECT_EQ(cfgLines(), want);
    EXPECT_EQ(packConfig(), packCfg) << "the pack's own file is left alone";
    // Read back: the view follows on the next frames.
    run(12);
    EXPECT_FLOAT_EQ(w->scene().fog().end, 100.0f);
    EXPECT_FLOAT_EQ(w->scene().camera()->depthOfView(), 250.0f);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Every visible control inside its parent, none over another, and no caption
// cut, with either language's captions.
TEST_F(SettingsGlTest, CaptionsOfBothLanguagesFitWithoutOverlap)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        // Loads that language's string table into strarr. Hiding and showing the dialog again
        // makes it take up the new captions.
        fillstrarr(QString::fromLatin1(lang), G().strarr);
        dlg->hide();
        dlg->show();
        // New captions relayout from the inside out, one level per pass.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        run(3);
        // The dialog keeps one fixed size whatever the language.
        EXPECT_EQ(dlg->size(), QSize(524, 474));
        const auto widgets = dlg->findChildren<QWidget*>();
        for (QWidget* a : widgets) {
            // Only named, visible controls that have a parent are checked.
            if (!a->isVisible() || a->objectName().isEmpty() || !a->parentWidget())
                continue;
            const std::string name = a->objectName().toStdString();
            EXPECT_TRUE(a->parentWidget()->rect().contains(a->geometry())) << name;
            if (qobject_cast<QLabel*>(a) || qobject_cast<QAbstractButton*>(a)) {
                EXPECT_GE(a->width(), a->sizeHint().width()) << name << " cuts its caption";
            }
            if (auto* box = qobject_cast<QGroupBox*>(a)) {
                // The 16 pixels leave room for the group box frame around its title.
                EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title()) + 16) << name;
            }
            // Every pair of named, visible siblings is compared, so each overlap is reported from
            // both sides.
            for (QWidget* b : widgets) {
                if (b == a || !b->isVisible() || b->objectName().isEmpty() || b->parentWidget() != a->parentWidget())
                    continue;
                EXPECT_FALSE(a->geometry().intersects(b->geometry())) << name << " overlaps " << b->objectName().toStdString();
            }
        }
        shotOf(dlg.get(), QString::fromLatin1(lang));
    }
}

TEST_F(SettingsGlTest, InitShowsTheSceneFullScreenAtTheDesktopsSize)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    // The real InitFullscreen becomes the hook, so that Button5 can start the viewer.
    initFullscreenHook() = InitFullscreen;
    GameState& g = G();
    dlg->show();

    // Not set: the button does nothing.
    g.fullscreen = false;
    dlg->Button5->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(windows().Form15, nullptr);

    g.fullscreen = true;
    // A configured 640x480 must not size the viewer: it has to fill the screen's geometry.
    g.xres = 640; // kept in the configuration, never the display's mode
    g.yres = 480;
    g.aaIndex = 2;
    dlg->Button5->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(w->isVisible());
    ASSERT_NE(windows().Form15, nullptr);
    render::SceneView* viewer = windows().Form15->GLFullScreenViewer1();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(mf::test::waitForGl(*viewer));
    const QSize screen = viewer->screen()->geometry().size();
    // Both the viewer's size and the game's surface width must reach the screen's size, within 180
    // frames.
    ASSERT_TRUE(waitFor([&] { return viewer->size() == screen && g.scrn.Width == screen.width(); }, 180))
        << viewer->width() << "x" << viewer->height() << ", surface " << g.scrn.Width;
    EXPECT_TRUE(viewer->isFullScreen());
    EXPECT_EQ(g.scrn.Height, screen.height());
    EXPECT_FALSE(w->view()->isVisible());
    EXPECT_EQ(viewer->antiAliasing(), 2) << "the anti-aliasing in force follows";

    // Frames keep coming through the viewer: the menu lays out for its size.
    run(18);
    // The menu lays out for the viewer: button 32 sits at the centre horizontally and 40 pixels
    // below the centre.
    EXPECT_EQ(G().gbtnv[32].x, screen.width() / 2);
    EXPECT_EQ(G().gbtnv[32].y, screen.height() / 2 + 40);
    viewer->grabFramebuffer().save(test::shotPath("settings_gl_test_fullscreen.png"));

    // Its mouse reaches the game: the menu's settings button opens the dialog.
    const QPoint at(G().gbtnv[32].x, G().gbtnv[32].y);
    // Builds each mouse event in the viewer's own coordinates, with the global point taken from
    // mapToGlobal, and delivers it at once through sendEvent.
    auto send = [&](QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(viewer->mapToGlobal(at)), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewer, &e);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    run(3);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(waitFor([&] { return dlg->isVisible(); }, 120));
    dlg->hide();
    // And its keys.
    QTest::keyClick(viewer, Qt::Key_F9);
    EXPECT_TRUE(waitFor([&] { return dlg->isVisible(); }, 120));

    // The viewer is hidden and Form15 made inactive but not deleted; the destructor frees it.
    FullscreenOff();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_FALSE(windows().Form15->active());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The game window's double-click turns or steps; the full-screen viewer has
// none: its double-click is only a second press.
TEST_F(SettingsGlTest, DoubleClickInFullScreenIsOnlyAPress)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    // open() pointed gameexe at the copy, which holds only mf.cfg and the text tables.
    G().gameexe = QStringLiteral(MF_GAME_DIR); // the level needs the pack's files
    putOnStartMap();
    ASSERT_TRUE(waitFor([] { return !G().lip; }));
    run(6);
    GameState& g = G();
    auto doubleClick = [](QWidget* target, QPoint at) {
        // Sends a move, a press, a release and a double-click, leaving the button held. The final
        // release is sent on its own so that g.mm can be checked while the button is down.
        for (auto [type, held] : {std::pair{QEvent::MouseMove, Qt::NoButton}, {QEvent::MouseButtonPress, Qt::LeftButton},
                                  {QEvent::MouseButtonRelease, Qt::NoButton}, {QEvent::MouseButtonDblClick, Qt::LeftButton}}) {
            const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), b, held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        }
    };
    auto release = [](QWidget* target, QPoint at) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    };

    const int before = g.lookside;
    // At x = 10 the pointer is inside the view's left quarter, which turns the player.
    doubleClick(w->view(), {10, 300}); // the left quarter of the window's view turns
    release(w->view(), {10, 300});
    EXPECT_NE(g.lookside, before);

    g.fullscreen = true;
    InitFullscreen();
    render::SceneView* viewer = windows().Form15->GLFullScreenViewer1();
    ASSERT_TRUE(mf::test::waitForGl(*viewer));
    // Waits until the game's surface has taken the viewer's width, so the click at (10, 300) is
    // measured against the viewer.
    ASSERT_TRUE(waitFor([&] { return g.scrn.Width == viewer->width(); }));
    const int turned = g.lookside;
    doubleClick(viewer, {10, 300});
    // The facing is compared with the one after the window's turn, not with the starting one.
    EXPECT_EQ(g.lookside, turned);
    EXPECT_TRUE(g.mm) << "the second press holds the mouse like the first";
    release(viewer, {10, 300});
    EXPECT_FALSE(g.mm);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

} // namespace
