#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The plugin list: each plugin the page shows, with its emoji, name and one-line description.
// The detail pages that open from it (among them the remote meet's) are hosted by the settings
// window.
class PluginsSection {
public:
    viewkit::View body() const;
};

}  // namespace kettlemoor
