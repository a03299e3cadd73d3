#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace desktop {

// One window on screen, as the window manager lists it.
struct ListedWindow {
    std::uint32_t id = 0;
    std::optional<std::int32_t> pid;  // absent when the window does not say
    int layer = 0;                     // 0 for normal windows and dialogs, 3 for those kept above
    Rect frame;                        // global points, with the window manager's decorations
    double alpha = 1;
    friend bool operator==(const ListedWindow&, const ListedWindow&) = default;
};

namespace WindowList {

// The managed windows on the current workspace that are mapped and not minimised, front to back;
// desktops, docks, panels, notifications and windows that name no process are left out. Empty
// without X11.
std::vector<ListedWindow> onScreen();

// Where a window is now, in global points with the window manager's decorations; none once it is
// gone or no longer shown.
std::optional<Rect> frameOf(std::uint32_t window);

// The class half of the window's WM_CLASS, which names its application; none when it says none.
std::optional<std::string> classOf(std::uint32_t window);

// The process of the active window, when there is one and it says.
std::optional<std::int32_t> frontPID();

// The active window, when there is one.
std::optional<std::uint32_t> activeWindow();
// Asks the window manager to bring the window forward and give it the keyboard.
void activate(std::uint32_t window);

}  // namespace WindowList
}  // namespace desktop
