/*
 * Turns a view into a PNG file: it is laid out off screen, resized to its content in rounds,
 * drawn, encoded in memory and written in one go. When readInstead is set, the laid-out view goes
 * there and nothing is drawn. Failures travel as std::system_error, either with the FileError
 * codes defined here or with the system's errno.
 */
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"

#include <cerrno>
#include <cmath>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "Desktop/EventLoopTurn.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "kettlemoor.file"; }
    std::string message(int code) const override {
        if (code == int(FileError::fileReadNoSuchFile)) return "파일을 찾을 수 없어요.";
        if (code == int(FileError::fileWriteUnknown)) return "파일을 저장하지 못했어요.";
        // Any other number is shown as it is: 7 gives "파일 오류 7".
        return "파일 오류 " + std::to_string(code);
    }
};

viewkit::Environment environmentNamed(std::string_view appearance) {
    viewkit::Environment environment;
    // A name that is neither leaves the program's own appearance, which is light.
    if (appearance == DashboardSnapshot::darkAqua) environment.appearance = viewkit::Appearance::dark;
    return environment;
}

void writeFile(const std::filesystem::path& to, const QByteArray& bytes) {
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), to.string());
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // A write may take only part of the data: if 6 of 10 bytes go out, the next turn offers the
    // remaining 4. An interrupted call is repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close, which may overwrite errno. A write of 0 bytes sets no errno, so
            // it is reported as EIO.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), to.string());
        }
        data += n;
        left -= n;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), to.string());
}

}  // namespace

const std::error_category& fileErrorCategory() {
    // One object for the whole program, because error categories are compared by address.
    static const FileErrorCategory category;
    return category;
}

// Together with the is_error_code_enum specialisation this lets a FileError be passed straight to
// std::system_error.
std::error_code make_error_code(FileError error) { return {int(error), fileErrorCategory()}; }

void DashboardSnapshot::snapshot(const viewkit::View& view, std::string_view appearance,
                                 const std::filesystem::path& to) {
    constexpr double settle = 0.25;
    constexpr double scale = 2;
    // The off-screen window: nothing maps on screen, so there is nothing to order out afterwards.
    viewkit::ViewHost host([view] { return view; }, environmentNamed(appearance));
    host.setSize({400, 700});
    host.rebuild();
    // One turn here and one after each of the three resizes make 4 x 0.25 = 1 s per picture; a
    // reader skips them.
    if (!readInstead) desktop::turnEventLoop(settle);
    // Repeated because a new size can change what the content asks for. A fitting height of 812.3
    // becomes 813 points, 1626 pixels in the picture.
    for (int resize = 0; resize < 3; ++resize) {
        // The window takes whole points, so the picture's sides come out even at two pixels per
        // point and the content is never cut.
        const QSizeF fitting = host.fittingSize();
        host.setSize({std::ceil(fitting.width()), std::ceil(fitting.height())});
        host.rebuild();
        if (!readInstead) desktop::turnEventLoop(settle);
    }
    if (readInstead) return readInstead(host, to);

    const QImage image = viewkit::renderHost(host, scale, viewkit::Color::windowBackground);
    if (image.isNull()) throw std::system_error(FileError::fileWriteUnknown);

    // Encoded before the file is opened, since opening empties it: a failed encoding leaves an
    // earlier picture as it was.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty()) {
        throw std::system_error(FileError::fileWriteUnknown);
    }
    writeFile(to, png);
}

}  // namespace kettlemoor
