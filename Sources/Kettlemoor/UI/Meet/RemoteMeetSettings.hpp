#pragma once

#include <string>

#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The remote meet's page: the switch, making or joining a room, the room's code and invite link,
// the small acts of a room and its last lines. All state lives in the meet; the page keeps only
// the two fields and whether the link was copied. The host observes the meet's and the bus's
// published values and calls disappeared() when the page leaves the screen.
class RemoteMeetSettings {
public:
    explicit RemoteMeetSettings(RemoteMeet& meet = RemoteMeet::shared(), SocialBus& bus = SocialBus::shared());

    viewkit::View body();

    RemoteMeet& meet() const { return meet_; }
    SocialBus& bus() const { return bus_; }

    // The join field, the line field, and whether the invite link was copied from this page.
    std::string typed;
    std::string line;
    bool copied = false;

    void join();
    void sendLine();
    void copyLink();
    void disappeared();

    static constexpr const char* watcher = "settings";

private:
    viewkit::View statusRow() const;
    viewkit::View joinBlock();
    viewkit::View roomBlock();
    viewkit::View codeRow();
    viewkit::View emoteRow() const;
    viewkit::View lineRow();
    viewkit::View myStatusRow() const;
    viewkit::View buttonsRow() const;
    viewkit::View profileRow() const;
    viewkit::View recentLines() const;
    void setLine(std::string value);

    RemoteMeet& meet_;
    SocialBus& bus_;
};

}  // namespace kettlemoor
