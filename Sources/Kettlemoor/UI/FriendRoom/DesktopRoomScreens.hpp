#pragma once

#include "Kettlemoor/Social/RoomPlace/RoomScreens.hpp"

class QScreen;

namespace kettlemoor {

// The monitors attached now, the primary one first as the desktop's screen space lists them.
class DesktopRoomScreens final : public RoomScreens {
public:
    std::vector<RoomScreen> screens() const override;
    // The primary monitor, first in the list.
    std::optional<std::size_t> mainScreen() const override;
};

// A monitor's signature: its number (a stable hash of its connector and serial number, as X11
// numbers no displays), its maker's name and model (the connector when the monitor tells none),
// its frame in global points and its scale.
ScreenSignature signatureOf(const QScreen& screen, const desktop::Rect& globalFrame);

}  // namespace kettlemoor
