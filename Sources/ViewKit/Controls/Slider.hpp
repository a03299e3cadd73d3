#pragma once

#include <optional>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// A horizontal slider over [minimum, maximum], snapped to `step` when given. It takes the width
// it is offered.
View Slider(Binding<double> value, double minimum = 0, double maximum = 1, std::optional<double> step = std::nullopt);

}  // namespace viewkit
