#pragma once

#include <string>

namespace kettlemoor {

// Held by a start from the moment it looks for a running copy until it listens itself, so that
// of two starts at one moment one runs and the other hands over to it. It is an flock on a file
// in the folder where every start meets (SetupHandOff::Place::lock): the kernel drops it with its
// process, so a copy that crashed leaves nothing that blocks a later start. Without the file the
// start goes on unlocked.
class SetupHandOffLock {
public:
    // Waits while another start holds the lock.
    explicit SetupHandOffLock(const std::string& path);
    ~SetupHandOffLock();
    SetupHandOffLock(const SetupHandOffLock&) = delete;
    SetupHandOffLock& operator=(const SetupHandOffLock&) = delete;

private:
    int descriptor_ = -1;
};

}  // namespace kettlemoor
