// The fast decoder of the usual start-up pictures must give, byte for byte,
// what the general decoders give (Qt for PNG, stb_image for TGA), and must
// leave them every file it is not sure of, so errors stay as they were.
#include "core/errors.h"
#include "platform/scene/fastimage.h"
#include "platform/scene/imagefile.h"
#include "support/packdir.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace mf;
using namespace mf::scene;

namespace {

using mf::test::packDir;

// Turns the fast path off for a scope: what the general decoders give.
struct GeneralOnly {
    // setFastDecoding is a switch that stays set until changed, so the destructor turns the fast
    // path back on at the end of the scope. This holds even when an assertion leaves the function
    // early, and later cases are not left on the general decoders.
    GeneralOnly() { setFastDecoding(false); }
    ~GeneralOnly() { setFastDecoding(true); }
};

// The picture through decodeImageBytes, or the message of its error.
std::pair<QImage, QString> decoded(const QString& path, const QByteArray& bytes)
{
    // Only GameError is turned into a message; any other exception passes to the test and fails
    // it.
    try {
        return {decodeImageBytes(path, bytes), QString()};
    } catch (const GameError& e) {
        return {QImage(), e.message()};
    }
}

// Where two pictures first differ, for a failure's message.
std::string difference(const QImage& a, const QImage& b)
{
    // Checking size and format first keeps the pixel loop from reading outside the smaller
    // picture.
    if (a.size() != b.size() || a.format() != b.format())
        return "size or format differs";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16)
                    .toStdString();
    // Only reached when two pictures of the same size and format have equal pixels.
    return "same";
}

void expectSame(const std::pair<QImage, QString>& got, const std::pair<QImage, QString>& want)
{
    // Compared as std::string so gtest prints both messages when they differ; an empty string on
    // each side means both succeeded.
    EXPECT_EQ(got.second.toStdString(), want.second.toStdString());
    // gtest builds the streamed message only when the check fails, so the pixel scan in difference
    // costs nothing on success.
    EXPECT_TRUE(got.first == want.first) << difference(got.first, want.first);
}

// Both modes of the fast path succeed and give the general decoders' size,
// opacity and pixels; so does decodeImageBytes with the fast path on.
void expectSameAsGeneral(const QString& path, const QByteArray& bytes)
{
    // The kind is taken from the extension alone; every name not ending in .tga is handed over as
    // PNG.
    const FastFormat format = path.endsWith(".tga") ? FastFormat::Tga : FastFormat::Png;
    std::pair<QImage, QString> general;
    {
        GeneralOnly off;
        general = decoded(path, bytes);
    }
    // Every picture checked here must be one the general decoders accept, and in RGBA8888, the
    // format the fast path must match.
    ASSERT_TRUE(general.second.isEmpty()) << qPrintable(general.second);
    ASSERT_EQ(general.first.format(), QImage::Format_RGBA8888);

    // With false the fast path only reports size and opacity, and must leave the image null.
    const auto info = decodeFast(bytes, format, false);
    ASSERT_TRUE(info) << "the fast path left it";
    EXPECT_EQ(info->size, general.first.size());
    EXPECT_EQ(info->opaque, imageOpaque(general.first));
    EXPECT_TRUE(info->image.isNull());

    // With true it must also give the pixels, equal to the general decoder's.
    const auto full = decodeFast(bytes, format, true);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size, general.first.size());
    EXPECT_EQ(full->opaque, imageOpaque(general.first));
    ASSERT_EQ(full->image.format(), QImage::Format_RGBA8888);
    EXPECT_TRUE(full->image == general.first) << difference(full->image, general.first);

    // Finally the normal entry point, with the fast path on as usual, must agree too.
    expectSame(decoded(path, bytes), general);
}

// The fast path leaves the file, and decodeImageBytes gives what it gave
// before: the same picture or the same error.
void expectLeftToGeneral(const QString& path, const QByteArray& bytes)
{
    const FastFormat format = path.endsWith(".tga") ? FastFormat::Tga : FastFormat::Png;
    // The fast path must refuse in both modes, or a broken file could get a different picture or
    // error.
    EXPECT_FALSE(decodeFast(bytes, format, false));
    EXPECT_FALSE(decodeFast(bytes, format, true));
    std::pair<QImage, QString> general;
    {
        GeneralOnly off;
        general = decoded(path, bytes);
    }
    // Whatever the general decoders did, success or error message, must come back unchanged with
    // the fast path on.
    expectSame(decoded(path, bytes), general);
}

// ---- PNG written by hand, so every filter type and chunk can be chosen ----

QByteArray be32(quint32 v)
{
    // PNG stores lengths and sizes big-endian, most significant byte first.
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

// The reflected CRC-32 with polynomial 0xedb88320 that PNG uses; (0u - (c & 1)) is all ones when
// the low bit is set, so the polynomial is applied only then.
quint32 crc32(const QByteArray& b)
{
    quint32 c = 0xffffffffu;
    for (const char ch : b) {
        c ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    // The length field counts only the data, while the CRC covers the type and the data.
    return be32(quint32(data.size())) + body + be32(crc32(body));
}

// Varied pixels with flat stretches and gradients, so every predictor of the
// Paeth filter gets picked; `clearAt` is the row with see-through pixels
// (none when out of range).
QImage sample(int w, int h, int clearAt = 1)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The first third of each row keeps red at 200, a flat stretch, while v varies with x,
            // y and a product term.
            const int v = (x * 37 + y * 91 + (x * y) % 7 * 40) & 255;
            // On the clearAt row alpha is (x * 60) & 255, so pixel 0 has alpha 0 and pixel 5 has
            // 300 & 255 = 44; a row index of -1 keeps every pixel opaque.
            const int a = y == clearAt ? (x * 60) & 255 : 255;
            img.setPixelColor(x, y, QColor(x < w / 3 ? 200 : v, (v * 3) & 255, y * 30 & 255, a));
        }
    return img;
}

struct Png {
    int colourType = 6;             // 6 RGBA, 2 RGB
    std::vector<int> filters = {0}; // per row, repeated; 5 is not a filter
    // Only written into IHDR; the pixel data stays in plain row order.
    int interlace = 0;
    QByteArray beforeIdat;          // whole chunks after IHDR
    QByteArray afterIdat;           // whole chunks before IEND
    // The zlib stream is split over this many IDAT chunks.
    int idatPieces = 1;
    std::function<void(QByteArray&)> editStream; // the zlib stream
    QByteArray trailing;            // after IEND
    QSize claimed;                  // the size IHDR gives, when not the picture's
};

QByteArray png(const QImage& img, const Png& o)
{
    // Colour type 2 keeps the first three bytes of each RGBA pixel and drops alpha.
    const int bpp = o.colourType == 6 ? 4 : 3;
    const int w = img.width(), h = img.height();
    QByteArray raw;
    // prev starts as zeros, so the first row sees an all-zero row above it, as PNG defines.
    std::vector<uchar> prev(size_t(w) * bpp, 0), cur(prev.size());
    for (int y = 0; y < h; ++y) {
        const uchar* px = img.constScanLine(y);
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < bpp; ++k)
                cur[size_t(x * bpp + k)] = px[x * 4 + k];
        // The filter list cycles over the rows: with {4, 1, 3} and 9 rows the rows get 4, 1, 3, 4,
        // 1, 3, 4, 1, 3.
        const int f = o.filters[size_t(y) % o.filters.size()];
        raw += char(f);
        for (size_t i = 0; i < cur.size(); ++i) {
            // a is the byte one pixel to the left, b the byte above, c the byte above-left; bytes
            // before the first pixel count as 0.
            const int a = i >= size_t(bpp) ? cur[i - bpp] : 0, b = prev[i], c = i >= size_t(bpp) ? prev[i - bpp] : 0;
            // Any value outside 1 to 4, including 5, writes the raw bytes with that value as the
            // filter byte.
            int pred = 0;
            if (f == 1)
                pred = a;
            else if (f == 2)
                pred = b;
            else if (f == 3)
                pred = (a + b) / 2;
            else if (f == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // On ties Paeth prefers a, then b, then c; the decoder must resolve ties the same
                // way.
                pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            // The difference wraps modulo 256, as the decoder's addition does.
            raw += char(cur[i] - pred);
        }
        prev = cur;
    }
    QByteArray stream = qCompress(raw, 9).mid(4); // qCompress puts the length first
    // Edits happen before the stream is split, so each IDAT still gets a CRC that matches the
    // edited bytes.
    if (o.editStream)
        o.editStream(stream);
    // A claimed size changes only IHDR; the rows still come from the picture, so data and header
    // disagree.
    const QSize size = o.claimed.isValid() ? o.claimed : img.size();
    QByteArray ihdr = be32(quint32(size.width())) + be32(quint32(size.height()));
    // Bit depth 8, then the colour type, then compression and filter method 0, then the interlace
    // flag.
    ihdr += char(8);
    ihdr += char(o.colourType);
    ihdr += QByteArray(2, '\0');
    ihdr += char(o.interlace);
    QByteArray out = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + o.beforeIdat;
    // Ceiling division: a 10-byte stream in 4 pieces gives chunks of 3, 3, 3 and 1 bytes.
    const qsizetype piece = (stream.size() + o.idatPieces - 1) / o.idatPieces;
    for (qsizetype at = 0; at < stream.size(); at += piece)
        out += chunk("IDAT", stream.mid(at, piece));
    return out + o.afterIdat + chunk("IEND", {}) + o.trailing;
}

// What Qt writes itself (palette, 16 bits).
QByteArray savedByQt(const QImage& img)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, "PNG"));
    return b;
}

// The header of a zlib stream claiming a window of 2^(8 + cinfo) bytes.
void claimWindow(QByteArray& s, int cinfo)
{
    // The low nibble 8 is deflate and the high nibble is cinfo, so cinfo 1 claims a 512-byte
    // window.
    s[0] = char(cinfo << 4 | 8);
    const int flg = uchar(s[1]) & 0xe0;
    // The FLEVEL and FDICT bits (0xe0) are kept and FCHECK is recomputed so CMF * 256 + FLG
    // divides by 31. With cinfo 1 and flg 0xc0, 6336 % 31 = 12, so FCHECK is 19 and FLG is 0xd3.
    // The outer % 31 turns 31 into 0.
    s[1] = char(flg | (31 - ((uchar(s[0]) * 256 + flg) % 31)) % 31);
}

// ---- TGA ----

struct Tga {
    int bits = 32;
    bool topFirst = false;
    bool rle = false;
    QByteArray id;
    // Low four bits are alpha bits; bit 0x20 puts the first row at the top.
    int descriptor = -1; // -1: alpha bits and origin from the fields above
    // Cuts from the end of the whole file, so it can split the last packet.
    int cut = 0;         // bytes cut off the end
};

// Run-length packets over the whole picture in file order, so runs go on
// across rows.
QByteArray tga(const QImage& img, const Tga& o)
{
    // A 24-bit file keeps the first three bytes of BGRA, dropping alpha.
    const int bytes = o.bits / 8;
    std::vector<QByteArray> px;
    for (int r = 0; r < img.height(); ++r) {
        // Bottom-first files start with the picture's last row.
        const uchar* row = img.constScanLine(o.topFirst ? r : img.height() - 1 - r);
        for (int x = 0; x < img.width(); ++x) {
            const uchar* p = row + 4 * x;
            const char bgra[4] = {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
            px.emplace_back(bgra, bytes);
        }
    }
    QByteArray data;
    for (size_t i = 0; i < px.size();) {
        if (!o.rle) {
            data += px[i++];
            continue;
        }
        size_t run = 1;
        // A run stops at 128, the most one packet holds, since the count is stored minus one in
        // seven bits.
        while (i + run < px.size() && run < 128 && px[i + run] == px[i])
            ++run;
        if (run > 1) {
            data += char(0x80 | (run - 1));
            data += px[i];
            i += run;
            continue;
        }
        size_t n = 1;
        // A raw packet grows until the next two pixels are equal and can start a run. A B C C
        // gives a raw packet of A and B (header 1), then a run of two C (header 0x81).
        while (i + n < px.size() && n < 128 && !(i + n + 1 < px.size() && px[i + n + 1] == px[i + n]))
            ++n;
        data += char(n - 1);
        for (size_t k = 0; k < n; ++k)
            data += px[i + k];
        i += n;
    }
    QByteArray h(18, '\0');
    h[0] = char(o.id.size());
    // Image type 10 is run-length true colour, 2 uncompressed true colour.
    h[2] = char(o.rle ? 10 : 2);
    // Width and height are 16-bit little-endian at offsets 12 and 14.
    h[12] = char(img.width());
    h[13] = char(img.width() >> 8);
    h[14] = char(img.height());
    h[15] = char(img.height() >> 8);
    h[16] = char(o.bits);
    // By default 32-bit files declare 8 alpha bits and top-first files set 0x20.
    h[17] = char(o.descriptor >= 0 ? o.descriptor : (o.bits == 32 ? 8 : 0) | (o.topFirst ? 0x20 : 0));
    const QByteArray out = h + o.id + data;
    return out.left(out.size() - o.cut);
}

// A bare 18-byte header with no id, for packets written by hand.
QByteArray tgaHeader(int type, int w, int h, int bits, int descriptor)
{
    QByteArray b(18, '\0');
    b[2] = char(type);
    b[12] = char(w);
    b[13] = char(w >> 8);
    b[14] = char(h);
    b[15] = char(h >> 8);
    b[16] = char(bits);
    b[17] = char(descriptor);
    return b;
}

// Flat stretches that run across the ends of rows (and one longer than a
// packet), with distinct pixels between them.
QImage runs(int w, int h, bool clear = true)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    for (int i = 0; i < w * h; ++i) {
        // Blocks of 9 pixels alternate between varied and flat colours; with rows of 13 the blocks
        // cross row ends.
        const int block = i / 9;
        QColor c = block % 2 ? QColor(i * 13 & 255, i * 7 & 255, 90, clear ? i * 29 & 255 : 255)
                             : QColor(block * 40 & 255, 10, 250, 255);
        // Pixels 20 to 199 are one colour: 180 pixels, more than one 128-pixel packet, so a run of
        // 128 and one of 52.
        if (i >= 20 && i < 200)
            c = QColor(1, 2, 3, 255);
        img.setPixelColor(i % w, i / w, c);
    }
    return img;
}

} // namespace

TEST(FastImage, EveryPictureOfThePackIsDecodedFastAndTheSame)
{
    const QString dir = packDir();
    // Skipped, not failed, when the pack has not been built.
    if (!QFile::exists(dir + QStringLiteral("/levels/startmap.map")))
        GTEST_SKIP() << "the content pack is not built";
    int png = 0, tga = 0;
    QDirIterator it(dir, {QStringLiteral("*.png"), QStringLiteral("*.tga")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(qPrintable(path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        expectSameAsGeneral(path, f.readAll());
        (path.endsWith(QLatin1String(".png")) ? png : tga)++;

        // Through the files too, as the decode-ahead workers read them.
        ImageInfo general;
        {
            GeneralOnly off;
            // The file-based path, with the general decoders only, as the reference.
            general = readImageInfo(path);
        }
        const ImageInfo fast = readImageInfo(path);
        EXPECT_EQ(fast.size, general.size);
        EXPECT_EQ(fast.opaque, general.opaque);
        // Besides size and opacity, the file data kept must not depend on the path taken.
        EXPECT_EQ(fast.file, general.file);
    }
    EXPECT_GT(png, 0);
    EXPECT_GT(tga, 0);
}

TEST(FastImage, UsualPngVariantsEqualQt)
{
    const QImage img = sample(23, 9);
    const QImage opaque = sample(17, 6, -1);
    QImage lastClear = sample(5, 4, -1);
    // Only the very last pixel has alpha 254, so an opacity check that stops early would be wrong.
    lastClear.setPixelColor(4, 3, QColor(1, 2, 3, 254));
    Png mixed;
    mixed.filters = {4, 0, 1, 2, 3, 4, 4, 3, 1};
    Png withChunks = mixed;
    withChunks.beforeIdat = chunk("pHYs", be32(2835) + be32(2835) + QByteArray(1, '\1'))
                            + chunk("tEXt", QByteArray("Title\0cards", 11))
                            + chunk("iTXt", QByteArray("Author\0\0\0\0\0me", 14));
    withChunks.afterIdat = chunk("tIME", QByteArray("\x07\xe8\x01\x02\x03\x04\x05", 7))
                           + chunk("zTXt", QByteArray("Note\0\0", 6) + qCompress("hello").mid(4));
    withChunks.idatPieces = 4;
    Png smallWindow; // the whole output fits in the window the stream claims
    // sample(4, 3) gives 3 rows of 1 + 16 bytes, 51 bytes, well inside the 512 bytes claimed.
    smallWindow.editStream = [](QByteArray& s) { claimWindow(s, 1); };

    struct Case {
        const char* name;
        QImage image;
        Png options;
    };
    std::vector<Case> cases;
    for (int ct : {6, 2})
        for (int f = 0; f <= 4; ++f) {
            Png o;
            o.colourType = ct;
            o.filters = {f};
            cases.push_back({ct == 6 ? "rgba, one filter" : "rgb, one filter", img, o});
            // Opaque pictures check that each predictor rebuilds alpha 255 exactly.
            if (ct == 6) // every alpha is 255: each predictor must give 255 back
                cases.push_back({"opaque rgba, one filter", opaque, o});
        }
    cases.push_back({"rgba, filters mixed", img, mixed});
    Png rgbMixed = mixed;
    rgbMixed.colourType = 2;
    cases.push_back({"rgb, filters mixed", img, rgbMixed});
    cases.push_back({"opaque", opaque, mixed});
    for (int f = 0; f <= 4; ++f) {
        Png o;
        o.filters = {f};
        cases.push_back({"only the last pixel shows through, one filter", lastClear, o});
    }
    // At one pixel wide every byte lacks a left neighbour, so a and c are always 0.
    cases.push_back({"one pixel wide", sample(1, 7, 2), mixed});
    cases.push_back({"text, time, resolution, IDAT in pieces", img, withChunks});
    cases.push_back({"small window", sample(4, 3), smallWindow});
    // More than a thread keeps between pictures.
    QImage large(2100, 2100, QImage::Format_RGBA8888);
    large.fill(QColor(10, 20, 30));
    // The single see-through pixel is the last one, so opacity is known only at the end.
    large.setPixelColor(2099, 2099, QColor(1, 2, 3, 4));
    cases.push_back({"large", large, mixed});
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].name << " #" << i);
        expectSameAsGeneral(QStringLiteral("p.png"), png(cases[i].image, cases[i].options));
    }
    // What Qt writes itself is the pack's kind of file.
    expectSameAsGeneral(QStringLiteral("q.png"), savedByQt(img));
}

TEST(FastImage, OtherPngsAreLeftToQt)
{
    const QImage img = sample(23, 9);
    const auto with = [](auto change) {
        Png o;
        o.filters = {4, 1, 3};
        change(o);
        return o;
    };
    const QImage indexed = img.convertToFormat(QImage::Format_Indexed8);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray badCrc = png(img, with([](Png&) {}));
    // IEND takes 12 bytes (length, type, CRC), so size - 13 is the last byte of the last IDAT's
    // CRC.
    badCrc[badCrc.size() - 13] = char(badCrc[badCrc.size() - 13] ^ 1); // the last IDAT's CRC
    QByteArray badIhdrCrc = png(img, with([](Png&) {}));
    // Signature 8 + length 4 + type 4 + 13 bytes of IHDR data puts IHDR's CRC at index 29.
    badIhdrCrc[29] = char(badIhdrCrc[29] ^ 0x80);
    const Case cases[] = {
        {"bad CRC", badCrc},
        {"bad IHDR CRC", badIhdrCrc},
        {"interlaced", png(sample(1, 1), with([](Png& o) { o.interlace = 1; }))},
        {"palette", savedByQt(indexed)},
        {"16 bits", savedByQt(img.convertToFormat(QImage::Format_RGBA64))},
        {"grey", savedByQt(img.convertToFormat(QImage::Format_Grayscale8))},
        {"gAMA", png(img, with([](Png& o) { o.beforeIdat = chunk("gAMA", be32(45455)); }))},
        {"sRGB", png(img, with([](Png& o) { o.beforeIdat = chunk("sRGB", QByteArray(1, '\0')); }))},
        {"tRNS", png(img, with([](Png& o) {
             o.colourType = 2;
             o.beforeIdat = chunk("tRNS", QByteArray("\0\1\0\2\0\3", 6));
         }))},
        {"unknown chunk", png(img, with([](Png& o) { o.afterIdat = chunk("abCd", "x"); }))},
        {"IDAT cut short", png(img, with([](Png& o) { o.editStream = [](QByteArray& s) { s.chop(40); }; }))},
        {"no checksum", png(img, with([](Png& o) { o.editStream = [](QByteArray& s) { s.chop(4); }; }))},
        {"bad checksum", png(img, with([](Png& o) {
             o.editStream = [](QByteArray& s) { s[s.size() - 1] = char(s[s.size() - 1] ^ 1); };
         }))},
        {"data after the stream", png(img, with([](Png& o) { o.editStream = [](QByteArray& s) { s += "xy"; }; }))},
        {"window too small", png(img, with([](Png& o) { o.editStream = [](QByteArray& s) { claimWindow(s, 0); }; }))},
        {"filter 5", png(img, with([](Png& o) { o.filters = {0, 1, 5}; }))},
        {"filter 5 after a see-through row", png(img, with([](Png& o) { o.filters = {0, 1, 2, 3, 4, 0, 0, 0, 5}; }))},
        {"filter 5 in rgb", png(img, with([](Png& o) {
             o.colourType = 2;
             o.filters = {0, 5};
         }))},
        {"data after IEND", png(img, with([](Png& o) { o.trailing = "junk"; }))},
        {"IHDR twice", png(img, with([](Png& o) {
             // A second IHDR, equal to the first, after the real one.
             o.beforeIdat = chunk("IHDR", be32(23) + be32(9) + QByteArray("\x08\x06\0\0\0", 5));
         }))},
        {"enormous", png(img, with([](Png& o) { o.claimed = QSize(5000, 5000); }))},
        {"wider than libpng takes", png(img, with([](Png& o) { o.claimed = QSize(1000001, 1); }))},
        {"no IEND", png(img, with([](Png&) {})).chopped(12)},
        {"signature only", QByteArray("\x89PNG\r\n\x1a\n", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectLeftToGeneral(QStringLiteral("p.png"), c.bytes);
    }

    // IDAT, another chunk, IDAT again.
    const QByteArray whole = png(img, with([](Png& o) { o.idatPieces = 2; }));
    // Finds the second IDAT type and steps back 4 bytes to its length field, so the new chunk goes
    // between the two IDATs.
    const qsizetype second = whole.indexOf("IDAT", whole.indexOf("IDAT") + 4) - 4;
    QByteArray split = whole;
    split.insert(second, chunk("tEXt", QByteArray("a\0b", 3)));
    SCOPED_TRACE("IDAT after another chunk");
    expectLeftToGeneral(QStringLiteral("p.png"), split);
}

TEST(FastImage, UsualTgaVariantsEqualStb)
{
    struct Case {
        const char* name;
        QImage image;
        Tga options;
    };
    std::vector<Case> cases;
    for (int bits : {32, 24})
        for (bool top : {false, true})
            for (bool rle : {false, true}) {
                Tga o;
                o.bits = bits;
                o.topFirst = top;
                o.rle = rle;
                cases.push_back({"plain", runs(13, 17), o});
            }
    Tga id;
    id.rle = true;
    id.id = "made by hand";
    cases.push_back({"with an id field", runs(13, 17), id});
    Tga opaque;
    opaque.rle = true;
    cases.push_back({"opaque", runs(13, 17, false), opaque});
    QImage oneClear = runs(13, 17, false);
    // Pixel 100 is at x 9, y 7, inside the flat stretch 20 to 199.
    oneClear.setPixelColor(100 % 13, 100 / 13, QColor(1, 2, 3, 254)); // inside a run: a packet of its own
    for (bool rle : {false, true}) {
        Tga o;
        o.rle = rle;
        cases.push_back({"one pixel shows through", oneClear, o});
    }
    Tga noAlphaBits; // stb takes the fourth byte as alpha all the same
    noAlphaBits.descriptor = 0;
    // Descriptor 0 also means bottom-first.
    cases.push_back({"32 bits, descriptor without alpha bits", runs(13, 17), noAlphaBits});
    Tga noAlphaBitsRle = noAlphaBits;
    noAlphaBitsRle.rle = true;
    cases.push_back({"32 bits rle, descriptor without alpha bits", runs(13, 17), noAlphaBitsRle});
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].name << " #" << i << " bits " << cases[i].options.bits
                                        << " top " << cases[i].options.topFirst << " rle " << cases[i].options.rle);
        expectSameAsGeneral(QStringLiteral("t.tga"), tga(cases[i].image, cases[i].options));
    }

    // The last packet may run past the picture: the rest is never read.
    const QByteArray header = tgaHeader(10, 2, 2, 32, 8);
    SCOPED_TRACE("packets past the end");
    // 0xff is a run of 128 copies of one pixel; only the first 4 fill the picture.
    expectSameAsGeneral(QStringLiteral("t.tga"), header + QByteArray("\xff\x10\x20\x30\x40", 5));
    // 0x7f is a raw packet of 128 pixels, but only 16 bytes follow, exactly the 4 pixels needed.
    expectSameAsGeneral(QStringLiteral("t.tga"), header + QByteArray("\x7f", 1) + QByteArray(16, '\x55'));
}

TEST(FastImage, OtherTgasAreLeftToStb)
{
    const QImage img = runs(13, 17);
    const auto with = [&](auto change) {
        Tga o;
        change(o);
        return tga(img, o);
    };
    QByteArray paletted(18, '\0'); // two entries, BGR, indices of 8 bits
    // Byte 1 says a colour map is present, byte 2 sets type 1 (colour-mapped), bytes 5 and 7 give
    // 2 entries of 24 bits, and the picture is 2 × 1 with 8-bit indices.
    paletted[1] = 1;
    paletted[2] = 1;
    paletted[5] = 2;
    paletted[7] = 24;
    paletted[12] = 2;
    paletted[14] = 1;
    paletted[16] = 8;
    paletted += QByteArray("\x00\x00\xff\x00\xff\x00\x01\x00", 8);
    QByteArray grey = with([](Tga&) {});
    // Type 3, grey, over data still written as 32-bit colour.
    grey[2] = 3;
    QByteArray sixteen = with([](Tga&) {});
    // 16 bits claimed over data written with 32.
    sixteen[16] = 16;
    QByteArray noWidth = with([](Tga&) {});
    noWidth[12] = noWidth[13] = 0;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"right to left", with([](Tga& o) { o.descriptor = 0x18; })},
        {"interleaved", with([](Tga& o) { o.descriptor = 0x48; })},
        {"run-length cut short", with([](Tga& o) {
             o.rle = true;
             o.cut = 5;
         })},
        {"run-length without its last packet", with([](Tga& o) {
             o.rle = true;
             o.cut = 1;
         })},
        {"run without its pixel", tgaHeader(10, 2, 2, 32, 8) + QByteArray("\x83\x10\x20", 3)},
        {"enormous", tgaHeader(10, 0xffff, 0xffff, 32, 8) + QByteArray("\xff\0\0\0\0", 5)},
        {"raw cut short", with([](Tga& o) { o.cut = 1; })},
        {"id longer than the file", QByteArray(1, '\xff') + with([](Tga&) {}).mid(1, 17)},
        {"paletted", paletted},
        {"grey", grey},
        {"16 bits", sixteen},
        {"no width", noWidth},
        {"header only", with([](Tga&) {}).left(17)},
        {"a PNG named .tga", png(sample(3, 3), Png())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectLeftToGeneral(QStringLiteral("t.tga"), c.bytes);
    }
}
