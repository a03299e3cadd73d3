/*
 * Takes an exclusive flock in the constructor, retrying when a signal interrupts the wait, and
 * releases it by closing the descriptor.
 */
#include "Kettlemoor/App/SettingsFile/SetupHandOffLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kettlemoor {

SetupHandOffLock::SetupHandOffLock(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    // The destructor then has nothing to close.
    if (descriptor_ < 0) return;
    while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

SetupHandOffLock::~SetupHandOffLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace kettlemoor
