/*
 * Loads pictures from a file or from memory as working pictures, and measures, shrinks and cuts
 * pixel buffers. Both load overloads only prepare a device for a QImageReader; decoded then checks
 * the header, limits the decoding, converts the result and passes it through downscale. Failed
 * loading gives none, while downscale and crop hand back their input when they cannot work on it,
 * so a caller cannot tell from the result alone that nothing was done.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <system_error>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/PictureDecoding.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor::CustomSprite {

namespace {

// Pictures with more pixels than this are refused from their header, before anything is decoded.
constexpr long long mostPixels = 100'000'000;

// The multiplication is done in size_t, after both sides are known to be positive, so large sizes
// do not overflow an int.
bool isWhole(const tessel::RGBAImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.bytes.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

std::optional<tessel::RGBAImage> decoded(QImageReader& reader, int maxPixel) {
    const QSize header = reader.size();
    // Without a size in the header, the largest accepted picture sets the allocation limit.
    long long pixelCount = mostPixels;
    if (header.isValid()) {
        pixelCount = static_cast<long long>(header.width()) * header.height();
        // QSize counts zero sides as valid, so an empty picture is caught here.
        if (pixelCount <= 0 || pixelCount > mostPixels) return std::nullopt;
        // Must be set before the read. The limit concerns the longer side, which a quarter turn
        // from the stored orientation does not change.
        if (const auto size = PictureDecoding::fitted(header, maxPixel)) reader.setScaledSize(*size);
    }
    reader.setAutoTransform(true);

    const QImage picture = PictureDecoding::readLimited(reader, pixelCount);
    if (picture.isNull()) return std::nullopt;
    const auto workingPicture = PictureDecoding::working(picture);
    if (!workingPicture) return std::nullopt;
    // A reader that ignored the scaled size is brought down to it here.
    return downscale(*workingPicture, maxPixel);
}

}  // namespace

std::optional<tessel::RGBAImage> load(const std::filesystem::path& file, int maxPixel) {
    // Opened without blocking and read only as a plain file: no waiting on pipes or devices.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    // Declared before the reader, which keeps a pointer to it, and therefore destroyed after it.
    QFile opened;
    // The check is made on the open descriptor, so it describes the file that will be read even if
    // the path is replaced meanwhile. Once open succeeds, the QFile closes the descriptor.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !opened.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QImageReader reader(&opened);
    return decoded(reader, maxPixel);
}

std::optional<tessel::RGBAImage> load(const std::vector<std::uint8_t>& data, int maxPixel) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    return decoded(reader, maxPixel);
}

// Gives the inclusive box of the pixels with any alpha above zero, or none when there are none.
std::optional<OpaqueBox> opaqueBounds(const Bitmap& bitmap) {
    std::optional<OpaqueBox> box;
    // Takes the smaller of the pixels held and the pixels declared, with negative sides as zero. A
    // zero width makes the count 0, so the divisions by the width below are not reached. In a
    // width of 4, index 6 is x 2, y 1.
    const std::size_t count = std::min(bitmap.px.size() / 4, static_cast<std::size_t>(std::max(bitmap.width, 0)) *
                                                                static_cast<std::size_t>(std::max(bitmap.height, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        if (bitmap.px[i * 4 + 3] == 0) continue;
        const int x = static_cast<int>(i % static_cast<std::size_t>(bitmap.width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(bitmap.width));
        if (!box) {
            box = OpaqueBox{x, x, y, y};
        } else {
            *box = {std::min(box->minX, x), std::max(box->maxX, x), std::min(box->minY, y), std::max(box->maxY, y)};
        }
    }
    return box;
}

tessel::RGBAImage downscale(const tessel::RGBAImage& image, int maxPixel) {
    if (!isWhole(image)) return image;
    const auto size = PictureDecoding::fitted(QSize(image.width, image.height), maxPixel);
    // A picture that already fits is returned as it is; nothing is enlarged.
    if (!size) return image;
    tessel::RGBAImage redrawn = pixels::resample(image, size->width(), size->height(), Interpolation::high);
    if (!isWhole(redrawn)) return image;
    redrawn.smooth = image.smooth;
    return redrawn;
}

tessel::RGBAImage crop(const tessel::RGBAImage& image, const desktop::Rect& around, double margin) {
    if (!isWhole(image)) return image;
    // A box of negative size spans the same pixels as its standardised form.
    const double x = around.width < 0 ? around.x + around.width : around.x;
    const double y = around.height < 0 ? around.y + around.height : around.y;
    const double width = std::abs(around.width), height = std::abs(around.height);
    // The margin is a share of the box's own size, added on each side. A box at x 10 and 20 wide
    // with margin 0.1 grows by 2 and covers columns 8 to 31, a cut 24 wide. Fractions round
    // outwards so no touched pixel is lost.
    const double growX = width * margin, growY = height * margin;
    const double left = std::floor(x - growX), top = std::floor(y - growY);
    const double right = std::ceil(x + width + growX), bottom = std::ceil(y + height + growY);
    // Casting NaN or infinity to int is undefined, so such boxes stop here; the clipping that
    // follows brings finite ones into int range.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return image;

    const double clippedLeft = std::max(left, 0.0), clippedTop = std::max(top, 0.0);
    const double clippedRight = std::min(right, static_cast<double>(image.width));
    const double clippedBottom = std::min(bottom, static_cast<double>(image.height));
    // A box with no area inside the picture yields the whole picture, not an empty one.
    if (clippedRight <= clippedLeft || clippedBottom <= clippedTop) return image;

    const int x0 = static_cast<int>(clippedLeft), y0 = static_cast<int>(clippedTop);
    const int cutWidth = static_cast<int>(clippedRight) - x0, cutHeight = static_cast<int>(clippedBottom) - y0;
    tessel::RGBAImage cut{cutWidth, cutHeight, tessel::Frame(static_cast<std::size_t>(cutWidth) * static_cast<std::size_t>(cutHeight) * 4),
                          image.smooth};
    const auto sourceRow = static_cast<std::size_t>(image.width) * 4, cutRow = static_cast<std::size_t>(cutWidth) * 4;
    for (int row = 0; row < cutHeight; ++row) {
        const auto from = image.bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y0 + row) * sourceRow + static_cast<std::size_t>(x0) * 4);
        std::copy_n(from, cutRow, cut.bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * cutRow));
    }
    return cut;
}

}  // namespace kettlemoor::CustomSprite
