#include "Kettlemoor/AIDraw/MakingFolder.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "Platform/SignalWake.hpp"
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

// Ends the process as the signal would have ended it had no watch been on.
[[noreturn]] void endBy(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t one;
    ::sigemptyset(&one);
    ::sigaddset(&one, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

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

// While the making stages, the ending signals come here: the handler only wakes the watch's
// thread, which waits for a commit under way, removes what was staged and ends the process by the
// same signal. A signal that was ignored when the watch began stays ignored.
class MakingFolder::EndWatch {
public:
    explicit EndWatch(MakingFolder& folder) : folder_(folder), wake_([this](int signal) { ended(signal); }) {
        if (!wake_.on()) return;
        struct sigaction action {};
        action.sa_handler = platform::SignalWake<EndWatch>::handler;
        action.sa_flags = SA_RESTART;
        ::sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(signals); ++i) {
            ::sigaction(signals[i], nullptr, &before_[i]);
            if (!(before_[i].sa_flags & SA_SIGINFO) && before_[i].sa_handler == SIG_IGN) continue;
            ::sigaction(signals[i], &action, nullptr);
            installed_[i] = true;
        }
    }
    ~EndWatch() {
        for (std::size_t i = 0; i < std::size(signals); ++i) {
            if (installed_[i]) ::sigaction(signals[i], &before_[i], nullptr);
        }
    }
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

private:
    [[noreturn]] void ended(int signal) {
        // Held to the end: no commit starts after this.
        folder_.mutex_.lock();
        folder_.removeStaging();
        endBy(signal);
    }

    static constexpr int signals[] = {SIGTERM, SIGINT, SIGHUP};
    MakingFolder& folder_;
    struct sigaction before_[std::size(signals)] {};
    bool installed_[std::size(signals)] = {};
    platform::SignalWake<EndWatch> wake_;
};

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
            endWatch_ = std::make_unique<EndWatch>(*this);
            return;
        }
        std::error_code ignored;
        fs::remove_all(pattern, ignored);
    }
}

MakingFolder::~MakingFolder() { discard(); }

void MakingFolder::commit() {
    {
        const std::lock_guard turn(mutex_);
        if (staging_ != target_) moveInto(staging_, target_);
        removeStaging();
    }
    discard();
}

void MakingFolder::discard() {
    {
        const std::lock_guard turn(mutex_);
        removeStaging();
    }
    endWatch_.reset();
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

void MakingFolder::removeStaging() {
    if (staging_ == target_) return;
    // The making may still be writing when an end is told: under a name of its own the folder
    // takes no new file by its path, and goes whole.
    fs::path ending = staging_;
    ending += "-ended";
    std::error_code error;
    fs::rename(staging_, ending, error);
    const fs::path gone = error ? staging_ : ending;
    fs::remove_all(gone, error);
    staging_ = target_;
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
