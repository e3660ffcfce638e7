#include "app/fullscreen.h"

#include "app/gamewindow.h"
#include "app/inputadapter.h"
#include "app/windows.h"
#include "core/gamestate.h"
#include "editors/settings.h"
#include "platform/forms/guard.h"

#include <QEvent>
#include <QScreen>

namespace mf {

namespace {

// Closing the viewer ends the game: the game window is hidden, and the
// game would otherwise run on unseen.
class FullscreenClose : public QObject {
public:
    FullscreenClose(QWidget* viewer, TForm1* game) : QObject(viewer), game_(game) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close && game_)
            game_->FormClose();
        return false;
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
        viewer_->installEventFilter(new FullscreenClose(viewer_, &game));
        installViewerInput(viewer_);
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
