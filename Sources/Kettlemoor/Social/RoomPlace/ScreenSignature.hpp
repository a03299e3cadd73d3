#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// How the friend room remembers a screen across restarts and monitor changes: the display's
// number, its name, its frame in global points and its scale.
struct ScreenSignature {
    std::uint32_t id = 0;
    std::string name;
    desktop::Rect frame;
    double scale = 1;

    friend bool operator==(const ScreenSignature&, const ScreenSignature&) = default;

    // The stored form: {"id": ..., "name": ..., "frame": [[x, y], [width, height]], "scale": ...}.
    std::string json() const;
    // Nothing unless the text is one such object with all four keys of the right kinds.
    static std::optional<ScreenSignature> fromJSON(std::string_view text);
};

}  // namespace kettlemoor
