// The material library and the image decoder behind it.
#include "core/errors.h"
#include "platform/scene/imagefile.h"
#include "platform/scene/scene.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stb_image_write.h>

using namespace mf;
using namespace mf::scene;

namespace {

// Two-by-two images are enough to tell materials apart by their pixel at (0,0).
QImage solid(QColor c)
{
    QImage img(2, 2, QImage::Format_RGBA8888);
    img.fill(c);
    return img;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fills the 18-byte TGA header. Byte 1 is the colour-map type, 2 the image type, 5 the colour-map
// length, 7 the bits per colour-map entry, 12 and 14 the width and height, 16 the bits per pixel
// and 17 the descriptor. Only the low byte of each 16-bit field is written, so every value must be
// below 256.
QByteArray tgaHeader(int cmapType, int type, int cmapLen, int cmapBits, int w, int h, int bpp, int descriptor)
{
    QByteArray b(18, '\0');
    b[1] = char(cmapType);
    b[2] = char(type);
    b[5] = char(cmapLen);
    b[7] = char(cmapBits);
    b[12] = char(w);
    b[14] = char(h);
    b[16] = char(bpp);
    b[17] = char(descriptor);
    return b;
}

} // namespace

TEST(MaterialLibrary, FirstOfEqualNamesWinsAndUnknownFindsNothing)
{
    MaterialLibrary lib;
    // Every add is counted, duplicates and the empty name included, but find returns the first
    // material registered under a name.
    Material& a = lib.add("spr_door", solid(Qt::red));
    lib.add("other", solid(Qt::blue));
    lib.add("spr_door", solid(Qt::green));
    lib.add("", solid(Qt::white)); // empty lines of a list register too
    EXPECT_EQ(lib.count(), 4);
    EXPECT_EQ(lib.find("spr_door"), &a);
    EXPECT_EQ(lib.find("spr_door")->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_NE(lib.find(""), nullptr);
    EXPECT_EQ(lib.find("---"), nullptr);
    EXPECT_EQ(lib.find("SPR_DOOR"), nullptr); // names match exactly
    lib.clear();
    EXPECT_EQ(lib.find("spr_door"), nullptr);
}

TEST(MaterialLibrary, NewMaterialDefaults)
{
    MaterialLibrary lib;
    Material& m = lib.add("etex_0_0", solid(Qt::red));
    EXPECT_EQ(m.name(), "etex_0_0");
    EXPECT_EQ(m.emission, QVector3D(0, 0, 0));
    EXPECT_EQ(m.diffuse, QVector4D(0.8f, 0.8f, 0.8f, 1.0f));
    EXPECT_TRUE(m.blended);
    EXPECT_TRUE(m.textureEnabled);
    EXPECT_EQ(m.mode, TextureMode::Modulate);
    // A single emission value fills all three colour components.
    m.setEmission(1);
    EXPECT_EQ(m.emission, QVector3D(1, 1, 1));
    const quint64 v = m.imageVersion();
    m.setImage(solid(Qt::blue));
    EXPECT_GT(m.imageVersion(), v);
    // Each added material gets its own id.
    EXPECT_NE(lib.add("x", solid(Qt::red)).id(), m.id());
}

// A slot holding a name looks it up on every resolve. It gives nullptr before the name is
// registered, then the first material under it, and a later duplicate does not replace that one.
// An own material is returned whatever name the slot holds.
TEST(MaterialLibrary, SlotsFollowRegistrationAndOwnMaterials)
{
    Scene sc;
    auto* s = sc.create<HudSprite>();
    s->setMaterialName("loadscr_0");
    EXPECT_EQ(s->materialSlot().resolve(sc.materials()), nullptr); // not there yet: draws nothing
    Material& m = sc.materials().add("loadscr_0", solid(Qt::red));
    EXPECT_EQ(s->materialSlot().resolve(sc.materials()), &m);
    sc.materials().add("loadscr_0", solid(Qt::blue));
    EXPECT_EQ(s->materialSlot().resolve(sc.materials()), &m);
    s->setMaterialName("---");
    EXPECT_EQ(s->materialName(), "---");
    EXPECT_EQ(s->materialSlot().resolve(sc.materials()), nullptr);
    auto own = std::make_shared<Material>("glow");
    s->setOwnMaterial(own);
    EXPECT_EQ(s->materialSlot().resolve(sc.materials()), own.get());
}

TEST(MaterialLibrary, UnreadableImageThrowsNamingTheFileAndAddsNothing)
{
    QTemporaryDir dir;
    MaterialLibrary lib;
    const QString missing = dir.filePath("textures/0/nope.tga");
    try {
        // Adding from a path decodes the file at once, so a missing file throws a GameError whose
        // message includes the full path.
        lib.add("nope", missing);
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.what();
    }
    const QString bad = dir.filePath("bad.png");
    writeBytes(bad, "not a picture");
    EXPECT_THROW(lib.add("bad", bad), GameError);
    // Neither failed add left an entry behind.
    EXPECT_EQ(lib.count(), 0);
}

TEST(ImageFile, DecodesTheFormatsOfTheContent)
{
    QTemporaryDir dir;
    // 2 x 2: red, green / blue, transparent white (top row first).
    const unsigned char px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    // The RLE switch is a global stb setting. It is set back to 0 before the second write so that
    // raw.TGA comes out uncompressed, and an upper-case extension must still decode.
    stbi_write_tga_with_rle = 1;
    ASSERT_TRUE(stbi_write_tga(QFile::encodeName(dir.filePath("rle.tga")).constData(), 2, 2, 4, px));
    stbi_write_tga_with_rle = 0;
    ASSERT_TRUE(stbi_write_tga(QFile::encodeName(dir.filePath("raw.TGA")).constData(), 2, 2, 4, px));
    QImage ref(2, 2, QImage::Format_RGBA8888);
    // The reference is filled row by row through scanLine, 8 bytes being two RGBA pixels, so the
    // layout matches px with its top row first.
    memcpy(ref.bits(), px, 8);
    memcpy(ref.scanLine(1), px + 8, 8);
    ref.save(dir.filePath("ref.png"));
    for (const char* name : {"rle.tga", "raw.TGA", "ref.png"}) {
        SCOPED_TRACE(name);
        const QImage img = decodeImageFile(dir.filePath(name));
        EXPECT_EQ(img.format(), QImage::Format_RGBA8888);
        ASSERT_EQ(img.size(), QSize(2, 2));
        EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0));
        EXPECT_EQ(img.pixelColor(1, 0), QColor(0, 255, 0));
        EXPECT_EQ(img.pixelColor(0, 1), QColor(0, 0, 255));
        EXPECT_EQ(img.pixelColor(1, 1).alpha(), 0);
    }
    // A paletted TGA, rows stored top first (descriptor bit 5), palette BGR.
    QByteArray pal = tgaHeader(1, 1, 2, 24, 2, 1, 8, 0x20);
    // Two 24-bit palette entries in BGR order, red then green, followed by one 8-bit index per
    // pixel, 0 then 1.
    pal += QByteArray("\x00\x00\xff\x00\xff\x00", 6) + QByteArray("\x00\x01", 2);
    writeBytes(dir.filePath("pal.tga"), pal);
    QImage img = decodeImageFile(dir.filePath("pal.tga"));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(1, 0), QColor(0, 255, 0));
    // A 24-bit TGA stored bottom row first, the common case.
    QByteArray up = tgaHeader(0, 2, 0, 0, 1, 2, 24, 0);
    up += QByteArray("\xff\x00\x00", 3) + QByteArray("\x00\x00\xff", 3); // blue (bottom), red (top)
    writeBytes(dir.filePath("up.tga"), up);
    img = decodeImageFile(dir.filePath("up.tga"));
    // The top row was stored last and comes out at y = 0, so the decoder follows the descriptor's
    // row order.
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(0, 1), QColor(0, 0, 255));
    // JPEG through QImage.
    QImage j(8, 8, QImage::Format_RGB32);
    j.fill(QColor(200, 40, 40));
    ASSERT_TRUE(j.save(dir.filePath("h0.jpg")));
    img = decodeImageFile(dir.filePath("h0.jpg"));
    // JPEG is lossy, hence the tolerance. It has no alpha channel, so every pixel decodes fully
    // opaque.
    EXPECT_NEAR(img.pixelColor(4, 4).red(), 200, 8);
    EXPECT_EQ(img.pixelColor(4, 4).alpha(), 255);
}

TEST(ImageFile, BrokenFilesThrowNamingTheFile)
{
    QTemporaryDir dir;
    // The header promises 64x64 at 24 bits but no pixel bytes follow.
    writeBytes(dir.filePath("short.tga"), tgaHeader(0, 2, 0, 0, 64, 64, 24, 0)); // no pixels
    writeBytes(dir.filePath("empty.png"), "");
    // missing.jpg is never written, so all three failures must name their own path: a truncated
    // file, an empty file and an absent one.
    for (const char* name : {"short.tga", "empty.png", "missing.jpg"}) {
        SCOPED_TRACE(name);
        try {
            decodeImageFile(dir.filePath(name));
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(dir.filePath(name))) << e.what();
        }
    }
}
