#pragma once

#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The doodle paper's cream and the ink its strokes are drawn in.
inline constexpr viewkit::Color doodleCream = viewkit::Color::rgb(1.0, 0.98, 0.9);
inline constexpr viewkit::Color doodleInk = viewkit::Color::rgb(0.2, 0.2, 0.28);

// A doodle's strokes over whatever size the view is given, a single point drawn as a dot, with a
// line 1/40 of the width wide (at least 2 points) and round ends.
viewkit::View DoodleView(const Doodle& doodle, viewkit::Color color);

}  // namespace kettlemoor
