#pragma once

#include <QPainterPath>

#include "Desktop/Geometry.hpp"

class QPainter;

namespace kettlemoor {

// The sponsor friend's small picture frame under its pink cloth, and how it moves: the pop-in of
// the whole frame and the cloth's fly-off. Coordinates are points with the origin at the bottom
// left of their layer, y up: the panel, the frame's box inside it, the cloth inside the box.
struct SponsorFrameArt {
    static constexpr desktop::Size panel{220, 92};
    // The frame's box in the panel; it grows from its bottom centre (110, 26).
    static constexpr desktop::Rect box{88, 26, 44, 36};
    // The cloth in the box's coordinates: 3 points wider on each side, from 11 points above the
    // box's bottom to 1 point above its top.
    static constexpr desktop::Rect cloth{-3, 11, 50, 26};

    static QPainterPath wood();    // the wooden frame: a rounded rectangle, radius 3
    static QPainterPath canvas();  // the empty canvas inside it
    // The cloth's outline (a wavy hem, rounded top corners) and its two folds, in the cloth's own
    // coordinates for a cloth of that size.
    static QPainterPath clothOutline(double width, double height);
    static QPainterPath folds(double width, double height);

    // The animated values at a moment.
    struct Look {
        double scale = 1;               // of the whole frame, about its bottom centre
        double clothOpacity = 1;
        desktop::Vector clothShift;     // the cloth's position relative to where it rests
        double clothRotation = 0;       // radians, counter-clockwise
        friend bool operator==(const Look&, const Look&) = default;
    };

    // The pop-in: a spring (mass 1, stiffness 100, damping 11) from 0.4 to 1, `t` seconds in.
    static double popScale(double t);
    // Until the spring's swing stays within a thousandth of its rest.
    static double popSeconds();

    static constexpr double revealSeconds = 0.6;       // the center waits this long for the card
    static constexpr double calmRevealSeconds = 0.2;   // with reduced motion
    static constexpr double flySeconds = 0.5;          // the cloth's fly-off itself
    // The cloth `t` seconds into the reveal: flung up and to the right while it turns and fades
    // out, or, with reduced motion, only a fade. Gone for good once the animation ends.
    static Look revealLook(double t, bool reduceMotion);

    // Paints the frame into a painter whose device shows the whole panel (Qt's top-left origin).
    static void paint(QPainter& painter, const Look& look);
};

}  // namespace kettlemoor
