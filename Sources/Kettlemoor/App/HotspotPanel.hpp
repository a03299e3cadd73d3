#pragma once

#include <functional>
#include <string_view>

namespace kettlemoor {

// The click panel of a desktop character. Only its program-wide test logger lives here so far.
struct HotspotPanel {
    // When set, every panel reports each mouse event it receives as one line.
    static inline std::function<void(std::string_view line)> qaLog;
};

}  // namespace kettlemoor
