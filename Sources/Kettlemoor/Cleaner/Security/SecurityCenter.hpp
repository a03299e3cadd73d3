#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Published.hpp"

namespace platform {
class MainQueue;
class WorkerPool;
}  // namespace platform

namespace kettlemoor {

// The security check's shared state: the last report, which the security page and the
// dashboard's alert show. A scan reads the machine on a worker and lands on the main queue.
// Main thread only.
class SecurityCenter {
public:
    using Scan = std::function<SecurityReport()>;  // runs off the main thread

    SecurityCenter(Scan scan, platform::WorkerPool& pool, platform::MainQueue& queue);
    SecurityCenter(const SecurityCenter&) = delete;
    SecurityCenter& operator=(const SecurityCenter&) = delete;

    // Over this machine, the program's worker pool and main queue.
    static SecurityCenter& shared();

    platform::Published<std::optional<SecurityReport>> report;
    platform::Published<bool> scanning;

    // Starts a scan unless one runs; its report replaces the last one when it lands.
    void scan();

private:
    // The shared centre is made before the program may have installed its main queue.
    SecurityCenter(Scan scan, platform::WorkerPool& pool, std::function<platform::MainQueue&()> queue);

    Scan scan_;
    platform::WorkerPool& pool_;
    std::function<platform::MainQueue&()> queue_;
    platform::Cancellable running_;
};

}  // namespace kettlemoor
