#pragma once

#include <string>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A small box with a check mark beside its title; a click anywhere on it flips the binding.
viewkit::View checkbox(const std::string& title, viewkit::Binding<bool> isOn, double textSize);

}  // namespace kettlemoor
