#pragma once

#include <optional>

#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

// Decides, block by block, when drift has gone on long enough for a nudge.
struct DriftWatch {
    int needed = 2;            // drift blocks in a row before a nudge (below 1 acts as 1)
    double cooldown = 900;     // seconds between two nudges
    int streak = 0;
    std::optional<double> lastNudge;
    std::optional<double> snoozedUntil;

    // True when a nudge is due now. An inactive or non-drift block ends the streak; a snooze or
    // the cooldown holds the nudge back without ending it.
    bool feed(DriftLabel label, double now, bool active);

    friend bool operator==(const DriftWatch&, const DriftWatch&) = default;
};

}  // namespace kettlemoor
