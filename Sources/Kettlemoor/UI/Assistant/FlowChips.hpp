#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// A column of tappable chips, one small bordered button per text, shown as written. A tap hands
// the chip's text to `pick`; what follows is the owner's business.
struct FlowChips {
    std::vector<std::string> items;
    std::function<void(const std::string&)> pick;

    viewkit::View body() const;
};

}  // namespace kettlemoor
