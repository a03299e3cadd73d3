/*
 * Draws a random delay in seconds before the next poll.
 */
#include "Kettlemoor/Social/Meet/MeetRelay.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace kettlemoor::MeetRelay {

double nextPoll(bool watched, int members, double wait) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const Range range = watched && members >= 2 ? fastSeconds : pollSeconds;
    const double drawn =
        std::uniform_real_distribution<double>(range.low, std::nextafter(range.high, range.high + 1))(generator);
    const double floor = std::isfinite(wait) ? std::clamp(wait, 0.0, maxWait) : 0;
    // A draw of 150 with a wait of 200 gives 200.
    return drawn <= floor ? floor : drawn;
}

}  // namespace kettlemoor::MeetRelay
