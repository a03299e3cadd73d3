/*
 * Layers the backdrop, bar and dock from back to front in a frame of fixed size.
 */
#include "Kettlemoor/UI/Edges/Desk.hpp"

#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

viewkit::View Desk::body() const {
    using namespace viewkit;
    // Top alignment makes the dock's offset count from the upper edge: 460 - 52 = 408, and at 48
    // high it ends 4 above the bottom.
    return ZStack(Alignment::top,
                  {
                      Rectangle().fill(ShapeStyle::linearGradient({Color::rgb(0.42, 0.58, 0.82), Color::rgb(0.78, 0.66, 0.80)},
                                                                  UnitPoint::top, UnitPoint::bottom)),
                      Rectangle().fill(Color::white.opacity(0.55)).frame(std::nullopt, menuBar),
                      RoundedRectangle(14).fill(Color::white.opacity(0.35)).frame(420, 48).offset(0, height - 52),
                  })
        .frame(width, height);
}

}  // namespace kettlemoor
