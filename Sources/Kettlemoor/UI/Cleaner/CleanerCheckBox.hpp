#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A check box without a visible title; the title is its accessibility label. A state of nothing
// is the mixed state, which a click turns on.
viewkit::View CleanerCheckBox(std::string title, std::optional<bool> state, std::function<void(bool)> set);
viewkit::View CleanerCheckBox(std::string title, viewkit::Binding<bool> isOn);

}  // namespace kettlemoor
