#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"

namespace desktop {

// One monitor as the characters see it: its frame and its visible frame (without panels and
// docks) in global points, and how many device pixels one point covers.
struct Screen {
    Rect frame;
    Rect visibleFrame;
    double scale = 1;
    friend bool operator==(const Screen&, const Screen&) = default;
};

// The one conversion between the characters' global points (origin at the bottom left of the
// first screen, y up) and the window system's desktop coordinates (origin at the top left of the
// box around all monitors, y down). Desktop coordinates come in two units: Qt's device-independent
// pixels, which windows are placed in, and X11 root pixels, which the X server speaks;
// pixelRatio is root pixels per Qt pixel.
class ScreenSpace {
public:
    // A monitor in desktop coordinates (Qt pixels, y down).
    struct Monitor {
        Rect geometry;
        Rect available;
        double scale = 1;
    };

    ScreenSpace() = default;
    // monitors[0] is the first screen, whose bottom edge is the global y = 0.
    explicit ScreenSpace(std::vector<Monitor> monitors, double pixelRatio = 1);

    Point toGlobal(Point desktop) const;
    Point toDesktop(Point global) const;
    Rect toGlobal(const Rect& desktop) const;
    Rect toDesktop(const Rect& global) const;

    Point globalFromRootPixels(Point root) const { return toGlobal(root / pixelRatio_); }
    Rect globalFromRootPixels(const Rect& root) const;
    Rect rootPixelsFromGlobal(const Rect& global) const;
    double pixelRatio() const { return pixelRatio_; }

    // In global points, the first screen first.
    const std::vector<Screen>& screens() const { return screens_; }
    // The first screen whose frame holds the point.
    std::optional<Screen> screenContaining(Point global) const;

private:
    double flipHeight() const;  // the desktop y of the first screen's bottom edge

    std::vector<Monitor> monitors_;
    std::vector<Screen> screens_;
    double pixelRatio_ = 1;
};

}  // namespace desktop
