#include "Kettlemoor/Sprite/Making/PictureDecoding.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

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

}  // namespace kettlemoor::PictureDecoding
