#pragma once

#include <string>

namespace kettlemoor {

// The breaks finished on one local day.
struct BreathTally {
    std::string day;  // "%04d-%02d-%02d" of the last counted break; empty before the first
    int count = 0;

    friend bool operator==(const BreathTally&, const BreathTally&) = default;

    // The local calendar day of a moment (seconds since 1970), "0000-00-00" when it cannot be told.
    static std::string key(double date);
    // The praise line shown when the count-th break of the day finishes.
    static std::string praise(int count, bool polite);
};

}  // namespace kettlemoor
