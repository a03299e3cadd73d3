#include "Platform/ChildRuns.hpp"

#include <signal.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Far more than the program ever runs at once; a group past them is still stopped by its run,
// only not by an end that gives up.
constexpr int groupSlots = 64;

struct Runs {
    // Read by signalAll from a signal handler: plain atomics, no lock.
    std::array<std::atomic<pid_t>, groupSlots> groups{};
    std::mutex mutex;  // guards what follows
    std::stop_source ending;
    std::map<int, std::filesystem::path> folders;
    int nextFolder = 0;
};

// Never destroyed: a run may end while the program's statics go.
Runs& runs() {
    static Runs* shared = new Runs;
    return *shared;
}

}  // namespace

ChildRuns::Entry::Entry(Entry&& other) noexcept
    : kind_(std::exchange(other.kind_, Kind::none)),
      slot_(std::exchange(other.slot_, -1)),
      watch_(std::move(other.watch_)) {}

ChildRuns::Entry& ChildRuns::Entry::operator=(Entry&& other) noexcept {
    if (this != &other) {
        release();
        kind_ = std::exchange(other.kind_, Kind::none);
        slot_ = std::exchange(other.slot_, -1);
        watch_ = std::move(other.watch_);
    }
    return *this;
}

void ChildRuns::Entry::release() {
    watch_.release();
    auto& shared = runs();
    switch (std::exchange(kind_, Kind::none)) {
    case Kind::none: return;
    case Kind::group: shared.groups[static_cast<std::size_t>(slot_)].store(0); return;
    case Kind::folder: {
        const std::lock_guard lock(shared.mutex);
        shared.folders.erase(slot_);
        return;
    }
    }
}

ChildRuns::Entry ChildRuns::group(pid_t leader) {
    auto& shared = runs();
    auto watch = GroupWatch::start(leader);
    for (int slot = 0; slot < groupSlots; ++slot) {
        pid_t empty = 0;
        if (shared.groups[static_cast<std::size_t>(slot)].compare_exchange_strong(empty, leader))
            return Entry(Entry::Kind::group, slot, std::move(watch));
    }
    return Entry(Entry::Kind::none, -1, std::move(watch));
}

ChildRuns::Entry ChildRuns::folder(const std::filesystem::path& path) {
    auto& shared = runs();
    const std::lock_guard lock(shared.mutex);
    const int slot = shared.nextFolder++;
    shared.folders.emplace(slot, path);
    return Entry(Entry::Kind::folder, slot);
}

std::stop_token ChildRuns::ending() {
    auto& shared = runs();
    const std::lock_guard lock(shared.mutex);
    return shared.ending.get_token();
}

void ChildRuns::stopAll() {
    std::stop_source source;
    {
        auto& shared = runs();
        const std::lock_guard lock(shared.mutex);
        source = shared.ending;
    }
    source.request_stop();  // outside the lock: the runs' stop callbacks may list or unlist
}

void ChildRuns::abandon() {
    signalAll(SIGKILL);
    std::vector<std::filesystem::path> folders;
    {
        auto& shared = runs();
        const std::lock_guard lock(shared.mutex);
        for (const auto& [slot, path] : shared.folders) folders.push_back(path);
    }
    for (const auto& path : folders) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

void ChildRuns::signalAll(int signal) {
    for (auto& group : runs().groups)
        if (const pid_t leader = group.load(); leader > 0) ::kill(-leader, signal);
}

void ChildRuns::resetForTesting() {
    auto& shared = runs();
    const std::lock_guard lock(shared.mutex);
    shared.ending = std::stop_source();
}

}  // namespace platform
