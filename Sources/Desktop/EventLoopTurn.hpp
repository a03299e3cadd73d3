#pragma once

namespace desktop {

// Runs the Qt event loop for that many seconds, so that posted work, timers and view updates
// happen meanwhile. For one-shot modes that draw or wait without the application's own loop.
void turnEventLoop(double seconds);

}  // namespace desktop
