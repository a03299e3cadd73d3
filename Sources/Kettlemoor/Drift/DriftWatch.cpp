#include "Kettlemoor/Drift/DriftWatch.hpp"

namespace kettlemoor {

bool DriftWatch::feed(DriftLabel label, double now, bool active) {
    if (!active || label != DriftLabel::drift) {
        streak = 0;
        return false;
    }
    ++streak;
    if (needed >= 1 && streak < needed) return false;
    if (snoozedUntil && now < *snoozedUntil) return false;
    if (lastNudge && now - *lastNudge < cooldown) return false;
    streak = 0;
    lastNudge = now;
    return true;
}

}  // namespace kettlemoor
