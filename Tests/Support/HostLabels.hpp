#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ViewKit/Host/ViewHost.hpp"

// Tests read and press a hosted view through its accessibility labels, as a screen reader would.
namespace hostlabels {

// The labels of the host's views after a fresh layout, in order.
inline std::vector<std::string> labels(viewkit::ViewHost& host) {
    host.rebuild();
    std::vector<std::string> all;
    for (const auto& item : host.accessibleItems()) all.push_back(item.info.label);
    return all;
}

// Clicks the middle of the first view whose label is `label` (or contains it, when asked);
// false when no view has it.
inline bool press(viewkit::ViewHost& host, std::string_view label, bool containing = false) {
    host.rebuild();
    for (const auto& item : host.accessibleItems()) {
        const bool match = containing ? item.info.label.find(label) != std::string::npos : item.info.label == label;
        if (!match) continue;
        host.pointerDown(item.frame.center());
        host.pointerUp(item.frame.center());
        return true;
    }
    return false;
}

// Clicks the segment at `index` of the segmented picker named `picker`: its segments are the
// buttons that carry the picker's name, in reading order. False when there is no such segment.
inline bool pressSegment(viewkit::ViewHost& host, std::string_view picker, std::size_t index) {
    host.rebuild();
    std::size_t seen = 0;
    for (const auto& item : host.accessibleItems()) {
        if (item.info.label != picker || !item.info.isButton || seen++ != index) continue;
        host.pointerDown(item.frame.center());
        host.pointerUp(item.frame.center());
        return true;
    }
    return false;
}

}  // namespace hostlabels
