#include "platform/scene/fastimage.h"
#include "platform/scene/spares.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mf::scene {

namespace {

std::atomic<bool> fastOn{true};

// Above this many pixels a picture is left to the general decoders, whose
// own limits (Qt's allocation limit, libpng's and stb's sizes) then apply.
constexpr quint64 kMaxPixels = quint64(1) << 24;
// Buffers up to this size are kept for the next picture; a larger picture
// gets buffers of its own.
constexpr size_t kKeptBuffer = size_t(16) << 20;

// What a decoder keeps between pictures while start-up decodes its many:
// fresh buffers for every picture cost a page fault per page touched.
struct DecodeBuffers {
    struct Buffer {
        std::unique_ptr<uchar[]> data;
        size_t size = 0;
        // `n` bytes: this buffer, grown as needed, or for a very large
        // picture one of its own that `own` frees after it. Null when out
        // of memory.
        uchar* get(size_t n, std::unique_ptr<uchar[]>& own)
        {
            if (n <= size)
                return data.get();
            if (n > kKeptBuffer) {
                own.reset(new (std::nothrow) uchar[n]);
                return own.get();
            }
            const size_t grown = std::max(n, std::min(size * 2, kKeptBuffer));
            data.reset(new (std::nothrow) uchar[grown]);
            size = data ? grown : 0;
            return data.get();
        }
    };
    Buffer raw;        // inflated rows, each with its filter byte
    Buffer compressed; // the IDAT chunks end to end, when there are several
    libdeflate_decompressor* inflater = nullptr;
    ~DecodeBuffers()
    {
        if (inflater)
            libdeflate_free_decompressor(inflater);
    }
};

Spares<DecodeBuffers>& spareBuffers()
{
    static Spares<DecodeBuffers> s;
    return s;
}

quint32 be32(const uchar* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

constexpr quint32 tag(const char (&s)[5])
{
    return quint32(uchar(s[0])) << 24 | quint32(uchar(s[1])) << 16 | quint32(uchar(s[2])) << 8 | uchar(s[3]);
}

uchar paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter into `out`, which may be `in` itself. `prev` is the
// row above, already undone, or null for the first row (taken as zeros).
// False for a filter type PNG does not have.
bool unfilter(uchar filter, const uchar* in, const uchar* prev, uchar* out, size_t n, size_t bpp)
{
    switch (filter) {
    case 0:
        if (out != in)
            std::memcpy(out, in, n);
        return true;
    case 2:
        if (prev) {
            for (size_t i = 0; i < n; ++i)
                out[i] = uchar(in[i] + prev[i]);
            return true;
        }
        if (out != in)
            std::memcpy(out, in, n);
        return true;
    case 3:
        if (prev) {
            for (size_t i = 0; i < bpp; ++i)
                out[i] = uchar(in[i] + (prev[i] >> 1));
            for (size_t i = bpp; i < n; ++i)
                out[i] = uchar(in[i] + ((out[i - bpp] + prev[i]) >> 1));
        } else {
            for (size_t i = 0; i < bpp; ++i)
                out[i] = in[i];
            for (size_t i = bpp; i < n; ++i)
                out[i] = uchar(in[i] + (out[i - bpp] >> 1));
        }
        return true;
    case 4:
        if (prev) {
            for (size_t i = 0; i < bpp; ++i)
                out[i] = uchar(in[i] + prev[i]);
            for (size_t i = bpp; i < n; ++i)
                out[i] = uchar(in[i] + paeth(out[i - bpp], prev[i], prev[i - bpp]));
            return true;
        }
        [[fallthrough]]; // with a row of zeros above, Paeth predicts the left byte
    case 1:
        for (size_t i = 0; i < bpp; ++i)
            out[i] = in[i];
        for (size_t i = bpp; i < n; ++i)
            out[i] = uchar(in[i] + out[i - bpp]);
        return true;
    default:
        return false;
    }
}

#if defined(__SSE2__)
// RGBA rows a pixel at a time, the four channels side by side in 16-bit
// lanes: Average and Paeth are the costly filters, each pixel waiting for
// its left neighbour.
bool unfilterRgba(uchar filter, const uchar* in, const uchar* prev, uchar* out, size_t n)
{
    if (!prev || filter == 0 || filter == 1 || filter == 2)
        return unfilter(filter, in, prev, out, n, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xff);
    const auto load = [&](const uchar* p) {
        int v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
    };
    const auto store = [&](uchar* p, __m128i v) {
        const int w = _mm_cvtsi128_si32(_mm_packus_epi16(v, zero));
        std::memcpy(p, &w, 4);
    };
    __m128i a = zero; // the pixel to the left, undone
    if (filter == 3) {
        for (size_t i = 0; i < n; i += 4) {
            a = _mm_and_si128(_mm_add_epi16(load(in + i), _mm_srli_epi16(_mm_add_epi16(a, load(prev + i)), 1)), low);
            store(out + i, a);
        }
        return true;
    }
    if (filter != 4)
        return false;
    __m128i c = zero; // the pixel above-left
    const auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    const auto pick = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    for (size_t i = 0; i < n; i += 4) {
        const __m128i b = load(prev + i);
        const __m128i pbs = _mm_sub_epi16(a, c), pas = _mm_sub_epi16(b, c);
        const __m128i pa = abs16(pas), pb = abs16(pbs), pc = abs16(_mm_add_epi16(pas, pbs));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // ties go to a, then b, then c
        __m128i nearest = pick(_mm_cmpeq_epi16(least, pc), c, b);
        nearest = pick(_mm_cmpeq_epi16(least, pb), b, nearest);
        nearest = pick(_mm_cmpeq_epi16(least, pa), a, nearest);
        a = _mm_and_si128(_mm_add_epi16(load(in + i), nearest), low);
        c = b;
        store(out + i, a);
    }
    return true;
}
#else
bool unfilterRgba(uchar filter, const uchar* in, const uchar* prev, uchar* out, size_t n)
{
    return unfilter(filter, in, prev, out, n, 4);
}
#endif

// The stored alpha byte that makes a pixel opaque, when the pixels to its
// left, above and above-left have alpha `a`, `b` and `c`.
uchar opaqueAlpha(uchar filter, int a, int b, int c)
{
    const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) >> 1 : filter == 4 ? paeth(a, b, c) : 0;
    return uchar(255 - predicted);
}

// Whether every pixel of a filtered RGBA row is opaque, given that every
// pixel above is. Up to the first pixel that shows through, each filter
// predicts from alphas of 255 (0 off the picture), so the stored bytes need
// no undoing, only comparing.
bool filteredRowOpaque(uchar filter, const uchar* row, bool first, size_t width)
{
    const int up = first ? 0 : 255;
    if (row[3] != opaqueAlpha(filter, 0, up, 0))
        return false;
    const quint32 want = quint32(opaqueAlpha(filter, 255, up, up)) << 24;
    quint32 diff = 0;
    for (size_t x = 1; x < width; ++x)
        diff |= (qFromLittleEndian<quint32>(row + 4 * x) & 0xff000000u) ^ want;
    return diff == 0;
}

// 8-bit RGB or RGBA, not interlaced, with only the chunks that leave Qt's
// pixels alone. Every check libpng or zlib could fail on, and a few more,
// sends the file back to Qt.
std::optional<FastPicture> decodePng(const uchar* d, size_t n, bool pixels)
{
    static const uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 8 + 25 || std::memcmp(d, signature, 8) != 0)
        return std::nullopt;

    const uchar* firstIdat = nullptr;
    size_t idatCount = 0, idatTotal = 0;
    bool idatOver = false, ended = false;
    quint32 width = 0, height = 0;
    int channels = 0;
    size_t pos = 8;
    while (pos < n && !ended) {
        if (n - pos < 12)
            return std::nullopt;
        const uchar* c = d + pos;
        const quint32 length = be32(c);
        // libpng refuses any chunk above this (IDAT may be longer only for
        // very large pictures).
        if (length > 8000000 || length > n - pos - 12)
            return std::nullopt;
        if (libdeflate_crc32(0, c + 4, length + 4) != be32(c + 8 + length))
            return std::nullopt;
        const quint32 type = be32(c + 4);
        const uchar* data = c + 8;
        if (pos == 8) {
            if (type != tag("IHDR") || length != 13)
                return std::nullopt;
            width = be32(data);
            height = be32(data + 4);
            // bit depth 8, RGB or RGBA, the only compression and filter
            // methods, no interlace
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] || data[11] || data[12])
                return std::nullopt;
            channels = data[9] == 6 ? 4 : 3;
            if (width == 0 || height == 0 || width > 1000000 || height > 1000000
                || quint64(width) * height > kMaxPixels)
                return std::nullopt;
        } else if (type == tag("IDAT")) {
            if (idatOver)
                return std::nullopt;
            if (idatCount++ == 0)
                firstIdat = data;
            idatTotal += length;
        } else if (type == tag("IEND")) {
            if (length != 0 || idatCount == 0)
                return std::nullopt;
            ended = true;
        } else if (type == tag("pHYs") || type == tag("tEXt") || type == tag("zTXt") || type == tag("iTXt")
                   || type == tag("tIME")) {
            // resolution, text and time: Qt keeps them beside the pixels
            idatOver = idatCount > 0;
        } else {
            return std::nullopt; // colour space, transparency, palette, unknown...
        }
        pos += 12 + size_t(length);
    }
    if (!ended || pos != n)
        return std::nullopt;

    const size_t rowBytes = size_t(width) * channels;
    const size_t stride = rowBytes + 1;
    const size_t rawSize = stride * height;
    Spares<DecodeBuffers>::Lease lease(spareBuffers());
    DecodeBuffers& tb = *lease;
    std::unique_ptr<uchar[]> ownCompressed, ownRaw;
    const uchar* z = firstIdat;
    if (idatCount > 1) {
        uchar* joined = tb.compressed.get(idatTotal, ownCompressed);
        if (!joined)
            return std::nullopt;
        size_t at = 0;
        for (size_t p = 8; at < idatTotal;) {
            const quint32 length = be32(d + p);
            if (be32(d + p + 4) == tag("IDAT")) {
                std::memcpy(joined + at, d + p + 8, length);
                at += length;
            }
            p += 12 + size_t(length);
        }
        z = joined;
    }
    // zlib, unless told otherwise, keeps only the window the stream's header
    // declares and refuses a match reaching further back; libdeflate does not
    // look. The two agree while the whole output fits in that window.
    if (idatTotal < 2 || ((z[0] >> 4) < 7 && rawSize > (size_t(1) << ((z[0] >> 4) + 8))))
        return std::nullopt;
    if (!tb.inflater && !(tb.inflater = libdeflate_alloc_decompressor()))
        return std::nullopt;
    uchar* raw = tb.raw.get(rawSize, ownRaw);
    if (!raw)
        return std::nullopt;
    size_t used = 0;
    // Exactly the rows, and nothing after the stream.
    if (libdeflate_zlib_decompress_ex(tb.inflater, z, idatTotal, raw, rawSize, &used, nullptr) != LIBDEFLATE_SUCCESS
        || used != idatTotal)
        return std::nullopt;

    FastPicture pic;
    pic.size = QSize(int(width), int(height));
    if (pixels) {
        QImage img(int(width), int(height), QImage::Format_RGBA8888);
        if (img.isNull())
            return std::nullopt;
        uchar* bits = img.bits();
        const qsizetype bpl = img.bytesPerLine();
        uchar a = 255;
        for (size_t y = 0; y < height; ++y) {
            uchar* in = raw + y * stride + 1;
            uchar* out = bits + y * bpl;
            if (channels == 4) {
                if (!unfilterRgba(in[-1], in, y ? out - bpl : nullptr, out, rowBytes))
                    return std::nullopt;
                for (size_t x = 0; x < width; ++x)
                    a &= out[4 * x + 3];
            } else {
                if (!unfilter(in[-1], in, y ? in - stride : nullptr, in, rowBytes, 3))
                    return std::nullopt;
                for (size_t x = 0; x < width; ++x) {
                    out[4 * x] = in[3 * x];
                    out[4 * x + 1] = in[3 * x + 1];
                    out[4 * x + 2] = in[3 * x + 2];
                    out[4 * x + 3] = 255;
                }
            }
        }
        pic.opaque = a == 255;
        pic.image = std::move(img);
        return pic;
    }
    // Only the opacity; once a pixel shows through only the filter types are
    // left to check.
    for (size_t y = 0; y < height; ++y) {
        const uchar* in = raw + y * stride + 1;
        if (in[-1] > 4)
            return std::nullopt;
        if (channels == 4 && pic.opaque)
            pic.opaque = filteredRowOpaque(in[-1], in, y == 0, width);
    }
    return pic;
}

// Where the TGA's pixels go, in file order: into the picture's rows, or only
// through the opacity check.
class TgaSink {
public:
    TgaSink(QImage* image, int width, int height, bool topFirst, int bytesPer)
        : image_(image), width_(width), height_(height), topFirst_(topFirst), bytesPer_(bytesPer)
    {
        if (image_) {
            bits_ = image_->bits();
            bpl_ = image_->bytesPerLine();
            row_ = rowAt(0);
        }
    }
    bool opaque() const { return alpha_ == 255; }

    // `count` pixels as stored, BGR(A).
    void copy(const uchar* in, size_t count)
    {
        if (!image_) {
            if (bytesPer_ == 4 && alpha_ == 255) {
                quint32 all = 0xffffffffu; // a word at a time
                for (size_t i = 0; i < count; ++i)
                    all &= qFromLittleEndian<quint32>(in + 4 * i);
                alpha_ &= uchar(all >> 24);
            }
            return;
        }
        while (count) {
            const size_t k = std::min(count, size_t(width_ - x_));
            uchar* out = row_ + 4 * size_t(x_);
            if (bytesPer_ == 4) {
                uchar a = 255;
                for (size_t i = 0; i < k; ++i) {
                    const quint32 px = qFromLittleEndian<quint32>(in + 4 * i); // B G R A
                    a &= uchar(px >> 24);
                    qToLittleEndian((px & 0xff00ff00u) | ((px >> 16) & 0xffu) | ((px & 0xffu) << 16), out + 4 * i);
                }
                alpha_ &= a;
            } else {
                for (size_t i = 0; i < k; ++i) {
                    out[4 * i] = in[3 * i + 2];
                    out[4 * i + 1] = in[3 * i + 1];
                    out[4 * i + 2] = in[3 * i];
                    out[4 * i + 3] = 255;
                }
            }
            in += k * bytesPer_;
            count -= k;
            advance(k);
        }
    }
    // One stored pixel `count` times.
    void fill(const uchar* in, size_t count)
    {
        const uchar a = bytesPer_ == 4 ? in[3] : 255;
        alpha_ &= a;
        if (!image_)
            return;
        const uchar rgba[4] = {in[2], in[1], in[0], a};
        while (count) {
            const size_t k = std::min(count, size_t(width_ - x_));
            uchar* out = row_ + 4 * size_t(x_);
            for (size_t i = 0; i < k; ++i)
                std::memcpy(out + 4 * i, rgba, 4);
            count -= k;
            advance(k);
        }
    }

private:
    uchar* rowAt(int fileRow) const { return bits_ + bpl_ * (topFirst_ ? fileRow : height_ - 1 - fileRow); }
    void advance(size_t k)
    {
        x_ += int(k);
        if (x_ == width_ && ++fileRow_ < height_) {
            x_ = 0;
            row_ = rowAt(fileRow_);
        }
    }

    QImage* image_;
    int width_, height_;
    bool topFirst_;
    int bytesPer_;
    uchar* bits_ = nullptr;
    qsizetype bpl_ = 0;
    uchar* row_ = nullptr;
    int fileRow_ = 0, x_ = 0;
    uchar alpha_ = 255;
};

// Uncompressed or run-length true colour, 24 or 32 bits, as stb_image reads
// them. stb fills what is missing with zeros; here missing data sends the
// file back to stb, whose caller then decides.
std::optional<FastPicture> decodeTga(const uchar* d, size_t n, bool pixels)
{
    if (n < 18)
        return std::nullopt;
    const int idLength = d[0], mapType = d[1], type = d[2];
    const int width = d[12] | d[13] << 8, height = d[14] | d[15] << 8;
    const int bits = d[16], descriptor = d[17];
    // No colour map; stb ignores the descriptor's alpha bits (a 32-bit pixel's
    // fourth byte is its alpha), and reads neither right-to-left nor
    // interleaved rows.
    if (mapType != 0 || (type != 2 && type != 10) || (bits != 24 && bits != 32) || (descriptor & 0xd0)
        || width == 0 || height == 0 || quint64(width) * quint64(height) > kMaxPixels)
        return std::nullopt;
    const int bytesPer = bits / 8;
    const size_t total = size_t(width) * height;
    size_t pos = 18 + size_t(idLength);
    if (pos > n)
        return std::nullopt;

    FastPicture pic;
    pic.size = QSize(width, height);
    QImage img;
    if (pixels) {
        img = QImage(width, height, QImage::Format_RGBA8888);
        if (img.isNull())
            return std::nullopt;
    }
    TgaSink sink(pixels ? &img : nullptr, width, height, (descriptor & 0x20) != 0, bytesPer);
    if (type == 2) {
        if (n - pos < total * bytesPer)
            return std::nullopt;
        sink.copy(d + pos, total);
    } else {
        // Packets run on across rows; the last may run past the picture.
        for (size_t done = 0; done < total;) {
            if (pos >= n)
                return std::nullopt;
            const uchar head = d[pos++];
            const size_t count = std::min(size_t(head & 127) + 1, total - done);
            if (head & 128) {
                if (n - pos < size_t(bytesPer))
                    return std::nullopt;
                sink.fill(d + pos, count);
                pos += bytesPer;
            } else {
                if (n - pos < count * bytesPer)
                    return std::nullopt;
                sink.copy(d + pos, count);
                pos += count * bytesPer;
            }
            done += count;
        }
    }
    pic.opaque = sink.opaque();
    pic.image = std::move(img);
    return pic;
}

} // namespace

std::optional<FastPicture> decodeFast(const QByteArray& bytes, FastFormat format, bool pixels)
{
    if (!fastOn.load(std::memory_order_relaxed))
        return std::nullopt;
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const size_t n = size_t(bytes.size());
    return format == FastFormat::Png ? decodePng(d, n, pixels) : decodeTga(d, n, pixels);
}

void keepDecodeBuffers(bool on)
{
    spareBuffers().keep(on);
}

void setFastDecoding(bool on)
{
    fastOn.store(on, std::memory_order_relaxed);
}

} // namespace mf::scene
