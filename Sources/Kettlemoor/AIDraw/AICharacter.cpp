// AIDraw holds drawing characters through the user's AI programs, and the --make-character modes.
#include "Kettlemoor/AIDraw/AICharacter.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// Reads errno, so nothing that may change it can stand between the failed call and this one.
[[noreturn]] void throwSystemError(const std::string& what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::system_category()));
}

}  // namespace

std::optional<std::string> AICharacterClient::jpeg(const tessel::RGBAImage& picture, int maxPixel) {
    // Four bytes a pixel without padding, as the rows are read below; a 10x10 picture must hold
    // exactly 400 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bytes.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
        return std::nullopt;
    }
    const auto small = CustomSprite::downscale(picture, maxPixel);
    // This is a view of small's bytes, not a copy, so small must outlive it.
    const QImage source(small.bytes.data(), small.width, small.height, small.width * 4,
                        QImage::Format_RGBA8888_Premultiplied);
    QImage flat(small.width, small.height, QImage::Format_RGB888);
    if (flat.isNull()) return std::nullopt;
    // JPEG has no transparency, so clear parts need a colour beneath them.
    flat.fill(Qt::white);
    {
        // The painter ends with this block, so painting is finished before flat is encoded.
        QPainter painter(&flat);
        painter.drawImage(0, 0, source);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    if (!writer.write(flat)) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::size_t WorkFolder::removeLeftovers() {
    return platform::RunFolder::removeLeftovers(platform::RunFolder::temporaryFolder(), prefixes);
}

void WorkFolder::write(std::string_view name, std::string_view bytes) const {
    const fs::path file = path() / std::string(name);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throwSystemError("cannot write", file);
    while (!bytes.empty()) {
        // One call may take just part of the bytes; the rest goes in the next round.
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write of zero bytes sets no errno, so EIO is used for it. close() may change
            // errno, so the cause is kept across it.
            const int cause = put == 0 ? EIO : errno;
            ::close(fd);
            errno = cause;
            throwSystemError("cannot write", file);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0) throwSystemError("cannot write", file);
}

}  // namespace kettlemoor
