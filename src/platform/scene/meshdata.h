#pragma once
// Triangle meshes read from OBJ or 3DS with assimp. The file's own materials are
// ignored (the object names one library material), its UVs kept, and its
// coordinates taken as they stand: no axis conversion, z is up in the game.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <future>
#include <map>
#include <memory>
#include <vector>

namespace mf::scene {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    QString path;
    quint64 id = 0; // unique for the run; the renderer shares GPU buffers by it
    std::vector<MeshVertex> vertices;
    std::vector<quint32> indices; // triangles
    QVector3D boundsMin, boundsMax;
    float radius = 0.0f; // of the bounding sphere around the local origin
};

// Reads a mesh file now; throws a GameError naming the file when it is missing,
// unreadable or holds no triangles.
std::shared_ptr<const MeshData> readMeshFile(const QString& path);

// Meshes by path: a file is read once and every object that loads it shares it.
// A file that failed is not read again while it stays as it was (a level may
// name one broken mesh in a thousand cells): its error is raised again.
class MeshCache {
public:
    std::shared_ptr<const MeshData> load(const QString& path);
    // Starts reading files not yet known on a worker thread; load() takes
    // what it read. A file that fails there is read again by load(), so its error
    // comes where and as it always did.
    void prefetch(const QStringList& paths);
    int count() const { return int(byPath_.size()); }
    // Files read (or tried) so far.
    int reads() const { return reads_; }
    void clear()
    {
        byPath_.clear();
        failed_.clear();
        pending_.clear();
        readers_.clear(); // waits for the reader
    }

private:
    struct Failure {
        QString message;
        bool existed = false;
        qint64 size = 0;
        qint64 modified = 0;
    };
    static Failure stamp(const QString& key);
    QHash<QString, std::shared_ptr<const MeshData>> byPath_;
    QHash<QString, Failure> failed_;
    std::map<QString, std::future<std::shared_ptr<const MeshData>>> pending_;
    std::vector<std::future<void>> readers_; // last: goes first, waiting for the reader
    int reads_ = 0;
};

} // namespace mf::scene
