#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/AlphaHit.hpp"
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"

namespace kettlemoor {

// The arithmetic of a friend perched on a window's top edge. Frames are global points, origin
// bottom left, y up.
struct FolderPerch {
    // How far below the window's top edge the strip starts: 8 % of the sprite height, rounded
    // half away from zero.
    static double dip(double spriteHeight);

    // The strip over the window's top edge that a friend of that sprite size is drawn in; none
    // when the window is narrower than one and a half sprites, lies on no screen (probed just below
    // the middle of its top edge) or leaves no sprite's height of room above it on its screen.
    static std::optional<desktop::Rect> panelFrame(const desktop::Rect& window, desktop::Size sprite,
                                                   const std::vector<desktop::Rect>& screens);

    // Where a friend's click panel goes and what it takes: the sprite's box in a strip, stretched
    // down by its height while it reacts, cut to the strip. position is the sprite layer's bottom
    // centre in strip points.
    struct Clicks {
        desktop::Rect frame;
        HotspotShape shape;
        friend bool operator==(const Clicks&, const Clicks&) = default;
    };
    // None when the box lies outside the strip.
    static std::optional<Clicks> clicks(const desktop::Rect& strip, desktop::Point position, desktop::Size sprite,
                                        const std::optional<AlphaHit>& hit, bool reacting, bool facingLeft);
};

}  // namespace kettlemoor
