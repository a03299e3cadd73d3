#include "Kettlemoor/App/Rug/RugPhoto.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/PictureDecoding.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// The picture redrawn with its longer side at most maxPixel.
QImage downscaled(const QImage& picture, int maxPixel) {
    const auto size = PictureDecoding::fitted(picture.size(), maxPixel);
    if (!size) return picture;
    const QImage scaled = picture.scaled(*size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.isNull() ? picture : scaled;
}

// At most cap + 1 bytes of the file (enough to tell that it is too big), or none when it
// cannot be read.
// Opened without blocking and read only as a plain file, so that a pipe or a device given in
// place of a photo cannot hold the program.
std::optional<std::string> readCapped(const std::filesystem::path& from, std::size_t cap) {
    const tessel::FileDescriptor file(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string data;
    char chunk[1 << 16];
    while (data.size() <= cap) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        data.append(chunk, static_cast<std::size_t>(got));
    }
    if (data.size() > cap + 1) data.resize(cap + 1);
    return data;
}

}  // namespace

std::filesystem::path RugPhoto::url() {
    static const std::filesystem::path path = []() -> std::filesystem::path {
        try {
            return platform::files::dataFolder() / "RugPhoto.png";
        } catch (const platform::files::FileError&) {
            return {};  // no data folder: saving fails as unsaved, and there is no stamp
        }
    }();
    return path;
}

std::variant<QImage, RugPhoto::Problem> RugPhoto::prepare(std::string_view data, bool useVision) {
    if (data.size() > maxBytes) return Problem::tooBig;
    const QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead()) return Problem::notImage;

    // The size comes from the header, so a huge picture is refused before anything is decoded.
    const QSize header = reader.size();
    long long pixels = maxPixels;
    if (header.isValid()) {
        pixels = static_cast<long long>(header.width()) * header.height();
        if (pixels > maxPixels) return Problem::tooLarge;
        if (const auto size = PictureDecoding::fitted(header, loadSide)) reader.setScaledSize(*size);
    }
    reader.setAutoTransform(true);
    QImage loaded = PictureDecoding::readLimited(reader, pixels);
    if (loaded.isNull()) return Problem::notImage;
    loaded = downscaled(loaded, loadSide);  // a reader that ignored the scaled size
    if (std::min(loaded.width(), loaded.height()) < minSide) return Problem::tooSmall;

    // The subject alone when the cut-out finds it clearly, else the whole picture.
    QImage kept = loaded;
    if (const auto picture = PictureDecoding::working(loaded)) {
        const auto cut = CustomSprite::checkedCutout(*picture, useVision, false);
        if (cut && !cut->unclear) kept = PictureDecoding::qImage(cut->image);
    }
    return downscaled(kept.convertToFormat(QImage::Format_ARGB32), storedSide);
}

std::optional<RugPhoto::Problem> RugPhoto::save(const std::filesystem::path& from) { return save(from, url()); }

std::optional<RugPhoto::Problem> RugPhoto::save(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::optional<std::string> data = readCapped(from, maxBytes);
    if (!data) return Problem::unreadable;
    auto prepared = prepare(*data, true);
    if (const Problem* problem = std::get_if<Problem>(&prepared)) return *problem;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(std::get<QImage>(prepared)) || png.isEmpty()) return Problem::unsaved;
    if (to.empty()) return Problem::unsaved;
    try {
        std::filesystem::create_directories(to.parent_path());
        platform::files::writeFileAtomically(to, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), 0600);
    } catch (const std::exception&) {
        return Problem::unsaved;
    }
    return std::nullopt;
}

std::optional<std::filesystem::file_time_type> RugPhoto::stamp() { return stamp(url()); }

std::optional<std::filesystem::file_time_type> RugPhoto::stamp(const std::filesystem::path& file) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return time;
}

std::string RugPhoto::message(Problem problem) {
    switch (problem) {
    case Problem::tooBig: return tessel::L("30MB보다 작은 이미지를 골라 주세요");
    case Problem::notImage: return tessel::L("열 수 없는 이미지예요. PNG나 JPEG를 골라 주세요");
    case Problem::tooSmall: return tessel::L("너무 작은 이미지예요");
    case Problem::tooLarge: return tessel::L("해상도가 너무 큰 이미지예요");
    case Problem::unreadable: return tessel::L("파일을 읽지 못했어요. 권한이나 위치를 확인해 주세요");
    case Problem::unsaved: return tessel::L("이미지를 저장하지 못했어요. 디스크 공간을 확인해 주세요");
    }
    return {};
}

}  // namespace kettlemoor
