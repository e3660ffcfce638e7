#pragma once
// Bringing up an OpenGL view for tests and benchmarks: its context comes from
// the event loop, so wait for it. The minute is only a guard against a display
// that never gives one, not a measure of a slow machine.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLWidget>

namespace mf::test {

// True once the view's context is made.
inline bool waitForGl(QOpenGLWidget& view)
{
    QElapsedTimer t;
    t.start();
    while (!view.isValid() && t.elapsed() < 60000)
        QCoreApplication::processEvents();
    return view.isValid();
}

// Sizes and shows the view, then waits for its context.
inline bool showGlView(QOpenGLWidget& view, int width, int height)
{
    view.resize(width, height);
    view.show();
    return waitForGl(view);
}

} // namespace mf::test
