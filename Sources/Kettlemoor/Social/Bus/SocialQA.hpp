#pragma once

#include <atomic>

namespace kettlemoor {

// The scripted social test run between two copies of the program.
struct SocialQA {
    SocialQA() = delete;

    // True while the run is under way; the wardrobe then counts as available.
    static inline std::atomic<bool> active{false};
};

}  // namespace kettlemoor
