#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

// The guard's open block of looks: all looks of one slot of DriftRules::blockSeconds.
struct DriftBlocker {
    struct Closed {
        double start = 0;
        DriftLabel label = DriftLabel::neutral;
        std::string top;     // the representative site, or application display name
        DriftSample sample;  // the representative look, newest of the top group
        friend bool operator==(const Closed&, const Closed&) = default;
    };

    std::optional<double> start;
    std::vector<std::pair<DriftLabel, DriftSample>> looks;

    // Ends the open block; none without a start or without looks. Empty afterwards in every case.
    std::optional<Closed> close();

    friend bool operator==(const DriftBlocker&, const DriftBlocker&) = default;
};

// The start of the slot of `date`: local midnight plus whole block lengths.
double driftSlot(double date, double blockSeconds, const icu::Calendar& calendar);

}  // namespace kettlemoor
