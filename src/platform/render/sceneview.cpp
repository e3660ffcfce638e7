#include "platform/render/sceneview.h"
#include "platform/render/renderer.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace mf::render {

namespace {
const int kSamplesByIndex[5] = {0, 2, 4, 8, 16};
}

SceneView::SceneView(scene::Scene& scene, QWidget* parent)
    : QOpenGLWidget(parent), scene_(scene), renderer_(std::make_unique<Renderer>(scene))
{
    QSurfaceFormat fmt = format();
    fmt.setVersion(3, 3);
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setDepthBufferSize(24);
    fmt.setStencilBufferSize(8);
    fmt.setSamples(0); // anti-aliasing goes through our own framebuffer
    fmt.setSwapInterval(1);
    setFormat(fmt);
    setMinimumSize(1, 1);
}

SceneView::~SceneView()
{
    // The context may outlive this part of the object: it must not call back.
    if (QOpenGLContext* c = context())
        disconnect(c, nullptr, this, nullptr);
    makeCurrent();
    renderer_.reset();
    doneCurrent();
}

void SceneView::releaseGL()
{
    makeCurrent();
    renderer_->release();
    doneCurrent();
}

void SceneView::setAntiAliasing(int index)
{
    if (index < 0 || index > 4)
        return;
    aaIndex_ = index;
    renderer_->setSamples(kSamplesByIndex[index]);
    update();
}

int SceneView::samples() const
{
    return renderer_->samples();
}

void SceneView::attachClock(scene::FrameClock* clock)
{
    clock->setPacedByFrames(true);
    connect(clock, &scene::FrameClock::progress, this, [this] { update(); });
    connect(this, &QOpenGLWidget::frameSwapped, clock, &scene::FrameClock::frameDone);
}

QImage SceneView::grabFrame()
{
    return grabFramebuffer();
}

void SceneView::initializeGL()
{
    // A view moved to another window gets a new context: the old one's
    // objects go with it, and are made again in the new one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneView::releaseGL);
    renderer_->initialize();
}

void SceneView::resizeGL(int, int) {}

void SceneView::paintGL()
{
    const qreal dpr = devicePixelRatioF();
    stats_ = renderer_->render(defaultFramebufferObject(), int(width() * dpr + 0.5), int(height() * dpr + 0.5),
                               float(width()), float(height()));
    emit frameRendered();
}

} // namespace mf::render
