#include "app/gamewindow.h"

#include "app/bindings.h"
#include "app/heap.h"
#include "app/inputadapter.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/pump.h"
#include "game/startup.h"
#include "game/gameview.h"
#include "ui/loadscreen.h"
#include "platform/forms/guard.h"
#include "platform/sound/device.h"
#include "ui/hud.h"
#include "world/levelscene.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <ctime>

namespace mf {

namespace {
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr qint64 kLoadRedrawMs = 30;

// Runs a handler when the watched widget (the 3D view) changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(std::function<void()> onResize, QObject* parent) : QObject(parent), onResize_(std::move(onResize)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            onResize_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onResize_;
};
// Resident memory of this process in kB (0 when unknown).
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// bench/startup.sh: with MF_STARTUP_PROBE set, the first frame presented while
// the window shows prints the wall clock (ns since the epoch, the script's
// clock) and the resident memory, then the game ends.
void installStartupProbe(QWidget* window, QOpenGLWidget* view)
{
    if (!qEnvironmentVariableIsSet("MF_STARTUP_PROBE"))
        return;
    auto done = std::make_shared<bool>(false);
    QObject::connect(view, &QOpenGLWidget::frameSwapped, window, [window, done] {
        if (*done || !window->isVisible())
            return;
        *done = true;
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::printf("visible %lld rss_kb %ld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, residentKb());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
}
} // namespace

QString executableFolder() { return QCoreApplication::applicationDirPath(); }

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("MainForm"));
    resize(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    GLSceneViewer1 = new render::SceneView(scene_, this);
    layout->addWidget(GLSceneViewer1);
    setGameScene(&scene_);
    // The 3D world first, then the interface layers over it in drawing order.
    attachWorldScene(scene_);
    buildInterfaceObjects(scene_);
    GLSceneViewer1->installEventFilter(new ResizeWatcher([] { forms::guarded([] { FormResize(); }); }, this));
    // Keys and the mouse reach the game only through the adapter.
    installGameInput(this, GLSceneViewer1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [] { forms::guarded([] { Timer1Timer(); }); });
    Timer1->start();

    // One tick per presented frame; the view redraws after each tick.
    GLCadencer1 = new scene::FrameClock(this);
    GLSceneViewer1->attachClock(GLCadencer1);
    connect(GLCadencer1, &scene::FrameClock::progress, this, [this] {
        // Inside a load's message pass the pump draws the load screen itself.
        if (pumpDepth_ == 0)
            runTick();
    });

    connect(GLSceneViewer1, &render::SceneView::frameRendered, this, [] { settleHeapAfterStartup(); },
            Qt::SingleShotConnection);
    setPumpHook([this] { pumpOnce(); });
    setLoadScreenHook(ProcessLoadScreen);
    installStartupProbe(this, GLSceneViewer1);
}

TForm1::~TForm1()
{
    detachInterfaceObjects();
    detachWorldScene();
    setPumpHook({});
    setLoadScreenHook({});
    setGameScene(nullptr);
    // The views draw the scene: they go first.
    delete fullView_.data();
    delete GLSceneViewer1;
    FormDestroy();
}

void TForm1::FormCreate() { FormCreate(gameStartupHooks(*this)); }

void TForm1::FormCreate(const StartupHooks& hooks)
{
    forms::guarded([&] { runLoadingSequence(hooks); });
}

void TForm1::FormClose()
{
    forms::swallowed([] { sound::releaseSoundDevice(); });
    QApplication::quit();
}

void TForm1::FormDestroy() { sound::releaseSoundDevice(); }

bool TForm1::WMSysCommand(unsigned command)
{
    if (command != SC_MINIMIZE)
        return false;
    minimiseApplication();
    return true;
}

void TForm1::minimiseApplication()
{
    // The application goes as a whole: every other visible window with it.
    minimised_.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || w->isMinimized())
            continue;
        minimised_.append(w);
        w->showMinimized();
    }
    if (!isMinimized())
        showMinimized();
}

void TForm1::restoreApplication()
{
    const auto windows = std::exchange(minimised_, {});
    for (const QPointer<QWidget>& w : windows) {
        if (w && w->isMinimized())
            w->showNormal();
    }
}

void TForm1::setFrameClockEnabled(bool on)
{
    clockOn_ = on;
    if (on)
        clock_.start();
    GLCadencer1->setEnabled(on);
}

void TForm1::setFullScreenView(render::SceneView* viewer)
{
    fullView_ = viewer;
    viewer->attachClock(GLCadencer1);
    viewer->setAntiAliasing(appliedAA_);
}

void TForm1::runTick()
{
    const double dt = clock_.isValid() ? double(clock_.nsecsElapsed()) / 1e9 : 0.0;
    clock_.restart();
    GLCadencer1Progress(*this, dt);
}

void TForm1::applyViewSettings()
{
    // The configuration keeps these in the game state; the view follows them.
    const GameState& g = G();
    scene_.setAmbient(QVector3D(float(g.ambientR), float(g.ambientG), float(g.ambientB)));
    scene_.fog().end = float(g.fogEnd);
    if (scene::Camera* cam = scene_.camera())
        cam->setDepthOfView(float(g.depthOfView));
    if (g.aaIndex != appliedAA_) {
        appliedAA_ = g.aaIndex;
        GLSceneViewer1->setAntiAliasing(g.aaIndex);
        if (fullView_)
            fullView_->setAntiAliasing(g.aaIndex);
    }
}

void TForm1::pumpOnce()
{
    // The clock rests during the pass: each of its firings would ask for a
    // frame, and thousands of vsync-bound frames would stall a level load.
    const bool running = GLCadencer1->enabled();
    if (running)
        GLCadencer1->setEnabled(false);
    ++pumpDepth_;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --pumpDepth_;
    if (clockOn_ && G().lip && (!loadRedraw_.isValid() || loadRedraw_.elapsed() >= kLoadRedrawMs)) {
        runTick();
        if (GLSceneViewer1->isVisible())
            GLSceneViewer1->repaint();
        // Counted from the end of the redraw: on a slow display the load still
        // gets at least the interval between two redraws.
        loadRedraw_.start();
    }
    if (running && clockOn_)
        GLCadencer1->setEnabled(true);
}

bool TForm1::gameWindowVisible() const { return isVisible(); }

glscrn TForm1::viewSize() const
{
    // In full screen the viewer shows the scene at the desktop's own size.
    const QWidget* v = fullView_ && fullView_->isVisible() ? static_cast<QWidget*>(fullView_.data()) : GLSceneViewer1;
    return glscrn{v->width(), v->height()};
}

void TForm1::setCaption(const QString& caption) { setWindowTitle(caption); }

void TForm1::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}

void TForm1::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    const auto* sc = static_cast<QWindowStateChangeEvent*>(e);
    const bool was = sc->oldState() & Qt::WindowMinimized;
    const bool now = windowState() & Qt::WindowMinimized;
    if (now && !was)
        WMSysCommand(SC_MINIMIZE);
    else if (!now && was)
        restoreApplication();
}

} // namespace mf
