// UI/Plugins holds the plugin pages, release texts and update card.
#include "Kettlemoor/UI/Plugins/PluginFeaturePages.hpp"

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Meet/RemoteMeetSettings.hpp"
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"
#include "Kettlemoor/UI/Nearby/NearbySettings.hpp"
#include "Kettlemoor/UI/Nearby/VoiceHelpSections.hpp"
#include "Kettlemoor/UI/Office/OfficeSettings.hpp"
#include "Kettlemoor/UI/Season/SeasonPanel.hpp"
#include "Kettlemoor/UI/Season/SeasonSettings.hpp"
#include "Kettlemoor/UI/Wardrobe/WardrobeSettings.hpp"

namespace kettlemoor {

using plugins::PluginID;

// Constructor and destructor are defined here because the unique_ptr members need the complete
// page types to destroy them, and the header only declares those types.
PluginFeaturePages::PluginFeaturePages() = default;
PluginFeaturePages::~PluginFeaturePages() = default;

// The handler holds this, so its subscription is stored in relays_. That member is declared after
// the pages and is therefore destroyed before them.
void PluginFeaturePages::relay(platform::Signal<>& signal) {
    relays_.push_back(signal.connect([this] { changed.emit(); }));
}

viewkit::View PluginFeaturePages::page(PluginID plugin) {
    switch (plugin) {
    case PluginID::remoteMeet:
        // The signals are connected only when the page is made. Connecting them on each call would
        // add more subscriptions per redraw, and one change would then emit changed several times.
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
        // This page is built afresh each time and connects nothing here; the plugins card watches
        // the season centre's signal itself.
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
            // The relays are in place before appeared() runs, so a change it announces is passed
            // on.
            relay(nearby_->changed);
            relay(SocialBus::shared().willChange);
            nearby_->appeared();
        }
        return nearby_->body();
    case PluginID::office:
        // No page object is kept for the office, so the flag does what the null pointer check does
        // above.
        if (!officeWatched_) {
            officeWatched_ = true;
            // This signal carries the changed key, which relay() does not accept, so it is
            // connected directly.
            relays_.push_back(AppDefaults::store()->changed.connect([this](const std::string&) { changed.emit(); }));
            relay(SocialBus::shared().online.didChange);
            relay(SocialBus::shared().isOn.didChange);
        }
        return OfficeSettings().body();
    case PluginID::walkieTalkie:
    case PluginID::remoteHelp: return voiceHelp(plugin);
    default:
        return {};
    }
}

viewkit::View PluginFeaturePages::voiceHelp(PluginID plugin) {
    const auto store = AppDefaults::store();
    // One flag covers both plugins because they are watched through the same three keys.
    if (!voiceHelpWatched_) {
        voiceHelpWatched_ = true;
        for (std::string_view key : {VoiceHelpSections::voiceKey, VoiceHelpSections::remoteKey, NearbySettings::onKey})
            relays_.push_back(store->observe(std::string(key), [this] { changed.emit(); }));
    }
    const VoiceHelpSections sections{store, [] { VoiceTalk::shared().end(); }};
    return plugin == PluginID::walkieTalkie ? sections.walkie() : sections.remote();
}

}  // namespace kettlemoor
