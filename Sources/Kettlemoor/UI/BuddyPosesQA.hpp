#pragma once

#include <filesystem>

namespace kettlemoor::BuddyPosesQA {

// Writes the cursor buddy's still poses into the folder, each at three pixels per point over the
// light background: the swing poses rest, half and top and the dizzy pose under the normal and
// the big boost ("desktop-buddy-normal-rest.png" ...), the wind-up and a flight at 0.6 rad
// ("desktop-buddy-windup.png", "desktop-buddy-fly.png"), and every reaction at 0.4 of its
// duration ("desktop-buddy-react-hearts.png" ...). The buddy is switched on for the run, kept
// invisible, and switched off afterwards; the boost is left at big. Throws std::system_error: the
// file system's error when a write fails, FileError::fileWriteUnknown when a picture cannot be
// made. Main thread, with the Qt application made and its loop not running.
void renderBuddyPoses(const std::filesystem::path& folder);

}  // namespace kettlemoor::BuddyPosesQA
