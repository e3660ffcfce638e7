// The renderer makes the mipmaps of power-of-two textures itself: every level
// must equal the one the driver makes, or minified walls change colour.
#include "platform/render/renderer.h"
#include "support/glview.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <gtest/gtest.h>
#include <random>

using namespace mf;

namespace {

TEST(MipmapGl, LevelsEqualTheDrivers)
{
    QOpenGLWidget view;
    ASSERT_TRUE(mf::test::showGlView(view, 16, 16));
    view.makeCurrent();
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    QOpenGLExtraFunctions* f = ctx->extraFunctions();
    using GetTexImage = void (*)(GLenum, GLint, GLenum, GLenum, void*);
    // glGetTexImage is fetched by address because QOpenGLExtraFunctions does not provide it. A
    // context without it fails here instead of crashing later.
    auto getTexImage = reinterpret_cast<GetTexImage>(ctx->getProcAddress("glGetTexImage"));
    ASSERT_NE(getTexImage, nullptr);
    std::mt19937 rng(7);
    // Square, wide, tall and one-pixel sides: each rounding case shows.
    for (const auto& [w0, h0] : {std::pair{32, 32}, {64, 8}, {4, 32}, {16, 1}}) {
        std::vector<uchar> level(size_t(w0) * size_t(h0) * 4);
        for (uchar& c : level)
            c = uchar(rng());
        GLuint tex = 0;
        f->glGenTextures(1, &tex);
        f->glBindTexture(GL_TEXTURE_2D, tex);
        // RGBA8 rows are always a multiple of 4 bytes, so an alignment of 4 adds no padding on
        // upload or read-back and the vectors compare byte for byte.
        f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w0, h0, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        f->glGenerateMipmap(GL_TEXTURE_2D);
        int w = w0, h = h0;
        // Halving stops once both sides are 1, and each side is clamped at 1 rather than reaching
        // 0. For example, 64x8 gives 32x4, 16x2, 8x1, 4x1, 2x1 and 1x1, six levels. halveRgba is
        // given the previous level's size, which is updated only after the call.
        for (int n = 1; w > 1 || h > 1; ++n) {
            level = render::halveRgba(level.data(), w, h);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            std::vector<uchar> driver(level.size());
            getTexImage(GL_TEXTURE_2D, n, GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
            // The levels must match exactly, with no tolerance for rounding.
            ASSERT_EQ(level, driver) << w0 << "x" << h0 << " level " << n;
        }
        f->glDeleteTextures(1, &tex);
    }
    view.doneCurrent();
}

} // namespace
