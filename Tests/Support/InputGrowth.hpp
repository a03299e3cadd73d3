#pragma once

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

namespace testsupport {

// How much longer a reader takes on an input four times as long, in this thread's processor time
// (which a busy machine slows far less than the clock on the wall). Each size is read a few times
// and its fastest run counts. A reader whose work follows its input comes out near 4; one whose
// work grows with the square of it near 16. `read(n)` makes and reads the input of n elements.
inline double growthOverFourTimes(std::size_t n, const std::function<void(std::size_t)>& read, int runs = 5) {
    const auto fastest = [&](std::size_t size) {
        double best = std::numeric_limits<double>::infinity();
        for (int i = 0; i < runs; ++i) {
            timespec start{}, end{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
            read(size);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
            const double seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
            best = std::min(best, seconds);
        }
        return best;
    };
    // Freed memory stays with the allocator, and the larger input is read once first, so every
    // timed read works in pages the process already holds: the kernel's work of handing out fresh
    // ones, which a new process pays for large inputs in steps of their own, is not the reader's.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    read(4 * n);
    const double small = std::max(fastest(n), 1e-6);
    return fastest(4 * n) / small;
}

// The bound a growth over four times the input may reach: linear work with its noise stays well
// below it, and work that grows with the square of its input goes far past it.
constexpr double linearGrowthBound = 7.0;

}  // namespace testsupport
