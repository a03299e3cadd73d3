#pragma once

#include <string>

#include "ViewKit/Host/ViewHost.hpp"

// Tests find and press a hosted view by the id it was given.
namespace hostelements {

// Whether a view with that id is there after a fresh layout.
inline bool shows(viewkit::ViewHost& host, const std::string& id) {
    host.rebuild();
    return host.find(id) != nullptr;
}

// Clicks the middle of the view with that id; false when there is none.
inline bool press(viewkit::ViewHost& host, const std::string& id) {
    host.rebuild();
    auto* element = host.find(id);
    if (!element) return false;
    host.pointerDown(element->frame.center());
    host.pointerUp(element->frame.center());
    return true;
}

}  // namespace hostelements
