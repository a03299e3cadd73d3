#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The entries as chips in three columns; a chip's remove button passes the chip's position.
viewkit::View FlowItems(const std::vector<std::string>& items, std::function<void(std::size_t)> remove);

}  // namespace kettlemoor
