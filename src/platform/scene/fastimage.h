#pragma once
// Start-up spends most of its time decoding pictures, nearly all of them of a
// few kinds: 8-bit RGB and RGBA PNG, and 24 or 32-bit TGA, raw or run-length.
// These are decoded here in one pass over whole buffers. Anything else (or
// anything odd about one of these) is left to the general decoders of
// imagefile.cpp, which then decide everything, errors included: a picture
// decoded here is, byte for byte, the one they give.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace mf::scene {

enum class FastFormat { Png, Tga };

struct FastPicture {
    QSize size;
    bool opaque = true; // every alpha is 255
    QImage image;       // RGBA8888, first row at the top; null unless asked for
};

// The picture of `bytes`, or nothing when it is not one of the kinds above
// or not sound: then nothing has changed and the caller decodes it the
// general way. Without `pixels` only the size and opacity are found.
std::optional<FastPicture> decodeFast(const QByteArray& bytes, FastFormat format, bool pixels);

// On while start-up decodes its many pictures: a picture's working buffers
// are kept for the next one. Switched off, the kept ones are freed.
void keepDecodeBuffers(bool on);

// On by default. Off, decodeFast leaves every picture to the general
// decoders: benchmarks and tests measure and compare them that way.
void setFastDecoding(bool on);

} // namespace mf::scene
