#include "Platform/SetAside.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform::files {
namespace {

constexpr int kMostCopies = 1000;

// rename(2) that fails with EEXIST instead of replacing. A file system without RENAME_NOREPLACE
// gets a hard link, which fails on a taken name as well, and then the old name is removed.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        std::filesystem::path target = to;
        if (copy > 1) target += "-" + std::to_string(copy);
        const int error = renameNoReplace(from, target);
        if (error == 0) return target;
        if (error != EEXIST && error != ENOTEMPTY) {
            errno = error;
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path to = file;
    to += std::string(suffix);
    return moveAside(file, to);
}

}  // namespace platform::files
