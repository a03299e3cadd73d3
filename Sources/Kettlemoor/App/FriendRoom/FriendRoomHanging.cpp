/*
 * Hangs seats on other programs' windows and keeps them there. A dropped seat takes hold in
 * hangOn, which subscribes to window changes; each change then moves the ropes, hides seats whose
 * tie point is covered, or lets them fall. The tick swings the ropes in between. The subscriptions
 * are shared by all hung seats and end when the last one is untied.
 */
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

#include <algorithm>
#include <cmath>

#include "Desktop/Windows/WindowCover.hpp"

namespace kettlemoor {

bool FriendRoom::hangingAllowed() const { return defaults_->boolean(hangKey).value_or(false); }

// Takes the first listed window that offers a grip and returns false when none does, leaving the
// seat as it was.
bool FriendRoom::hangOn(RoomSeat& seat) {
    if (!seat.panel || !hangingAllowed()) return false;
    const desktop::Rect panel = seat.panel->frame();
    for (const desktop::ListedWindow& window : windows.windows()) {
        if (desktop::WindowCover::own(window)) continue;
        const auto grip = HangRules::grip(panel, window.frame);
        if (!grip) continue;
        // A flight still running would keep moving the panel in the tick and fight with the rope.
        seat.fling.reset();
        seat.flying.set(false);
        seat.hang = HangRules::hang(window.id, window.frame, panel, *grip);
        const desktop::Point bottom = seat.hang->rope.position;
        // The rope's end carries the panel at the middle of its bottom edge. With the end at x
        // 500.4 and a width of 121, the panel's left edge is 439.9, rounded to 440.
        seat.panel->setOrigin({std::round(bottom.x - panel.width / 2), std::round(bottom.y)});
        drawBand(seat);
        windows.follow(window.id);
        if (!following()) {
            windowsChanged = windows.onChange([this](const desktop::WindowChanges& changes) { followWindows(changes); });
            // Passing no changes is enough when the setting flips: followWindows reads the setting
            // itself and lets the seats go if hanging is now off.
            hangSwitch = defaults_->observe(std::string(hangKey), [this] { followWindows({}); });
        }
        lookForCovers();
        tickOn();
        return true;
    }
    return false;
}

void FriendRoom::letGo(RoomSeat& seat) {
    if (!seat.hang) return;
    // A seat hidden behind a window has to be brought back first, or it would fall unseen.
    if (seat.hang->hidden && seat.panel) seat.panel->orderFront();
    if (seat.panel) {
        // Zero velocity makes the seat drop from where it is. fly unties it, so untie is called
        // directly only for a seat without a panel.
        fly(seat, {0, 0});
    } else {
        untie(seat);
    }
}

// The hang is cleared before the check for other hung seats, otherwise this seat would still count
// and the subscriptions would stay. The band's panel is only hidden, for drawBand to use again.
void FriendRoom::untie(RoomSeat& seat) {
    seat.hang.reset();
    if (seat.band) seat.band->orderOut();
    stopFollowingWhenFree();
}

void FriendRoom::stopFollowingWhenFree() {
    if (std::ranges::any_of(seats, [](const auto& seat) { return seat->hang.has_value(); })) return;
    windowsChanged.cancel();
    hangSwitch.cancel();
}

void FriendRoom::followWindows(const desktop::WindowChanges& changes) {
    const bool allowed = hangingAllowed();
    // Windows other than those hung on matter only to what covers a tie point.
    bool others = changes.list;
    for (const std::uint32_t changed : changes.windows) {
        others = others || std::ranges::none_of(seats, [changed](const auto& seat) {
                     return seat->hang && seat->hang->window == static_cast<std::int64_t>(changed);
                 });
    }
    // Letting go throws the seat, which runs other parts of the room; a copy keeps the loop safe.
    const auto current = seats;
    for (const auto& seat : current) {
        if (!seat->hang) continue;
        // With hanging turned off there is no frame either, so this takes the same way out as a
        // window that is gone.
        const auto frame = allowed ? windows.frameOf(static_cast<std::uint32_t>(seat->hang->window)) : std::nullopt;
        if (!frame) {
            letGo(*seat);
            continue;
        }
        // follow comes first in the test so that the hang is given the new frame even while the
        // seat is held; only the panel is then left where the user has it.
        if (!HangRules::follow(*seat->hang, *frame) || seat->held || !seat->panel) continue;
        const desktop::Point bottom = seat->hang->rope.position;
        const desktop::Rect panel = seat->panel->frame();
        seat->panel->setOrigin({std::round(bottom.x - panel.width / 2), std::round(bottom.y)});
        drawBand(*seat);
        tickOn();
    }
    if (others) lookForCovers();
}

void FriendRoom::lookForCovers() {
    std::vector<desktop::ListedWindow> frontToBack;
    bool listed = false;
    const auto current = seats;
    for (const auto& seat : current) {
        if (!seat->hang || !seat->panel || seat->held) continue;
        // The window list is fetched at most once per call, and not at all when no seat needs it.
        if (!listed) {
            frontToBack = windows.windows();
            listed = true;
        }
        RoomHang& hang = *seat->hang;
        const auto there = std::ranges::find_if(frontToBack, [&](const desktop::ListedWindow& window) {
            return static_cast<std::int64_t>(window.id) == hang.window;
        });
        // A window the list no longer shows was minimised or left for another workspace.
        if (there == frontToBack.end()) {
            letGo(*seat);
            continue;
        }
        // A window in front that moves may come to cover the tie point, or leave it.
        const auto id = static_cast<std::uint32_t>(hang.window);
        // Following the windows in front makes their moves arrive in followWindows, where they
        // count as others and lead back here.
        for (const desktop::ListedWindow& front : desktop::WindowCover::inFront(id, frontToBack)) windows.follow(front.id);
        const bool hide = desktop::WindowCover::covered(hang.tie(seat->panel->frame().width), id, frontToBack);
        if (hide == hang.hidden) continue;
        // Must be set before drawBand, which reads it to decide whether the band shows.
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
