#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace kettlemoor {

// The scripted social test run between two copies of the program.
struct SocialQA {
    SocialQA() = delete;

    // True while the run is under way; the features' gates and questions then answer for the test.
    static inline std::atomic<bool> active{false};
    // Set by the run: packets of the friend's talk just handed to playback (main thread).
    static inline std::function<void(std::int64_t played)> heard;
};

}  // namespace kettlemoor
