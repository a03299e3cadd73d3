#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/WindowList.hpp"

namespace kettlemoor::BuddyMath {

// Whether two rectangles share some area (touching edges share none).
bool overlaps(const desktop::Rect& a, const desktop::Rect& b);

// A box's origin kept inside bounds: raised to the lower edge first, then lowered so the box fits,
// so a box larger than the bounds sticks out on the left or at the bottom.
desktop::Point clamp(desktop::Point p, desktop::Size box, const desktop::Rect& bounds);

// Where a walking buddy is drawn: the wanted origin inside the bounds and clear of the pointer,
// below it when the box would cover it, else up and to the left of it. A spot aside that stands
// on one of the windows is passed over; where both do, the box stays over the pointer, unless it
// stands on one there too.
desktop::Point place(desktop::Point wanted, desktop::Size box, desktop::Point cursor, const desktop::Rect& bounds,
                     const std::vector<desktop::Rect>& windows = {});

// The origin on a window's top edge (feet 2 points into it) near a wanted x; none when the part of
// the edge inside the bounds is shorter than one and a half boxes, lies below the bounds, or leaves
// no room above it.
std::optional<desktop::Point> perch(const desktop::Rect& window, double x, desktop::Size box, const desktop::Rect& bounds);

// Where a box stands to type at a sticky note: right of it, or left when it would pass the bounds,
// level with the note's bottom, kept inside the bounds.
desktop::Point typingSpot(const desktop::Rect& note, desktop::Size box, const desktop::Rect& bounds);

// Where a box waits while the pointer is inside one of the program's own windows: just outside the
// window's edge nearest the pointer, level with it along that edge, so it covers nothing the user
// aims at. An edge whose outside has no room inside the bounds is passed over for the next
// nearest; when none has room, the nearest edge's spot is kept inside the bounds.
desktop::Point besideWindow(desktop::Point pointer, desktop::Size box, const desktop::Rect& window,
                            const desktop::Rect& bounds);

// A box's origin moved the least way so that it covers none of the windows: 4 points past one of
// their edges, keeping its other coordinate, inside the bounds. Unchanged when it covers none
// where it is drawn (kept inside the bounds), or when no such spot is left.
desktop::Point clearOf(desktop::Point origin, desktop::Size box, const std::vector<desktop::Rect>& windows,
                       const desktop::Rect& bounds);

// The next point a box heads for on its way from one origin to another without covering any of
// the windows: the end itself when the straight way is clear, else the first corner (4 points
// outside a window, kept inside the bounds where a window stands nearer their edge) of the
// shortest way around them. A start past the bounds counts where it is drawn, inside them. A box
// on a window first steps off it the nearest way (clearOf) where a way around goes on from there;
// with no way around, or an end on a window, the end.
desktop::Point detour(desktop::Point from, desktop::Point to, desktop::Size box, const std::vector<desktop::Rect>& windows,
                      const desktop::Rect& bounds);

// Of the windows on screen, front to back: the first normal window of the front process, else the
// first normal window of any process but our own (a window that does not say its process counts
// as another's).
std::optional<desktop::Rect> frontWindow(const std::vector<desktop::ListedWindow>& windows, std::int32_t ownPID,
                                         std::optional<std::int32_t> frontPID);

}  // namespace kettlemoor::BuddyMath
