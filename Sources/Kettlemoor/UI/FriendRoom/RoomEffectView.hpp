#pragma once

#include "Kettlemoor/Social/FriendRoom/RoomEffect.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// An emote effect over a seat at progress t (0 to 1): three hearts rising and fading, or nine
// pieces of confetti falling and turning; nothing for the poop, which has its pile.
struct RoomEffectView {
    RoomEffect effect = RoomEffect::hearts;
    double t = 0;

    viewkit::View body() const;

    // Where one heart or piece of confetti is drawn, from the centre (y down).
    struct Piece {
        double x = 0, y = 0, opacity = 1, degrees = 0;
    };
    static Piece heart(int i, double t);
    static Piece confetti(int i, double t);
};

}  // namespace kettlemoor
