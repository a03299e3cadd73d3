#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The little "off work" board on its post at a seat's shoulder.
struct OffSign {
    viewkit::View body() const;
};

}  // namespace kettlemoor
