/*
 * Wraps encoded picture bytes so that the header can be judged before any pixels are decoded.
 * Opening keeps a copy of the bytes with the format and size the reader reports. Each later decode
 * builds its own buffer and reader over them, so one source can yield several sizes.
 */
#include "Kettlemoor/Social/Photo/PhotoSource.hpp"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>

#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Kettlemoor/Sprite/Making/PictureDecoding.hpp"

namespace kettlemoor {

PhotoSource::PhotoSource(QByteArray bytes, QByteArray format, std::optional<QSize> size)
    : bytes_(std::move(bytes)), format_(std::move(format)), size_(size) {}

std::optional<PhotoSource> PhotoSource::open(std::string_view bytes) {
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    if (!reader.canRead()) return std::nullopt;
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    buffer.close();
    // The buffer and the reader both work on data, so it is moved out only after the last use of
    // either.
    return PhotoSource(std::move(data), format, size.isValid() ? std::optional(size) : std::nullopt);
}

bool PhotoSource::isJPEG() const {
    // The reader's guess and the start-of-image marker both, so no other format passes as one.
    return format_ == "jpeg" && bytes_.startsWith(QByteArray("\xFF\xD8\xFF", 3));
}

QImage PhotoSource::picture(int maxSide) const {
    QByteArray data = bytes_;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format_);
    reader.setAutoTransform(true);
    // With no size in the header there is nothing to scale by beforehand, so the general input
    // limit bounds the decode and the shrinking happens afterwards.
    long long pixels = PhotoRules::inputPixels;
    if (size_) {
        pixels = static_cast<long long>(size_->width()) * size_->height();
        if (const auto smaller = PictureDecoding::fitted(*size_, maxSide)) reader.setScaledSize(*smaller);
    }
    QImage image = PictureDecoding::readLimited(reader, pixels);
    if (image.isNull()) return {};
    // Readers that cannot decode scaled hand back the whole picture.
    if (const auto smaller = PictureDecoding::fitted(image.size(), maxSide)) {
        image = image.scaled(*smaller, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace kettlemoor
