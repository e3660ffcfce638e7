#include "platform/render/renderer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

namespace mf::render {

Renderer::~Renderer() = default;

void Renderer::initialize() {}

void Renderer::setSamples(int wanted)
{
    samples_ = wanted;
}

RenderStats Renderer::render(unsigned target, int deviceW, int deviceH, float, float)
{
    auto* f = QOpenGLContext::currentContext()->extraFunctions();
    f->glBindFramebuffer(GL_FRAMEBUFFER, target);
    f->glViewport(0, 0, deviceW, deviceH);
    const QVector3D bg = scene_.background();
    f->glClearColor(bg.x(), bg.y(), bg.z(), 1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return {};
}

} // namespace mf::render
