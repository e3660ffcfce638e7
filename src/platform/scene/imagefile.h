#pragma once
// Decoding of texture files: TGA through stb_image (uncompressed, run-length and
// paletted alike), PNG and JPEG through QImage, the usual PNG and TGA kinds
// first through a faster path that gives the same pictures (fastimage.h). One
// function so every reader of pictures agrees on orientation and format.
#include <QImage>
#include <QString>
#include <QStringList>

namespace mf::scene {

// The picture as RGBA8888, first row at the top. Throws a GameError naming the
// file when it is missing or cannot be decoded. While a decode-ahead is open,
// a picture asked for ahead comes from it (waiting for it when needed), and
// every file is read once.
QImage decodeImageFile(const QString& path);
// The same with the bytes of the file, so the picture can be decoded again
// (decodeImageBytes) without reading the file again.
struct ImageFile {
    QImage image;
    QByteArray bytes;
};
ImageFile readImageFile(const QString& path);
// The picture of a file's bytes; `path` names the file in errors and gives
// the format by its extension, as in decodeImageFile.
QImage decodeImageBytes(const QString& path, const QByteArray& bytes);
// A picture file's bytes as memory keeps them. Run-length TGA data packs to
// about half with zstd; PNG and JPEG are packed already and stay as they are.
struct KeptFile {
    QByteArray data; // the file's bytes, or their zstd frame when packed
    bool packed = false;

    static KeptFile keep(const QString& path, const QByteArray& bytes);
    QByteArray bytes() const;
    bool operator==(const KeptFile&) const = default;
};
// The picture of a kept file, as decodeImageBytes gives it.
QImage decodeKeptFile(const QString& path, const KeptFile& file);
// What a material keeps of a picture file once it is checked: the file
// (decoded again for the upload), the size, and whether every pixel is
// opaque. Decoded and checked like readImageFile, with the same errors; the
// pixels are let go at once, on the worker when a decode-ahead has it.
struct ImageInfo {
    KeptFile file;
    QSize size;
    bool opaque = true;
};
ImageInfo readImageInfo(const QString& path);
// Every pixel has alpha 255.
bool imageOpaque(const QImage& image);

// Start-up decodes its many pictures on worker threads ahead of the loader,
// which still asks for them one by one in its own order: the errors, and where
// they are raised, stay as they were. Workers keep what readImageInfo gives;
// a readImageFile of a picture ahead decodes its kept bytes again. Nothing
// here touches OpenGL.
class DecodeAhead {
public:
    // Opens the decode-ahead and queues `paths` in that order (each once).
    explicit DecodeAhead(const QStringList& paths);
    // Queues more pictures; `first`: before those queued earlier.
    void queue(const QStringList& paths, bool first);
    // Drops what no worker has started, waits for the rest and forgets every
    // picture; decodeImageFile reads files again.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;
};

} // namespace mf::scene
