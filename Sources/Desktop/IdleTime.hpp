#pragma once

#include <optional>

namespace desktop {

// Seconds since the user last touched the keyboard or the mouse, from the X server's screen-saver
// extension; none when it cannot be read (no X11, or the extension is missing).
std::optional<double> idleSeconds();

}  // namespace desktop
