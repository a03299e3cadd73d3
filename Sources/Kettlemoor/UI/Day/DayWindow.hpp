#pragma once

namespace kettlemoor {

// The one window of the day timeline.
namespace DayWindow {

// Shows the window, making it on first use (600 by 700, centred). A window the user closed opens
// with a fresh timeline on today; an open one keeps what it shows. Main thread only.
void open();

}  // namespace DayWindow

}  // namespace kettlemoor
