#pragma once

#include <set>

#include "Kettlemoor/Updates/PluginID.hpp"
#include "Platform/Published.hpp"

namespace kettlemoor {

using plugins::PluginID;

// Which of the weekly features have opened. Used on the main thread.
class PluginCenter {
public:
    static PluginCenter& shared();

    platform::Published<std::set<PluginID>> open;
};

}  // namespace kettlemoor
