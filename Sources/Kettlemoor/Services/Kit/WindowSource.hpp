#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/WindowList.hpp"

namespace kettlemoor {

// Other programs' windows as the characters that sit on them see them. The program's source asks
// the X11 window manager; tests hand in their own. An empty source knows no windows.
struct WindowSource {
    // The windows on the current workspace that are shown, front to back.
    std::function<std::vector<desktop::ListedWindow>()> list;
    // Where one window is now; none once it is gone or no longer shown.
    std::function<std::optional<desktop::Rect>(std::uint32_t window)> frame;
    // The application name its window class gives; none when it says none.
    std::function<std::optional<std::string>(std::uint32_t window)> className;

    std::vector<desktop::ListedWindow> windows() const { return list ? list() : std::vector<desktop::ListedWindow>{}; }
    std::optional<desktop::Rect> frameOf(std::uint32_t window) const {
        return frame ? frame(window) : std::nullopt;
    }
    std::optional<std::string> classOf(std::uint32_t window) const {
        return className ? className(window) : std::nullopt;
    }

    static WindowSource desktop() {
        return {desktop::WindowList::onScreen, desktop::WindowList::frameOf, desktop::WindowList::classOf};
    }
};

}  // namespace kettlemoor
