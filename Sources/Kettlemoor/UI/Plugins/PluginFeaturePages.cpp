// UI/Plugins holds the plugin pages, release texts and update card.
#include "Kettlemoor/UI/Plugins/PluginFeaturePages.hpp"

#include "Kettlemoor/App/Season/SeasonCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Meet/RemoteMeetSettings.hpp"
#include "Kettlemoor/UI/Nearby/NearbySettings.hpp"
#include "Kettlemoor/UI/Office/OfficeSettings.hpp"
#include "Kettlemoor/UI/Season/SeasonPanel.hpp"
#include "Kettlemoor/UI/Season/SeasonSettings.hpp"
#include "Kettlemoor/UI/Wardrobe/WardrobeSettings.hpp"

namespace kettlemoor {

using plugins::PluginID;

PluginFeaturePages::PluginFeaturePages() = default;
PluginFeaturePages::~PluginFeaturePages() = default;

void PluginFeaturePages::relay(platform::Signal<>& signal) {
    relays_.push_back(signal.connect([this] { changed.emit(); }));
}

viewkit::View PluginFeaturePages::page(PluginID plugin) {
    switch (plugin) {
    case PluginID::remoteMeet:
        if (!meet_) {
            meet_ = std::make_unique<RemoteMeetSettings>();
            RemoteMeet& meet = meet_->meet();
            for (auto* signal : {&meet.isOn.didChange, &meet.phase.didChange, &meet.code.didChange, &meet.log.didChange,
                                 &meet.members.didChange, &meet_->bus().willChange}) {
                relay(*signal);
            }
        }
        return meet_->body();
    case PluginID::season:
        return SeasonSettings{SeasonCenter::shared(), AppSettings::shared(), SeasonPanel::show}.body();
    case PluginID::wardrobe:
        if (!wardrobe_) {
            wardrobe_ = std::make_unique<WardrobeSettings>();
            for (auto* signal : wardrobe_->watched()) relay(*signal);
        }
        return wardrobe_->body();
    case PluginID::nearby:
        if (!nearby_) {
            nearby_ = std::make_unique<NearbySettings>();
            relay(nearby_->changed);
            relay(SocialBus::shared().willChange);
            nearby_->appeared();
        }
        return nearby_->body();
    case PluginID::office:
        if (!officeWatched_) {
            officeWatched_ = true;
            relays_.push_back(AppDefaults::store()->changed.connect([this](const std::string&) { changed.emit(); }));
            relay(SocialBus::shared().online.didChange);
            relay(SocialBus::shared().isOn.didChange);
        }
        return OfficeSettings().body();
    default:
        // The walkie-talkie and remote help have no settings here.
        return {};
    }
}

}  // namespace kettlemoor
