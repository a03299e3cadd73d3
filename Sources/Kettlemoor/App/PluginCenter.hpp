#pragma once

#include <set>

#include "Platform/Published.hpp"

namespace kettlemoor {

// The optional features that ship closed and open by their weekly release.
enum class PluginID { wardrobe };

// Whether the feature ships switched on.
bool isInstalled(PluginID plugin);

// Which features have opened. Used on the main thread.
class PluginCenter {
public:
    static PluginCenter& shared();

    platform::Published<std::set<PluginID>> open;
};

}  // namespace kettlemoor
