#pragma once

#include <string>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// An explanatory line of the nearby-friends page: small, secondary, wrapped over as many lines as
// it needs. The text is given localised.
viewkit::View nearbyNote(const std::string& text);

// The spacing of the page's rows that the page leaves to the platform.
inline constexpr double nearbyRowSpacing = 8;

}  // namespace kettlemoor
