#include "Kettlemoor/Sprite/Making/PictureDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QColorSpace>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

namespace kettlemoor::PictureDecoding {

std::optional<QSize> fitted(QSize size, int maxSide) {
    const int longer = std::max(size.width(), size.height());
    if (maxSide >= longer) return std::nullopt;
    const double scale = static_cast<double>(maxSide) / longer;
    return QSize(std::max(1, static_cast<int>(std::lround(scale * size.width()))),
                 std::max(1, static_cast<int>(std::lround(scale * size.height()))));
}

QImage readLimited(QImageReader& reader, long long pixelCount) {
    static std::mutex turns;
    const std::scoped_lock turn(turns);
    const int previous = QImageReader::allocationLimit();
    // Enough for the picture the header promises (formats that cannot decode scaled decode whole
    // first), and no more for one whose data claims otherwise. Megabytes, as Qt counts them.
    const long long megabytes = std::max(0LL, pixelCount) * 4 / (1024 * 1024) + 16;
    QImageReader::setAllocationLimit(static_cast<int>(std::min<long long>(megabytes, 1 << 20)));
    QImage picture = reader.read();
    QImageReader::setAllocationLimit(previous);
    return picture;
}

std::optional<tessel::RGBAImage> working(QImage picture) {
    // Straight alpha throughout, so the only premultiplying is the working picture's own.
    picture.convertTo(QImage::Format_ARGB32);
    if (picture.colorSpace().isValid() && picture.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        picture.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    picture.convertTo(QImage::Format_RGBA8888);
    if (picture.isNull()) return std::nullopt;
    Bitmap bitmap(picture.width(), picture.height());
    const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) {
        std::copy_n(picture.constScanLine(y), rowBytes, bitmap.px.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    }
    return bitmap.image();
}

QImage qImage(const tessel::RGBAImage& image) {
    return QImage(image.bytes.data(), image.width, image.height, 4 * image.width, QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

}  // namespace kettlemoor::PictureDecoding
