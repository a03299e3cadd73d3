#pragma once

namespace kettlemoor {

// Program-wide timing of the distraction guard, which a test run may shorten before the guard starts.
struct DriftRules {
    static inline double blockSeconds = 180;  // how long a distracting tab or application stays blocked
    static inline double sampleEvery = 10;    // seconds between samples of the front application
};

}  // namespace kettlemoor
