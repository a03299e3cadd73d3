#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// A colour as components 0 to 1, alpha last.
struct HangColor {
    double r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const HangColor&, const HangColor&) = default;
};

// The names the pickers and menus show, localised.
std::string label(WindLevel level);
std::string label(Charm charm);
std::string label(Rope rope);

struct CharmColors {
    HangColor fill;
    HangColor line;
};
CharmColors colors(Charm charm);

// The charm's pixel drawing, each drawing pixel `pixel` image pixels square (the image's size is
// its size in points), drawn crisp; none for Charm::none or a pixel below 1.
std::optional<tessel::RGBAImage> charmImage(Charm charm, int pixel);

// How a rope is stroked (never filled).
struct RopeStroke {
    enum class Cap { round, butt };
    enum class Join { miter, round };

    double width = 0;          // 0: nothing is stroked
    std::vector<double> dash;  // on, off, ... in points; empty: a solid line
    Cap cap = Cap::round;
    Join join = Join::miter;
    std::optional<HangColor> color;

    friend bool operator==(const RopeStroke&, const RopeStroke&) = default;
};

// The rope itself.
RopeStroke ropeStyle(Rope rope);
// The wider stroke drawn under the rope: the vine's dark edge, nothing (width 0) for the others.
RopeStroke ropeEdge(Rope rope);
// How far a rope of that kind ripples sideways, in points; 0 for a straight rope.
double ropeWave(Rope rope);

}  // namespace kettlemoor
