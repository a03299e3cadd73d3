#include "Kettlemoor/AIDraw/MakingFolder.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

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

// Ending signals that come while the written files move in wait until the last one is there:
// the handler only keeps the signal, which is raised again, with its own handling, afterwards.
volatile sig_atomic_t heldSignal = 0;

class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        struct sigaction keep {};
        keep.sa_handler = [](int signal) { heldSignal = signal; };
        ::sigemptyset(&keep.sa_mask);
        for (std::size_t i = 0; i < std::size(signals); ++i) ::sigaction(signals[i], &keep, &before_[i]);
    }
    ~EndingSignalsHeld() {
        for (std::size_t i = 0; i < std::size(signals); ++i) ::sigaction(signals[i], &before_[i], nullptr);
        if (const int signal = std::exchange(heldSignal, 0)) ::raise(signal);
    }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    static constexpr int signals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction before_[std::size(signals)] {};
};

// Each file the making wrote takes its place in the named folder in one rename, over the earlier
// one of its name; its folders are made where they are missing. The named folder itself stays the
// same folder, for a shell or a file manager that is in it.
void moveInto(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path there = to / entry.path().filename();
        if (entry.symlink_status().type() == fs::file_type::directory &&
            fs::symlink_status(there).type() == fs::file_type::directory) {
            moveInto(entry.path(), there);
        } else {
            fs::rename(entry.path(), there);
        }
    }
}

}  // namespace

MakingFolder::MakingFolder(const fs::path& folder) : target_(fs::canonical(folder)), staging_(target_) {
    const fs::path parent = target_.parent_path();
    if (parent == target_) return;
    // The files move in by rename, which cannot cross into another file system (a folder that
    // is a mount point of its own): there the making writes in place.
    struct stat folderStat {}, parentStat {};
    if (::stat(target_.c_str(), &folderStat) != 0 || ::stat(parent.c_str(), &parentStat) != 0 ||
        folderStat.st_dev != parentStat.st_dev)
        return;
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
    {
        const EndingSignalsHeld held;
        moveInto(staging_, target_);
    }
    discard();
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
