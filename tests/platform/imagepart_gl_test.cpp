// A material image changed in parts reaches the screen exactly: an interface
// sprite shows its texture pixel for pixel, so every frame must equal the
// image on the CPU, whether the texture caught up by parts or whole.
#include "platform/render/sceneview.h"
#include "platform/scene/material.h"
#include "support/glview.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace mf;
using namespace mf::scene;

namespace {

// No two neighbouring pixels alike, and no row like another, so a part put
// in at the wrong place or upside down shows.
QImage pattern(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor((x * 4 + seed) % 256, (y * 8 + seed * 3) % 256, (x * 7 + y * 13) % 256));
    return img;
}

class ImagePartGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        sc.setAmbient({0, 0, 0});
        auto* layer = sc.create<Dummy>();
        sprite = sc.create<HudSprite>(layer);
        mat = std::make_shared<Material>("picture");
        mat->setEmission(1);
        sprite->setOwnMaterial(mat);
        view = std::make_unique<render::SceneView>(sc);
        ASSERT_TRUE(mf::test::showGlView(*view, 160, 120));
    }
    // The sprite covers exactly its image's pixels at the top left.
    void fit()
    {
        const QSize s = mat->image().size();
        sprite->setSize(float(s.width()), float(s.height()));
        sprite->setCenter(s.width() / 2.0, s.height() / 2.0);
    }
    // The frame shows the image as it stands.
    void expectOnScreen(const char* when)
    {
        SCOPED_TRACE(when);
        const QImage frame = view->grabFrame().convertToFormat(QImage::Format_RGB32);
        const QImage& img = mat->image();
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor got = frame.pixelColor(x, y), want = img.pixelColor(x, y);
                if (std::abs(got.red() - want.red()) > 1 || std::abs(got.green() - want.green()) > 1 ||
                    std::abs(got.blue() - want.blue()) > 1) {
                    if (++wrong <= 5)
                        ADD_FAILURE() << "(" << x << "," << y << ")";
                }
            }
        EXPECT_EQ(wrong, 0);
    }

    Scene sc;
    HudSprite* sprite = nullptr;
    std::shared_ptr<Material> mat;
    std::unique_ptr<render::SceneView> view;
};

} // namespace

TEST_F(ImagePartGl, PartsReachTheScreenAtTheirPlace)
{
    mat->setImage(pattern(64, 32, 0));
    fit();
    expectOnScreen("whole");

    // One part, then two between frames: at the top edge and at the bottom edge.
    mat->setImagePart(QPoint(5, 3), pattern(7, 4, 90));
    expectOnScreen("one part");
    mat->setImagePart(QPoint(0, 0), pattern(10, 5, 30));
    mat->setImagePart(QPoint(20, 28), pattern(30, 4, 60));
    mat->setImagePart(QPoint(60, 30), pattern(10, 10, 120)); // clipped at the corner
    expectOnScreen("three parts");

    // Too many parts to follow: the texture takes the whole image again.
    for (int k = 0; k < 100; ++k)
        mat->setImagePart(QPoint(k % 60, k % 30), pattern(3, 2, k));
    expectOnScreen("many parts");

    // A new image of another size, then parts of it.
    mat->setImage(pattern(40, 50, 7));
    fit();
    expectOnScreen("new size");
    mat->setImagePart(QPoint(39, 0), pattern(1, 50, 200));
    expectOnScreen("last column");
}

TEST_F(ImagePartGl, AFarWallShowsPartsTooThroughItsMipmaps)
{
    auto* world = sc.create<Dummy>();
    auto* cam = sc.create<Camera>(world);
    cam->setDirection(1, 0, 0);
    cam->setUp(0, 0, 1);
    cam->setDepthOfView(250);
    sc.setCamera(cam);
    sc.fog().start = 500;
    sc.fog().end = 1000;
    // Small on screen: drawn from the texture's smallest levels.
    auto* wall = sc.create<Plane>(world);
    wall->setSize(10, 10);
    wall->setPosition(100, 0, 0);
    wall->setDirection(-1, 0, 0);
    wall->setUp(0, 0, 1);
    wall->setOwnMaterial(mat);
    auto colour = [&] { return view->grabFrame().convertToFormat(QImage::Format_RGB32).pixelColor(80, 60); };

    QImage red(256, 256, QImage::Format_RGBA8888);
    red.fill(Qt::red);
    mat->setImage(red);
    QColor c = colour();
    ASSERT_TRUE(c.red() > 150 && c.green() < 60) << c.red() << " " << c.green();

    // Changed in parts while only the interface draws it, then seen on the wall.
    QImage green(256, 128, QImage::Format_RGBA8888);
    green.fill(Qt::green);
    wall->setVisible(false);
    mat->setImagePart(QPoint(0, 0), green);
    mat->setImagePart(QPoint(0, 128), green);
    colour();
    wall->setVisible(true);
    c = colour();
    EXPECT_TRUE(c.green() > 150 && c.red() < 60) << c.red() << " " << c.green();

    // And straight on the wall.
    mat->setImagePart(QPoint(0, 0), red.copy(0, 0, 256, 256));
    c = colour();
    EXPECT_TRUE(c.red() > 150 && c.green() < 60) << c.red() << " " << c.green();
}
