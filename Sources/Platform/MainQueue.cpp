/*
 * Keeps the program's one main queue in an atomic pointer it doesn't own; shared() throws until
 * setShared() has run, so install the queue first.
 */
#include "Platform/MainQueue.hpp"

#include <atomic>
#include <stdexcept>

namespace platform {

namespace {
std::atomic<MainQueue*> installed{nullptr};
}

MainQueue& MainQueue::shared() {
    MainQueue* queue = installed.load();
    if (!queue) throw std::logic_error("MainQueue::shared() used before the program installed its main queue");
    return *queue;
}

void MainQueue::setShared(MainQueue& queue) { installed.store(&queue); }

}  // namespace platform
