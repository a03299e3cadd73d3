#pragma once

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The creator's looping preview of a list of frames, sharp, at the size of its first frame (zero
// without frames). On screen it shows the frame due at the moment and asks its host to draw it
// again when the next is due; off screen it shows the first frame.
struct FramePlayer {
    SpriteFrames frames;
    double every = 0;  // seconds per frame as asked

    FramePlayer(SpriteFrames frames, double every) : frames(std::move(frames)), every(every) {}

    // Seconds per frame it plays: every on a 0.02 s grid (halves away from zero), at least 0.04.
    static double interval(double every);
    PointSize size() const;

    viewkit::View body() const;
    operator viewkit::View() const { return body(); }  // NOLINT(google-explicit-constructor): a view value
};

}  // namespace kettlemoor
