#pragma once
// The OpenGL side of the view (internal to the render folder). Everything here
// runs with the view's context current.
#include "platform/render/sceneview.h"

#include <QHash>
#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mf::render {

// The next mipmap level of an RGBA8888 picture of w x h, as the software
// driver makes it: each 2 x 2 block (a 2-pixel one along a side of 1), the
// mean of each row pair, then of the two means, halves rounded up.
std::vector<uchar> halveRgba(const uchar* px, int w, int h);

class Renderer {
public:
    explicit Renderer(scene::Scene& scene) : scene_(scene) {}
    ~Renderer(); // with the context current
    void initialize();
    // Frees every GL object (with the context current) before the context goes;
    // initialize() on a new context makes them again as they are needed.
    void release();
    // Draws into the framebuffer `target` (device pixels); the interface is laid
    // out in logical pixels.
    RenderStats render(unsigned target, int deviceW, int deviceH, float logicalW, float logicalH);
    void setSamples(int wanted) { wantedSamples_ = wanted; }
    int samples() const { return initialized_ ? effectiveSamples_ : wantedSamples_; }

private:
    struct Texture {
        std::weak_ptr<const void> owner; // the material, or the picture file materials share
        GLuint tex = 0;
        quint64 version = 0;
        int width = 0, height = 0;
        bool mipsStale = false; // changed in parts since the mipmaps were made
    };
    struct GpuMesh {
        std::weak_ptr<const scene::MeshData> owner;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct Glyph {
        float x = 0, y = 0, w = 0, h = 0; // in the atlas, pixels
        float left = 0, top = 0;          // ink box relative to the pen on the baseline
        int advance = 0;
    };
    struct Atlas {
        QImage image;
        QHash<char32_t, Glyph> glyphs;
        int penX = 1, penY = 1, rowH = 0;
        int ascent = 0, lineHeight = 0;
        GLuint tex = 0;
        quint64 version = 1, uploaded = 0;
    };
    struct Drawable {
        const scene::Object3D* obj;
        QMatrix4x4 world;
    };
    struct Visible {
        const scene::Object3D* obj;
        const scene::Material* material;
        QMatrix4x4 model, world;
        float distance;
        int batch; // opaque: the instanced draw it joins
    };
    std::vector<Visible> opaque_, blended_;
    // One instanced draw: `count` things of the shape of `obj` and one material,
    // their matrices at instance `first` of the frame's instance buffer.
    struct Batch {
        const scene::Object3D* obj;
        const scene::Material* material;
        int first, count;
    };
    struct BatchKey {
        quint64 mesh; // the mesh's data, 0 for quads
        int kind;
        const scene::Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    std::vector<Batch> batches_;
    std::vector<BatchKey> batchKeys_;
    std::vector<float> instances_; // the frame's per-instance matrices
    int pushInstance(const QMatrix4x4& model, const QMatrix3x3& normal);
    void bindInstances(int first); // on the bound vertex array
    void drawBatch(const Batch& b);
    struct SkyDraw {
        const scene::Material* material;
        int instance;
        bool clouds;
    };
    std::vector<SkyDraw> skyFaces_;

    void collect(const scene::Object* obj, const QMatrix4x4& parentWorld);
    void ensureTarget(int w, int h);
    void releaseTarget();
    // The material's texture, brought up to date; `mipmapped` when the draw
    // samples its mipmaps.
    GLuint textureFor(const scene::Material* m, bool mipmapped);
    // Uploads levels 1.. of the bound texture from its level 0 when it can.
    bool uploadMipmaps(const QImage& level0);
    const GpuMesh* meshFor(const std::shared_ptr<const scene::MeshData>& data);
    void sweep();
    bool applyMaterial(const scene::Material* m, bool lit, float extraAlpha);
    void collectSky(const scene::SkyBox* sky, const QMatrix4x4& world, const scene::Camera& cam);
    bool drawHudSprite(const scene::HudSprite* s, const scene::Material* m);
    bool drawHudText(const scene::HudText* t);
    Atlas& atlas(scene::HudFont f);
    const Glyph& glyph(Atlas& a, scene::HudFont f, char32_t ch);

    scene::Scene& scene_;
    QOpenGLExtraFunctions* f_ = nullptr;
    bool initialized_ = false;
    struct Uniforms {
        int view, proj, tex, emission, matAmbient, diffuse, sceneAmbient, lightPos, lightColor, lightAtt, fogStart,
            fogEnd, fogColor;
    };
    // Shader variants: unlit (the sky) or lit with a fixed number of lights
    // (the world); with or without the alpha test (left out of opaque draws so
    // hidden pixels are rejected early); by texture mode; lit ones with or
    // without fog. Compiled on first use.
    struct Program {
        std::unique_ptr<QOpenGLShaderProgram> p;
        Uniforms u{};
        quint64 phase = 0; // frame uniforms applied for this phase
        // The material whose uniforms are set, in phase materialPhase.
        const scene::Material* material = nullptr;
        float materialAlpha = 0;
        quint64 materialPhase = 0;
    };
    static const int kVariants = (1 + 9) * 2 * 5 * 2;
    Program progs_[kVariants];
    QOpenGLShaderProgram* prog_ = nullptr; // the one in use
    Program* world_ = nullptr;             // the scene program in use, if it is one
    Uniforms u_{};
    void use(bool lit, bool blended, int texMode); // texMode: 0 untextured, else the mode + 1
    Program& program(int index);
    // Interface programs by texture mode (index 0: no texture).
    struct HudProgram {
        std::unique_ptr<QOpenGLShaderProgram> p;
        int rect = -1, proj = -1, tex = -1, color = -1;
        quint64 phase = 0;
    };
    HudProgram hudProgs_[5];
    HudProgram* hudProg_ = nullptr;
    void useHud(int mode); // -1: untextured
    void setBlend(bool on);
    int blend_ = -1; // unknown
    // What every variant needs, applied lazily when a variant is first used in a phase.
    struct FrameUniforms {
        QMatrix4x4 view, proj;
        QVector3D ambient;
        int lights = 0;
        QVector3D lightPos[8], lightColor[8], lightAtt[8];
        bool fog = false;
        float fogStart = 0, fogEnd = 0;
        QVector3D fogColor;
    } fu_;
    quint64 phase_ = 1;
    static bool isOpaque(const scene::Material* m, float extraAlpha);
    GLuint quadVao_ = 0, quadVbo_ = 0; // the interface's quad
    GLuint worldQuadVao_ = 0;          // the same quad with per-instance matrices
    GLuint instanceVbo_ = 0;
    GLuint textVao_ = 0, textVbo_ = 0;
    GLuint worldSampler_ = 0, hudSampler_ = 0;
    int maxSamples_ = 0;
    int wantedSamples_ = 0, effectiveSamples_ = 0;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int fboW_ = 0, fboH_ = 0, fboSamples_ = 0;
    std::unordered_map<quint64, Texture> textures_;
    // A file's picture about to go up for the first time is decoded on the
    // thread pool beside the others of the frame; the upload stays here.
    void wantPixels(const scene::Material* m);
    void decodeWanted();
    std::vector<const scene::Material*> wanted_, decoded_;
    std::vector<QRect> changedRects_; // scratch of the part uploads
    std::vector<uchar> partBuf_;
    std::unordered_map<quint64, GpuMesh> meshes_;
    Atlas atlases_[2];
    quint64 frame_ = 0;

    // Per frame
    std::vector<Drawable> drawables_;
    std::vector<Drawable> skies_;
    std::vector<Drawable> lights_;
    struct HudItem {
        const scene::Object* obj;
        const scene::Material* material; // sprites
    };
    std::vector<HudItem> hud_;
    std::vector<float> textVerts_;
    QMatrix4x4 view_, proj_;
};

} // namespace mf::render
