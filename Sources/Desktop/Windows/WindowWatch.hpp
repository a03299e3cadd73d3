#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Platform/Signal.hpp"

namespace desktop {

// What changed among the windows on screen in one burst of the X server's events.
struct WindowChanges {
    // The window manager's list of windows, their stacking order or the current workspace.
    bool list = false;
    // The watched windows that moved, were resized, unmapped, destroyed or changed their state,
    // workspace or frame extents.
    std::vector<std::uint32_t> windows;
};

// Tells when other programs' windows change on screen, from the X server's own events rather
// than by asking it again and again, so that following a window costs nothing while it stands
// still. Each burst of events is told once, after Qt has read them all, on the main thread.
// Without X11 nothing is ever told.
class WindowWatch {
public:
    static WindowWatch& shared();

    // Tells the changes of this window, and of the frame its window manager put it in, from now
    // on; a window watched already costs nothing.
    void watch(std::uint32_t window);

    platform::Signal<const WindowChanges&> changed;

private:
    class Events;
    WindowWatch();
    void heard(const WindowChanges& changes);

    // Every watched window, the frames included, with the window it stands for.
    std::unordered_map<std::uint32_t, std::uint32_t> watched_;
};

}  // namespace desktop
