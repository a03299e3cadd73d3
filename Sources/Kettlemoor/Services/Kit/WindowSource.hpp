#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Desktop/Windows/WindowWatch.hpp"
#include "Platform/Signal.hpp"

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
    // Tells the changes of one window from now on, beside the window list's own.
    std::function<void(std::uint32_t window)> watch;
    // Calls back after each burst of changes: the window list or its order, or watched windows
    // that moved, resized or went. Nothing is told without it.
    std::function<platform::Subscription(std::function<void(const desktop::WindowChanges&)> changed)> changes;

    std::vector<desktop::ListedWindow> windows() const { return list ? list() : std::vector<desktop::ListedWindow>{}; }
    std::optional<desktop::Rect> frameOf(std::uint32_t window) const {
        return frame ? frame(window) : std::nullopt;
    }
    std::optional<std::string> classOf(std::uint32_t window) const {
        return className ? className(window) : std::nullopt;
    }
    void follow(std::uint32_t window) const {
        if (watch) watch(window);
    }
    platform::Subscription onChange(std::function<void(const desktop::WindowChanges&)> changed) const {
        return changes ? changes(std::move(changed)) : platform::Subscription{};
    }

    static WindowSource desktop() {
        return {desktop::WindowList::onScreen, desktop::WindowList::frameOf, desktop::WindowList::classOf,
                [](std::uint32_t window) { desktop::WindowWatch::shared().watch(window); },
                [](std::function<void(const desktop::WindowChanges&)> changed) {
                    return desktop::WindowWatch::shared().changed.connect(std::move(changed));
                }};
    }
};

}  // namespace kettlemoor
