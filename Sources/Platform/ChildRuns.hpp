#pragma once

#include <sys/types.h>

#include <filesystem>
#include <stop_token>
#include <utility>

#include "Platform/GroupWatch.hpp"

namespace platform {

// The child processes the program runs and waits for (the user's AI programs above all), while
// they run: their process groups and the work folders that go with them. The program's end trips
// one stop token that every such run watches, so each stops its group (SIGTERM, SIGKILL 2 s
// later) and removes its folders; an end that gives up on its threads kills what is still listed
// before it goes, since those threads will never clean up. Every member may be called from any
// thread.
class ChildRuns {
public:
    // A live group or folder, listed until the value goes. Move-only.
    class Entry {
    public:
        Entry() = default;
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&& other) noexcept;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry() { release(); }

        void release();

    private:
        friend class ChildRuns;
        enum class Kind { none, group, folder };
        Entry(Kind kind, int slot, GroupWatch watch = {}) : kind_(kind), slot_(slot), watch_(std::move(watch)) {}
        Kind kind_ = Kind::none;
        int slot_ = -1;
        GroupWatch watch_;
    };

    // The group led by `leader`, from its start until it is reaped. Should the program die while
    // it is listed, even by SIGKILL, a watcher of its own kills the group (see GroupWatch).
    [[nodiscard]] static Entry group(pid_t leader);
    // A folder the run removes when it ends.
    [[nodiscard]] static Entry folder(const std::filesystem::path& path);

    // Tripped once by stopAll(): a run that sees it stops its child as it does at its time limit.
    static std::stop_token ending();
    static void stopAll();

    // The last resort of an end whose runs could not finish: SIGKILL to every listed group and
    // every listed folder removed.
    static void abandon();
    // Sends `signal` to every listed group. Safe in a signal handler.
    static void signalAll(int signal);

    // For tests: the end not tripped.
    static void resetForTesting();
};

}  // namespace platform
