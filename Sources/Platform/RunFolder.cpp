#include "Platform/RunFolder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "Platform/Files.hpp"
#include "Platform/Uuid.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// What follows the prefix before the UUID: the suite's name and a dot in a test run.
std::string suitePart() {
    const auto suite = files::suiteInUse();
    return suite ? *suite + "." : std::string();
}

// The folder opened without following a link and locked, or -1 when it is no folder or another
// holds it.
int lockedFolder(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    ::close(fd);
    return -1;
}

// Named as a run folder of the suite in use: a prefix, the suite's part, a UUID.
bool namedOurs(const std::string& name, std::span<const std::string_view> prefixes, const std::string& suite) {
    for (const auto prefix : prefixes) {
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        if (rest.starts_with(suite) && canonicalUUID(rest.substr(suite.size()))) return true;
    }
    return false;
}

// The locked folder is this user's, and the one the path still names.
bool ownedAndHeld(const fs::path& path, int fd) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && held.st_uid == ::geteuid() && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

RunFolder::RunFolder(std::string_view prefix, const fs::path& parent) {
    fs::create_directories(parent);
    // A sweep may take a fresh folder between its making and its locking: then another is made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        path_ = parent / (std::string(prefix) + suitePart() + newUUID());
        // A fresh folder of our own, never one that someone made ready for us.
        if (::mkdir(path_.c_str(), 0700) != 0)
            throw fs::filesystem_error("cannot make the work folder", path_, std::error_code(errno, std::system_category()));
        lock_ = lockedFolder(path_);
        struct stat status {};
        if (lock_ >= 0 && ::fstat(lock_, &status) == 0 && status.st_nlink > 0) {
            listed_ = ChildRuns::folder(path_);
            return;
        }
        if (lock_ >= 0) ::close(lock_);
        lock_ = -1;
    }
    throw fs::filesystem_error("cannot lock the work folder", path_,
                               std::make_error_code(std::errc::resource_unavailable_try_again));
}

RunFolder::~RunFolder() {
    // Removed before the lock goes, so no sweep finds it half gone.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    ::close(lock_);
}

std::size_t RunFolder::removeLeftovers(const fs::path& parent, std::span<const std::string_view> prefixes) {
    const std::string suite = suitePart();
    std::size_t removed = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(parent, error)) {
        if (!namedOurs(entry.path().filename().string(), prefixes, suite)) continue;
        const int fd = lockedFolder(entry.path());
        if (fd < 0) continue;  // a copy at work, a link or no folder
        if (ownedAndHeld(entry.path(), fd)) {
            std::error_code failed;
            fs::remove_all(entry.path(), failed);
            if (!failed) ++removed;
        }
        ::close(fd);
    }
    return removed;
}

fs::path RunFolder::temporaryFolder() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : folder;
}

}  // namespace platform
