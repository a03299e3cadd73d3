/*
 * Turns a photo file into a small square thumbnail and keeps it by path for the life of the
 * process. image looks in the map, and on a miss decode reads and checks the file, then thumbnail
 * shrinks and crops it. One mutex covers the whole of this, so two threads asking for the same
 * photo decode it once, and others wait meanwhile.
 */
#include "Kettlemoor/UI/Pictures/PhotoLoader.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include "Kettlemoor/Sprite/Making/PictureDecoding.hpp"
#include "TesselCore/Files/SafeFile.hpp"

namespace kettlemoor {
namespace {

std::optional<QImage> decode(const std::string& path) {
    std::string bytes;
    try {
        // Links are the user's to make; what they lead to must still be a regular file, so a
        // pipe or a device never blocks the page.
        std::error_code error;
        // Resolving the links first leaves a path that the no-follow read can accept; a missing
        // file ends here as an error code.
        const auto target = std::filesystem::canonical(path, error);
        if (error) return std::nullopt;
        bytes = tessel::readFileNoFollow(target.string(), PhotoLoader::largestFile);
    } catch (const tessel::FileError&) {
        return std::nullopt;
    }
    QBuffer buffer;
    // fromRawData does not copy: bytes must stay alive and unchanged for as long as the reader is
    // in use.
    buffer.setData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size is asked for before the pixels are decoded, so an oversized picture is turned away
    // without allocating it.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > PhotoLoader::largestSide ||
        size.height() > PhotoLoader::largestSide) {
        return std::nullopt;
    }
    // Widened before multiplying, so the pixel count cannot overflow an int.
    QImage picture = PictureDecoding::readLimited(reader, static_cast<long long>(size.width()) * size.height());
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return std::nullopt;
    return picture;
}

QImage thumbnail(QImage picture) {
    constexpr int side = PhotoLoader::side;
    // A smooth scale first, so that a large photo is averaged down instead of sampled.
    if (const int shorter = std::min(picture.width(), picture.height()); shorter > 2 * side) {
        const double scale = 2.0 * side / shorter;
        picture = picture.scaled(std::max(1, qRound(picture.width() * scale)), std::max(1, qRound(picture.height() * scale)),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const double width = picture.width(), height = picture.height(), cut = std::min(width, height);
    // The largest centred square: 400 x 300 gives a cut of 300 starting at (50, 0).
    const QRectF square((width - cut) / 2, (height - cut) / 2, cut, cut);
    QImage photo(side, side, QImage::Format_ARGB32_Premultiplied);
    photo.fill(Qt::transparent);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source copies the photo's alpha as it is instead of blending it over the fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, side, side), picture, square);
    painter.end();
    // Makes the thumbnail 56 points wide whatever side is, matching DogPhoto's default size.
    photo.setDevicePixelRatio(side / 56.0);
    return photo;
}

}  // namespace

std::optional<QImage> PhotoLoader::image(const std::optional<std::string>& path) {
    if (!path || path->empty()) return std::nullopt;
    static std::mutex lock;
    static std::map<std::string, QImage> made;
    std::scoped_lock hold(lock);
    if (const auto found = made.find(*path); found != made.end()) return found->second;
    const auto picture = decode(*path);
    // A failure is not kept, so the next call tries the file again.
    if (!picture) return std::nullopt;
    return made.emplace(*path, thumbnail(*picture)).first->second;
}

}  // namespace kettlemoor
