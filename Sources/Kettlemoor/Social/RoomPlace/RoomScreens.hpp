#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/RoomPlace/ScreenSignature.hpp"

namespace kettlemoor {

// One attached screen as the room sees it: its signature and its visible frame (without panels
// and docks) in global points.
struct RoomScreen {
    ScreenSignature signature;
    desktop::Rect visibleFrame;
};

// The screens attached now, asked afresh on every call.
class RoomScreens {
public:
    virtual ~RoomScreens() = default;
    // In the system's order.
    virtual std::vector<RoomScreen> screens() const = 0;
    // The index of the main screen in screens(), if there is one.
    virtual std::optional<std::size_t> mainScreen() const = 0;
};

}  // namespace kettlemoor
