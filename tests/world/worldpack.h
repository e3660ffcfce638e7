#pragma once
// A tiny content pack for rendering the world: one environment set, a sky box,
// a sprite, the three default meshes and the lists the loader needs, drawn here
// so the pictures are known; and the scene set up to load it as start-up does.
#include "platform/scene/scene.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"
#include "world/materials.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <stb_image_write.h>
#include <vector>

namespace mf::test {

using Painter = std::function<QColor(int x, int y, int n)>;

inline void writeTga(const QString& path, int n, const Painter& paint)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    std::vector<unsigned char> px(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const QColor c = paint(x, y, n);
            unsigned char* p = &px[size_t((y * n + x) * 4)];
            p[0] = uchar(c.red());
            p[1] = uchar(c.green());
            p[2] = uchar(c.blue());
            p[3] = uchar(c.alpha());
        }
    stbi_write_tga(QFile::encodeName(path).constData(), n, n, 4, px.data());
}

inline void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

// Meshes as the pack builds them: z up, 20 units to a cell.
inline void writeWorldMeshes(const QString& root)
{
    // A 20-unit cube for walls (outward faces) and a 20 x 20 floor at z 0.
    writeText(root + QStringLiteral("/meshes/m_wall.obj"),
              "v -10 -10 -10\nv 10 -10 -10\nv 10 10 -10\nv -10 10 -10\n"
              "v -10 -10 10\nv 10 -10 10\nv 10 10 10\nv -10 10 10\n"
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "f 1/1 2/2 6/3 5/4\nf 2/1 3/2 7/3 6/4\nf 3/1 4/2 8/3 7/4\nf 4/1 1/2 5/3 8/4\n"
              "f 5/1 6/2 7/3 8/4\nf 4/1 3/2 2/3 1/4\n");
    writeText(root + QStringLiteral("/meshes/m_floor.obj"),
              "v -10 -10 0\nv 10 -10 0\nv 10 10 0\nv -10 10 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "f 1/1 2/2 3/3 4/4\n");
    // A door: a thin slab across the cell, both faces.
    writeText(root + QStringLiteral("/meshes/m_door.obj"),
              "v -1 -10 -10\nv -1 10 -10\nv -1 10 10\nv -1 -10 10\n"
              "v 1 -10 -10\nv 1 10 -10\nv 1 10 10\nv 1 -10 10\n"
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "f 2/1 1/2 4/3 3/4\nf 5/1 6/2 7/3 8/4\n");
}

inline void writeWorldPack(const QString& root)
{
    const QString t = root + QStringLiteral("/textures/lq/");
    writeTga(t + QStringLiteral("empty.tga"), 8, [](int, int, int) { return QColor(255, 0, 255); });
    auto brick = [](QColor a, QColor mortar) {
        return [a, mortar](int x, int y, int n) {
            const int row = y / (n / 4);
            const int off = row % 2 ? n / 4 : 0;
            return (y % (n / 4) == 0 || (x + off) % (n / 2) == 0) ? mortar : a;
        };
    };
    auto checker = [](QColor a, QColor b) {
        return [a, b](int x, int y, int n) { return ((x / (n / 4)) + (y / (n / 4))) % 2 ? a : b; };
    };
    writeTga(t + QStringLiteral("0/tex_0.tga"), 64, brick(QColor(200, 80, 50), QColor(90, 80, 70)));
    writeTga(t + QStringLiteral("0/tex_1.tga"), 64, checker(QColor(150, 150, 140), QColor(100, 100, 95)));
    writeTga(t + QStringLiteral("0/tex_2.tga"), 64, checker(QColor(70, 60, 110), QColor(50, 45, 80)));
    writeTga(t + QStringLiteral("0/tex_3.tga"), 64, [](int x, int, int n) {
        return x % (n / 8) == 0 ? QColor(60, 35, 15) : QColor(160, 100, 40);
    });
    writeTga(t + QStringLiteral("0/tex_4.tga"), 64, checker(QColor(230, 190, 40), QColor(150, 110, 20)));
    for (int k = 5; k <= 9; ++k)
        writeTga(t + QStringLiteral("0/tex_%1.tga").arg(k), 16, [k](int, int, int) { return QColor(20 * k, 200, 20 * k); });
    writeTga(t + QStringLiteral("altar1.tga"), 64, [](int x, int y, int n) {
        const int dx = x - n / 2, dy = y - n / 2;
        return dx * dx + dy * dy < (n / 3) * (n / 3) ? QColor(240, 240, 255, 255) : QColor(0, 0, 0, 0);
    });
    for (const char* f : {"top", "bottom", "left", "right", "front", "back", "clouds"})
        writeTga(t + QStringLiteral("skyboxes/1/%1.tga").arg(QLatin1String(f)), 32,
                 [](int, int y, int n) { return QColor(40, 90 + 100 * y / n, 230); });
    writeText(root + QStringLiteral("/textures/spritelist.txt"), "altar1\r\n");
    writeText(root + QStringLiteral("/textures/uilist.txt"), "");
    writeWorldMeshes(root);
}

// The world attached to the scene, the material loader bound to interface
// layers of its own, and the materials of the game folder (G().gameexe) loaded.
inline void prepareWorldScene(scene::Scene& sc)
{
    auto* inventory = sc.create<scene::Dummy>();
    auto* middle = sc.create<scene::Dummy>();
    auto* front = sc.create<scene::Dummy>();
    attachWorldScene(sc);
    worldScene().inventory = inventory;
    bindMaterialLoader(sc, inventory, middle, front);
    preparematerials();
}

// Undoes prepareWorldScene: nothing is left pointing into the scene.
inline void releaseWorldScene()
{
    detachWorldScene();
    unbindMaterialLoader();
}

} // namespace mf::test
