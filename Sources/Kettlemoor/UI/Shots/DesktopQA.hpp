#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

class QImage;
class QPainter;

namespace kettlemoor::DesktopQA {

// One situation of a desktop character for the hot-spot pictures: its panel's size (origin at
// (0, 0)), the click shape the panel would have, and what the panel shows. Coordinates are the
// panel's own: origin bottom left, y up.
struct HotspotPicture {
    std::string name;
    desktop::Size frame;
    HotspotShape shape;
    std::function<void(QPainter&)> draw;  // paints into a y-up painter at the frame's origin
};

// The five situations, in the order they are written: standing, facing left, lifted by a
// reaction, hanging from a pivot at an angle, and a crumpled cloth rug. walk is the character's
// first walking frame, size its size in points and hit its mask.
std::vector<HotspotPicture> hotspotPictures(const SpriteImagePtr& walk, desktop::Size size, const AlphaHit& hit);

// The picture of one situation at two pixels per point: the character over a flat background,
// its click shape filled in translucent red, the panel's frame outlined in blue, with 8 points of
// margin all round. Throws std::system_error (FileError::fileWriteUnknown) when no bitmap can be
// made.
QImage hotspotCanvas(const HotspotPicture& picture);

// Writes hotspot-stand.png, hotspot-left.png, hotspot-react.png, hotspot-hang.png and
// hotspot-rug.png for the character of the user's settings at pixel size 4, so the click shapes
// can be checked by eye. No panel is put on screen. Throws std::runtime_error when the character
// has no walking frame, std::system_error when a picture cannot be made, and the write's own error;
// pictures written before a failure stay.
void renderHotspots(const std::filesystem::path& folder);

// The desktop group of the dashboard render run: the desktop settings page off, on and
// customised, still pictures of the hanging friends, the cursor buddy's poses and reactions, the
// clones, the meadow and the folder friends, then the focus widgets, the quick-ask bubbles, the
// rug faces and the sponsor friend (DesktopScenes in DesktopScenesQA.hpp). Throws the first
// error; pictures written before it stay.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::DesktopQA
