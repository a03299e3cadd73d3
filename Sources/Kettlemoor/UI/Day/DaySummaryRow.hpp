#pragma once

#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The day record's row on the dashboard: the ring of today's focus and drift, the title with the
// timeline button, today's minutes and today's labelled blocks as a strip ending at now.
struct DaySummaryRow {
    const DriftCenter& center;
    double now = 0;

    viewkit::View body() const;
};

}  // namespace kettlemoor
