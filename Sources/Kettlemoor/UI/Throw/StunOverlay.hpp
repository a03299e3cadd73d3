#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"
#include "Kettlemoor/UI/FriendRoom/StunView.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// The stun picture over the user's own character: a click-through panel that follows the
// character's head while the picture lasts. Nothing shows while the character is not drawn.
// Main thread only.
class StunOverlay {
public:
    using Head = std::function<std::optional<desktop::Point>()>;
    StunOverlay(RoomPanels& panels, platform::MainQueue& queue, Head head);
    StunOverlay(const StunOverlay&) = delete;
    StunOverlay& operator=(const StunOverlay&) = delete;
    // Over the cursor buddy's head.
    static StunOverlay& shared();

    // Shows the picture from now on for as long as it lasts; a later one replaces it.
    void show(StunKind kind);
    bool showing() const { return frames_.pending(); }

    // How long a picture of that kind lasts.
    static double seconds(const StunKind& kind);
    static constexpr double heartsSeconds = 1.5;
    static constexpr double frameSeconds = 1.0 / 30;

private:
    // Keeps the panel over the head; false when the picture is over or the head is gone.
    bool follow();

    RoomPanels& panels_;
    platform::MainQueue& queue_;
    Head head_;
    std::shared_ptr<RoomPanel> panel_;
    StunKind kind_;
    double start_ = 0;
    platform::Cancellable frames_;
};

}  // namespace kettlemoor
