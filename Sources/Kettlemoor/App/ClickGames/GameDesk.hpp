#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/ClickGames/Look.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Everything a click game reaches of the desktop and of the other features. The switchboard
// hands each game its own copy with `end` and `menu` bound to itself; the program's hooks come
// from ClickGames::systemDesk(), tests fill their own. Lengths are global points (origin at the
// bottom left of the first screen, y up); times are seconds of the uptime clock.
struct GameDesk {
    platform::MainQueue* queue = nullptr;
    std::function<desktop::Point()> pointer;
    std::function<desktop::ScreenSpace()> screens;
    std::function<bool()> reduceMotion;
    // Uniform in [0, 1).
    std::function<double()> random;

    // A game line (already localised) in the character's voice, anchored at a point when given.
    std::function<void(const std::string& text, std::optional<desktop::Point> at)> say;
    // Something to celebrate, for every character on the desktop.
    std::function<void(PoseCard)> celebrate;

    // The cursor buddy: lending answers where it was drawn (none when it was not on screen);
    // giving back puts its feet at the point, and does nothing unless it is lent.
    std::function<std::optional<desktop::Rect>()> lendBuddy;
    std::function<void(desktop::Point feet)> giveBackBuddy;
    // The points per art pixel of the buddy's chosen size.
    std::function<double()> buddyPixelSize;
    // A character's frames at a pixel size (none: the user's own character).
    std::function<Look(const std::optional<std::string>& character, double pixelSize)> look;

    // The rug's standing surface; none while the rug is off or not shown.
    std::function<std::optional<desktop::Rect>()> rugFootprint;

    // Ends the running game through its switchboard.
    std::function<void()> end;
    // Pops a game piece's right-click menu ("그만하기" first) at a global point.
    std::function<void(desktop::Point at)> menu;

    double uptime() const { return queue->clock().uptime(); }
    // A one-shot timer without tolerance, and a repeating one whose tolerance is a tenth of its
    // interval. Dropping or cancelling the handle stops it.
    [[nodiscard]] platform::Cancellable after(double seconds, std::function<void()> body) const {
        return queue->after(seconds, std::move(body));
    }
    [[nodiscard]] platform::Cancellable every(double seconds, std::function<void()> body) const {
        return queue->every(seconds, seconds / 10, std::move(body));
    }
};

}  // namespace kettlemoor
