#include "platform/scene/imagefile.h"
#include "core/errors.h"
#include "platform/scene/fastimage.h"
#include "platform/scene/spares.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QThreadPool>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stb_image.h>
#include <zstd.h>

namespace mf::scene {

namespace {

// stb_image fills a cut-off uncompressed TGA silently; such a file is broken.
bool tgaTruncated(const QByteArray& b)
{
    if (b.size() < 18)
        return true;
    auto u8 = [&](int i) { return int(uchar(b[i])); };
    auto u16 = [&](int i) { return u8(i) | (u8(i + 1) << 8); };
    const int type = u8(2);
    if (type != 1 && type != 2 && type != 3)
        return false; // run-length data: stb checks as it goes
    const qint64 cmap = u8(1) ? qint64(u16(5)) * ((u8(7) + 7) / 8) : 0;
    const qint64 pixels = qint64(u16(12)) * u16(14) * ((u8(16) + 7) / 8);
    return b.size() < 18 + u8(0) + cmap + pixels;
}

QImage decodeWithStb(const QByteArray& bytes, QString* why)
{
    if (tgaTruncated(bytes)) {
        *why = QStringLiteral("the file is cut short");
        return QImage();
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.constData()), int(bytes.size()), &w,
                                        &h, &n, 4);
    if (!px) {
        *why = QString::fromUtf8(stbi_failure_reason());
        return QImage();
    }
    // The decoder's own buffer becomes the image: no second copy of the pixels.
    QImage img(px, w, h, qsizetype(w) * 4, QImage::Format_RGBA8888, [](void* p) { stbi_image_free(p); }, px);
    if (img.isNull()) {
        stbi_image_free(px);
        *why = QStringLiteral("out of memory");
    }
    return img;
}

// The picture (unless only its info was asked for), its file's bytes, size
// and opacity, or the message of the error it raises.
struct Decoded {
    QImage image;
    QByteArray bytes;
    KeptFile kept; // Keep::Info: what memory keeps of the bytes
    QSize size;
    bool opaque = true;
    QString error;
};

enum class Keep { Pixels, Info };

Decoded decodeBytes(const QString& path, const QByteArray& bytes, Keep keep)
{
    const bool tga = path.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive);
    // The usual pictures first; anything else, errors included, is decided below.
    if (auto fast = decodeFast(bytes, tga ? FastFormat::Tga : FastFormat::Png, keep == Keep::Pixels)) {
        if (keep == Keep::Info)
            return {QImage(), QByteArray(), KeptFile::keep(path, bytes), fast->size, fast->opaque, QString()};
        return {std::move(fast->image), bytes, KeptFile(), fast->size, true, QString()};
    }
    QString why;
    QImage img;
    if (tga) {
        img = decodeWithStb(bytes, &why);
    } else {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf);
        img = reader.read();
        if (img.isNull())
            why = reader.errorString();
    }
    if (img.isNull())
        return {QImage(), QByteArray(), KeptFile(), QSize(), true,
                QStringLiteral("%1: cannot decode the image: %2").arg(path, why)};
    if (keep == Keep::Info) {
        const QSize size = img.size();
        const bool opaque = imageOpaque(img);
        img = QImage(); // before the packing: one picture at a time per worker
        return {QImage(), QByteArray(), KeptFile::keep(path, bytes), size, opaque, QString()};
    }
    return {img.convertToFormat(QImage::Format_RGBA8888), bytes, KeptFile(), img.size(), true, QString()};
}

Decoded failed(const QString& message)
{
    return {QImage(), QByteArray(), KeptFile(), QSize(), true, message};
}

Decoded decodeNow(const QString& path, Keep keep)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: cannot open the image: %2").arg(path, f.errorString()));
    // The bytes stay for the upload: read them into a buffer of their size,
    // where readAll() would leave a read chunk of slack behind each file.
    QByteArray bytes(f.size(), Qt::Uninitialized);
    const qint64 got = f.read(bytes.data(), bytes.size());
    if (got < 0)
        return failed(QStringLiteral("%1: cannot read the image: %2").arg(path, f.errorString()));
    bytes.truncate(got);
    return decodeBytes(path, bytes, keep);
}

// The pictures of the open decode-ahead, by path. A picture is decoded by the
// first of a worker and the loader that gets to it.
struct AheadCache {
    enum class State { Queued, Decoding, Done };
    struct Entry {
        State state = State::Queued;
        Decoded result;
    };
    std::mutex mutex;
    std::condition_variable done;
    bool open = false;
    int running = 0; // worker tasks not yet finished
    QHash<QString, std::shared_ptr<Entry>> entries;

    // Claims a queued entry for the caller; false when someone else has it.
    static bool claim(Entry& e)
    {
        if (e.state != State::Queued)
            return false;
        e.state = State::Decoding;
        return true;
    }
    void finish(Entry& e, Decoded d)
    {
        std::lock_guard lock(mutex);
        e.result = std::move(d);
        e.state = State::Done;
        done.notify_all();
    }
};

AheadCache& ahead()
{
    static AheadCache c;
    return c;
}

// The entry of `path` in the open decode-ahead, done (decoded here when no
// worker has started it); null when none is open.
std::shared_ptr<AheadCache::Entry> aheadEntry(const QString& path)
{
    AheadCache& c = ahead();
    std::unique_lock lock(c.mutex);
    if (!c.open)
        return nullptr;
    std::shared_ptr<AheadCache::Entry>& slot = c.entries[path];
    if (!slot)
        slot = std::make_shared<AheadCache::Entry>();
    const std::shared_ptr<AheadCache::Entry> e = slot;
    if (AheadCache::claim(*e)) {
        lock.unlock();
        c.finish(*e, decodeNow(path, Keep::Info));
        lock.lock();
    }
    c.done.wait(lock, [&] { return e->state == AheadCache::State::Done; });
    if (!e->result.error.isEmpty())
        throw GameError(e->result.error);
    return e;
}

} // namespace

bool imageOpaque(const QImage& image)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return true;
    // The decoders' usual formats are read as they are; others are converted.
    const bool argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage px = argb ? image : image.convertToFormat(QImage::Format_RGBA8888);
    const int w = px.width(), h = px.height();
    for (int y = 0; y < h; ++y) {
        if (argb) {
            const auto* row = reinterpret_cast<const QRgb*>(px.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(row[x]) != 255)
                    return false;
        } else {
            const uchar* row = px.constScanLine(y);
            for (int x = 0; x < w; ++x)
                if (row[4 * x + 3] != 255)
                    return false;
        }
    }
    return true;
}

QImage decodeImageFile(const QString& path)
{
    return readImageFile(path).image;
}

QImage decodeImageBytes(const QString& path, const QByteArray& bytes)
{
    Decoded d = decodeBytes(path, bytes, Keep::Pixels);
    if (!d.error.isEmpty())
        throw GameError(d.error);
    return d.image;
}

namespace {

// A fresh zstd context zeroes its tables for every file.
struct Packer {
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ~Packer() { ZSTD_freeCCtx(cctx); }
};

Spares<Packer>& sparePackers()
{
    static Spares<Packer> s;
    return s;
}

} // namespace

KeptFile KeptFile::keep(const QString& path, const QByteArray& bytes)
{
    KeptFile k{bytes, false};
    if (!path.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive) || bytes.size() < 4096)
        return k;
    // Level 1: about half the size for a few milliseconds per megabyte.
    QByteArray packed(qsizetype(ZSTD_compressBound(size_t(bytes.size()))), Qt::Uninitialized);
    Spares<Packer>::Lease packer(sparePackers());
    if (!packer->cctx)
        return k;
    const size_t n = ZSTD_compressCCtx(packer->cctx, packed.data(), size_t(packed.size()), bytes.constData(),
                                       size_t(bytes.size()), 1);
    // Not worth unpacking for less than an eighth.
    if (ZSTD_isError(n) || n > size_t(bytes.size()) - size_t(bytes.size()) / 8)
        return k;
    packed.truncate(qsizetype(n));
    packed.squeeze();
    return {packed, true};
}

QByteArray KeptFile::bytes() const
{
    if (!packed)
        return data;
    const unsigned long long size = ZSTD_getFrameContentSize(data.constData(), size_t(data.size()));
    QByteArray out;
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > (1ull << 31))
        return out;
    out.resize(qsizetype(size));
    const size_t n = ZSTD_decompress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()));
    if (ZSTD_isError(n) || n != size)
        out.clear();
    return out;
}

QImage decodeKeptFile(const QString& path, const KeptFile& file)
{
    return decodeImageBytes(path, file.bytes());
}

ImageFile readImageFile(const QString& path)
{
    if (const auto e = aheadEntry(path)) { // the worker kept the bytes, not the pixels
        const QByteArray bytes = e->result.kept.bytes();
        return {decodeImageBytes(path, bytes), bytes};
    }
    Decoded d = decodeNow(path, Keep::Pixels);
    if (!d.error.isEmpty())
        throw GameError(d.error);
    return {d.image, d.bytes};
}

ImageInfo readImageInfo(const QString& path)
{
    if (const auto e = aheadEntry(path))
        return {e->result.kept, e->result.size, e->result.opaque};
    Decoded d = decodeNow(path, Keep::Info);
    if (!d.error.isEmpty())
        throw GameError(d.error);
    return {std::move(d.kept), d.size, d.opaque};
}

DecodeAhead::DecodeAhead(const QStringList& paths)
{
    {
        std::lock_guard lock(ahead().mutex);
        ahead().open = true;
    }
    keepDecodeBuffers(true);
    sparePackers().keep(true);
    queue(paths, false);
}

void DecodeAhead::queue(const QStringList& paths, bool first)
{
    AheadCache& c = ahead();
    std::lock_guard lock(c.mutex);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (const QString& path : paths) {
        std::shared_ptr<AheadCache::Entry>& slot = c.entries[path];
        if (slot)
            continue;
        slot = std::make_shared<AheadCache::Entry>();
        ++c.running;
        pool->start([path, e = slot] {
            AheadCache& c = ahead();
            bool mine;
            {
                std::lock_guard lock(c.mutex);
                mine = AheadCache::claim(*e);
            }
            if (mine)
                c.finish(*e, decodeNow(path, Keep::Info));
            std::lock_guard lock(c.mutex);
            --c.running;
            c.done.notify_all();
        }, first ? 1 : 0);
    }
}

DecodeAhead::~DecodeAhead()
{
    AheadCache& c = ahead();
    std::unique_lock lock(c.mutex);
    for (const auto& e : std::as_const(c.entries))
        if (e->state == AheadCache::State::Queued)
            e->state = AheadCache::State::Done; // nobody will ask for it now
    c.done.wait(lock, [&] { return c.running == 0; });
    c.open = false;
    c.entries.clear();
    keepDecodeBuffers(false);
    sparePackers().keep(false);
}

} // namespace mf::scene
