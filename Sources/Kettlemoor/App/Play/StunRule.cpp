/*
 * Counts hits in a sliding window of their times, oldest first, so that expired ones leave from
 * the front.
 */
#include "Kettlemoor/App/Play/StunRule.hpp"

namespace kettlemoor {

bool StunRule::hit(double now) {
    if (stunned(now)) return false;
    while (!hits_.empty() && now - hits_.front() >= window) hits_.pop_front();
    hits_.push_back(now);
    if (static_cast<int>(hits_.size()) < hitsToStun) return false;
    hits_.clear();
    until_ = now + stunSeconds;
    return true;
}

}  // namespace kettlemoor
