#include "Kettlemoor/AIDraw/MakingFolder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "TesselCore/Files/FileDescriptor.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

std::string makingPrefix(const fs::path& target) { return "." + target.filename().string() + ".making-"; }

// The folder opened without following a link and locked, or -1 when another holds it.
int lockedMaking(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    ::close(fd);
    return -1;
}

// What the making did not write, taken over from the named folder: files as hard links (nothing
// writes to the staging folder any more), folders made afresh and filled the same way, links as
// links.
void carryOver(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path there = to / entry.path().filename();
        const auto kind = entry.symlink_status().type();
        const auto written = fs::symlink_status(there).type();
        if (kind == fs::file_type::directory) {
            if (written == fs::file_type::not_found) fs::create_directory(there, entry.path());
            if (written == fs::file_type::not_found || written == fs::file_type::directory) carryOver(entry.path(), there);
            continue;
        }
        if (written != fs::file_type::not_found) continue;
        if (kind == fs::file_type::symlink) {
            fs::copy_symlink(entry.path(), there);
        } else if (kind == fs::file_type::regular) {
            std::error_code linked;
            fs::create_hard_link(entry.path(), there, linked);
            if (linked) fs::copy_file(entry.path(), there);
        }
    }
}

void exchangeFolders(const fs::path& staging, const fs::path& target) {
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) {
        throw fs::filesystem_error("cannot swap", staging, target, std::error_code(errno, std::generic_category()));
    }
    // A file system without the exchange: the named folder steps aside for a moment.
    const fs::path aside = staging.string() + "-old";
    fs::rename(target, aside);
    try {
        fs::rename(staging, target);
    } catch (...) {
        std::error_code ignored;
        fs::rename(aside, target, ignored);
        throw;
    }
    fs::rename(aside, staging);
}

}  // namespace

MakingFolder::MakingFolder(const fs::path& folder) : target_(fs::canonical(folder)), staging_(target_) {
    const fs::path parent = target_.parent_path();
    if (parent == target_) return;
    removeLeftovers(target_);
    // Another run's sweep may take a folder between its making and its locking: then another is
    // made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string pattern = (parent / (makingPrefix(target_) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return;  // the parent cannot be written: in place
        lock_ = lockedMaking(pattern);
        if (lock_ >= 0) {
            staging_ = pattern;
            return;
        }
        std::error_code ignored;
        fs::remove_all(pattern, ignored);
    }
}

MakingFolder::~MakingFolder() { discard(); }

void MakingFolder::commit() {
    if (staging_ == target_) return;
    carryOver(target_, staging_);
    fs::permissions(staging_, fs::status(target_).permissions());
    exchangeFolders(staging_, target_);
    discard();  // the named folder's earlier contents, now in the staging folder's place
}

void MakingFolder::discard() {
    if (staging_ != target_) {
        std::error_code ignored;
        fs::remove_all(staging_, ignored);
        staging_ = target_;
    }
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

std::size_t MakingFolder::removeLeftovers(const fs::path& folder) {
    std::error_code error;
    const fs::path target = fs::canonical(folder, error);
    if (error) return 0;
    const std::string prefix = makingPrefix(target);
    std::size_t removed = 0;
    for (const auto& entry : fs::directory_iterator(target.parent_path(), error)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        const int fd = lockedMaking(entry.path());
        if (fd < 0) continue;  // a run at work, or no folder of ours
        const tessel::FileDescriptor held(fd);
        std::error_code failed;
        fs::remove_all(entry.path(), failed);
        if (!failed) ++removed;
    }
    return removed;
}

}  // namespace kettlemoor
