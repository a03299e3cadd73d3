#pragma once

#include <optional>

#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "Kettlemoor/UI/FriendRoom/StunView.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// One seat of the friend room as one picture: the character (on its chair, lying, walking or
// running), knock-out or bonk stars over it, an emote effect above it, the off-work sign at its
// shoulder and the poop pile beside it. With a time `t` everything stands still at that time;
// without it the stars and the effect follow the clock. The view only reads the seat.
struct RoomFriendView {
    const RoomSeat& seat;
    std::optional<double> t;

    // Drawn for now.
    viewkit::View body() const;
    // Drawn at the date `now` (seconds since 1970), which times the stars and the effect when
    // there is no `t`.
    viewkit::View body(double now) const;
    // Whether the picture changes with the clock, so that a host redraws it every frame.
    bool moving() const;

    // The parts of the picture at the date `now`: the stars (a knock-out's 6 seconds end at
    // koUntil; a bonk starts at bonkAt), the hearts' or confetti's progress, and the character's
    // pose (none while it sits on its chair).
    std::optional<StunView> stars(double now) const;
    std::optional<double> effectProgress(double now) const;
    std::optional<tessel::DogPose> pose() const;
};

}  // namespace kettlemoor
