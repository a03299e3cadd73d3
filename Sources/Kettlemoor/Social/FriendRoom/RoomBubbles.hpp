#pragma once

#include <vector>

#include "Desktop/Geometry.hpp"

// Where the talk bubbles of the friend room go: over their characters, kept on the screen and
// moved apart so that neighbours do not cover each other. Rectangles are y-up.
namespace kettlemoor::RoomBubbles {

inline constexpr double overSeat = 4;   // how far a bubble reaches over its character
inline constexpr double slack = 8;      // shrunk by this on every side before testing an overlap
inline constexpr double tuckedIn = 13;  // how far a moved bubble still reaches over the other

// The bubble over a seat's panel frame, centred on the character (sprite size) and kept on the
// screen; `below` for a room on the top edge, where the bubble hangs under the seat.
desktop::Rect wanted(const desktop::Rect& seat, desktop::Size sprite, desktop::Size bubble,
                     const desktop::Rect& visible, bool below);

// The bubbles moved apart, in order: one that still overlaps an earlier one moves up past it
// (down for a room on the top edge). Only y values change.
std::vector<desktop::Rect> stacked(std::vector<desktop::Rect> bubbles, bool down);

}  // namespace kettlemoor::RoomBubbles
