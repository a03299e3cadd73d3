#pragma once

#include <array>
#include <vector>

#include "Desktop/Geometry.hpp"

class QPainter;

// The small vector effects of the photo-look frames. Every drawer works in canvas points under
// the painter's current transform (34 x 20, origin bottom left, y up) and leaves the painter's
// state as it found it. Boxes are the body's box at the frame's place; phase is the frame's
// animation step, never negative.
namespace kettlemoor::RealSpriteEffects {

struct Segment {
    desktop::Point from;
    desktop::Point to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

struct Star {
    int index = 0;  // 0 upper left, 1 upper right, 2 lower right, 3 lower left
    desktop::Point centre;
    double radius = 0;  // outer; the inner corners sit at 0.3 of it
    friend bool operator==(const Star&, const Star&) = default;
};

// Where each effect goes.
std::vector<Segment> speedLineSegments(const desktop::Rect& body, int phase);
std::vector<desktop::Point> crumbCentres(int phase);
double zzSize(int phase);
desktop::Point zzBaseline(const desktop::Rect& box, int phase);
std::array<desktop::Point, 2> sweatDrops(const desktop::Rect& box, int phase);
desktop::Point questionBaseline(const desktop::Rect& box);
std::vector<Star> sparkleStars(const desktop::Rect& box, int phase);

// Lines trailing behind the body's left edge.
void speedLines(QPainter& painter, const desktop::Rect& body, int phase);
// The food bowl at the canvas' right edge, with food and kibbles when full.
void bowl(QPainter& painter, bool full);
void crumbs(QPainter& painter, int phase);
// The growing sleep "z" at the box's upper right.
void zz(QPainter& painter, const desktop::Rect& box, int phase);
void sweat(QPainter& painter, const desktop::Rect& box, int phase);
void question(QPainter& painter, const desktop::Rect& box);
void sparkles(QPainter& painter, const desktop::Rect& box, int phase);

}  // namespace kettlemoor::RealSpriteEffects
