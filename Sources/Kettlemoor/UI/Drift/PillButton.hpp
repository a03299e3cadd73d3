#pragma once

#include <functional>
#include <string>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A small capsule button: bold rounded text of 12 x scale on the fill colour, dimmed while pressed.
viewkit::View PillButton(const std::string& title, viewkit::Color fill, viewkit::Color text, double scale,
                         std::function<void()> action);

}  // namespace kettlemoor
