#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"
#include "Kettlemoor/Social/Meet/MeetSeats.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class FriendRoom;
class RoomSeat;

// Who sits in the friend room and when: a seat for every paired friend online while the friend
// link is up, then one for every member the remote meet shows, all only while the room is on.
// Each seat gets its panel when it is made and loses it when the friend leaves; the room is laid
// out again whenever the seats change. A seat's panel is redrawn when the seat changes, and
// every frame only while its picture moves (an effect, stars, a flight). Main thread only.
class RoomSeating {
public:
    // The guests of the room, in slot order; empty while the room is off.
    using Guests = std::function<std::vector<SocialFriend>()>;

    RoomSeating(FriendRoom& room, RoomPanels& panels, platform::MainQueue& queue, Guests guests);
    RoomSeating(const RoomSeating&) = delete;
    RoomSeating& operator=(const RoomSeating&) = delete;
    ~RoomSeating();

    // The program's seating over its room, hub and meet, made on first use.
    static RoomSeating& shared();

    // Seats are checked again after each emission of the signal, and after each change of the key.
    void watch(platform::Signal<>& changed);
    void watch(platform::SettingsStore& store, std::string key);
    // Brings the seats in line with the guests.
    void update();
    // Every seat leaves (the program is quitting).
    void clear();

    // What a click and a right click on a seat do; a drag throws the seat.
    std::function<void(const RoomSeat& seat)> clicked;
    std::function<void(const RoomSeat& seat)> menu;

    // The guests for a room that is on or off: the friends online in pairing order while the link
    // is up, then the meet's members by name and id, each member under its "m:" seat id.
    static std::vector<SocialFriend> guests(bool roomOn, bool linkUp, const std::vector<SocialFriend>& friends,
                                            const std::set<std::string>& online, const MeetMembers& members);

    // The redraw pace of a moving seat.
    static constexpr double frameSeconds = 1.0 / 30;

private:
    std::shared_ptr<RoomSeat> seat(const SocialFriend& guest);
    // True when the seat's drawing changed size.
    bool refresh(RoomSeat& seat, const SocialFriend& guest);
    void leave(RoomSeat& seat);
    void mouse(const std::weak_ptr<RoomSeat>& seat, const RoomMouse& event);
    void animate();

    FriendRoom& room_;
    RoomPanels& panels_;
    platform::MainQueue& queue_;
    Guests guests_;
    std::vector<platform::Subscription> sources_;
    std::map<const RoomSeat*, std::vector<platform::Subscription>> seatWatch_;
    platform::Cancellable frames_;

    // The seat the pointer holds: where it took hold of the panel, and its last two points.
    struct Grab {
        std::weak_ptr<RoomSeat> seat;
        desktop::Vector offset;
        desktop::Point last;
        double lastAt = 0;
        desktop::Vector velocity;
        bool dragged = false;
    };
    std::optional<Grab> grab_;
};

}  // namespace kettlemoor
