#pragma once

#include <array>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// One frame of the cursor buddy as its window shows it. Rectangles inside the window are in its
// content points with the origin at the bottom left.
struct BuddyDrawing {
    struct Stroke {
        desktop::Point from;
        desktop::Point to;
        friend bool operator==(const Stroke&, const Stroke&) = default;
    };

    desktop::Rect window;               // global points
    desktop::Rect sprite;               // where the sprite's box sits
    desktop::AffineTransform turn;      // applied to the sprite's box, in content points
    desktop::Rect desk;
    desktop::Rect book;
    double deskLineWidth = 1;
    bool deskShown = false;
    std::array<Stroke, 3> lines{};      // the speed lines behind the buddy
    double lineWidth = 1;
    double linesOpacity = 0;            // 0: no lines

    // The part of the window that the drawing paints, in content points, rounded out to whole
    // points: whatever lies outside it stays clear.
    desktop::Rect painted() const;

    friend bool operator==(const BuddyDrawing&, const BuddyDrawing&) = default;
};

}  // namespace kettlemoor
