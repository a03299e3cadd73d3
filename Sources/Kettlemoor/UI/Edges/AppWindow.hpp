#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The mock application window the hanging friends sit on and hang from: a title bar with its
// three buttons over lines of text.
struct AppWindow {
    viewkit::View body() const;
};

}  // namespace kettlemoor
