#pragma once
// The game window: the 3D view, the frame clock that drives the tick, and the
// window events of start-up and shutdown. The game logic lives in free
// functions; this class only binds events to them.
#include "game/startup.h"
#include "game/tick.h"
#include "platform/render/sceneview.h"
#include "platform/scene/frameclock.h"
#include "platform/scene/scene.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace mf {

class TForm1 : public QWidget, public TickHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The loading sequence; a failure is shown in the error box and leaves
    // the splash up and the frame clock off.
    void FormCreate();
    void FormCreate(const StartupHooks& hooks); // tests: another game folder
    // Close box, system menu, Alt+F4: release OpenAL and end the program.
    void FormClose();
    // Program end: release OpenAL (harmless when already released).
    void FormDestroy();
    // The system command: SC_MINIMIZE minimises the whole application.
    // Returns whether the command was handled here.
    bool WMSysCommand(unsigned command);

    // The frame clock (GLCadencer1).
    bool frameClockEnabled() const { return clockOn_; }
    void setFrameClockEnabled(bool on);
    // One firing of the clock: the tick, then a redraw of the view.
    void runTick();

    // One pass of the event loop with user input excluded; while a load is in
    // progress the load screen is redrawn at most every 30 ms.
    void pumpOnce();

    render::SceneView* view() const { return GLSceneViewer1; }
    // A viewer that shows the scene in the view's place (full screen): the
    // frame clock paces it, the anti-aliasing follows, and while it shows,
    // the drawing surface is its size. The window deletes it.
    void setFullScreenView(render::SceneView* viewer);
    scene::Scene& scene() { return scene_; }

    // TickHost
    bool gameWindowVisible() const override;
    glscrn viewSize() const override;
    void setCaption(const QString& caption) override;
    void afterTick() override { applyViewSettings(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void applyViewSettings();
    void minimiseApplication();
    void restoreApplication();

    scene::Scene scene_;
    render::SceneView* GLSceneViewer1 = nullptr;
    QPointer<render::SceneView> fullView_;
    QTimer* Timer1 = nullptr; // one second: character screen refresh
    scene::FrameClock* GLCadencer1 = nullptr;
    QElapsedTimer clock_; // the tick's own time: load-screen ticks count too
    QElapsedTimer loadRedraw_;
    bool clockOn_ = false;
    int appliedAA_ = 0;
    int pumpDepth_ = 0;
    QList<QPointer<QWidget>> minimised_;
};

// The folder of the executable: the game folder.
QString executableFolder();

} // namespace mf
