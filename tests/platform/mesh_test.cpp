// Mesh files through assimp: coordinates and UVs as they stand, the cache by path.
#include "core/errors.h"
#include "platform/scene/scene.h"

#include <QFile>
#include <QTemporaryDir>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

using namespace mf;
using namespace mf::scene;

namespace {

// A wall quad standing on z (z is up in the game), with a file material that must be ignored.
const char* kObj = "mtllib nothing.mtl\nusemtl stone\n"
                   "v 0 10 -10\nv 0 -10 -10\nv 0 -10 10\nv 0 10 10\n"
                   "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                   "f 1/1 2/2 3/3 4/4\n";

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The corners as read, each with its UV.
std::vector<std::array<float, 5>> corners(const MeshData& m)
{
    std::vector<std::array<float, 5>> out;
    for (const MeshVertex& v : m.vertices)
        out.push_back({v.px, v.py, v.pz, v.u, v.v});
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

TEST(MeshFile, ObjAnd3dsKeepCoordinatesAndUVs)
{
    QTemporaryDir dir;
    write(dir.filePath("m_wall.obj"), kObj);
    const auto obj = readMeshFile(dir.filePath("m_wall.obj"));
    EXPECT_EQ(obj->indices.size(), 6u); // the quad as two triangles
    const std::vector<std::array<float, 5>> want = {
        {0, -10, -10, 1, 0}, {0, -10, 10, 1, 1}, {0, 10, -10, 0, 0}, {0, 10, 10, 0, 1}};
    EXPECT_EQ(corners(*obj), want);
    for (const MeshVertex& v : obj->vertices) // the winding faces -x
        EXPECT_FLOAT_EQ(v.nx, -1.0f);
    EXPECT_NEAR(obj->radius, std::sqrt(200.0f), 1e-4);

    // The same mesh as 3DS: the importer's z-up-to-y-up turn is not applied.
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(QFile::encodeName(dir.filePath("m_wall.obj")).toStdString(), 0);
    ASSERT_NE(s, nullptr);
    Assimp::Exporter ex;
    ASSERT_EQ(ex.Export(s, "3ds", QFile::encodeName(dir.filePath("m_wall.3ds")).toStdString()), AI_SUCCESS);
    const auto tds = readMeshFile(dir.filePath("m_wall.3ds"));
    EXPECT_EQ(corners(*tds), want);
}

TEST(MeshFile, CachedByPathAndSharedByObjects)
{
    QTemporaryDir dir;
    write(dir.filePath("m_floor.obj"), kObj);
    Scene sc;
    auto* a = sc.create<Mesh>();
    auto* b = sc.create<Mesh>();
    a->loadFromFile(dir.filePath("m_floor.obj"));
    QFile::remove(dir.filePath("m_floor.obj")); // a second load must not read the file again
    b->loadFromFile(dir.path() + "/./m_floor.obj");
    EXPECT_EQ(a->data(), b->data());
    EXPECT_EQ(sc.meshes().count(), 1);
    EXPECT_EQ(b->fileName(), dir.path() + "/./m_floor.obj");
}

TEST(MeshFile, MissingOrBrokenFilesThrowNamingTheFile)
{
    QTemporaryDir dir;
    write(dir.filePath("broken.obj"), "this is not a mesh\n");
    write(dir.filePath("nofaces.obj"), "v 0 0 0\nv 1 0 0\n");
    Scene sc;
    for (const char* name : {"missing.obj", "broken.obj", "nofaces.obj"}) {
        SCOPED_TRACE(name);
        auto* m = sc.create<Mesh>();
        try {
            m->loadFromFile(dir.filePath(name));
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(dir.filePath(name))) << e.what();
        }
        EXPECT_EQ(m->data(), nullptr);
    }
    EXPECT_EQ(sc.meshes().count(), 0);
}

TEST(MeshFile, PrefetchedFilesAreTakenAsReadAndErrorsComeWhenAsked)
{
    QTemporaryDir dir;
    write(dir.filePath("wall.obj"), kObj);
    write(dir.filePath("mended.obj"), "this is not a mesh\n");
    Scene sc;
    sc.meshes().prefetch({dir.filePath("wall.obj"), dir.filePath("mended.obj"), dir.filePath("missing.obj")});
    // Put right before it is asked for: the load reads it again, whatever the worker found.
    write(dir.filePath("mended.obj"), kObj);

    auto* wall = sc.create<Mesh>();
    wall->loadFromFile(dir.filePath("wall.obj"));
    ASSERT_NE(wall->data(), nullptr);
    EXPECT_EQ(corners(*wall->data()), corners(*readMeshFile(dir.filePath("wall.obj"))));
    auto* mended = sc.create<Mesh>();
    mended->loadFromFile(dir.filePath("mended.obj"));
    EXPECT_NE(mended->data(), nullptr);
    auto* missing = sc.create<Mesh>();
    try {
        missing->loadFromFile(dir.filePath("missing.obj"));
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(dir.filePath("missing.obj"))) << e.what();
    }
    EXPECT_EQ(sc.meshes().reads(), 3);
    EXPECT_EQ(sc.meshes().count(), 2);
}
