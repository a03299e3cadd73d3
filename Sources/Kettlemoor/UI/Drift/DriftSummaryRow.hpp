#pragma once

#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The guard's row on the dashboard: the ring of today's focus and drift minutes, the guard's
// name and whether it watches, the minutes, and today's strip ending at now.
struct DriftSummaryRow {
    const DriftCenter& center;
    double now = 0;

    viewkit::View body() const;
};

}  // namespace kettlemoor
