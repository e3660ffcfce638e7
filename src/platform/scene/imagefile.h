#pragma once
// Decoding of texture files: TGA through stb_image (uncompressed, run-length and
// paletted alike), PNG and JPEG through QImage. One function so every reader of
// pictures agrees on orientation and format.
#include <QImage>
#include <QString>

namespace mf::scene {

// The picture as RGBA8888, first row at the top. Throws a GameError naming the
// file when it is missing or cannot be decoded.
QImage decodeImageFile(const QString& path);

} // namespace mf::scene
