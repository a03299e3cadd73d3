#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/App/ClickGames/Look.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// What play mode reaches of the desktop and of the other features. The program's own comes from
// PlayDesk::system(); an unset hook does nothing and answers nothing. Lengths are global points
// (y up); times are seconds of the uptime clock.
struct PlayDesk {
    platform::MainQueue* queue = nullptr;
    std::function<std::vector<desktop::ListedWindow>()> windows;
    std::int32_t me = 0;  // the own process, whose windows are no platforms
    std::function<desktop::ScreenSpace()> screens;
    std::function<std::optional<desktop::Rect>()> rug;
    std::function<bool()> reduceMotion;

    // The character played: lending answers where it stood (none when it was not on screen) and
    // its look at the buddy's pixel size; giving back puts its feet at a point.
    struct Lent {
        std::optional<desktop::Rect> stood;
        std::optional<std::string> character;
    };
    std::function<Lent(const std::optional<std::string>& cloneID)> lend;
    std::function<void(const std::optional<std::string>& cloneID, desktop::Point feet)> giveBack;
    std::function<double()> pixelSize;
    std::function<Look(const std::optional<std::string>& character, double pixelSize)> look;

    // The playMoves plugin may run: it is installed or open, or the scripted social test run is on.
    std::function<bool()> movesOpen;
    // Ends a running click game before play begins.
    std::function<void()> stopClickGames;
    // The window that has the keyboard, and bringing it back.
    std::function<std::optional<std::uint32_t>()> frontWindow;
    std::function<void(std::uint32_t window)> activate;
    // Any of these ends play mode: screens changed, screens asleep, the session away.
    std::vector<platform::Signal<>*> endSignals;

    static PlayDesk system();
};

}  // namespace kettlemoor
