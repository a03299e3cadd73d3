#pragma once

#include <string>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor::SettingsRows {

// A checkbox with its label in 11-point text, indented 4 points from the leading edge.
viewkit::View check(const std::string& label, viewkit::Binding<bool> isOn);

}  // namespace kettlemoor::SettingsRows
