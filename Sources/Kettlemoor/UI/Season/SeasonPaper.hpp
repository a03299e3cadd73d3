#pragma once

#include <QPainter>
#include <QPainterPath>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// One numbered paper sheet of the season board, its top-right corner folded back by `peel`
// (0 flat, 1 folded to the opposite corner). Fills the largest square its frame holds.
struct SeasonPaper {
    int number = 1;
    double peel = 0;
    bool selected = false;

    static constexpr viewkit::Color face = viewkit::Color::rgb(0.99, 0.96, 0.86);
    static constexpr viewkit::Color back = viewkit::Color::rgb(0.9, 0.84, 0.68);
    static constexpr viewkit::Color edge = viewkit::Color::rgb(0.62, 0.5, 0.3);

    viewkit::View body() const;

    // The paths of a sheet of side s whose corner is folded c points, y growing downwards.
    static QPainterPath sheet(double s, double c);  // the sheet without its folded corner
    static QPainterPath flap(double s, double c);   // the corner's back, lying over the sheet
    static QPainterPath snow(double s);             // the snowflake in the lower left

    // Draws the sheet in the square of side s at the painter's origin.
    static void draw(QPainter& painter, double s, int number, double peel, viewkit::Appearance appearance);
};

}  // namespace kettlemoor
