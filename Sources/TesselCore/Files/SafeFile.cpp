#include "TesselCore/Files/SafeFile.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tessel {

FileError::FileError(Kind kind, std::string path, const std::string& message)
    : std::runtime_error(message), kind_(kind), path_(std::move(path)) {}

namespace {

using Descriptor = tessel::FileDescriptor;

FileError openError(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return {FileError::Kind::notFound, path, "no such file: " + path};
    case EACCES:
    case EPERM:
        return {FileError::Kind::accessDenied, path, "permission denied: " + path};
    case ELOOP:
        return {FileError::Kind::symbolicLink, path, "refusing to follow a symbolic link: " + path};
    default:
        return {FileError::Kind::ioError, path, "cannot open " + path + ": " + std::strerror(error)};
    }
}

FileError tooLarge(const std::string& path, std::size_t maxBytes) {
    return {FileError::Kind::tooLarge, path,
            "file is larger than " + std::to_string(maxBytes) + " bytes: " + path};
}

std::string readOpened(int directoryFd, const std::string& name, const std::string& shownPath,
                       std::size_t maxBytes) {
    // O_NONBLOCK so that opening a FIFO does not wait for a writer; it is refused below anyway.
    const Descriptor fd(::openat(directoryFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw openError(errno, shownPath);

    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw openError(errno, shownPath);
    if (!S_ISREG(info.st_mode))
        throw FileError(FileError::Kind::notRegularFile, shownPath, "not a regular file: " + shownPath);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge(shownPath, maxBytes);

    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    // Reading one byte past the cap tells a file that grew since fstat from one that is at it.
    const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit) break;
            bytes.resize(std::min(limit, filled * 2 + 4096));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Kind::ioError, shownPath,
                            "cannot read " + shownPath + ": " + std::strerror(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) throw tooLarge(shownPath, maxBytes);
    bytes.resize(filled);
    return bytes;
}

}  // namespace

std::string readFileNoFollow(const std::string& path, std::size_t maxBytes) {
    return readOpened(AT_FDCWD, path, path, maxBytes);
}

std::string readFileNoFollowAt(int directoryFd, const std::string& name, std::size_t maxBytes) {
    return readOpened(directoryFd, name, name, maxBytes);
}

}  // namespace tessel
