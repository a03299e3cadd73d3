#pragma once

#include <vector>

#include <unicode/uversion.h>

#include "Kettlemoor/Drift/DriftLog.hpp"
#include "ViewKit/View.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// Today's three-minute blocks as one strip coloured by label, from the first block (at least an
// hour back) up to now, with the start's time of day and "now" beneath.
struct DriftTimeline {
    std::vector<DriftLog::Block> blocks;  // in any order
    double now = 0;
    double height = 8;
    const icu::Calendar& calendar;  // for the start's time of day

    viewkit::View body() const;

    // Where the strip begins and how many seconds it spans (at least an hour).
    struct Span {
        double start = 0;
        double seconds = 3600;
    };
    static Span span(const std::vector<DriftLog::Block>& blocks, double now);
};

}  // namespace kettlemoor
