#pragma once

#include "Platform/MainQueue.hpp"

namespace testsupport {

// Installs a queue as the program's main queue for one scope and puts the one before it back, so
// that the cases after it find the program's own queue again. Declared after the queue it
// installs, so that it ends first.
class InstalledQueue {
public:
    explicit InstalledQueue(platform::MainQueue& queue) : before_(platform::MainQueue::shared()) {
        platform::MainQueue::setShared(queue);
    }
    ~InstalledQueue() { platform::MainQueue::setShared(before_); }
    InstalledQueue(const InstalledQueue&) = delete;
    InstalledQueue& operator=(const InstalledQueue&) = delete;

private:
    platform::MainQueue& before_;
};

}  // namespace testsupport
