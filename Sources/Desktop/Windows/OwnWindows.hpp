#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Platform/Signal.hpp"

class QWidget;

namespace desktop {

// Whether a window of the program is of a kind the user works in: a normal window, a dialog or a
// titled tool window (the lunch, nearby, chat and log windows) or one counted so, not a frameless
// panel, bubble, overlay or menu.
bool worksIn(const QWidget& window);

// Counts a frameless window of the program among those the user works in (a sticky note), so the
// character keeps off it as off the others; margin is the room around what it shows (a shadow), in
// the window's own points, left out of its frame.
void countAsWorkedIn(QWidget& window, int margin = 0);

// The frames, in global points, of the program's shown, not minimized windows that the user works
// in.
std::vector<Rect> ownWindows();

// The frame of the window of ownWindows() the user sees at a point in global points; none outside
// them all, or where another program's window lies over them.
std::optional<Rect> ownWindowAt(Point global);

// Told, on the main thread, as one of the program's windows is shown, hidden, moved, resized,
// minimized or restored, or becomes or stops being the active one.
platform::Signal<>& ownWindowsChanged();

}  // namespace desktop
