#pragma once
// The container of the full-screen viewer: not a window of its own. The viewer
// shows the game window's scene over the whole display at the desktop's own
// mode; the stored size and refresh rate stay in the configuration only.
#include "platform/render/sceneview.h"

#include <QObject>
#include <QPointer>

namespace mf {

class TForm1;

class TForm15 : public QObject {
    Q_OBJECT
public:
    explicit TForm15(QObject* parent = nullptr);

    // Made on first activation; a window owned by the game window, whose
    // scene it draws.
    render::SceneView* GLFullScreenViewer1() const { return viewer_; }

    // Shows the viewer full screen in place of the game window's view; its
    // mouse and keys go to the game.
    void activate(TForm1& game);
    // Hides the viewer again (nothing when it is not up).
    void deactivate();
    bool active() const;

private:
    QPointer<render::SceneView> viewer_;
};

// The settings' hidden "init" button: when full screen is set, the settings
// and the game window give way to the full-screen viewer; otherwise nothing.
void InitFullscreen();
// The full-screen viewer off, when there is one (the quit button's first step).
void FullscreenOff();

} // namespace mf
