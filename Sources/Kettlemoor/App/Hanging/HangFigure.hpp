#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/AlphaHit.hpp"
#include "Kettlemoor/App/Kit/Dangle.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The rope of a friend at rest straight below its anchor: stiffness 60, gravity 900, the damping
// and tautness of the feel, reach 2.5 times the rest length, starting min(2.5 rest, rest + 15)
// below the anchor.
Dangle restingRope(desktop::Point anchor, double rest, StringFeel feel);

// The body and rope of one hanging friend as the physics, the drawing and the click shape see
// it. The body hangs from the rope's end (its top centre): the charm on top, the character below.
// Coordinates are global points, y upwards.
struct HangFigure {
    // One strand from the tie point to the body: a quadratic curve through control, or, for a
    // rippling rope, the polyline start, ripple... (whose last point is the end).
    struct Strand {
        desktop::Point start;
        desktop::Point control;
        desktop::Point end;
        std::vector<desktop::Point> ripple;
        friend bool operator==(const Strand&, const Strand&) = default;
    };

    int slot = 0;              // index in the built slot list
    std::uint32_t display = 0;  // screen whose panel holds it; 0 without a screen
    Dangle rope;
    desktop::Size size;       // the character's frame
    desktop::Size charmSize;  // zero without a charm
    bool grip = false;        // holds the strands with both hands
    double wave = 0;          // ripple amplitude of the rope kind
    double phase = 0;         // ripple and sway phase, [0, 2π)
    int frame = 0;            // frame to show
    int frameCount = 0;
    double frameClock = 0;    // time gathered towards the next frame

    double bodyWidth() const;
    double bodyHeight() const { return size.height + charmSize.height; }
    // Narrows the rope's reach so the body stays inside a panel of that height: 1.1 to 2.5 times
    // the rest length.
    void fit(double panelHeight);

    // How far a springy rope sags at its middle; 0 for a taut one.
    double sag() const;
    // Both strands, left first, with the body turned by angle, at that uptime (the ripple runs).
    std::array<Strand, 2> strands(double angle, double uptime) const;

    // Whether a global point hits the charm or the opaque pixels of the shown frame's mask; with
    // tilt the point is first turned back by the rope's angle.
    bool hits(desktop::Point point, bool tilt, const AlphaHit* mask) const;
};

// A picture in a white frame, as the hanging and meadow friends show a picture: the longer side
// scaled down to 80 points (never up), each side at least 8, in 5-point margins and 15 below.
desktop::Size framedSize(desktop::Size picture);
// The framed picture drawn at scale pixels per point.
SpriteImagePtr framedPicture(const tessel::RGBAImage& picture, double scale);

}  // namespace kettlemoor
