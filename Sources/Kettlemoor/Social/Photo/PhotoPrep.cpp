/*
 * Turns an offered picture into two JPEGs within byte budgets, a full one and a thumbnail, and
 * checks JPEGs against a side limit. Dimensions are examined before any picture is requested from
 * the source, so an oversized one is turned away early. Both JPEGs are made from the original
 * source, not one from the other.
 */
#include "Kettlemoor/Social/Photo/PhotoPrep.hpp"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Kettlemoor/Sprite/Making/PictureDecoding.hpp"

namespace kettlemoor::PhotoPrep {
namespace {

std::optional<std::string> encoded(const QImage& image, double quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    // Rounding matters because 0.29 * 100 is slightly below 29 in floating point and a plain cast
    // would give 28.
    writer.setQuality(static_cast<int>(std::lround(quality * 100)));
    if (!writer.write(image) || bytes.isEmpty()) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

std::variant<PreparedPhoto, PhotoFailure> prepare(std::string_view input) {
    using namespace PhotoRules;
    if (input.size() > inputBytes) return PhotoFailure::tooBig;
    const auto source = PhotoSource::open(input);
    if (!source) return PhotoFailure::notImage;
    const auto size = source->pixelSize();
    if (!size) return PhotoFailure::notImage;
    const long long width = size->width(), height = size->height();
    if (width <= 0 || height <= 0 || width > inputSide || height > inputSide || width * height > inputPixels) {
        return PhotoFailure::tooBig;
    }
    auto full = jpeg(*source, fullSide, fullBytes);
    if (!full) return PhotoFailure::wontFit;
    auto thumb = jpeg(*source, thumbSide, thumbBytes);
    if (!thumb) return PhotoFailure::wontFit;
    return PreparedPhoto{std::move(*full), std::move(*thumb)};
}

// Tries the qualities in their listed order at one size, and only when none fits the budget
// shrinks the side to three quarters, for example 1000, 750, 562. A picture that cannot be made or
// flattened ends the search, while a failed encoding just moves on to the next quality.
std::optional<std::string> jpeg(const PhotoSource& source, int side, std::size_t budget) {
    for (; side >= PhotoRules::smallestSide; side = side * 3 / 4) {
        const QImage picture = source.picture(side);
        if (picture.isNull()) return std::nullopt;
        const auto flat = flatten(picture);
        if (!flat) return std::nullopt;
        for (const double quality : PhotoRules::qualities) {
            auto bytes = encoded(*flat, quality);
            if (bytes && bytes->size() <= budget) return bytes;
        }
    }
    return std::nullopt;
}

std::optional<QImage> flatten(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return std::nullopt;
    QImage picture = image;
    const QColorSpace sRGB(QColorSpace::SRgb);
    // Colours are converted while the picture still knows its colour space, because the bitmap
    // below carries none. A picture without a colour space is drawn with its values as they are.
    if (picture.colorSpace().isValid() && picture.colorSpace() != sRGB) picture.convertToColorSpace(sRGB);
    // A fresh bitmap with no colour space and no text keys: the encoder writes no metadata for it.
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull()) return std::nullopt;
    // JPEG has no transparency, so see-through areas come out white.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(QPoint(0, 0), picture);
    // Painting must be finished before the bitmap is handed out.
    painter.end();
    return flat;
}

std::optional<QImage> checked(std::string_view bytes, int side) {
    const auto source = PhotoSource::open(bytes);
    if (!source || !source->isJPEG()) return std::nullopt;
    const auto size = source->pixelSize();
    if (!size || size->width() <= 0 || size->height() <= 0) return std::nullopt;
    const int longer = std::max(size->width(), size->height());
    if (longer > side + PhotoRules::receivedSlack) return std::nullopt;
    // Asks for the picture at its own longer side, which the check above has already limited.
    QImage image = source->picture(longer);
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace kettlemoor::PhotoPrep
