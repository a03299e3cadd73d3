#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Kettlemoor/Models/DiskStats.hpp"

namespace kettlemoor {

// The capacity of the root volume, read in the background and kept for 30 seconds, so a caller
// never waits for the file system. Any thread.
class DiskSampler {
public:
    using Background = std::function<void(std::function<void()>)>;

    // `root` is the file tree whose "/" is measured; runInBackground runs one read off the
    // caller's thread (the program passes its worker pool).
    explicit DiskSampler(Background runInBackground, std::string root = "/");

    // The last good reading (nothing until the first read has finished); starts a new read when
    // the last one was started 30 seconds before `now` (wall time) or the clock went back.
    std::optional<DiskStats> sample(double now);

    // One synchronous reading.
    static std::optional<DiskStats> read(const std::string& root);

private:
    struct State {
        std::mutex mutex;  // guards the three fields below
        std::optional<DiskStats> cached;
        std::optional<double> readAt;
        bool reading = false;
    };

    Background runInBackground_;
    std::string root_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kettlemoor
