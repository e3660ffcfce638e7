#pragma once
// The 3D view: draws a scene::Scene with OpenGL inside a QOpenGLWidget.
//
//   scene::Scene sc;  scene::FrameClock clock;
//   auto* view = new render::SceneView(sc, parent);   // embed like any widget
//   view->attachClock(&clock);                        // redraw after every tick, one tick per frame
//   QObject::connect(&clock, &scene::FrameClock::progress, [&](double dt, double) { tick(dt); });
//   clock.setEnabled(true);
//   view->setAntiAliasing(2);                         // 0..4: none, 2x, 4x, 8x, 16x (clamped to the driver)
//
// Vsync is on. Never call grabFrame() from inside painting.
#include "platform/scene/frameclock.h"
#include "platform/scene/scene.h"

#include <QImage>
#include <QOpenGLWidget>
#include <memory>

namespace mf::render {

struct RenderStats {
    int drawnObjects = 0;   // 3D objects drawn in the last frame
    int culledObjects = 0;  // visible ones skipped as out of view or beyond the depth of view
    int hudObjects = 0;     // interface sprites and texts drawn
};

class Renderer; // the OpenGL side, internal

class SceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneView(scene::Scene& scene, QWidget* parent = nullptr);
    ~SceneView() override;

    scene::Scene& scene() { return scene_; }

    // Anti-aliasing index 0..4 (none, 2x, 4x, 8x, 16x); other values change nothing.
    void setAntiAliasing(int index);
    int antiAliasing() const { return aaIndex_; }
    int samples() const; // in effect, after clamping to the driver (known once shown)

    // Each firing of the clock schedules a redraw; each presented frame lets the
    // clock fire again.
    void attachClock(scene::FrameClock* clock);

    // Renders a frame and reads it back (device pixels). Call after a frame, not
    // from painting.
    QImage grabFrame();

    RenderStats lastStats() const { return stats_; }

signals:
    void frameRendered();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void releaseGL();
    scene::Scene& scene_;
    std::unique_ptr<Renderer> renderer_;
    int aaIndex_ = 0;
    RenderStats stats_;
};

} // namespace mf::render
