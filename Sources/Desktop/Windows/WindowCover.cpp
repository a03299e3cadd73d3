/*
 * Finds what hides a window by cutting a front-to-back list off at that window and dropping this
 * process's own entries; covered tests its point against what remains.
 */
#include "Desktop/Windows/WindowCover.hpp"

#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace desktop::WindowCover {

// A window without a process id counts as foreign.
bool own(const ListedWindow& window) { return window.pid && *window.pid == ::getpid(); }

std::vector<ListedWindow> inFront(std::uint32_t window, const std::vector<ListedWindow>& frontToBack) {
    const auto there = std::ranges::find(frontToBack, window, &ListedWindow::id);
    if (there == frontToBack.end()) return {};
    std::vector<ListedWindow> others;
    // The range stops before the window itself.
    std::copy_if(frontToBack.begin(), there, std::back_inserter(others), [](const ListedWindow& w) { return !own(w); });
    return others;
}

bool covered(Point p, std::uint32_t window, const std::vector<ListedWindow>& frontToBack) {
    return std::ranges::any_of(inFront(window, frontToBack), [p](const ListedWindow& w) { return w.frame.contains(p); });
}

}  // namespace desktop::WindowCover
