#pragma once
// The OpenGL side of the view (internal to the render folder).
#include "platform/render/sceneview.h"

namespace mf::render {

class Renderer {
public:
    explicit Renderer(scene::Scene& scene) : scene_(scene) {}
    ~Renderer();
    void initialize();
    // Draws into the framebuffer target (device pixels), HUD in logical pixels.
    RenderStats render(unsigned target, int deviceW, int deviceH, float logicalW, float logicalH);
    void setSamples(int wanted);
    int samples() const { return samples_; }

private:
    scene::Scene& scene_;
    int samples_ = 0;
};

} // namespace mf::render
