#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class GroupDraw;
class OfficeCenter;
class SocialBus;

// The office board: one desk per seat of the capacity, taken by the user and then by the
// friends online in pairing order, each with its status; the rest stand vacant. The AI teammate
// has its own desk beside them, the friends offline are named below, and the party banner shows
// while every seat is taken. The user's desk chooses the status by hand; a friend's desk opens
// that friend's profile card.
class OfficeBoardView {
public:
    OfficeBoardView(OfficeCenter& center, SocialBus& bus, std::shared_ptr<platform::SettingsStore> saved,
                    const AppSettings& settings, GroupDraw& draws);
    // Over the program's centre, hub, settings and group draw.
    OfficeBoardView();

    viewkit::View body() const;
    // Everything the board is drawn from.
    std::vector<platform::Signal<>*> redraws() const;

    // The desks in order: who sits there (empty for a vacant desk) and the status shown.
    struct Desk {
        std::string id;  // "me", a friend's id, or empty when vacant
        std::string name;
        std::optional<OfficeStatus> status;
    };
    std::vector<Desk> desks() const;

private:
    viewkit::View desk(const Desk& seat) const;

    OfficeCenter& center_;
    SocialBus& bus_;
    std::shared_ptr<platform::SettingsStore> saved_;
    const AppSettings& settings_;
    GroupDraw& draws_;
};

}  // namespace kettlemoor
