// Start-up decodes pictures ahead on worker threads: what the loader gets, and
// the errors it meets, must be the same as decoding each picture when asked.
// The library then keeps a file's picture as its bytes.
#include "core/errors.h"
#include "platform/scene/imagefile.h"
#include "platform/scene/material.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <stb_image_write.h>

using namespace mf;
using namespace mf::scene;

namespace {

class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < 12; ++i) {
            QImage img(8 + i, 4, QImage::Format_RGBA8888);
            img.fill(QColor(i * 20, 255 - i * 20, 7, i % 2 ? 255 : 128));
            ASSERT_TRUE(img.save(file(i)));
        }
        QFile broken(path("broken.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\n not a picture");
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString file(int i) const { return path(QStringLiteral("p%1.png").arg(i)); }

    // The picture, or the message of the error.
    static std::pair<QImage, QString> ask(const QString& p)
    {
        try {
            return {decodeImageFile(p), QString()};
        } catch (const GameError& e) {
            return {QImage(), QString::fromUtf8(e.what())};
        }
    }

    QTemporaryDir dir;
};

TEST_F(DecodeAheadTest, TheLoaderGetsWhatDecodingOnDemandGives)
{
    QStringList asked;
    for (int i = 0; i < 12; ++i)
        asked << file(i);
    asked << path("broken.png") << path("missing.tga");
    std::vector<std::pair<QImage, QString>> alone;
    for (const QString& p : asked)
        alone.push_back(ask(p));
    ASSERT_FALSE(alone[12].second.isEmpty());
    ASSERT_FALSE(alone[13].second.isEmpty());

    // Queued in another order, with one left out: it is decoded when asked.
    QStringList queued = asked;
    std::reverse(queued.begin(), queued.end());
    queued.removeAll(file(5));
    DecodeAhead ahead(queued);
    for (int k = 0; k < asked.size(); ++k) {
        const auto got = ask(asked[k]);
        EXPECT_EQ(got.first, alone[size_t(k)].first) << qPrintable(asked[k]);
        EXPECT_EQ(got.second, alone[size_t(k)].second) << qPrintable(asked[k]);
    }
}

TEST_F(DecodeAheadTest, AFileIsReadOnceWhileOpenAndAgainAfter)
{
    std::optional<DecodeAhead> ahead(std::in_place, QStringList{file(0)});
    const QImage first = decodeImageFile(file(0));
    ASSERT_TRUE(QFile::remove(file(0)));
    const QImage again = decodeImageFile(file(0));
    EXPECT_EQ(again, first); // from the bytes read the first time
    ahead.reset();
    EXPECT_THROW(decodeImageFile(file(0)), GameError);
}

TEST_F(DecodeAheadTest, LibraryKeepsAFilesPictureAsItsBytesSharedByItsMaterials)
{
    MaterialLibrary lib;
    Material& a = lib.add("a", file(3)); // alpha 255
    Material& b = lib.add("b", file(3));
    Material& c = lib.add("c", file(4)); // alpha 128
    ASSERT_TRUE(a.imageSource());
    EXPECT_EQ(a.imageSource(), b.imageSource());
    EXPECT_NE(a.imageSource(), c.imageSource());
    EXPECT_TRUE(a.imageOpaque());
    EXPECT_FALSE(c.imageOpaque());

    // The pixels come back from the bytes, also with the file gone.
    ASSERT_TRUE(QFile::remove(file(3)));
    const QImage before = a.image();
    a.releasePixels();
    EXPECT_EQ(a.image(), before);
    EXPECT_EQ(a.image().size(), QSize(11, 4));

    // Changed in parts, a material's picture is its own and keeps its pixels.
    const quint64 version = b.imageVersion();
    QImage dot(1, 1, QImage::Format_RGBA8888);
    dot.fill(Qt::blue);
    b.setImagePart({0, 0}, dot);
    EXPECT_FALSE(b.imageSource());
    EXPECT_GT(b.imageVersion(), version);
    b.releasePixels();
    EXPECT_EQ(b.image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(b.image().pixelColor(1, 0), before.pixelColor(1, 0));
    EXPECT_EQ(a.image(), before); // the other material of the file is untouched
}

TEST_F(DecodeAheadTest, AKeptTgaIsPackedAndGivesThePictureOfItsFile)
{
    // Tiles of colour, uncompressed: a file that packs well.
    const int w = 96, h = 64;
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uchar(x / 16 * 40), p[1] = uchar(y / 16 * 60), p[2] = uchar((x ^ y) & 0x40), p[3] = x < 8 ? 0 : 255;
        }
    const QString tga = path("big.tga");
    stbi_write_tga_with_rle = 0;
    ASSERT_TRUE(stbi_write_tga(QFile::encodeName(tga).constData(), w, h, 4, px.data()));
    const QImage fromFile = decodeImageFile(tga);

    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when asked");
        std::optional<DecodeAhead> pictures;
        if (ahead)
            pictures.emplace(QStringList{tga, file(0)});
        MaterialLibrary lib;
        Material& m = lib.add("t", tga);
        Material& png = lib.add("p", file(0));
        ASSERT_TRUE(m.imageSource());
        EXPECT_TRUE(m.imageSource()->file.packed);
        EXPECT_LT(m.imageSource()->file.data.size(), QFile(tga).size() / 2);
        EXPECT_FALSE(png.imageSource()->file.packed); // packed already
        EXPECT_FALSE(m.imageOpaque());
        EXPECT_EQ(m.image(), fromFile);
        // The same file again shares the kept bytes.
        EXPECT_EQ(lib.add("t2", tga).imageSource(), m.imageSource());
    }
}

} // namespace
