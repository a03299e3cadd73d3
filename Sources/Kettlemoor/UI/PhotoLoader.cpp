/*
 * Decodes a picture file, cuts out its centred square and keeps the result under its path for the
 * rest of the run. image() holds one lock through both lookup and decoding, so threads asking for
 * the same path at once decode it a single time, and other callers wait meanwhile.
 */
#include "Kettlemoor/UI/PhotoLoader.hpp"

#include <map>
#include <mutex>

#include <QImageReader>
#include <QPainter>

namespace kettlemoor {
namespace {

std::optional<QImage> load(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    // The size is asked for before read(), so the limit applies before pixel memory is spent. A
    // size the reader cannot tell is invalid and refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > PhotoLoader::largestSide ||
        size.height() > PhotoLoader::largestSide) {
        return std::nullopt;
    }
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return std::nullopt;
    // A 400 x 300 picture gives cut 300 and a square starting at (50, 0).
    const int cut = std::min(picture.width(), picture.height());
    const QRect square((picture.width() - cut) / 2, (picture.height() - cut) / 2, cut, cut);
    QImage photo(PhotoLoader::side, PhotoLoader::side, QImage::Format_ARGB32_Premultiplied);
    photo.fill(Qt::transparent);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, PhotoLoader::side, PhotoLoader::side), picture, square);
    painter.end();
    // 168 / 56 makes three pixels per point.
    photo.setDevicePixelRatio(double(PhotoLoader::side) / 56);
    return photo;
}

}  // namespace

std::optional<QImage> PhotoLoader::image(const std::optional<std::string>& path) {
    if (!path || path->empty()) return std::nullopt;
    static std::mutex lock;
    static std::map<std::string, QImage> made;
    std::scoped_lock hold(lock);
    if (const auto found = made.find(*path); found != made.end()) return found->second;
    auto photo = load(*path);
    // Only pictures are kept: a file that did not load yet may be there next time.
    if (photo) made.emplace(*path, *photo);
    return photo;
}

}  // namespace kettlemoor
