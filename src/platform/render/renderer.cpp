/*
 * Draws the scene tree with OpenGL 3.3 and returns counts of what it drew. render collects visible
 * objects, culls 3D ones by frustum and depth of view, batches opaque ones by shape and material
 * into instanced draws, draws the sky at the far depth, then blended objects in tree order, then
 * interface sprites and text in pixels. Textures and meshes go to the GPU on first use, cached by
 * id and swept once their owners expire; shader variants compile lazily per combination of light
 * count, blending, texture mode and fog. With multisampling, drawing goes to an offscreen
 * framebuffer that is resolved into the target.
 */
#include "platform/render/renderer.h"

#include <QFontMetricsF>
#include <QOpenGLContext>
#include <QPainter>
#include <QThreadPool>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <latch>

namespace mf::render {

using namespace mf::scene;

namespace {

// Only the first eight lights met in tree order reach the shaders; the bound also limits
// LIGHT_COUNT and so the range of program indices.
const int kMaxLights = 8;

// A mat4 attribute takes four locations (3 to 6), hence the normal matrix at 7. vEyeDepth is the
// distance along the view axis, positive in front of the camera, and feeds the fog.
const char* kVertexShader = R"(#version 330
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 aModel;     // per instance
layout(location = 7) in mat3 aNormalMat; // per instance
uniform mat4 uView;
uniform mat4 uProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out float vEyeDepth;
void main() {
    vec4 wp = aModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = aNormalMat * aNormal;
    vUV = aUV;
    vec4 ep = uView * wp;
    vEyeDepth = -ep.z;
    gl_Position = uProj * ep;
}
)";

// colour = emission + ambient * scene ambient + diffuse * light * attenuation * max(N.L, 0),
// clamped, then combined with the texture by the material's mode; linear fog last.
const char* kFragmentShader = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in float vEyeDepth;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform vec3 uMatAmbient;
uniform vec4 uDiffuse;
uniform vec3 uSceneAmbient;
#ifdef LIT
#if LIGHT_COUNT > 0
uniform vec3 uLightPos[LIGHT_COUNT];
uniform vec3 uLightColor[LIGHT_COUNT];
uniform vec3 uLightAtt[LIGHT_COUNT];
#endif
#ifdef FOG
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uFogColor;
#endif
#endif
out vec4 fragColor;
void main() {
    vec3 c = uEmission + uMatAmbient * uSceneAmbient;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#if LIGHT_COUNT > 0
    for (int i = 0; i < LIGHT_COUNT; ++i) { // a constant count: far cheaper on software rasterisers
        vec3 l = uLightPos[i] - vWorldPos;
        float d = length(l);
        float att = 1.0 / max(uLightAtt[i].x + uLightAtt[i].y * d + uLightAtt[i].z * d * d, 1e-6);
        c += uDiffuse.rgb * uLightColor[i] * att * max(dot(n, l / max(d, 1e-6)), 0.0);
    }
#endif
#endif
    vec4 col = vec4(clamp(c, 0.0, 1.0), clamp(uDiffuse.a, 0.0, 1.0));
#ifdef TEX_MODE
    vec4 t = texture(uTex, vUV);
#if TEX_MODE == 1
    col = t;                                          // replace
#elif TEX_MODE == 2
    col = vec4(col.rgb * (1.0 - t.rgb), col.a * t.a); // blend (black env colour)
#elif TEX_MODE == 3
    col = vec4(mix(col.rgb, t.rgb, t.a), col.a);      // decal
#else
    col *= t;                                         // modulate
#endif
#endif
#ifdef ALPHA_TEST
    if (col.a <= 0.0) discard;
#endif
#ifdef FOG
    float f = uFogEnd > uFogStart ? clamp((uFogEnd - vEyeDepth) / (uFogEnd - uFogStart), 0.0, 1.0)
                                  : (vEyeDepth < uFogEnd ? 1.0 : 0.0);
    col.rgb = mix(uFogColor, col.rgb, f);
#endif
    fragColor = col;
}
)";

// Interface sprites and texts: unlit, their colour worked out once per object
// on the CPU, one program per texture mode so no pixel branches on uniforms.
// No alpha test: nothing here writes depth, and under source-alpha blending a
// fragment of alpha 0 leaves the pixel as it was.
const char* kHudVertexShader = R"(#version 330
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
uniform vec4 uRect; // centre and signed size in pixels
uniform mat4 uProj;
out vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = uProj * vec4(uRect.xy + aPos.xy * uRect.zw, 0.0, 1.0);
}
)";

// MODE -1 draws the flat colour with no texture; 1 replaces, 2 blends, 3 decals, and 0 or any
// other value falls to modulate.
const char* kHudFragmentShader = R"(
in vec2 vUV;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
#if MODE < 0
    fragColor = uColor;
#else
    vec4 t = texture(uTex, vUV);
#if MODE == 1
    fragColor = t;
#elif MODE == 2
    fragColor = vec4(uColor.rgb * (1.0 - t.rgb), uColor.a * t.a);
#elif MODE == 3
    fragColor = vec4(mix(uColor.rgb, t.rgb, t.a), uColor.a);
#else
    fragColor = uColor * t;
#endif
#endif
}
)";

// Frustum planes (a, b, c, d) with the inside positive, from proj * view.
std::array<QVector4D, 6> frustumPlanes(const QMatrix4x4& m)
{
    // Planes from the rows of the clip matrix: left r3+r0, right r3-r0, then bottom, top, near and
    // far the same way with rows 1 and 2.
    const QVector4D r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
    std::array<QVector4D, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Normalised so that dot(normal, point) + w is a signed distance in world units, which render
    // compares with a bounding radius; a zero-length plane is left as it is.
    for (QVector4D& v : p) {
        const float len = v.toVector3D().length();
        if (len > 0)
            v /= len;
    }
    return p;
}

bool finite(float v)
{
    return std::isfinite(v);
}

// Position, normal and texture coordinate of a MeshVertex, for the bound
// vertex array and array buffer: every vertex array the renderer makes has it.
void setVertexLayout(QOpenGLExtraFunctions* f)
{
    // Offsets 0, 12 and 24 bytes: three floats of position, three of normal, then two of texture
    // coordinate, eight floats a vertex, as the quad and the text vertices are built.
    const GLsizei stride = sizeof(MeshVertex);
    f->glEnableVertexAttribArray(0);
    f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    f->glEnableVertexAttribArray(1);
    f->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    f->glEnableVertexAttribArray(2);
    f->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
}

// Per instance: the model matrix (locations 3 to 6) and the normal matrix (7
// to 9), both by columns; where they are read from is set for each draw.
const int kInstanceFloats = 16 + 9;

void setInstanceLayout(QOpenGLExtraFunctions* f)
{
    // Divisor 1 advances these attributes once per instance; no pointers are set here, since
    // bindInstances sets them for each draw with the offset of its first instance.
    for (GLuint loc = 3; loc <= 9; ++loc) {
        f->glEnableVertexAttribArray(loc);
        f->glVertexAttribDivisor(loc, 1);
    }
}

} // namespace

// Averages each 2 by 2 block, clamping indices at the last row and column, so a side of 1 stays 1.
// Example for one channel: top 10 and 11, bottom 20 and 21 give (21+1)>>1 = 11 and (41+1)>>1 = 21,
// then (32+1)>>1 = 16. On odd sides the last column or row is never read; uploadMipmaps only
// passes powers of two.
std::vector<uchar> halveRgba(const uchar* px, int w, int h)
{
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uchar> to(size_t(nw) * size_t(nh) * 4);
    for (int y = 0; y < nh; ++y) {
        const uchar* r0 = px + size_t(std::min(2 * y, h - 1)) * size_t(w) * 4;
        const uchar* r1 = px + size_t(std::min(2 * y + 1, h - 1)) * size_t(w) * 4;
        uchar* out = to.data() + size_t(y) * size_t(nw) * 4;
        for (int x = 0; x < nw; ++x) {
            const size_t a = size_t(std::min(2 * x, w - 1)) * 4, b = size_t(std::min(2 * x + 1, w - 1)) * 4;
            for (int c = 0; c < 4; ++c) {
                const int top = (r0[a + c] + r0[b + c] + 1) >> 1, bottom = (r1[a + c] + r1[b + c] + 1) >> 1;
                out[size_t(x) * 4 + c] = uchar((top + bottom + 1) >> 1);
            }
        }
    }
    return to;
}

Renderer::~Renderer()
{
    release();
}

void Renderer::release()
{
    // A second call, or one before initialize, returns here and does nothing.
    if (!initialized_)
        return;
    for (auto& [id, t] : textures_)
        f_->glDeleteTextures(1, &t.tex);
    textures_.clear();
    for (auto& [id, m] : meshes_) {
        f_->glDeleteVertexArrays(1, &m.vao);
        f_->glDeleteBuffers(1, &m.vbo);
        f_->glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (Atlas& a : atlases_) {
        if (a.tex)
            f_->glDeleteTextures(1, &a.tex);
        a.tex = 0;
        a.uploaded = 0; // the glyph images stay: uploaded again on first use
    }
    f_->glDeleteVertexArrays(1, &quadVao_);
    f_->glDeleteVertexArrays(1, &worldQuadVao_);
    f_->glDeleteBuffers(1, &quadVbo_);
    f_->glDeleteBuffers(1, &instanceVbo_);
    worldQuadVao_ = instanceVbo_ = 0;
    f_->glDeleteVertexArrays(1, &textVao_);
    f_->glDeleteBuffers(1, &textVbo_);
    f_->glDeleteSamplers(1, &worldSampler_);
    f_->glDeleteSamplers(1, &hudSampler_);
    quadVao_ = quadVbo_ = textVao_ = textVbo_ = worldSampler_ = hudSampler_ = 0;
    // Before f_ is cleared, since releaseTarget calls through it.
    releaseTarget();
    // Resetting the programs destroys them; the next use() or useHud() compiles them again.
    for (Program& pr : progs_)
        pr = Program{};
    for (HudProgram& pr : hudProgs_)
        pr = HudProgram{};
    prog_ = nullptr;
    hudProg_ = nullptr;
    world_ = nullptr;
    initialized_ = false;
    f_ = nullptr;
}

void Renderer::initialize()
{
    // Needs a current OpenGL context: its function table is taken from it.
    f_ = QOpenGLContext::currentContext()->extraFunctions();
    // A unit square centred on the origin, facing +z, with texture coordinates 0 to 1, in
    // triangle-strip order; scaled and placed by the interface rect or by the instance matrices.
    const MeshVertex quad[4] = {{-0.5f, -0.5f, 0, 0, 0, 1, 0, 0},
                                {0.5f, -0.5f, 0, 0, 0, 1, 1, 0},
                                {-0.5f, 0.5f, 0, 0, 0, 1, 0, 1},
                                {0.5f, 0.5f, 0, 0, 0, 1, 1, 1}};
    f_->glGenVertexArrays(1, &quadVao_);
    f_->glBindVertexArray(quadVao_);
    f_->glGenBuffers(1, &quadVbo_);
    f_->glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    f_->glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    setVertexLayout(f_);
    // The world's quads read per-instance matrices; the interface's do not.
    f_->glGenVertexArrays(1, &worldQuadVao_);
    // GL_ARRAY_BUFFER is still quadVbo_, so this vertex array reads the same four vertices;
    // attribute pointers take whichever buffer is bound when they are set.
    f_->glBindVertexArray(worldQuadVao_);
    setVertexLayout(f_);
    setInstanceLayout(f_);
    // Only generated here: bindInstances binds it and sets its pointers at each draw, and render
    // fills it once a frame.
    f_->glGenBuffers(1, &instanceVbo_);
    f_->glGenVertexArrays(1, &textVao_);
    f_->glBindVertexArray(textVao_);
    f_->glGenBuffers(1, &textVbo_);
    f_->glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    setVertexLayout(f_);
    f_->glBindVertexArray(0);

    // The world repeats its textures and filters between mipmap levels; the interface clamps at
    // the edges and reads only the base level.
    f_->glGenSamplers(1, &worldSampler_);
    f_->glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    f_->glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    f_->glSamplerParameteri(worldSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    f_->glSamplerParameteri(worldSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f_->glGenSamplers(1, &hudSampler_);
    f_->glSamplerParameteri(hudSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f_->glSamplerParameteri(hudSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f_->glSamplerParameteri(hudSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f_->glSamplerParameteri(hudSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    f_->glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    initialized_ = true;
}

// ---- targets ----

void Renderer::releaseTarget()
{
    if (fbo_)
        f_->glDeleteFramebuffers(1, &fbo_);
    if (colorRb_)
        f_->glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_)
        f_->glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = colorRb_ = depthRb_ = 0;
    fboW_ = fboH_ = fboSamples_ = 0;
}

void Renderer::ensureTarget(int w, int h)
{
    // Example: wanted 4 with a maximum of 8 gives 4, wanted 8 with a maximum of 4 gives 4, and
    // wanted 1 gives 0, which draws straight into the target with no framebuffer here.
    int samples = std::min(wantedSamples_, maxSamples_);
    if (samples < 2)
        samples = 0;
    if (samples == 0) {
        if (fbo_)
            releaseTarget();
        effectiveSamples_ = 0;
        return;
    }
    // The framebuffer is rebuilt only when the size or the sample count changes.
    if (fbo_ && fboW_ == w && fboH_ == h && fboSamples_ == samples)
        return;
    releaseTarget();
    f_->glGenFramebuffers(1, &fbo_);
    f_->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    f_->glGenRenderbuffers(1, &colorRb_);
    f_->glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    f_->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    f_->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    f_->glGenRenderbuffers(1, &depthRb_);
    f_->glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    f_->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    f_->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (f_->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The driver refused this sample count: draw without anti-aliasing.
        releaseTarget();
        effectiveSamples_ = 0;
        return;
    }
    fboW_ = w;
    fboH_ = h;
    fboSamples_ = samples;
    effectiveSamples_ = samples;
}

// ---- resources ----

GLuint Renderer::textureFor(const Material* m, bool mipmapped)
{
    // Returns 0 for no material, a disabled texture or no image; the caller then picks the
    // untextured shader.
    if (!m || !m->textureEnabled || !m->hasImage())
        return 0;
    // Materials of one picture file share its texture; a file's picture never
    // changes (a change makes it the material's own).
    const std::shared_ptr<const ImageSource>& source = m->imageSource();
    // Cached under the file's id when the picture comes from a file, otherwise under the
    // material's id. File pictures always carry version 0, so once uploaded they are never
    // uploaded again.
    Texture& t = textures_[source ? source->id : m->id()];
    const quint64 version = source ? 0 : m->imageVersion();
    if (t.tex && t.version == version) {
        // Partial updates on the interface path leave the mipmaps stale until a mipmapped caller
        // next wants this texture.
        if (mipmapped && t.mipsStale) {
            f_->glBindTexture(GL_TEXTURE_2D, t.tex);
            f_->glGenerateMipmap(GL_TEXTURE_2D);
            t.mipsStale = false;
        }
        return t.tex;
    }
    const QImage& image = m->image();
    if (image.isNull())
        return 0;
    // Behind by a few changed parts of an image of the same size: upload those.
    if (!source && t.tex && t.width == image.width() && t.height == image.height() &&
        m->changedSince(t.version, changedRects_)) {
        // Taken only when changedSince has filled changedRects_ with the parts changed since the
        // uploaded version; the image rows are read as four bytes a pixel.
        f_->glBindTexture(GL_TEXTURE_2D, t.tex);
        f_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        for (const QRect& r : changedRects_) {
            // GL's rows run bottom up: the part goes in flipped, at the mirrored place.
            const size_t rowBytes = size_t(r.width()) * 4;
            partBuf_.resize(rowBytes * size_t(r.height()));
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(partBuf_.data() + size_t(r.height() - 1 - y) * rowBytes,
                            image.constScanLine(r.y() + y) + size_t(r.x()) * 4, rowBytes);
            // Example: in an image 64 rows tall, a part covering rows 10 to 19 (bottom() is 19)
            // goes to GL offset 64 - 19 - 1 = 44, rows 44 to 53, with its rows reversed in
            // partBuf_.
            f_->glTexSubImage2D(GL_TEXTURE_2D, 0, r.x(), image.height() - r.bottom() - 1, r.width(), r.height(),
                                GL_RGBA, GL_UNSIGNED_BYTE, partBuf_.data());
        }
        t.version = m->imageVersion();
        t.mipsStale = true;
        if (mipmapped) {
            f_->glGenerateMipmap(GL_TEXTURE_2D);
            t.mipsStale = false;
        }
        return t.tex;
    }
    // A full upload: a new texture, or a reused one whose version or size no longer matches.
    if (!t.tex)
        f_->glGenTextures(1, &t.tex);
    // A weak owner, so sweep can see when neither the file's picture nor the material exists any
    // more.
    if (source)
        t.owner = source;
    else
        t.owner = m->weak_from_this();
    t.version = version;
    t.width = image.width();
    t.height = image.height();
    t.mipsStale = false;
    // GL's first row is the bottom (v = 0), the image's the top.
    const QImage img = image.mirrored(false, true);
    f_->glBindTexture(GL_TEXTURE_2D, t.tex);
    f_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    f_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.constBits());
    // Levels computed here when the size allows; otherwise the driver makes them.
    if (!uploadMipmaps(img))
        f_->glGenerateMipmap(GL_TEXTURE_2D);
    // On the GPU, a file's picture needs no pixels here: they come again
    // from the file's bytes if another context asks.
    m->releasePixels();
    return t.tex;
}

void Renderer::wantPixels(const Material* m)
{
    // Only materials whose pixels have not been decoded yet are gathered for decodeWanted.
    if (!m || !m->textureEnabled || !m->pixelsPending())
        return;
    const quint64 id = m->imageSource()->id;
    const auto t = textures_.find(id);
    if (t != textures_.end() && t->second.tex)
        return; // on the GPU already
    // A linear search: one entry per picture file in the frame.
    for (const Material* w : wanted_)
        if (w->imageSource()->id == id)
            return; // one decode per file: its materials share the texture
    wanted_.push_back(m);
}

void Renderer::decodeWanted()
{
    // A single picture is not decoded here; textureFor decodes it when it calls image(). It is
    // still dropped from wanted_ below.
    if (wanted_.size() >= 2) {
        // Pool threads and this one take pictures in turn; a task that starts
        // late finds none left. The wait ends once every picture is done.
        struct Job {
            // The latch counts pictures, not threads, so the wait ends once every picture is
            // decoded even if some pool tasks have not started yet; the shared Job stays alive for
            // those late tasks.
            explicit Job(std::vector<const Material*> l) : list(std::move(l)), left(std::ptrdiff_t(list.size())) {}
            const std::vector<const Material*> list;
            std::atomic<size_t> next{0};
            std::latch left;
        };
        const auto job = std::make_shared<Job>(wanted_);
        auto work = [job] {
            // fetch_add gives each index to exactly one thread.
            for (size_t i; (i = job->next.fetch_add(1)) < job->list.size();) {
                job->list[i]->image();
                job->left.count_down();
            }
        };
        QThreadPool* pool = QThreadPool::globalInstance();
        // At most min(pictures, pool threads) - 1 tasks, as this thread works too. Example: 5
        // pictures and 4 pool threads start 3 tasks.
        for (size_t k = 1; k < job->list.size() && int(k) < pool->maxThreadCount(); ++k)
            pool->start(work);
        work();
        job->left.wait();
        // Kept so render releases their pixels at the end of the frame, even for a picture that
        // ends up not drawn.
        decoded_.insert(decoded_.end(), wanted_.begin(), wanted_.end());
    }
    wanted_.clear();
}

// The software renderer makes mipmaps by drawing and compiles its shaders
// for that on first use, a tenth of a second at start-up. Halving a
// power-of-two image is exact, so its levels are made here instead, rounded
// as the driver rounds (the mean of each row pair, then of the two means,
// halves up), which keeps the picture as it was. Other sizes: false.
bool Renderer::uploadMipmaps(const QImage& level0)
{
    int w = level0.width(), h = level0.height();
    auto pow2 = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    // The rows must be tightly packed, since halveRgba reads w * 4 bytes a row.
    if (!pow2(w) || !pow2(h) || level0.bytesPerLine() != qsizetype(w) * 4)
        return false;
    std::vector<uchar> from;
    for (int level = 1; w > 1 || h > 1; ++level) {
        // Safe while from is replaced: halveRgba finishes its new vector before the assignment.
        // Example 8 by 2: level 1 is 4 by 1, level 2 is 2 by 1, level 3 is 1 by 1, then the loop
        // stops.
        from = halveRgba(level == 1 ? level0.constBits() : from.data(), w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        f_->glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, from.data());
    }
    return true;
}

const Renderer::GpuMesh* Renderer::meshFor(const std::shared_ptr<const MeshData>& data)
{
    // Cached by the data's id; a mesh already uploaded is returned as it is.
    GpuMesh& g = meshes_[data->id];
    if (g.vao)
        return &g;
    g.owner = data;
    g.count = GLsizei(data->indices.size());
    f_->glGenVertexArrays(1, &g.vao);
    // The vertex array records the element buffer bound below, so drawBatch needs only to bind the
    // vertex array.
    f_->glBindVertexArray(g.vao);
    f_->glGenBuffers(1, &g.vbo);
    f_->glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    f_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data->vertices.size() * sizeof(MeshVertex)), data->vertices.data(),
                     GL_STATIC_DRAW);
    f_->glGenBuffers(1, &g.ibo);
    f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    f_->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data->indices.size() * sizeof(quint32)),
                     data->indices.data(), GL_STATIC_DRAW);
    setVertexLayout(f_);
    setInstanceLayout(f_);
    f_->glBindVertexArray(0);
    return &g;
}

// Drops GPU copies of materials and meshes nobody holds any more.
void Renderer::sweep()
{
    // render calls this every 120th frame; an owner that has expired means no material, picture or
    // mesh holds the data any more.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            f_->glDeleteTextures(1, &it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            f_->glDeleteVertexArrays(1, &it->second.vao);
            f_->glDeleteBuffers(1, &it->second.vbo);
            f_->glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- fonts ----

Renderer::Atlas& Renderer::atlas(HudFont font)
{
    // The large font has its own atlas; every other font shares the second.
    Atlas& a = atlases_[font == HudFont::Large ? 0 : 1];
    if (a.image.isNull()) {
        // It starts at 512 by 256 and only ever grows in height, doubling.
        a.image = QImage(512, 256, QImage::Format_ARGB32_Premultiplied);
        a.image.fill(Qt::transparent);
        const QFontMetricsF fm(makeHudFont(font));
        a.ascent = int(std::ceil(fm.ascent()));
        a.lineHeight = QtFontMetrics().lineHeight(font);
    }
    return a;
}

const Renderer::Glyph& Renderer::glyph(Atlas& a, HudFont font, char32_t ch)
{
    // Cached per character, so after the first time each glyph costs one lookup.
    auto it = a.glyphs.constFind(ch);
    if (it != a.glyphs.cend())
        return *it;
    Glyph g;
    g.advance = QtFontMetrics().glyphAdvance(font, ch);
    const QFont qf = makeHudFont(font);
    const QString s = QString::fromUcs4(&ch, 1);
    const QRectF ink = QFontMetricsF(qf).boundingRect(s);
    // Spaces, control characters and glyphs with no ink keep only their advance; w stays 0, so
    // drawHudText emits no quad for them.
    if (ch > 32 && !ink.isEmpty()) {
        // The ink box is padded by a pixel on each side. Example: ink from 0.3 to 6.2 across and
        // -9.6 to 2.1 down gives left -1, top -11, w = 7 + 1 + 1 = 9, h = 3 + 1 + 11 = 15.
        const int left = int(std::floor(ink.left())) - 1, top = int(std::floor(ink.top())) - 1;
        const int w = int(std::ceil(ink.right())) + 1 - left, h = int(std::ceil(ink.bottom())) + 1 - top;
        // Shelf packing: when the glyph does not fit on the current row, it starts a new row below
        // the tallest glyph so far, with a one-pixel gap.
        if (a.penX + w + 1 > a.image.width()) {
            a.penX = 1;
            a.penY += a.rowH + 1;
            a.rowH = 0;
        }
        if (a.penY + h + 1 > a.image.height()) {
            QImage bigger(a.image.width(), a.image.height() * 2, a.image.format());
            bigger.fill(Qt::transparent);
            QPainter(&bigger).drawImage(0, 0, a.image);
            a.image = bigger;
            // Texture coordinates of earlier glyphs are in pixels, so they stay valid.
        }
        QPainter p(&a.image);
        p.setFont(qf);
        p.setPen(Qt::white);
        p.drawText(QPointF(a.penX - left, a.penY - top), s);
        g.x = float(a.penX);
        g.y = float(a.penY);
        g.w = float(w);
        g.h = float(h);
        g.left = float(left);
        g.top = float(top);
        a.penX += w + 1;
        a.rowH = std::max(a.rowH, h);
        // A new version makes drawHudText upload the atlas again.
        ++a.version;
    }
    return *a.glyphs.insert(ch, g);
}

// ---- drawing ----

Renderer::Program& Renderer::program(int index)
{
    // Compiled on first use and then kept until release.
    Program& pr = progs_[index];
    if (pr.p)
        return pr;
    // index = (((lights + 1) * 2 + blended) * 5 + texture mode) * 2 + fog, as use() makes it
    const bool fog = index % 2;
    // Example: 2 lights, blended, texture mode 3 and fog give ((3*2+1)*5+3)*2+1 = 77; decoded,
    // 77%2 = 1 is fog, 38%5 = 3 the mode, 7%2 = 1 blended, 77/20 - 1 = 2 the lights.
    const int texMode = (index / 2) % 5;
    const bool blended = (index / 10) % 2;
    const int lights = index / 20 - 1;
    pr.p = std::make_unique<QOpenGLShaderProgram>();
    QByteArray frag = "#version 330\n";
    // Blended variants discard fragments of alpha 0 or less, so fully transparent pixels write
    // neither colour nor depth.
    if (blended)
        frag += "#define ALPHA_TEST\n";
    if (texMode > 0)
        frag += "#define TEX_MODE " + QByteArray::number(texMode - 1) + "\n";
    if (lights >= 0)
        frag += "#define LIT\n#define LIGHT_COUNT " + QByteArray::number(lights) + "\n";
    if (fog)
        frag += "#define FOG\n";
    frag += kFragmentShader;
    // A variant that fails to compile or link ends the program with the shader log.
    if (!pr.p->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !pr.p->addShaderFromSourceCode(QOpenGLShader::Fragment, frag) || !pr.p->link())
        qFatal("scene shaders: %s", qPrintable(pr.p->log()));
    auto loc = [&pr](const char* n) { return pr.p->uniformLocation(n); };
    // A uniform a variant does not use gets location -1, and setting a value at -1 does nothing,
    // so every variant fills the same table.
    pr.u = {loc("uView"),       loc("uProj"),     loc("uTex"),    loc("uEmission"), loc("uMatAmbient"),
            loc("uDiffuse"),    loc("uSceneAmbient"), loc("uLightPos"), loc("uLightColor"), loc("uLightAtt"),
            loc("uFogStart"),   loc("uFogEnd"),   loc("uFogColor")};
    return pr;
}

void Renderer::use(bool lit, bool blended, int texMode)
{
    // What a material or the frame fixes is compiled into the variant, so no
    // pixel works out a branch it does not take.
    const int lights = lit ? std::clamp(fu_.lights, 0, kMaxLights) : -1;
    // An unlit draw has no lights (-1) and never fog.
    const bool fog = lit && fu_.fog;
    const int index = (((lights + 1) * 2 + (blended ? 1 : 0)) * 5 + texMode) * 2 + (fog ? 1 : 0);
    Program& pr = program(index);
    world_ = &pr;
    // Rebinding only on a change of program; prog_ is cleared at the end of each frame, so the
    // first use in a frame always binds.
    if (prog_ != pr.p.get()) {
        prog_ = pr.p.get();
        u_ = pr.u;
        prog_->bind();
    }
    // phase_ rises at the start of the world pass and again for the interface, so each program
    // receives the frame's view, projection, lights and fog once per pass.
    if (pr.phase == phase_)
        return;
    pr.phase = phase_;
    prog_->setUniformValue(u_.tex, 0);
    prog_->setUniformValue(u_.view, fu_.view);
    prog_->setUniformValue(u_.proj, fu_.proj);
    prog_->setUniformValue(u_.sceneAmbient, fu_.ambient);
    if (lit && fu_.lights > 0) {
        prog_->setUniformValueArray(u_.lightPos, fu_.lightPos, fu_.lights);
        prog_->setUniformValueArray(u_.lightColor, fu_.lightColor, fu_.lights);
        prog_->setUniformValueArray(u_.lightAtt, fu_.lightAtt, fu_.lights);
    }
    // In the shader, f = (end - depth) / (end - start), clamped: with start 10, end 30 and depth
    // 25, f = 0.25 and the pixel is three quarters fog colour. With end not above start, fog is
    // all or nothing at end.
    if (fog) {
        prog_->setUniformValue(u_.fogStart, fu_.fogStart);
        prog_->setUniformValue(u_.fogEnd, fu_.fogEnd);
        prog_->setUniformValue(u_.fogColor, fu_.fogColor);
    }
}

// What a blended draw would show exactly as an unblended one does.
bool Renderer::isOpaque(const Material* m, float extraAlpha)
{
    if (!m->blended)
        return true;
    const bool textured = m->textureEnabled && m->hasImage();
    // Example: diffuse alpha 0.5 with extraAlpha 2 makes 1.0, so it counts as opaque if its
    // texture is.
    return m->diffuse.w() * extraAlpha >= 1.0f && (!textured || m->imageOpaque());
}

bool Renderer::applyMaterial(const Material* m, bool lit, float extraAlpha)
{
    if (!m)
        return false;
    // The variant, texture and blending are set on every call; only the material uniforms below
    // are skipped when unchanged.
    const bool opaque = isOpaque(m, extraAlpha);
    // Asked for mipmapped, as the world sampler reads between mipmap levels.
    const GLuint tex = textureFor(m, true);
    use(lit, !opaque, tex ? int(m->mode) + 1 : 0);
    if (tex) {
        f_->glActiveTexture(GL_TEXTURE0);
        f_->glBindTexture(GL_TEXTURE_2D, tex);
    }
    setBlend(!opaque);
    // Materials do not change while a frame is drawn: the same one again in
    // this program needs its uniforms set only once.
    if (world_->material == m && world_->materialAlpha == extraAlpha && world_->materialPhase == phase_)
        return true;
    // The cache lives in each program, so switching back and forth between programs with the same
    // material keeps it valid within a pass.
    world_->material = m;
    world_->materialAlpha = extraAlpha;
    world_->materialPhase = phase_;
    prog_->setUniformValue(u_.emission, m->emission);
    prog_->setUniformValue(u_.matAmbient, m->ambient);
    QVector4D d = m->diffuse;
    d.setW(d.w() * extraAlpha);
    prog_->setUniformValue(u_.diffuse, d);
    return true;
}

void Renderer::setBlend(bool on)
{
    // blend_ caches the GL state; render sets it to 0 right after disabling blending so cache and
    // state agree.
    if (blend_ == int(on))
        return;
    blend_ = int(on);
    if (on)
        f_->glEnable(GL_BLEND);
    else
        f_->glDisable(GL_BLEND);
}

void Renderer::useHud(int mode)
{
    // Slot 0 is the flat colour (mode -1), slots 1 to 4 the texture modes 0 to 3; out-of-range
    // modes are clamped to the nearest slot.
    HudProgram& pr = hudProgs_[std::clamp(mode + 1, 0, 4)];
    if (!pr.p) {
        pr.p = std::make_unique<QOpenGLShaderProgram>();
        const QByteArray frag = "#version 330\n#define MODE " + QByteArray::number(std::clamp(mode, -1, 3)) + "\n" +
                                kHudFragmentShader;
        if (!pr.p->addShaderFromSourceCode(QOpenGLShader::Vertex, kHudVertexShader) ||
            !pr.p->addShaderFromSourceCode(QOpenGLShader::Fragment, frag) || !pr.p->link())
            qFatal("interface shaders: %s", qPrintable(pr.p->log()));
        pr.rect = pr.p->uniformLocation("uRect");
        pr.proj = pr.p->uniformLocation("uProj");
        pr.tex = pr.p->uniformLocation("uTex");
        pr.color = pr.p->uniformLocation("uColor");
    }
    hudProg_ = &pr;
    // Cleared so applyMaterial's cache is never read while an interface program is bound.
    world_ = nullptr;
    if (prog_ != pr.p.get()) {
        prog_ = pr.p.get();
        prog_->bind();
    }
    if (pr.phase == phase_)
        return;
    pr.phase = phase_;
    prog_->setUniformValue(pr.tex, 0);
    prog_->setUniformValue(pr.proj, fu_.proj);
}

void Renderer::collect(const Object* obj, const QMatrix4x4& parentWorld)
{
    // An invisible object hides its whole subtree.
    if (!obj->visible())
        return;
    // Interface objects pass their parent's matrix on unchanged; only 3D objects add their own.
    QMatrix4x4 world = parentWorld;
    if (obj->kind() == Kind::HudSprite) {
        // Unnamed or unknown materials draw nothing: left out here, every frame.
        const auto* s = static_cast<const HudSprite*>(obj);
        if (const Material* m = s->materialSlot().resolve(scene_.materials()))
            hud_.push_back({obj, m});
    } else if (obj->kind() == Kind::HudText) {
        if (!static_cast<const HudText*>(obj)->text().isEmpty())
            hud_.push_back({obj, nullptr});
    } else {
        const auto* o3 = static_cast<const Object3D*>(obj);
        world = parentWorld * o3->localMatrix();
        switch (obj->kind()) {
        case Kind::Mesh:
        case Kind::Plane:
        case Kind::FacingSprite:
            drawables_.push_back({o3, world});
            break;
        case Kind::SkyBox:
            skies_.push_back({o3, world});
            break;
        case Kind::Light:
            lights_.push_back({o3, world});
            break;
        default:
            break;
        }
    }
    // Depth first in child order: this tree order is the draw order of blended objects and of the
    // interface.
    for (const Object* c : obj->children())
        collect(c, world);
}

void Renderer::collectSky(const SkyBox* sky, const QMatrix4x4& world, const Camera& cam)
{
    // Face axes in the box's frame (X = up x direction, Y = up, Z = direction),
    // as seen from inside: the image's right and up, and the face centre.
    struct Face {
        SkyFace face;
        QVector3D a, b, c;
    };
    const float top = 1.0f - sky->cloudsOffset;
    const Face faces[7] = {
        {SkyFace::Front, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {SkyFace::Back, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {SkyFace::Left, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},    {SkyFace::Right, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        {SkyFace::Top, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {SkyFace::Bottom, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {SkyFace::Clouds, {-1, 0, 0}, {0, 0, -1}, {0, top, 0}},
    };
    // The box keeps its own rotation but is centred on the eye and scaled halfway between the near
    // plane and the depth of view, so its faces lie between the clipping planes.
    QMatrix4x4 frame = world;
    const QVector3D eye = cam.worldPosition();
    frame.setColumn(3, QVector4D(eye, 1));
    frame.scale((cam.nearPlane() + cam.depthOfView()) / 2);
    for (const Face& fc : faces) {
        const Material* m = sky->faceSlot(fc.face).resolve(scene_.materials());
        if (!m)
            continue;
        const QVector3D n = QVector3D::crossProduct(fc.a, fc.b);
        // Columns 2a, 2b, a x b and c: the unit quad spans -1 to 1 along a and b, centred at c and
        // facing along a x b. The clouds face sits at height 1 - cloudsOffset, so an offset of 0.2
        // puts it at 0.8.
        const QMatrix4x4 local(2 * fc.a.x(), 2 * fc.b.x(), n.x(), fc.c.x(), 2 * fc.a.y(), 2 * fc.b.y(), n.y(),
                               fc.c.y(), 2 * fc.a.z(), 2 * fc.b.z(), n.z(), fc.c.z(), 0, 0, 0, 1);
        const QMatrix4x4 model = frame * local;
        // Sky instances go into the same buffer as the frame's other matrices; only the clouds
        // face is marked to use the repeating sampler.
        skyFaces_.push_back({m, pushInstance(model, model.normalMatrix()), fc.face == SkyFace::Clouds});
    }
}

bool Renderer::drawHudSprite(const HudSprite* s, const Material* m)
{
    const float w = s->width(), h = s->height();
    const double cx = s->center().x(), cy = s->center().y();
    // A sprite with a size that is not finite or not positive, a centre or alpha that is not
    // finite is skipped and not counted.
    if (!finite(w) || !finite(h) || w <= 0 || h <= 0 || !std::isfinite(cx) || !std::isfinite(cy) ||
        !finite(s->alpha()))
        return false;
    const GLuint tex = textureFor(m, false);
    useHud(tex ? int(m->mode) : -1);
    if (tex) {
        f_->glActiveTexture(GL_TEXTURE0);
        f_->glBindTexture(GL_TEXTURE_2D, tex);
    }
    // The lighting of an unlit material: emission plus ambient under the scene's ambient.
    const QVector3D c = m->emission + m->ambient * fu_.ambient;
    // The sprite's alpha multiplies the material's, and the same product decides blending below.
    const float a = m->diffuse.w() * s->alpha();
    prog_->setUniformValue(hudProg_->color, QVector4D(std::clamp(c.x(), 0.0f, 1.0f), std::clamp(c.y(), 0.0f, 1.0f),
                                                      std::clamp(c.z(), 0.0f, 1.0f), std::clamp(a, 0.0f, 1.0f)));
    setBlend(!isOpaque(m, s->alpha()));
    // y down: the image's top row at the sprite's top.
    prog_->setUniformValue(hudProg_->rect, QVector4D(float(cx), float(cy), w, -h));
    // The interface quad vertex array is bound by render before this loop, and drawHudText puts it
    // back after its own draw.
    f_->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return true;
}

bool Renderer::drawHudText(const HudText* t)
{
    if (t->text().isEmpty() || !std::isfinite(t->position().x()) || !std::isfinite(t->position().y()))
        return false;
    Atlas& a = atlas(t->font());
    textVerts_.clear();
    // Snapped to whole pixels so glyph edges do not fall between pixels.
    const float x0 = std::round(float(t->position().x()));
    float baseline = std::round(float(t->position().y())) + float(a.ascent);
    // xScale widens only horizontally: glyph offset, width and advance. Example: an advance of 7
    // at scale 1.5 moves the pen 10.5 pixels.
    const float k = t->xScale();
    for (const QString& line : splitTextLines(t->text())) {
        float x = x0;
        for (char32_t ch : line.toUcs4()) {
            const Glyph& g = glyph(a, t->font(), ch);
            if (g.w > 0) {
                const float l = x + g.left * k, tp = baseline + g.top, r = l + g.w * k, b = tp + g.h;
                const float u0 = g.x, v0 = g.y, u1 = g.x + g.w, v1 = g.y + g.h;
                // Two triangles per glyph, in pixels; texture coordinates stay in atlas pixels for
                // now.
                const float quad[6][4] = {{l, tp, u0, v0}, {l, b, u0, v1}, {r, tp, u1, v0},
                                          {r, tp, u1, v0}, {l, b, u0, v1}, {r, b, u1, v1}};
                for (const auto& q : quad)
                    textVerts_.insert(textVerts_.end(), {q[0], q[1], 0, 0, 0, 1, q[2], q[3]});
            }
            x += float(g.advance) * k;
        }
        // Each line starts lineHeight pixels below the previous one.
        baseline += float(a.lineHeight);
    }
    if (textVerts_.empty())
        return false;
    // Pixel coordinates into texture coordinates of the (possibly grown) atlas.
    const float iw = 1.0f / float(a.image.width()), ih = 1.0f / float(a.image.height());
    // Divided only after the whole text, since glyph() may have doubled the atlas height partway
    // through.
    for (size_t i = 0; i < textVerts_.size(); i += 8) {
        textVerts_[i + 6] *= iw;
        textVerts_[i + 7] *= ih;
    }
    if (!a.tex)
        f_->glGenTextures(1, &a.tex);
    f_->glActiveTexture(GL_TEXTURE0);
    f_->glBindTexture(GL_TEXTURE_2D, a.tex);
    if (a.uploaded != a.version) {
        // Uploaded whole whenever a glyph was added since the last upload; RGBA8888 has the byte
        // order that GL_RGBA reads.
        const QImage img = a.image.convertToFormat(QImage::Format_RGBA8888);
        f_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.constBits());
        a.uploaded = a.version;
    }
    const QVector4D c = t->color();
    useHud(int(TextureMode::Modulate));
    prog_->setUniformValue(hudProg_->color, QVector4D(std::clamp(c.x(), 0.0f, 1.0f), std::clamp(c.y(), 0.0f, 1.0f),
                                                      std::clamp(c.z(), 0.0f, 1.0f), std::clamp(c.w(), 0.0f, 1.0f)));
    setBlend(true);
    // A rect of (0, 0, 1, 1) lets the vertex shader pass the pixel positions through unchanged.
    prog_->setUniformValue(hudProg_->rect, QVector4D(0, 0, 1, 1));
    f_->glBindVertexArray(textVao_);
    f_->glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    f_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(textVerts_.size() * sizeof(float)), textVerts_.data(),
                     GL_STREAM_DRAW);
    f_->glDrawArrays(GL_TRIANGLES, 0, GLsizei(textVerts_.size() / 8));
    f_->glBindVertexArray(quadVao_);
    return true;
}

int Renderer::pushInstance(const QMatrix4x4& model, const QMatrix3x3& normal)
{
    // 25 floats an instance: 16 of the model matrix, then 9 of the normal matrix, both by columns.
    instances_.insert(instances_.end(), model.constData(), model.constData() + 16);
    instances_.insert(instances_.end(), normal.constData(), normal.constData() + 9);
    // Example: the third push leaves 75 floats and returns 75 / 25 - 1 = 2.
    return int(instances_.size() / kInstanceFloats) - 1;
}

void Renderer::bindInstances(int first)
{
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // 100 bytes an instance: model columns at 0, 16, 32 and 48 bytes, normal columns at 64, 76 and
    // 88.
    const size_t base = size_t(first) * size_t(stride);
    // The pointers land in whichever vertex array is bound, so the caller binds it first.
    f_->glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint col = 0; col < 4; ++col)
        f_->glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + col * 16));
    for (GLuint col = 0; col < 3; ++col)
        f_->glVertexAttribPointer(7 + col, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + 64 + col * 12));
}

void Renderer::drawBatch(const Batch& b)
{
    // Always the lit variant, with no extra alpha.
    applyMaterial(b.material, true, 1.0f);
    if (b.obj->kind() == Kind::Mesh) {
        const GpuMesh* g = meshFor(static_cast<const Mesh*>(b.obj)->data());
        f_->glBindVertexArray(g->vao);
        bindInstances(b.first);
        f_->glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, b.count);
        return;
    }
    f_->glBindVertexArray(worldQuadVao_);
    bindInstances(b.first);
    const bool facing = b.obj->kind() == Kind::FacingSprite;
    // Culling is off for facing sprites, so their quad shows whichever way its winding turns out,
    // and is turned back on at once.
    if (facing)
        f_->glDisable(GL_CULL_FACE);
    f_->glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, b.count);
    if (facing)
        f_->glEnable(GL_CULL_FACE);
}

RenderStats Renderer::render(unsigned target, int deviceW, int deviceH, float logicalW, float logicalH)
{
    RenderStats stats;
    // Before initialize, or after release, nothing is drawn and every count is 0.
    if (!initialized_)
        return stats;
    ++frame_;
    // Every 120th frame; GPU copies whose owners have gone stay until then.
    if (frame_ % 120 == 0)
        sweep();
    ensureTarget(deviceW, deviceH);
    const GLuint drawFbo = fbo_ ? fbo_ : target;
    f_->glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    f_->glViewport(0, 0, deviceW, deviceH);
    const QVector3D bg = scene_.background();
    f_->glClearColor(bg.x(), bg.y(), bg.z(), 1);
    f_->glDepthMask(GL_TRUE);
    f_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Source-alpha blending for every blended draw of the frame; only the enable switch changes
    // after this.
    f_->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    f_->glDisable(GL_BLEND);
    blend_ = 0;

    drawables_.clear();
    skies_.clear();
    lights_.clear();
    hud_.clear();
    collect(scene_.root(), QMatrix4x4());

    ++phase_;
    fu_.ambient = scene_.ambient();
    fu_.lights = 0;

    const Camera* cam = scene_.camera();
    // Without a camera or with a zero-sized view, the world is skipped but the interface is still
    // drawn.
    if (cam && deviceW > 0 && deviceH > 0) {
        view_ = cam->viewMatrix();
        proj_ = cam->projectionMatrix(logicalW, logicalH);
        fu_.view = view_;
        fu_.proj = proj_;
        // Only the position from each light's world matrix is used, with its diffuse colour and
        // three attenuation terms.
        for (const Drawable& d : lights_) {
            if (fu_.lights == kMaxLights)
                break;
            const auto* l = static_cast<const Light*>(d.obj);
            fu_.lightPos[fu_.lights] = d.world.column(3).toVector3D();
            fu_.lightColor[fu_.lights] = l->diffuse;
            fu_.lightAtt[fu_.lights] = QVector3D(l->constantAttenuation, l->linearAttenuation, l->quadraticAttenuation);
            ++fu_.lights;
        }
        const Fog& fog = scene_.fog();
        fu_.fog = fog.enabled;
        fu_.fogStart = fog.start;
        fu_.fogEnd = fog.end;
        fu_.fogColor = fog.color;

        f_->glEnable(GL_DEPTH_TEST);
        f_->glDepthFunc(GL_LEQUAL);
        f_->glDepthMask(GL_TRUE);
        f_->glEnable(GL_CULL_FACE);
        f_->glCullFace(GL_BACK);
        f_->glBindSampler(0, worldSampler_);

        const auto planes = frustumPlanes(proj_ * view_);
        const QMatrix4x4 camWorld = cam->worldMatrix();
        const QVector3D eye = camWorld.column(3).toVector3D();
        const QVector3D camRight = -camWorld.column(0).toVector3D(); // the viewer's right
        const QVector3D camUp = camWorld.column(1).toVector3D();
        const QVector3D camFwd = camWorld.column(2).toVector3D();
        const float reach = cam->depthOfView();
        opaque_.clear();
        blended_.clear();
        for (const Drawable& d : drawables_) {
            const Object3D* o = d.obj;
            float radius = 0;
            const MaterialSlot* slot = nullptr;
            // For a plane the width and height are taken into its model matrix; the world matrix
            // stays unscaled for the normal matrix and the culling centre.
            QMatrix4x4 model = d.world;
            switch (o->kind()) {
            case Kind::Mesh: {
                const auto* m = static_cast<const Mesh*>(o);
                if (!m->data())
                    continue;
                radius = m->data()->radius;
                slot = &m->materialSlot();
                break;
            }
            case Kind::Plane: {
                const auto* p = static_cast<const Plane*>(o);
                if (!finite(p->width()) || !finite(p->height()))
                    continue;
                radius = 0.5f * std::hypot(p->width(), p->height());
                slot = &p->materialSlot();
                model.scale(p->width(), p->height(), 1);
                break;
            }
            case Kind::FacingSprite: {
                const auto* s = static_cast<const FacingSprite*>(o);
                if (!finite(s->width()) || !finite(s->height()))
                    continue;
                radius = 0.5f * std::hypot(s->width(), s->height());
                slot = &s->materialSlot();
                const QVector3D c = d.world.column(3).toVector3D();
                model = QMatrix4x4(camRight.x() * s->width(), camUp.x() * s->height(), -camFwd.x(), c.x(),
                                   camRight.y() * s->width(), camUp.y() * s->height(), -camFwd.y(), c.y(),
                                   camRight.z() * s->width(), camUp.z() * s->height(), -camFwd.z(), c.z(), 0, 0,
                                   0, 1);
                break;
            }
            default:
                continue;
            }
            const QVector3D centre = d.world.column(3).toVector3D();
            const float distance = (centre - eye).length();
            // Example: a depth of view of 100, a distance of 103 and a radius of 5 gives 98, so
            // the object is kept.
            bool out = distance - radius > reach;
            // Dropped when its bounding sphere lies wholly on the outer side of any plane.
            for (const QVector4D& pl : planes)
                if (!out && QVector3D::dotProduct(pl.toVector3D(), centre) + pl.w() < -radius)
                    out = true;
            if (out) {
                ++stats.culledObjects;
                continue;
            }
            const Material* mat = slot->resolve(scene_.materials());
            // The object still counts as drawn in the stats only when a material resolves.
            if (!mat)
                continue; // an unknown material draws nothing
            (isOpaque(mat, 1.0f) ? opaque_ : blended_).push_back({o, mat, model, d.world, distance, 0});
            ++stats.drawnObjects;
        }
        // Opaque things near to far so hidden pixels are rejected early; the
        // rest after them, in tree order, as the depth buffer then shows them
        // over what is behind.
        std::stable_sort(opaque_.begin(), opaque_.end(),
                         [](const Visible& a, const Visible& b) { return a.distance < b.distance; });

        // Every matrix of the frame goes up in one buffer. Opaque things of one
        // shape and material are one instanced draw, the batches in the order
        // of their nearest member and each near to far, so hidden pixels are
        // still mostly rejected early; the rest stay single draws in order.
        instances_.clear();
        batches_.clear();
        batchKeys_.clear();
        // A batch number is the order in which its key first appears in the distance-sorted list.
        // Planes and sprites use mesh id 0, so all of them with one kind and one material form one
        // batch.
        for (Visible& v : opaque_) {
            const BatchKey k{v.obj->kind() == Kind::Mesh ? static_cast<const Mesh*>(v.obj)->data()->id : 0,
                             int(v.obj->kind()), v.material};
            // A linear search over the frame's keys. Example: A (mesh 1, material X), B (plane,
            // Y), C (mesh 1, X) give 0, 1, 0; after the stable sort, A and C form one draw and B a
            // second.
            const auto it = std::find(batchKeys_.begin(), batchKeys_.end(), k);
            v.batch = int(it - batchKeys_.begin());
            if (it == batchKeys_.end())
                batchKeys_.push_back(k);
        }
        std::stable_sort(opaque_.begin(), opaque_.end(),
                         [](const Visible& a, const Visible& b) { return a.batch < b.batch; });
        for (size_t i = 0; i < opaque_.size();) {
            // The batch's first instance is the instance count before its members are pushed.
            Batch b{opaque_[i].obj, opaque_[i].material, int(instances_.size() / kInstanceFloats), 0};
            for (const int batch = opaque_[i].batch; i < opaque_.size() && opaque_[i].batch == batch; ++i, ++b.count)
                pushInstance(opaque_[i].model, opaque_[i].world.normalMatrix());
            batches_.push_back(b);
        }
        skyFaces_.clear();
        for (const Drawable& d : skies_)
            collectSky(static_cast<const SkyBox*>(d.obj), d.world, *cam);
        // After the sky instances, which collectSky pushed between the batches and these.
        const int blendedFirst = int(instances_.size() / kInstanceFloats);
        for (const Visible& v : blended_)
            pushInstance(v.model, v.world.normalMatrix());
        // One upload of every matrix of the frame, before any draw reads it.
        f_->glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        f_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(),
                         GL_STREAM_DRAW);

        // Every picture the frame will use is gathered first, so decodeWanted can decode them in
        // parallel before the first upload.
        for (const Batch& b : batches_)
            wantPixels(b.material);
        for (const SkyDraw& fc : skyFaces_)
            wantPixels(fc.material);
        for (const Visible& v : blended_)
            wantPixels(v.material);
        decodeWanted();

        for (const Batch& b : batches_)
            drawBatch(b);

        // The sky lies behind everything: drawn at the far depth where nothing
        // opaque is, it looks as if drawn first but shades only the pixels that
        // show it. Unlit variant: no light, no fog.
        f_->glDepthRangef(1, 1);
        // The sky writes no depth and is seen from inside, so culling goes off for it.
        f_->glDepthMask(GL_FALSE);
        f_->glDisable(GL_CULL_FACE);
        f_->glBindVertexArray(worldQuadVao_);
        for (const SkyDraw& fc : skyFaces_) {
            if (!applyMaterial(fc.material, false, 1.0f))
                continue;
            // Only the clouds repeat and use mipmaps; the box faces clamp at their edges.
            f_->glBindSampler(0, fc.clouds ? worldSampler_ : hudSampler_);
            bindInstances(fc.instance);
            f_->glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
        }
        f_->glDepthRangef(0, 1);
        f_->glDepthMask(GL_TRUE);
        f_->glEnable(GL_CULL_FACE);
        f_->glBindSampler(0, worldSampler_);

        // One draw each, in tree order, reading their single instance after the sky's.
        for (size_t i = 0; i < blended_.size(); ++i)
            drawBatch({blended_[i].obj, blended_[i].material, blendedFirst + int(i), 1});
    }

    // Interface: pixels, y down, in tree order.
    f_->glDisable(GL_DEPTH_TEST);
    // The interface draws with no depth test or depth writes, so tree order alone decides what
    // lies on top.
    f_->glDepthMask(GL_FALSE);
    f_->glDisable(GL_CULL_FACE);
    f_->glBindSampler(0, hudSampler_);
    QMatrix4x4 ortho;
    // Pixels with the origin at the top left and y growing downward.
    ortho.ortho(0, logicalW, logicalH, 0, -1, 1);
    // A new phase so each interface program takes this projection.
    ++phase_;
    fu_.view = QMatrix4x4();
    fu_.proj = ortho;
    f_->glBindVertexArray(quadVao_);
    for (const HudItem& it : hud_)
        wantPixels(it.material);
    decodeWanted();
    for (const HudItem& it : hud_) {
        const bool drawn = it.obj->kind() == Kind::HudSprite
                               ? drawHudSprite(static_cast<const HudSprite*>(it.obj), it.material)
                               : drawHudText(static_cast<const HudText*>(it.obj));
        stats.hudObjects += drawn ? 1 : 0;
    }

    // The uploads let go of their pixels; one not drawn after all does too.
    for (const Material* m : decoded_)
        m->releasePixels();
    // Each of these materials had its pixels released in the loop above.
    decoded_.clear();

    // The binding caches are cleared together with the GL state, so the next frame starts from a
    // known state.
    f_->glBindVertexArray(0);
    f_->glBindSampler(0, 0);
    f_->glDisable(GL_BLEND);
    blend_ = 0;
    f_->glDepthMask(GL_TRUE);
    f_->glUseProgram(0);
    prog_ = nullptr;
    hudProg_ = nullptr;
    world_ = nullptr;

    if (fbo_) {
        // A multisample source must be resolved at the same size; GL_NEAREST is what such a
        // resolve requires.
        f_->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        f_->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        f_->glBlitFramebuffer(0, 0, deviceW, deviceH, 0, 0, deviceW, deviceH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The target is left bound for whatever draws after the renderer.
    f_->glBindFramebuffer(GL_FRAMEBUFFER, target);
    return stats;
}

} // namespace mf::render
