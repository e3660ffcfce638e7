// Cell meshes. A cell is 20 units a side, z up, centred on the origin: the
// wall and door blocks span -10..10 on every axis (the scene lifts them to
// z 10), the floor is a quad at z 0 facing +z. UVs run 0..1 per face with v
// up, so a wall texture stands upright on every side face.
#include "media.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <QFile>
#include <QtMath>
#include <cmath>
#include <stdexcept>

namespace pack::media {

namespace {

// One vertex carrying its own position, normal and UV, so the OBJ writer can give a vertex, its
// texture coordinate and its normal the same index.
struct V {
    double x, y, z, nx, ny, nz, u, v;
};
// Triangles hold zero-based indices into verts.
struct Mesh {
    std::vector<V> verts;
    std::vector<std::array<unsigned, 3>> tris;
    // Appends four fresh vertices and splits them along the a–c diagonal into two triangles that
    // keep the same winding. On an empty mesh this gives {0,1,2} and {0,2,3}. Faces never share
    // vertices, so each face keeps its own normal and UVs and edges stay hard.
    void quad(V a, V b, V c, V d) // counter-clockwise seen from outside
    {
        // Index that the first of the four new vertices will get.
        unsigned i = unsigned(verts.size());
        verts.insert(verts.end(), {a, b, c, d});
        tris.push_back({i, i + 1, i + 2});
        tris.push_back({i, i + 2, i + 3});
    }
};

// An axis-aligned box, each face mapped 0..1.
void box(Mesh& m, double x0, double y0, double z0, double x1, double y1, double z1, bool caps = true)
{
    // +x, -x, +y, -y side faces: u along the face, v up.
    m.quad({x1, y0, z0, 1, 0, 0, 0, 0}, {x1, y1, z0, 1, 0, 0, 1, 0}, {x1, y1, z1, 1, 0, 0, 1, 1}, {x1, y0, z1, 1, 0, 0, 0, 1});
    m.quad({x0, y1, z0, -1, 0, 0, 0, 0}, {x0, y0, z0, -1, 0, 0, 1, 0}, {x0, y0, z1, -1, 0, 0, 1, 1}, {x0, y1, z1, -1, 0, 0, 0, 1});
    m.quad({x1, y1, z0, 0, 1, 0, 0, 0}, {x0, y1, z0, 0, 1, 0, 1, 0}, {x0, y1, z1, 0, 1, 0, 1, 1}, {x1, y1, z1, 0, 1, 0, 0, 1});
    m.quad({x0, y0, z0, 0, -1, 0, 0, 0}, {x1, y0, z0, 0, -1, 0, 1, 0}, {x1, y0, z1, 0, -1, 0, 1, 1}, {x0, y0, z1, 0, -1, 0, 0, 1});
    // With caps false only the four side faces are made, leaving the top and bottom open.
    if (caps) {
        // Top face, normal +z, u along x and v along y.
        m.quad({x0, y0, z1, 0, 0, 1, 0, 0}, {x1, y0, z1, 0, 0, 1, 1, 0}, {x1, y1, z1, 0, 0, 1, 1, 1}, {x0, y1, z1, 0, 0, 1, 0, 1});
        // Bottom face, normal -z. It starts at y1 so the winding is counter-clockwise seen from
        // below.
        m.quad({x0, y1, z0, 0, 0, -1, 0, 0}, {x1, y1, z0, 0, 0, -1, 1, 0}, {x1, y0, z0, 0, 0, -1, 1, 1}, {x0, y0, z0, 0, 0, -1, 0, 1});
    }
}

// A prism of n sides around the z axis, with caps.
void prism(Mesh& m, int n, double r, double z0, double z1, double v0, double v1)
{
    // Each step adds one side facet plus one wedge of the top fan and one of the bottom fan. The
    // cap centre vertex is therefore repeated n times.
    for (int i = 0; i < n; ++i) {
        // a0 and a1 are the facet's edge angles, and am is its middle. Using the middle angle for
        // the normal makes every facet shade flat: with n 12 each facet spans 30 degrees and the
        // first normal points at 15 degrees.
        double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n, am = (a0 + a1) / 2;
        double nx = std::cos(am), ny = std::sin(am);
        // u wraps once round the prism, and v0..v1 lets the caller use only a band of the texture
        // vertically.
        double u0 = double(i) / n, u1 = double(i + 1) / n;
        V a{r * std::cos(a0), r * std::sin(a0), z0, nx, ny, 0, u0, v0}, b{r * std::cos(a1), r * std::sin(a1), z0, nx, ny, 0, u1, v0};
        V c{r * std::cos(a1), r * std::sin(a1), z1, nx, ny, 0, u1, v1}, d{r * std::cos(a0), r * std::sin(a0), z1, nx, ny, 0, u0, v1};
        m.quad(a, b, c, d);
        // The cap vertices start after the four just added by quad.
        unsigned base = unsigned(m.verts.size());
        // Top wedge: centre, then the a0 edge, then a1, which is counter-clockwise seen from +z.
        // The cap UVs map the disc into a circle of radius 0.5 round (0.5, 0.5) whatever r is.
        m.verts.push_back({0, 0, z1, 0, 0, 1, 0.5, 0.5});
        m.verts.push_back({r * std::cos(a0), r * std::sin(a0), z1, 0, 0, 1, 0.5 + 0.5 * std::cos(a0), 0.5 + 0.5 * std::sin(a0)});
        m.verts.push_back({r * std::cos(a1), r * std::sin(a1), z1, 0, 0, 1, 0.5 + 0.5 * std::cos(a1), 0.5 + 0.5 * std::sin(a1)});
        m.tris.push_back({base, base + 1, base + 2});
        // The bottom wedge lists a1 before a0 so it faces -z.
        m.verts.push_back({0, 0, z0, 0, 0, -1, 0.5, 0.5});
        m.verts.push_back({r * std::cos(a1), r * std::sin(a1), z0, 0, 0, -1, 0.5 + 0.5 * std::cos(a1), 0.5 + 0.5 * std::sin(a1)});
        m.verts.push_back({r * std::cos(a0), r * std::sin(a0), z0, 0, 0, -1, 0.5 + 0.5 * std::cos(a0), 0.5 + 0.5 * std::sin(a0)});
        m.tris.push_back({base + 3, base + 4, base + 5});
    }
}

// Builds the whole OBJ text in memory, then writes it in one call.
void writeObj(const QString& path, const Mesh& m, const QString& comment)
{
    // The comment becomes the file's first '#' line.
    QString s = "# " + comment + "\n";
    // The v, vt and vn blocks use the same order and count, so one index names all three for a
    // vertex.
    for (auto& v : m.verts)
        s += QString("v %1 %2 %3\n").arg(v.x, 0, 'f', 4).arg(v.y, 0, 'f', 4).arg(v.z, 0, 'f', 4);
    for (auto& v : m.verts)
        s += QString("vt %1 %2\n").arg(v.u, 0, 'f', 4).arg(v.v, 0, 'f', 4);
    for (auto& v : m.verts)
        s += QString("vn %1 %2 %3\n").arg(v.nx, 0, 'f', 4).arg(v.ny, 0, 'f', 4).arg(v.nz, 0, 'f', 4);
    // OBJ indices are one-based. A triangle {0,1,2} is written as "f 1/1/1 2/2/2 3/3/3".
    for (auto& t : m.tris)
        s += QString("f %1/%1/%1 %2/%2/%2 %3/%3/%3\n").arg(t[0] + 1).arg(t[1] + 1).arg(t[2] + 1);
    // section('/', 0, -2) drops the last path component, so the file's directory is passed to
    // ensureDir.
    ensureDir(path.section('/', 0, -2));
    QFile f(path);
    // Truncate replaces any existing file. A failed open or a negative write result throws.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(s.toUtf8()) < 0)
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// Wraps the mesh in a one-node, one-mesh, one-material Assimp scene and exports it as 3ds.
void write3ds(const QString& path, const Mesh& m, const char* name)
{
    // Everything allocated with new below is attached to this scene, whose destructor frees it
    // when the function returns.
    aiScene scene;
    scene.mRootNode = new aiNode(name);
    scene.mRootNode->mNumMeshes = 1;
    // The root node refers to mesh 0, the only mesh.
    scene.mRootNode->mMeshes = new unsigned[1]{0};
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1];
    scene.mMaterials[0] = new aiMaterial();
    // The material gets the same name as the mesh.
    aiString mname(name);
    scene.mMaterials[0]->AddProperty(&mname, AI_MATKEY_NAME);
    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh*[1];
    aiMesh* mesh = scene.mMeshes[0] = new aiMesh();
    mesh->mName = aiString(name);
    mesh->mMaterialIndex = 0;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = unsigned(m.verts.size());
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    mesh->mNormals = new aiVector3D[mesh->mNumVertices];
    // There is a single UV channel. Setting mNumUVComponents to 2 leaves the third component, set
    // to 0 below, unused.
    mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
    mesh->mNumUVComponents[0] = 2;
    for (size_t i = 0; i < m.verts.size(); ++i) {
        const V& v = m.verts[i];
        // Coordinates are narrowed from double to float.
        mesh->mVertices[i] = aiVector3D(float(v.x), float(v.y), float(v.z));
        mesh->mNormals[i] = aiVector3D(float(v.nx), float(v.ny), float(v.nz));
        mesh->mTextureCoords[0][i] = aiVector3D(float(v.u), float(v.v), 0);
    }
    mesh->mNumFaces = unsigned(m.tris.size());
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (size_t i = 0; i < m.tris.size(); ++i) {
        aiFace& f = mesh->mFaces[i];
        f.mNumIndices = 3;
        f.mIndices = new unsigned[3]{m.tris[i][0], m.tris[i][1], m.tris[i][2]};
    }
    ensureDir(path.section('/', 0, -2));
    Assimp::Exporter ex;
    // "3ds" is the exporter's format id. On failure, the exporter's error text goes into the
    // exception.
    if (ex.Export(&scene, "3ds", path.toStdString()) != AI_SUCCESS)
        throw std::runtime_error(("cannot write " + path + ": " + ex.GetErrorString()).toStdString());
}

} // namespace

// Registers one job named "meshes"; the five files are built and written only when that job runs.
void addMeshes(Jobs& j)
{
    QString dir = j.out + "/meshes/";
    // dir is captured by value so the job still has it after addMeshes returns.
    j.file("meshes", [dir] {
        Mesh wall;
        box(wall, -10, -10, -10, 10, 10, 10);
        writeObj(dir + "m_wall.obj", wall, "wall block: one cell, centred, z up");
        Mesh door;
        // Same geometry as the wall; only the file name and the header comment differ.
        box(door, -10, -10, -10, 10, 10, 10);
        writeObj(dir + "m_door.obj", door, "door block: the door picture on all four sides");
        Mesh floor;
        // A single quad at z 0 with normal +z and UVs 0..1 across the whole tile.
        floor.quad({-10, -10, 0, 0, 0, 1, 0, 0}, {10, -10, 0, 0, 0, 1, 1, 0}, {10, 10, 0, 0, 0, 1, 1, 1}, {-10, 10, 0, 0, 0, 1, 0, 1});
        writeObj(dir + "m_floor.obj", floor, "floor tile at z 0, facing up");
        // A wall override: a round pillar on a square plinth, for open halls.
        Mesh pillar;
        // Plinth: a 14 x 14 block from z -10 to -7.5.
        box(pillar, -7, -7, -10, 7, 7, -7.5);
        // Shaft: 12 sides, radius 4.5, from z -7.5 to 7.5, taking only v 0.1..0.9 of the texture.
        prism(pillar, 12, 4.5, -7.5, 7.5, 0.1, 0.9);
        // The matching block on top, from 7.5 to 10. The three pieces are separate closed shells
        // in one mesh and meet face to face.
        box(pillar, -7, -7, 7.5, 7, 7, 10);
        // The pillar alone is written as 3ds rather than OBJ.
        write3ds(dir + "m_pillar.3ds", pillar, "pillar");
        // A low wall override: a waist-high parapet with the ceiling open above.
        Mesh low;
        // z -10..-2 is 8 units tall. Once the block is lifted by 10 it spans 0..8, with nothing
        // above it.
        box(low, -10, -10, -10, 10, 10, -2);
        writeObj(dir + "m_lowwall.obj", low, "low wall: a parapet 8 units high");
    });
}

} // namespace pack::media
