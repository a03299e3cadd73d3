#pragma once

#include <functional>
#include <string>

#include "ViewKit/Binding.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// Opens a colour chooser titled for the well on its colour; every change is handed on at once.
using ColorChooser =
    std::function<void(const std::string& title, viewkit::Color current, std::function<void(viewkit::Color)> changed)>;

// A labelled swatch of the bound colour; a click opens the chooser on it.
viewkit::View ColorWell(const std::string& label, viewkit::Binding<viewkit::Color> selection, ColorChooser chooser);

}  // namespace kettlemoor
