#pragma once

#include <memory>
#include <vector>

#include "Kettlemoor/Updates/Plugins/PluginID.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class NearbySettings;
class RemoteMeetSettings;
class WardrobeSettings;

// The feature settings the plugins card shows as detail pages, over the program's shared
// instances. A page is made the first time it is shown and then kept, so what is typed into it
// survives redraws; its changes are announced through `changed`.
class PluginFeaturePages {
public:
    PluginFeaturePages();
    ~PluginFeaturePages();
    PluginFeaturePages(const PluginFeaturePages&) = delete;
    PluginFeaturePages& operator=(const PluginFeaturePages&) = delete;

    // The empty view for a plugin whose feature has no settings of its own here.
    viewkit::View page(plugins::PluginID plugin);

    platform::Signal<> changed;

private:
    void relay(platform::Signal<>& signal);
    // The walkie-talkie's and remote help's switches, redrawn when their keys change.
    viewkit::View voiceHelp(plugins::PluginID plugin);

    std::unique_ptr<RemoteMeetSettings> meet_;
    std::unique_ptr<NearbySettings> nearby_;
    std::unique_ptr<WardrobeSettings> wardrobe_;
    std::vector<platform::Subscription> relays_;
    bool officeWatched_ = false;
    bool voiceHelpWatched_ = false;
};

}  // namespace kettlemoor
