#pragma once

#include <optional>
#include <string>

#include "Desktop/Geometry.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

class AppSettings;

namespace SponsorCarrier {

// The dog and the cat carry the frame, and so does an original character built into the program;
// a custom character or one from a pack does not.
bool buddyMayCarry(tessel::SpriteCharacter shown, const std::optional<std::string>& originalID);
bool buddyMayCarry(const AppSettings& settings);

// Whether a window (both in global y-up points) fills the screen: the same left edge, width and
// bottom edge once both are rounded outward to whole points, and a top edge no lower than the
// screen's top less topInset rounded up.
bool fillsScreen(const desktop::Rect& window, const desktop::Rect& screen, double topInset);
// Whether the front window of another program fills one of the screens.
bool frontIsFullScreen();

}  // namespace SponsorCarrier
}  // namespace kettlemoor
