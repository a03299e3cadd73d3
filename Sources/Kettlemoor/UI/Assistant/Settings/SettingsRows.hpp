#pragma once

#include <string>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

// The rows every panel of the assistant settings page is made of.
namespace kettlemoor::SettingsRows {

// A panel's heading: 12-point semibold.
viewkit::View title(const std::string& text);
// 11-point, secondary, wrapping onto as many lines as it needs.
viewkit::View note(const std::string& text);
// 11-point in the warning colour, wrapping.
viewkit::View warning(const std::string& text);
// The title, a spacer and a mini switch whose own label is the title, hidden.
viewkit::View switchRow(const std::string& title, viewkit::Binding<bool> isOn, bool bold);

}  // namespace kettlemoor::SettingsRows
