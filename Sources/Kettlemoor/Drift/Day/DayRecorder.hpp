#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "Kettlemoor/Drift/Day/DayLog.hpp"
#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

// The looks of the slot under way; the guard feeds it and closes it when the slot changes.
struct DayRecorder {
    std::optional<double> start;
    std::vector<std::pair<DriftLabel, DriftSample>> looks;
    int idle = 0;  // ticks at which the user had been idle for 120 seconds or more

    // The block of the slot (away when idle ticks are at least the looks), or none when the slot
    // saw nothing. The recorder is empty afterwards in every case.
    std::optional<DayBlock> close();
};

}  // namespace kettlemoor
