#pragma once

#include <optional>

#include "ViewKit/View.hpp"

namespace viewkit {

// Without a value, a spinning indicator sized by the control size; with one (0 to 1), a bar
// that takes the width it is offered.
View ProgressView(std::optional<double> fraction = std::nullopt);

}  // namespace viewkit
