#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/App/Clones/CloneBody.hpp"
#include "Kettlemoor/App/Buddy/CursorMotion.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor {

// How a clone's sprite is drawn on one frame, in the clones' panel points: the image's box has
// its bottom middle at `feet`, is mirrored when facing left, then turned by `angle` (radians,
// counter-clockwise) and scaled about `pivot` points above its bottom middle. The idle bob lifts
// the picture by `bob` points on top of that, on whole device pixels; the feet, and with them the
// clone's click area, stay where they are.
struct ClonePose {
    SpriteImagePtr image;
    desktop::Point feet;
    double bob = 0;
    desktop::Size size;
    bool mirrored = false;
    double angle = 0;
    double sx = 1;
    double sy = 1;
    double pivot = 0;
    bool smooth = false;
    friend bool operator==(const ClonePose&, const ClonePose&) = default;
};

// One desktop clone: its body (moved by its behaviour), its sprite frames and how far its
// animation has run, and its own click panel.
struct Clone : CloneBody {
    std::map<BuddyGait, SpriteFrames> frames;  // a gait without frames is absent
    bool smooth = false;
    double phase = 0;
    ClickCombo combo{0, -10};
    int frame = 0;
    double clock = 0;                // time since the last frame change
    std::optional<ClonePose> shown;  // what the panel draws of it; none before the first layout
    std::unique_ptr<HotspotPanel> hot;

    bool has(BuddyGait g) const { return frames.count(g) > 0; }
    // The animation it shows now.
    BuddyGait gait() const;
    // Seconds per frame of a gait.
    static double period(BuddyGait g);
    // Moves the animation on by dt; frames change only while animate is set.
    void advance(double dt, bool animate);
    // It bobs while idle, with motion on and reduced motion off (animate).
    bool bobs(bool animate) const { return animate && idle(); }
    // The pose at `now`, with its bob on whole pixels at `scale` pixels per point; none when neither
    // its gait nor walk has frames. animate: motion on and reduced motion off; still: reduced motion.
    std::optional<ClonePose> pose(double now, bool animate, bool still, double scale) const;

    // Where its click panel goes, in panel points, for a drawn pose: from the lower of the sprite
    // and the ground line up to the top of the sprite, or of the ground spot while it reacts or
    // hops (which stays clickable as `groundSpot`).
    struct HotArea {
        desktop::Rect frame;
        desktop::Rect drawn;  // inside the frame
        std::optional<desktop::Rect> groundSpot;
        friend bool operator==(const HotArea&, const HotArea&) = default;
    };
    HotArea hotArea(const ClonePose& shown) const;

    // What its click panel was last placed with; none while the panel is down.
    struct Placement {
        SpriteImagePtr image;  // held, so that another picture never takes its address
        desktop::Rect frame;  // screen
        HotArea area;
        bool flipped = false;
        std::optional<WId> above;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    std::optional<Placement> placed;
};

}  // namespace kettlemoor
