/*
 * Reads triangle meshes with assimp into flat vertex and index arrays, and caches them by absolute
 * path. readMeshFile walks the node tree through collect, which appends each triangle mesh's
 * vertices in one frame and shifts its indices past the vertices already gathered, then computes
 * bounds and a radius. MeshCache::load returns a cached mesh, or throws a remembered error again
 * while the file's stamp is unchanged, or takes a prefetched result, or reads the file now.
 * prefetch queues unknown paths for one background task whose futures load consumes.
 */
#include "platform/scene/meshdata.h"
#include "core/errors.h"

#include <QDateTime>
#include <QFileInfo>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <atomic>
#include <cmath>

namespace mf::scene {

namespace {

// Incremented by every read, including reads on prefetch's worker thread, so it is atomic. Ids
// start at 1, so an unread MeshData's default of 0 is never used.
std::atomic<quint64> nextMeshId{1};

// Collects every mesh under the node with the transforms of the nodes below the
// root. The root's own transform is the importer's axis conversion (3DS), which
// we do not want: mesh coordinates are game coordinates as they stand.
void collect(const aiScene* sc, const aiNode* node, const aiMatrix4x4& parent, bool isRoot, MeshData& out)
{
    // The root passes the incoming matrix (identity from readMeshFile) through unchanged, which
    // drops its transform. Below the root, parent times child applies the child's transform first.
    const aiMatrix4x4 m = isRoot ? parent : parent * node->mTransformation;
    // Normals use the inverse transpose of the 3x3 part, so they stay perpendicular to surfaces
    // under non-uniform scale.
    aiMatrix3x3 nm(m);
    nm.Inverse().Transpose();
    for (unsigned k = 0; k < node->mNumMeshes; ++k) {
        const aiMesh* mesh = sc->mMeshes[node->mMeshes[k]];
        // Meshes without triangles are skipped. Faces that are not triangles inside a kept mesh
        // are filtered out below.
        if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
            continue;
        // File indices are relative to their own mesh. For example, a second mesh read after 120
        // vertices has its index 0 written as 120.
        const quint32 base = quint32(out.vertices.size());
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
            const aiVector3D p = m * mesh->mVertices[i];
            // A mesh without normals gets +z for every vertex.
            aiVector3D n = mesh->HasNormals() ? nm * mesh->mNormals[i] : aiVector3D(0, 0, 1);
            n.NormalizeSafe();
            MeshVertex v{p.x, p.y, p.z, n.x, n.y, n.z, 0, 0};
            // Only the first UV channel is kept. Without it, u and v stay 0.
            if (mesh->HasTextureCoords(0)) {
                v.u = mesh->mTextureCoords[0][i].x;
                v.v = mesh->mTextureCoords[0][i].y;
            }
            out.vertices.push_back(v);
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            // Only three-index faces are written, so indices always come in whole triangles.
            if (face.mNumIndices != 3)
                continue;
            for (int i = 0; i < 3; ++i)
                out.indices.push_back(base + face.mIndices[i]);
        }
    }
    // Children receive this node's accumulated matrix and are never treated as the root.
    for (unsigned c = 0; c < node->mNumChildren; ++c)
        collect(sc, node->mChildren[c], m, false, out);
}

} // namespace

std::shared_ptr<const MeshData> readMeshFile(const QString& path)
{
    // This check comes first so that a missing file gets its own message instead of the
    // importer's.
    if (!QFileInfo(path).isFile())
        throw GameError(QStringLiteral("%1: mesh file not found").arg(path));
    Assimp::Importer importer;
    // Triangulate splits polygons so collect's three-index filter keeps them. GenNormals fills
    // normals a mesh lacks. JoinIdenticalVertices lets faces share vertices.
    const aiScene* sc = importer.ReadFile(QFile::encodeName(path).toStdString(),
                                          aiProcess_Triangulate | aiProcess_GenNormals |
                                              aiProcess_JoinIdenticalVertices | aiProcess_SortByPType);
    // The scene belongs to the importer and dies with it at the end of this function, so collect
    // copies everything into MeshData.
    if (!sc || !sc->mRootNode)
        throw GameError(QStringLiteral("%1: cannot read the mesh: %2")
                            .arg(path, QString::fromUtf8(importer.GetErrorString())));
    auto data = std::make_shared<MeshData>();
    data->path = path;
    data->id = nextMeshId++;
    collect(sc, sc->mRootNode, aiMatrix4x4(), true, *data);
    // A file holding only points or lines fails here, after it has already taken an id.
    if (data->indices.empty())
        throw GameError(QStringLiteral("%1: the mesh has no triangles").arg(path));
    // Bounds start inverted at infinity so the first vertex sets both corners. The radius is
    // measured from the local origin, not the box centre: vertices (3,4,0) and (-1,0,0) give
    // radius 5.
    QVector3D lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    float r2 = 0;
    for (const MeshVertex& v : data->vertices) {
        lo = QVector3D(std::min(lo.x(), v.px), std::min(lo.y(), v.py), std::min(lo.z(), v.pz));
        hi = QVector3D(std::max(hi.x(), v.px), std::max(hi.y(), v.py), std::max(hi.z(), v.pz));
        r2 = std::max(r2, v.px * v.px + v.py * v.py + v.pz * v.pz);
    }
    data->boundsMin = lo;
    data->boundsMax = hi;
    data->radius = std::sqrt(r2);
    return data;
}

// A missing file records only existed = false, with size and time left at 0.
MeshCache::Failure MeshCache::stamp(const QString& key)
{
    const QFileInfo fi(key);
    Failure f;
    f.existed = fi.exists();
    if (f.existed) {
        f.size = fi.size();
        f.modified = fi.lastModified().toMSecsSinceEpoch();
    }
    return f;
}

std::shared_ptr<const MeshData> MeshCache::load(const QString& path)
{
    // Absolute keys let two relative spellings of one file share a single entry.
    const QString key = QFileInfo(path).absoluteFilePath();
    auto it = byPath_.constFind(key);
    if (it != byPath_.cend())
        return *it;
    // A file put right since it failed is read again.
    auto bad = failed_.constFind(key);
    if (bad != failed_.cend()) {
        const Failure now = stamp(key);
        // An identical stamp means the file is unchanged, so the old message is thrown without a
        // read. Any change, including the file appearing or vanishing, drops the entry and reads
        // again.
        if (now.existed == bad->existed && now.size == bad->size && now.modified == bad->modified)
            throw GameError(bad->message);
        failed_.erase(bad);
    }
    // This is counted before the read, so failed tries and prefetched results each count once.
    ++reads_;
    std::shared_ptr<const MeshData> data;
    // The future leaves pending_ before get() waits on it, so a prefetched result is never taken
    // twice.
    if (auto ahead = pending_.find(key); ahead != pending_.end()) {
        std::future<std::shared_ptr<const MeshData>> f = std::move(ahead->second);
        pending_.erase(ahead);
        try {
            data = f.get();
        } catch (const std::exception&) {
            // Read again below: the error and the file's stamp come from now.
        }
    }
    try {
        if (!data)
            data = readMeshFile(path);
        // Only a successful read is inserted, so byPath_ never maps a key to a null mesh.
        byPath_.insert(key, data);
        return data;
    } catch (const std::exception& e) {
        // The stamp is taken after the failure, so a later edit is compared against the state that
        // failed.
        Failure f = stamp(key);
        f.message = QString::fromUtf8(e.what());
        failed_.insert(key, f);
        throw;
    }
}

void MeshCache::prefetch(const QStringList& paths)
{
    // One reader takes the files in turn: the mesh reader fills a 16 MB
    // buffer for each OBJ file, and one thread reuses its pages where readers
    // side by side would each map and zero fresh ones.
    std::vector<std::pair<QString, std::promise<std::shared_ptr<const MeshData>>>> jobs;
    for (const QString& path : paths) {
        const QString key = QFileInfo(path).absoluteFilePath();
        // Each path gets at most one future.
        if (byPath_.contains(key) || failed_.contains(key) || pending_.count(key))
            continue;
        jobs.emplace_back(path, std::promise<std::shared_ptr<const MeshData>>());
        // The future is stored before the task starts, so load can find it immediately and block
        // on it.
        pending_.emplace(key, jobs.back().second.get_future());
    }
    if (jobs.empty())
        return;
    // The lambda owns jobs and reads them in the given order. Each call starts its own task. A
    // std::async future blocks in its destructor, which is how clear() and destruction wait for
    // the reader.
    readers_.push_back(std::async(std::launch::async, [jobs = std::move(jobs)]() mutable {
        for (auto& [path, result] : jobs) {
            try {
                result.set_value(readMeshFile(path));
            } catch (...) {
                // The exception is stored for get() to rethrow. load catches it and reads the file
                // again.
                result.set_exception(std::current_exception());
            }
        }
    }));
}

} // namespace mf::scene
