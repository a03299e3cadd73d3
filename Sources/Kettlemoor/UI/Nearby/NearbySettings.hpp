#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/UI/Nearby/AddFriendSection.hpp"
#include "Kettlemoor/UI/Nearby/FriendListSection.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

class QWidget;

namespace kettlemoor {

class SocialBus;
class SocialPairing;

// The nearby-friends page: the one switch that brings the friend link up or down, and while the
// link is up the name friends see, today's line, the friend room's switch and placement, adding
// a friend and the friend list. The page keeps its view state (today's line as typed, the chosen
// machine, the typed code, a removal awaiting its answer) for as long as it lives.
class NearbySettings {
public:
    static constexpr std::string_view onKey = "social.on";
    static constexpr std::string_view nicknameKey = "social.nickname";
    static constexpr std::string_view roomKey = "social.room";

    struct Parts {
        SocialBus& bus;
        SocialPairing& pairing;
        std::shared_ptr<platform::SettingsStore> store;
        std::function<viewkit::View()> roomPlace;  // the friend room's placement settings
        std::function<viewkit::View()> throwing;   // the throwing game's settings
        FriendListSection::Confirm confirmRemoval;
        // Whether nearby computers can be found at all (see LocalDiscovery); asked when the page
        // is made and each time it is shown.
        std::function<bool()> discoveryRuns;
    };

    // Over the program's hub, settings, clock and room; the removal question is window-modal over
    // dialogParent when one is given.
    explicit NearbySettings(QWidget* dialogParent = nullptr);
    explicit NearbySettings(Parts parts);
    NearbySettings(const NearbySettings&) = delete;
    NearbySettings& operator=(const NearbySettings&) = delete;

    viewkit::View body();

    AddFriendSection addFriend;
    FriendListSection friendList;
    // Today's line as typed; saving does not replace it with the cleaned line.
    std::string line;

    bool socialOn() const;
    // Stores the switch, then brings the link up or down to match what is wanted.
    void setSocialOn(bool on);
    void saveLine();
    // Each time the page is shown: the link follows a switch that was left on, and a line typed
    // on an earlier day gives way to today's.
    void appeared();

    // After a change of any setting the page shows; hosts rebuild on it.
    platform::Signal<> changed;
    // Everything a host of the page rebuilds on: the page's own changes and the hub's.
    std::vector<platform::Signal<>*> redraws();
    // The page's title, as its window and the dashboard show it.
    static std::string title();

private:
    viewkit::View linkedRows();
    viewkit::View nameRow();
    viewkit::View lineRow();
    bool roomOn() const;
    void refreshLine();

    SocialBus& bus_;
    std::shared_ptr<platform::SettingsStore> store_;
    std::function<viewkit::View()> roomPlace_;
    std::function<viewkit::View()> throwing_;
    std::int64_t lineDay_ = 0;
    std::function<bool()> discoveryRuns_;
    bool discovery_ = true;
    platform::Subscription storeChanges_;
};

}  // namespace kettlemoor
