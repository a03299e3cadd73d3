#pragma once

#include <filesystem>
#include <functional>

namespace kettlemoor::BuddyPosesQA {

// Writes the cursor buddy's still poses into the folder, each at three pixels per point over the
// light backdrop: the swing poses rest, half and top and the dizzy pose under the normal and the
// big boost ("desktop-buddy-normal-rest.png" ...), the wind-up and a flight at 0.6 rad
// ("desktop-buddy-windup.png", "desktop-buddy-fly.png"), and every reaction at 0.4 of its
// duration ("desktop-buddy-react-hearts.png" ...). wait runs the main loop after each pose. The
// buddy is switched on for the run, kept invisible, and switched off afterwards with its last
// marks taken off; the boost is left at big. A pose without a view is skipped. Throws as
// DesktopQA::layerPNG does. Main thread, with the Qt application made and its loop not running.
void renderBuddyPoses(const std::filesystem::path& folder, const std::function<void(double seconds)>& wait);

}  // namespace kettlemoor::BuddyPosesQA
