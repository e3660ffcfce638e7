#pragma once
// The real game window over the built content pack, played through its input,
// for the gl tests: start-up as the game runs it, the game's routines bound,
// the start map as a new game puts the player on it, and helpers to wait, click
// and keep frames.
#include "app/bindings.h"
#include "app/framewait.h"
#include "app/gamewindow.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/random.h"
#include "game/levelflow.h"
#include "platform/forms/guard.h"
#include "platform/sound/device.h"
#include "rules/battle.h"
#include "support/glview.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "world/cellplan.h"
#include "world/levelscene.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mf::test {

class GameWindowTest : public ::testing::Test {
protected:
    explicit GameWindowTest(QString shotPrefix) : shotPrefix_(std::move(shotPrefix))
    {
        qputenv("ALSOFT_DRIVERS", "null");
        resetGameState();
        Memo1().reset();
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
    }
    ~GameWindowTest() override
    {
        w.reset();
        resetBattleHost();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
        sound::releaseSoundDevice();
        Memo1().reset();
        resetGameState();
        Randomize();
    }

    // The window started over the built pack, with the game's routines bound.
    void openWindow()
    {
        w = std::make_unique<TForm1>();
        StartupHooks h = gameStartupHooks(*w);
        h.executableFolder = [] { return QStringLiteral(MF_GAME_DIR); };
        w->FormCreate(h);
        FrameWait::attach(w->findChild<scene::FrameClock*>());
        w->show();
        ASSERT_TRUE(mf::test::waitForGl(*w->view()));
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        bindSeams();
    }

    // The start map as a new game begins it (without its greeting cell).
    static void putOnStartMap()
    {
        GameState& g = G();
        LoadMap(QStringLiteral(MF_GAME_DIR "/levels/startmap.map"));
        g.level = -1;
        BuildLevel();
        GoToStart();
        g.chargen = false;
        g.mmmode = false;
        g.gmmode = true;
        g.port = true;
    }

    // Waits count the game's frames, never the wall clock (framewait.h).
    static bool waitFor(const std::function<bool()>& done, int frames = 300)
    {
        return FrameWait::waitFor(done, frames);
    }
    static void run(int frames) { FrameWait::run(frames); }

    // A pointer event over the view, as the window system delivers it.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* view = w->view();
        QMouseEvent e(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    }
    // A click on a game button: the pointer comes to rest on its centre first,
    // so mouse-look turns nothing while the button is held.
    void click(int id)
    {
        const QPoint at(G().gbtnv[id].x, G().gbtnv[id].y);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Keeps the frame now on screen as <prefix>_<name>.png in the test folder.
    void shot(const char* name)
    {
        // The darkening behind a form follows the form one frame later.
        waitFor([] { return worldScene().reqform_dark->visible() == hud().reqform->visible(); });
        const QImage frame = w->view()->grabFramebuffer();
        frame.save(test::shotPath(shotPrefix_ + QLatin1Char('_') + QLatin1String(name) + QStringLiteral(".png")));
    }

    std::unique_ptr<TForm1> w;
    QStringList errors;

private:
    QString shotPrefix_;
};

} // namespace mf::test
