/*
 * Runs one security scan at a time on the worker pool and publishes its report through the main
 * queue.
 */
#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"

#include <utility>

#include "Kettlemoor/Cleaner/Security/SecurityScanner.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

SecurityCenter::SecurityCenter(Scan scan, platform::WorkerPool& pool, platform::MainQueue& queue)
    : SecurityCenter(std::move(scan), pool, [&queue]() -> platform::MainQueue& { return queue; }) {}

SecurityCenter::SecurityCenter(Scan scan, platform::WorkerPool& pool, std::function<platform::MainQueue&()> queue)
    : scan_(std::move(scan)), pool_(pool), queue_(std::move(queue)) {}

// The queue is passed as a function, so MainQueue::shared() is first called by scan() and not
// while the centre is being built.
SecurityCenter& SecurityCenter::shared() {
    static SecurityCenter center([] { return SecurityScanner::scan(SecurityScanner::Machine::live()); },
                                 platform::WorkerPool::shared(),
                                 []() -> platform::MainQueue& { return platform::MainQueue::shared(); });
    return center;
}

void SecurityCenter::scan() {
    if (scanning.get()) return;
    scanning.set(true);
    running_ = pool_.runThen(queue_(), scan_, [this](SecurityReport found) {
        // The report is set before the flag drops, so whoever reacts to the end of scanning finds
        // the new report in place.
        report.set(std::move(found));
        scanning.set(false);
    });
}

}  // namespace kettlemoor
