// Renders a small scene through the real OpenGL view and checks pixels: a
// textured wall mesh, a lit floor, a sky box, back-face culling, an unknown
// material, an interface sprite and a text; and three walls of one mesh drawn
// together as they are drawn alone. The frame is written next to the
// test executable (scene_gl_test.png) for a person to look at.
#include "platform/render/sceneview.h"
#include "support/glview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtMath>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>

using namespace mf;
using namespace mf::scene;

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

// Four quadrants: red, green / blue, yellow (top row first), written as TGA.
void writeQuadrantTga(const QString& path)
{
    const int n = 64;
    std::vector<unsigned char> px(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const QColor c = y < n / 2 ? (x < n / 2 ? kRed : kGreen) : (x < n / 2 ? kBlue : kYellow);
            unsigned char* p = &px[size_t((y * n + x) * 4)];
            p[0] = uchar(c.red());
            p[1] = uchar(c.green());
            p[2] = uchar(c.blue());
            p[3] = 255;
        }
    ASSERT_TRUE(stbi_write_tga(QFile::encodeName(path).constData(), n, n, 4, px.data()));
}

QImage solid(QColor c, int w = 4, int h = 4)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(c);
    return img;
}

void writeWallObj(const QString& path)
{
    // A 20 x 20 quad in the plane x = 0 facing -x, UV (0,0) at the viewer's lower left.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("v 0 10 -10\nv 0 -10 -10\nv 0 -10 10\nv 0 10 10\n"
            "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
            "f 1/1 2/2 3/3 4/4\n");
}

bool near(QColor got, QColor want, int tol = 8)
{
    return std::abs(got.red() - want.red()) <= tol && std::abs(got.green() - want.green()) <= tol &&
           std::abs(got.blue() - want.blue()) <= tol;
}

std::string str(QColor c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

#define EXPECT_PIXEL(img, x, y, want, tol) \
    EXPECT_TRUE(near((img).pixelColor(x, y), want, tol)) << "pixel (" << (x) << "," << (y) << ") is " \
                                                          << str((img).pixelColor(x, y)) << ", want " << str(want)

struct SmallScene {
    QTemporaryDir dir;
    Scene sc;
    Camera* cam = nullptr;
    Mesh* wall = nullptr;
    Plane* floor = nullptr;
    Plane* front = nullptr;
    Plane* back = nullptr;
    Plane* unknown = nullptr;
    Light* light = nullptr;
    SkyBox* sky = nullptr;
    Dummy* hud = nullptr;
    Dummy* hiddenLayer = nullptr;
    HudSprite* sprite = nullptr;
    HudSprite* over = nullptr;
    HudText* text = nullptr;

    SmallScene()
    {
        writeQuadrantTga(dir.filePath("quad.tga"));
        writeWallObj(dir.filePath("wall.obj"));
        QImage skyImg(64, 64, QImage::Format_RGBA8888);
        skyImg.fill(QColor(255, 0, 255));
        for (int y = 0; y < 64; ++y)
            for (int x = 32; x < 64; ++x)
                skyImg.setPixelColor(x, y, QColor(0, 255, 255));
        skyImg.save(dir.filePath("sky_front.png"));
        solid(Qt::white).save(dir.filePath("white.png"));

        MaterialLibrary& lib = sc.materials();
        lib.add("wallmat", dir.filePath("quad.tga")).setEmission(1);
        lib.add("floormat", dir.filePath("white.png")); // lit only
        lib.add("sky_front", dir.filePath("sky_front.png")).setEmission(1);
        lib.add("red", solid(kRed)).setEmission(1);
        lib.add("yellow", solid(kYellow)).setEmission(1);
        lib.add("blue", solid(kBlue)).setEmission(1);
        lib.add("black", solid(Qt::black));
        lib.add("red", solid(kGreen)).setEmission(1); // a later twin never wins
        QImage cut = solid(Qt::white, 8, 8); // left half fully transparent
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                cut.setPixelColor(x, y, QColor(0, 0, 0, 0));
        lib.add("cutout", cut).setEmission(1);
        sc.setAmbient({0, 0, 0});
        sc.fog().start = 10;
        sc.fog().end = 1000;

        auto* world = sc.create<Dummy>();
        cam = sc.create<Camera>(world);
        cam->setPosition(0, 0, 10);
        cam->setDirection(1, 0, 0);
        cam->setUp(0, 0, 1);
        cam->setDepthOfView(250);
        sc.setCamera(cam);

        sky = sc.create<SkyBox>(world);
        sky->setUp(0, 0, 1);
        sky->setDirection(1, 0, 0);
        sky->setMaterialName(SkyFace::Front, "sky_front");

        light = sc.create<Light>(world);
        light->setPosition(20, 0, 2);
        light->setDiffuse(1, 0.5f, 0);
        light->setAttenuation(1, 0, 0);

        wall = sc.create<Mesh>(world);
        wall->loadFromFile(dir.filePath("wall.obj"));
        wall->setMaterialName("wallmat");
        wall->setPosition(30, 0, 10);

        floor = sc.create<Plane>(world);
        floor->setSize(200, 200);
        floor->setMaterialName("floormat");

        front = sc.create<Plane>(world); // faces the camera: drawn
        front->setSize(10, 10);
        front->setPosition(40, -15, 18);
        front->setDirection(-1, 0, 0);
        front->setUp(0, 0, 1);
        front->setMaterialName("red");

        back = sc.create<Plane>(world); // shows its back: culled
        back->setSize(10, 10);
        back->setPosition(40, 15, 18);
        back->setUp(0, 0, 1);
        back->setDirection(1, 0, 0);
        back->setMaterialName("red");

        unknown = sc.create<Plane>(world); // names no material: draws nothing
        unknown->setSize(20, 20);
        unknown->setPosition(25, 0, 10);
        unknown->setUp(0, 0, 1);
        unknown->setDirection(-1, 0, 0);
        unknown->setMaterialName("no-such-material");

        auto* far = sc.create<Plane>(world); // beyond the depth of view
        far->setPosition(600, 0, 10);
        far->setDirection(-1, 0, 0);
        far->setSize(100, 100);
        far->setMaterialName("red");
        auto* behind = sc.create<Plane>(world); // behind the camera
        behind->setPosition(-50, 0, 10);
        behind->setDirection(1, 0, 0);
        behind->setMaterialName("red");

        auto* cutout = sc.create<Plane>(world); // blended: the sky shows through its clear half
        cutout->setSize(8, 8);
        cutout->setPosition(40, 30, 22);
        cutout->setUp(0, 0, 1);
        cutout->setDirection(-1, 0, 0);
        cutout->setMaterialName("cutout");

        auto* facing = sc.create<FacingSprite>(world); // turned to the camera whatever its own frame
        facing->setPosition(40, 25, 2);
        facing->setDirection(0, 1, 0);
        facing->setSize(6, 6);
        facing->setMaterialName("yellow");

        hud = sc.create<Dummy>();
        sprite = sc.create<HudSprite>(hud);
        sprite->setCenter(40, 200);
        sprite->setSize(40, 20);
        sprite->setMaterialName("yellow");
        over = sc.create<HudSprite>(hud); // drawn after: covers the sprite's right half
        over->setCenter(60, 200);
        over->setSize(20, 20);
        over->setMaterialName("blue");
        auto* backdrop = sc.create<HudSprite>(hud);
        backdrop->setCenter(270, 200);
        backdrop->setSize(90, 80);
        backdrop->setMaterialName("black");
        text = sc.create<HudText>(hud);
        text->setPosition(240, 165);
        text->setText("W\r\nW");
        hiddenLayer = sc.create<Dummy>(hud);
        hiddenLayer->setVisible(false);
        auto* hiddenSprite = sc.create<HudSprite>(hiddenLayer);
        hiddenSprite->setCenter(150, 20);
        hiddenSprite->setSize(20, 20);
        hiddenSprite->setMaterialName("yellow");
    }
};

class SceneGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<render::SceneView>(s.sc);
        ASSERT_TRUE(mf::test::showGlView(*view, 320, 240));
    }
    QImage frame() { return view->grabFrame().convertToFormat(QImage::Format_RGB32); }

    SmallScene s;
    std::unique_ptr<render::SceneView> view;
};

// Tight box of the pixels brighter than 128 inside r.
QRect brightBox(const QImage& img, QRect r)
{
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST_F(SceneGl, DrawsTheSmallScene)
{
    const QImage img = frame();
    ASSERT_EQ(img.size(), QSize(320, 240));
    img.save(QCoreApplication::applicationDirPath() + "/scene_gl_test.png");

    // The wall's texture is upright and not mirrored; the unknown-material plane
    // in front of it draws nothing.
    EXPECT_PIXEL(img, 135, 90, kRed, 12);
    EXPECT_PIXEL(img, 185, 90, kGreen, 12);
    EXPECT_PIXEL(img, 135, 150, kBlue, 12);
    EXPECT_PIXEL(img, 185, 150, kYellow, 12);
    // Floor right under the light: diffuse 0.8 x light (1, 0.5, 0), N.L = 1, no attenuation.
    EXPECT_PIXEL(img, 160, 200, QColor(204, 102, 0), 10);
    // Farther from the light the floor is darker.
    EXPECT_LT(qRed(img.pixel(20, 235)), 100);
    // Sky box front face, left half magenta and right half cyan, seen upright.
    EXPECT_PIXEL(img, 40, 30, QColor(255, 0, 255), 4);
    EXPECT_PIXEL(img, 280, 30, QColor(0, 255, 255), 4);
    // The plane facing the camera is drawn; the one showing its back is culled.
    // Of two materials named "red" the first (red, not green) is used.
    EXPECT_PIXEL(img, 228, 88, kRed, 12);
    EXPECT_PIXEL(img, 92, 88, QColor(255, 0, 255), 4);
    // A see-through plane over the sky: clear half shows the sky, the other is white.
    EXPECT_PIXEL(img, 32, 72, QColor(255, 0, 255), 4);
    EXPECT_PIXEL(img, 48, 72, QColor(255, 255, 255), 12); // a touch of fog at 50
    // The camera-facing sprite at (40, 25, 2): 25/40 of the half width left, 8/40 below the centre.
    EXPECT_PIXEL(img, 60, 152, kYellow, 12);
    // Interface sprites in tree order; the hidden layer's sprite is not drawn.
    EXPECT_PIXEL(img, 30, 200, kYellow, 2);
    EXPECT_PIXEL(img, 65, 200, kBlue, 2);
    EXPECT_PIXEL(img, 150, 20, QColor(255, 0, 255), 4);
    // Text: its first line's top-left at (240, 165), a second line below.
    const int lh = QtFontMetrics().lineHeight(HudFont::Large);
    const QRect line1 = brightBox(img, QRect(230, 160, 80, lh));
    ASSERT_FALSE(line1.isNull());
    EXPECT_GE(line1.left(), 239);
    EXPECT_LE(line1.left(), 246);
    EXPECT_GE(line1.top(), 165);
    EXPECT_LE(line1.top(), 172);
    EXPECT_LE(line1.bottom(), 165 + 20);
    const QRect line2 = brightBox(img, QRect(230, 165 + lh, 80, lh));
    ASSERT_FALSE(line2.isNull());
    EXPECT_EQ(line2.top() - line1.top(), lh);

    const render::RenderStats st = view->lastStats();
    EXPECT_EQ(st.drawnObjects, 6); // wall, floor, two red planes, the see-through plane, the facing sprite
    EXPECT_EQ(st.culledObjects, 2); // beyond the depth of view, behind the camera

    // The file pictures went up together (decoded side by side); on the GPU,
    // none keeps its pixels.
    for (const char* name : {"wallmat", "floormat", "sky_front"})
        EXPECT_TRUE(s.sc.materials().find(name)->pixelsPending()) << name;
}

TEST_F(SceneGl, FogHidesWhatLiesBeyondItsEnd)
{
    s.sc.fog().end = 20;
    const QImage img = frame();
    EXPECT_PIXEL(img, 135, 90, QColor(0, 0, 0), 2);
    EXPECT_PIXEL(img, 40, 30, QColor(255, 0, 255), 4); // the sky is not fogged
}

TEST_F(SceneGl, AntiAliasingSwitchesAtRunTime)
{
    view->setAntiAliasing(2); // 4x
    QImage img = frame();
    EXPECT_GT(view->samples(), 0);
    EXPECT_LE(view->samples(), 4);
    EXPECT_PIXEL(img, 135, 90, kRed, 12);
    view->setAntiAliasing(4); // 16x, clamped to what the driver has
    img = frame();
    EXPECT_GT(view->samples(), 0);
    EXPECT_PIXEL(img, 185, 150, kYellow, 12);
    view->setAntiAliasing(7); // not an index: nothing changes
    EXPECT_EQ(view->antiAliasing(), 4);
    view->setAntiAliasing(0);
    img = frame();
    EXPECT_EQ(view->samples(), 0);
    EXPECT_PIXEL(img, 30, 200, kYellow, 2);
}

TEST_F(SceneGl, RuntimeImagesReuploadAndFreedObjectsVanish)
{
    // A material of the sprite's own whose image changes (the minimap).
    auto own = std::make_shared<Material>("minimap");
    own->setEmission(1);
    own->setImage(solid(kGreen));
    s.sprite->setOwnMaterial(own);
    EXPECT_PIXEL(frame(), 30, 200, kGreen, 2);
    own->setImage(solid(kRed));
    EXPECT_PIXEL(frame(), 30, 200, kRed, 2);
    own->setAlpha(0); // fully transparent: the floor shows through
    EXPECT_FALSE(near(frame().pixelColor(30, 200), kRed, 60));
    s.sc.free(s.wall);
    EXPECT_EQ(s.wall, nullptr);
    EXPECT_PIXEL(frame(), 135, 90, QColor(255, 0, 255), 4); // the sky where the wall was
}

TEST_F(SceneGl, DrawsOnAfterMovingToAnotherWindow)
{
    EXPECT_PIXEL(frame(), 135, 90, kRed, 12);
    // A new top-level window gives the view a new context: everything the old
    // one held must be made again, textures and meshes included.
    QWidget other;
    other.resize(320, 240);
    view->setParent(&other);
    view->resize(320, 240);
    other.show();
    view->show();
    ASSERT_TRUE(mf::test::waitForGl(*view));
    const QImage img = frame();
    EXPECT_PIXEL(img, 135, 90, kRed, 12);
    EXPECT_PIXEL(img, 185, 150, kYellow, 12);
    EXPECT_PIXEL(img, 40, 30, QColor(255, 0, 255), 4);
    EXPECT_PIXEL(img, 30, 200, kYellow, 2);
    view->setParent(nullptr); // the fixture deletes it
}

TEST_F(SceneGl, InterfaceSpritesFollowTheirTextureModeAndAlpha)
{
    MaterialLibrary& lib = s.sc.materials();
    auto add = [&lib](const char* name, QImage img, QVector3D emission, TextureMode mode, float alpha) {
        Material& m = img.isNull() ? lib.addEmpty(name) : lib.add(name, img);
        m.emission = emission;
        m.ambient = QVector3D(0, 0, 0);
        m.mode = mode;
        m.setAlpha(alpha);
    };
    add("grey", QImage(), {0.5f, 0.5f, 0.5f}, TextureMode::Modulate, 1);
    add("modulate", solid(kGreen), {1, 0.5f, 1}, TextureMode::Modulate, 0.5f);
    add("replace", solid(kRed), {0, 0, 0}, TextureMode::Replace, 0.5f);
    add("blend", solid(kRed), {1, 1, 1}, TextureMode::Blend, 1);
    add("decal", solid(QColor(0, 0, 255, 128)), {1, 0, 0}, TextureMode::Decal, 1);
    add("plain", QImage(), {0, 0, 1}, TextureMode::Modulate, 0.5f);
    Dummy* layer = s.sc.create<Dummy>(s.hud);
    auto sprite = [&](double x, const char* material) {
        HudSprite* sp = s.sc.create<HudSprite>(layer);
        sp->setCenter(x, 30);
        sp->setSize(16, 16);
        sp->setMaterialName(material);
        return sp;
    };
    sprite(160, "grey")->setSize(140, 20);
    sprite(100, "modulate");
    sprite(120, "replace");
    sprite(140, "blend");
    sprite(160, "decal");
    sprite(180, "plain");
    sprite(200, "late"); // not in the library yet: draws nothing
    QImage img = frame();
    EXPECT_PIXEL(img, 100, 30, QColor(64, 128, 64), 3);  // green at half alpha over grey
    EXPECT_PIXEL(img, 120, 30, kRed, 3);                 // the image as it is, its own alpha
    EXPECT_PIXEL(img, 140, 30, QColor(0, 255, 255), 3);  // colour times one minus the image
    EXPECT_PIXEL(img, 160, 30, QColor(128, 0, 128), 3);  // the image over the colour by its alpha
    EXPECT_PIXEL(img, 180, 30, QColor(64, 64, 192), 3);  // no texture: the colour at half alpha
    EXPECT_PIXEL(img, 200, 30, QColor(128, 128, 128), 3);
    add("late", solid(kYellow), {1, 1, 1}, TextureMode::Modulate, 1);
    img = frame();
    EXPECT_PIXEL(img, 200, 30, kYellow, 3);
    EXPECT_PIXEL(img, 100, 30, QColor(64, 128, 64), 3);
}

namespace {

// Three walls of one mesh, each with a material of its own, turned differently
// toward one light: one shape, so only the material keeps them apart in the
// instanced draws.
struct ThreeWalls {
    QTemporaryDir dir;
    Scene sc;
    Camera* cam = nullptr;
    struct Wall {
        const char* material;
        QColor ink;         // the picture: this colour on its left half, white on the right
        QVector3D position; // centre
        float turn;         // degrees about the vertical, 0 faces the camera
        Mesh* mesh = nullptr;
    };
    std::vector<Wall> walls = {
        {"wall_red", kRed, {60, 24, 10}, 35},
        {"wall_green", kGreen, {60, 0, 10}, 0},
        {"wall_blue", kBlue, {60, -24, 10}, -35},
    };

    ThreeWalls()
    {
        writeWallObj(dir.filePath("wall.obj"));
        sc.setAmbient({0, 0, 0});
        sc.setBackground({0.25f, 0, 0.25f});
        sc.fog().enabled = false;
        auto* world = sc.create<Dummy>();
        cam = sc.create<Camera>(world);
        cam->setPosition(0, 0, 10);
        cam->setDirection(1, 0, 0);
        cam->setUp(0, 0, 1);
        cam->setDepthOfView(250);
        sc.setCamera(cam);
        auto* light = sc.create<Light>(world);
        light->setPosition(10, 0, 10);
        light->setDiffuse(1, 1, 1);
        light->setAttenuation(1, 0, 0);
        for (Wall& w : walls) {
            QImage pic(8, 8, QImage::Format_RGBA8888);
            pic.fill(Qt::white);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 4; ++x)
                    pic.setPixelColor(x, y, w.ink);
            Material& m = sc.materials().add(w.material, pic);
            m.diffuse = QVector4D(1, 1, 1, 1); // lit only: the shading is the light's alone
            w.mesh = sc.create<Mesh>(world);
            w.mesh->loadFromFile(dir.filePath("wall.obj"));
            w.mesh->setMaterialName(w.material);
            w.mesh->setPosition(w.position);
            const float a = qDegreesToRadians(w.turn);
            w.mesh->setUp(-std::sin(a), std::cos(a), 0); // the wall's normal turns with it
        }
    }
};

} // namespace

TEST(SceneGlInstances, WallsOfOneMeshKeepTheirOwnPictureAndShading)
{
    ThreeWalls s;
    ASSERT_EQ(s.walls[0].mesh->data(), s.walls[2].mesh->data()) << "one mesh for all three";
    render::SceneView view(s.sc);
    ASSERT_TRUE(mf::test::showGlView(view, 320, 240));
    auto frame = [&] { return view.grabFrame().convertToFormat(QImage::Format_RGB32); };
    const QImage together = frame();
    together.save(QCoreApplication::applicationDirPath() + "/scene_gl_test_walls.png");
    const QRgb bg = qRgb(64, 0, 64);
    const QMatrix4x4 toClip = s.cam->projectionMatrix(320, 240) * s.cam->viewMatrix();

    for (size_t i = 0; i < s.walls.size(); ++i) {
        const ThreeWalls::Wall& w = s.walls[i];
        SCOPED_TRACE(w.material);
        for (const ThreeWalls::Wall& other : s.walls)
            other.mesh->setVisible(&other == &w);
        const QImage alone = frame();

        // Where the wall stands alone: its place on screen, the same drawn with the others.
        QRect box;
        int differ = 0, inked = 0, white = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                const QRgb a = alone.pixel(x, y);
                if (a == bg)
                    continue;
                box |= QRect(x, y, 1, 1);
                const QColor t = together.pixelColor(x, y);
                if (!near(t, QColor(a), 2))
                    ++differ;
                // Its own picture: its ink on one half, white (a grey of its shading) on the other.
                const QColor c(a);
                if (c.red() > 40 && std::abs(c.red() - c.green()) < 4 && std::abs(c.green() - c.blue()) < 4)
                    ++white;
                else if (c.value() > 40 && c.hue() == w.ink.hue() && c.saturation() > 240)
                    ++inked;
            }
        ASSERT_GT(box.width() * box.height(), 400);
        EXPECT_EQ(differ, 0) << "pixels unlike the wall drawn alone";
        EXPECT_GT(inked, 200);
        EXPECT_GT(white, 200);
        const QVector3D ndc = toClip.map(w.position);
        const QPointF expected((ndc.x() + 1) * 160, (1 - ndc.y()) * 120);
        EXPECT_NEAR(box.center().x(), expected.x(), 3);
        EXPECT_NEAR(box.center().y(), expected.y(), 3);
    }
}
