#include "app/fullscreen.h"

#include "app/gamewindow.h"
#include "app/inputadapter.h"
#include "app/windows.h"
#include "core/gamestate.h"
#include "editors/settings.h"
#include "game/input.h"
#include "platform/forms/guard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>

namespace mf {

namespace {

MouseButton gameButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

// The viewer's mouse goes to the game's general handlers. The game window's
// own double-click and leave actions are not the viewer's: a double-click is
// only a second press here.
class FullscreenMouse : public QObject {
public:
    FullscreenMouse(QWidget* viewer, TForm1* game) : QObject(viewer), game_(game) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            forms::guarded([p] { GeneralMouseDown(p.x(), p.y()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint p = me->position().toPoint();
            const MouseButton b = gameButton(me->button());
            forms::guarded([p, b] { GeneralMouseUp(p.x(), p.y(), b); });
            return true;
        }
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            forms::guarded([p] { GeneralMouseMove(p.x(), p.y()); });
            return true;
        }
        case QEvent::Close:
            // The game window is hidden: closing the viewer ends the game as
            // closing that window would, instead of leaving it running unseen.
            if (game_)
                game_->FormClose();
            return false;
        default:
            return false;
        }
    }

private:
    QPointer<TForm1> game_;
};

} // namespace

TForm15::TForm15(QObject* parent) : QObject(parent) {}

void TForm15::activate(TForm1& game)
{
    if (!viewer_) {
        viewer_ = new render::SceneView(game.scene(), &game);
        viewer_->setWindowFlag(Qt::Window, true);
        viewer_->setWindowTitle(game.windowTitle());
        viewer_->setMouseTracking(true);
        viewer_->installEventFilter(new FullscreenMouse(viewer_, &game));
        // Keys only: the viewer is the window that has them now.
        installGameInput(viewer_, nullptr);
        game.setFullScreenView(viewer_);
    }
    render::SceneView* view = game.view();
    view->setEnabled(false);
    view->hide();
    // The whole screen the game was on, also where no window manager
    // honours the full-screen request.
    if (QScreen* screen = game.screen())
        viewer_->setGeometry(screen->geometry());
    viewer_->showFullScreen();
}

void TForm15::deactivate()
{
    if (viewer_)
        viewer_->hide();
}

bool TForm15::active() const { return viewer_ && viewer_->isVisible(); }

void InitFullscreen()
{
    if (!G().fullscreen)
        return;
    Windows& w = windows();
    if (!w.Form1)
        return;
    if (w.Form5)
        w.Form5->hide();
    w.Form1->hide();
    if (!w.Form15)
        w.Form15 = new TForm15; // the windows' teardown deletes it
    w.Form15->activate(*w.Form1);
}

void FullscreenOff()
{
    if (TForm15* f = windows().Form15)
        f->deactivate();
}

} // namespace mf
