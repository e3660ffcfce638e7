#include "platform/scene/imagefile.h"
#include "core/errors.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <stb_image.h>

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
    QImage img(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        memcpy(img.scanLine(y), px + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    stbi_image_free(px);
    return img;
}

} // namespace

QImage decodeImageFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw GameError(QStringLiteral("%1: cannot open the image: %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    QString why;
    QImage img;
    if (path.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive)) {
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
        throw GameError(QStringLiteral("%1: cannot decode the image: %2").arg(path, why));
    return img.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace mf::scene
