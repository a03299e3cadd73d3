#pragma once

#include <string>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A thin bar as wide as offered, filled from the leading edge to `fraction` of its width, with a
// faint track and a thin border in `color`. Read by assistive technology as "사용량" with the
// filled share in per cent.
class FillBar : public viewkit::View {
public:
    FillBar(double fraction, viewkit::Color color, double height);

    // The fraction kept within 0...1; NaN counts as 0.
    static double clamped(double fraction);
};

}  // namespace kettlemoor
