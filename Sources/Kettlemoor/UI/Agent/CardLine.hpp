#pragma once

#include <string>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

// The small pieces an approval card's lines are made of.
namespace kettlemoor::cardline {

// A symbol beside a text that wraps onto as many lines as it needs, both in one colour.
viewkit::View symbolLine(const std::string& symbol, const std::string& text, double size, const viewkit::Color& color);
// A line label: 10 points, secondary, in a frame 52 points wide.
viewkit::View label(const std::string& text);
// A wrapping text that is never cut.
viewkit::View wrapping(const std::string& text, double size, const viewkit::Color& color = viewkit::Color::primary);
// A short closing remark: 10 points, secondary.
viewkit::View note(const std::string& text);

}  // namespace kettlemoor::cardline
