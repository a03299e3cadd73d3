#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace kettlemoor {
namespace {

bool ownWindow(const desktop::ListedWindow& window) { return window.pid && *window.pid == ::getpid(); }

}  // namespace

bool FriendRoom::hangingAllowed() const { return defaults_->boolean(hangKey).value_or(false); }

bool FriendRoom::hangOn(RoomSeat& seat) {
    if (!seat.panel || !hangingAllowed()) return false;
    const desktop::Rect panel = seat.panel->frame();
    for (const desktop::ListedWindow& window : windows.windows()) {
        if (ownWindow(window)) continue;
        const auto grip = HangRules::grip(panel, window.frame);
        if (!grip) continue;
        seat.fling.reset();
        seat.flying.set(false);
        seat.hang = HangRules::hang(window.id, window.frame, panel, *grip);
        const desktop::Point bottom = seat.hang->rope.position;
        seat.panel->setOrigin({std::round(bottom.x - panel.width / 2), std::round(bottom.y)});
        drawBand(seat);
        if (!following()) {
            followSteps = 0;
            hangTimer = queue_.every(followSeconds, 0, [this] { followWindows(); });
        }
        tickOn();
        return true;
    }
    return false;
}

void FriendRoom::letGo(RoomSeat& seat) {
    if (!seat.hang) return;
    if (seat.hang->hidden && seat.panel) seat.panel->orderFront();
    if (seat.panel) {
        fly(seat, {0, 0});
    } else {
        seat.hang.reset();
        if (seat.band) seat.band->orderOut();
    }
}

void FriendRoom::followWindows() {
    const bool allowed = hangingAllowed();
    // Letting go throws the seat, which runs other parts of the room; a copy keeps the loop safe.
    const auto current = seats;
    for (const auto& seat : current) {
        if (!seat->hang) continue;
        const auto frame = allowed ? windows.frameOf(static_cast<std::uint32_t>(seat->hang->window)) : std::nullopt;
        if (!frame) {
            letGo(*seat);
            continue;
        }
        if (!HangRules::follow(*seat->hang, *frame) || seat->held || !seat->panel) continue;
        const desktop::Point bottom = seat->hang->rope.position;
        const desktop::Rect panel = seat->panel->frame();
        seat->panel->setOrigin({std::round(bottom.x - panel.width / 2), std::round(bottom.y)});
        drawBand(*seat);
        tickOn();
    }
    if (++followSteps >= coverEvery) {
        followSteps = 0;
        lookForCovers();
    }
    const bool anyHangs = std::ranges::any_of(seats, [](const auto& seat) { return seat->hang.has_value(); });
    if (!anyHangs) hangTimer.cancel();
}

void FriendRoom::lookForCovers() {
    std::vector<desktop::ListedWindow> frontToBack;
    bool listed = false;
    for (const auto& seat : seats) {
        if (!seat->hang || !seat->panel || seat->held) continue;
        if (!listed) {
            frontToBack = windows.windows();
            listed = true;
        }
        RoomHang& hang = *seat->hang;
        const bool there = std::ranges::any_of(frontToBack, [&](const desktop::ListedWindow& window) {
            return static_cast<std::int64_t>(window.id) == hang.window;
        });
        // A window the list no longer shows was minimised or left for another workspace.
        if (!there) {
            letGo(*seat);
            continue;
        }
        const bool hide = HangRules::covered(hang.tie(seat->panel->frame().width), hang.window, frontToBack);
        if (hide == hang.hidden) continue;
        hang.hidden = hide;
        if (hide) {
            seat->panel->orderOut();
        } else {
            seat->panel->orderFront();
        }
        drawBand(*seat);
    }
}

}  // namespace kettlemoor
