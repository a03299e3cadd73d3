#pragma once

#include <deque>
#include <optional>

namespace kettlemoor {

// When the hits that friends land on the user's character knock it out: the fifth hit within 10
// seconds stuns it for 6 seconds. Hits during a stun are not counted, and counting starts afresh
// after one. Times are seconds of the uptime.
class StunRule {
public:
    static constexpr double window = 10;
    static constexpr double stunSeconds = 6;
    static constexpr int hitsToStun = 5;

    // Counts one hit at now; true when this hit starts a stun.
    bool hit(double now);
    bool stunned(double now) const { return until_ && now < *until_; }
    // The end of the latest stun, if there was one.
    std::optional<double> until() const { return until_; }

private:
    std::deque<double> hits_;
    std::optional<double> until_;
};

}  // namespace kettlemoor
