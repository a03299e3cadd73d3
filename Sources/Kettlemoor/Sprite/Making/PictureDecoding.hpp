#pragma once

#include <optional>

#include <QImage>
#include <QImageReader>
#include <QSize>

#include "TesselCore/RGBAImage.hpp"

// The steps every reader of a user's picture shares.
namespace kettlemoor::PictureDecoding {

// The size a picture of `size` is brought to so that its longer side is at most maxSide, each
// side rounded half away from zero and at least 1; none when it already fits.
std::optional<QSize> fitted(QSize size, int maxSide);

// reader.read() under Qt's decoding allocation limit for pixelCount pixels: the picture's own
// from its header, or the most the caller accepts when the header gives none. The limit is
// process-wide, so it is put back after the read, and limited reads take turns: one never puts
// back another's limit halfway through its read.
QImage readLimited(QImageReader& reader, long long pixelCount);

// A decoded picture as a working picture: sRGB, premultiplied the way every working picture is;
// none when it cannot be converted.
std::optional<tessel::RGBAImage> working(QImage picture);
// A working picture as a Qt image (premultiplied RGBA, a copy of the bytes).
QImage qImage(const tessel::RGBAImage& image);

}  // namespace kettlemoor::PictureDecoding
