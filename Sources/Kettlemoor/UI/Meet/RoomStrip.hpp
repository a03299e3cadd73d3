#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QRectF>

#include "Kettlemoor/Social/FriendLook.hpp"
#include "Kettlemoor/Social/MeetSeats.hpp"
#include "Kettlemoor/Social/SocialFriend.hpp"
#include "ViewKit/View.hpp"

// The least of the friend room that the remote room's pictures draw: the seats along one screen
// edge, each friend's character with its name, and the talk bubbles above them.
namespace kettlemoor {

// The screen edge the friend room stands on.
enum class RoomEdge { bottom, top, left, right };
std::string_view rawValue(RoomEdge edge);

// One seat: a nearby friend, or a meet member ("m:" and the member id).
struct RoomSeat {
    std::string id;
    std::string name;
    FriendLook look;
    OfficeStatus status = OfficeStatus::working;
    SeatTalk talk;
};

// A seat's character and name; `t` is the time into its idle motion.
struct RoomFriendView {
    const RoomSeat& seat;
    double t = 0;

    // The character's size in points.
    QSizeF spriteSize() const;
    viewkit::View body() const;

    static constexpr double pixelSize = 2;
};

// A seat's bubble: the line, or three typing dots; the tail points down at the seat, or up for a
// room that hangs from the top edge.
struct SeatBubbleView {
    SeatTalk::Show show;
    bool tailUp = false;
    double t = 0;

    viewkit::View body() const;
    QSizeF fittingSize() const;
};

namespace RoomBubbles {

inline constexpr double gap = 4;

// The bubbles moved apart, in order: one that overlaps an earlier one moves up past it (down
// for a room on the top edge). Rectangles are y-up.
std::vector<QRectF> stacked(std::vector<QRectF> bubbles, bool down);

}  // namespace RoomBubbles

}  // namespace kettlemoor
