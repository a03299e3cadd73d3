#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tessel {

// Why a file could not be read or written. what() is an English sentence naming the path.
class FileError : public std::runtime_error {
public:
    enum class Kind { notFound, accessDenied, symbolicLink, notRegularFile, tooLarge, ioError };

    FileError(Kind kind, std::string path, const std::string& message);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }

private:
    Kind kind_;
    std::string path_;
};

// Reads a file that comes from outside the program. The last path component must be a regular
// file, not a link to one; a FIFO, device or folder is refused without blocking on it, and so is
// a file larger than maxBytes (checked on the open descriptor, and again while reading, so a file
// that grows meanwhile cannot push past the cap). Throws FileError.
std::string readFileNoFollow(const std::string& path, std::size_t maxBytes);

// The same, for a name inside an already opened folder (openat), so a caller that walked a
// folder tree without following links keeps that guarantee for the file itself.
std::string readFileNoFollowAt(int directoryFd, const std::string& name, std::size_t maxBytes);

}  // namespace tessel
