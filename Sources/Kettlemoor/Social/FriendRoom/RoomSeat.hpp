#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/Fling.hpp"
#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomEffect.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomHang.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"
#include "Kettlemoor/Social/FriendRoom/SeatTalk.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Platform/Published.hpp"

namespace kettlemoor {

class DogSpriteCache;

// One friend's seat in the friend room. The id is the friend's id for a paired friend and "m:"
// followed by the member id for a member of the remote meet. Dates are seconds since 1970;
// the published fields drive the seat's view.
class RoomSeat {
public:
    // The seat of a friend (a meet member comes as a friend with the "m:" id); its sprites are the
    // friend's look at pixel size 2. `now` is the date the seat's effect clock starts from.
    RoomSeat(const SocialFriend& buddy, double now);
    RoomSeat(const RoomSeat&) = delete;
    RoomSeat& operator=(const RoomSeat&) = delete;

    const std::string id;
    platform::Published<std::string> nickname;
    platform::Published<std::shared_ptr<const DogSpriteCache>> cache;
    platform::Published<bool> off;  // shows the off-work sign
    platform::Published<std::optional<RoomEffect>> effect;
    platform::Published<double> effectStart;
    platform::Published<bool> flying;
    platform::Published<std::optional<double>> koUntil;
    platform::Published<std::optional<double>> bonkAt;

    FriendLook look;
    std::optional<double> x;  // the centre it last landed at on a bottom strip
    std::optional<Fling> fling;
    bool held = false;  // held by the pointer: not laid out, not moved, never hit
    std::set<std::string> hitThisFlight;
    std::shared_ptr<RoomPanel> panel;
    SeatTalk talk;
    std::optional<SeatTalk::Show> shown;
    std::shared_ptr<RoomPanel> bubble;
    std::optional<RoomHang> hang;
    std::shared_ptr<RoomPanel> band;

    // The size of the seat's drawing: its chair with the character on it when the look names a
    // known chair, else one frame of the character.
    desktop::Size body() const;
    // The character alone, one frame at pixel size 2.
    desktop::Size spriteSize() const;
    // The drawing with room for the effects above and the pile beside it.
    desktop::Size panelSize() const;

    bool isMeetMember() const { return isMeetSeat(id); }
    // Whether a seat id belongs to the remote meet: only its "m:" prefix decides.
    static bool isMeetSeat(std::string_view id);

    static constexpr double pixelSize = 2;
    static constexpr double extraWidth = 30;
    static constexpr double extraHeight = 44;
};

}  // namespace kettlemoor
