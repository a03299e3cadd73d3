#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The small reactions of a desktop character to a click, a pat or a cheer.
enum class Reaction : std::uint8_t { hearts, jump, spin, blush, surprised, giggle, sneeze, dizzy, pout, party };

constexpr std::string_view rawValue(Reaction r) {
    switch (r) {
        case Reaction::hearts: return "hearts";
        case Reaction::jump: return "jump";
        case Reaction::spin: return "spin";
        case Reaction::blush: return "blush";
        case Reaction::surprised: return "surprised";
        case Reaction::giggle: return "giggle";
        case Reaction::sneeze: return "sneeze";
        case Reaction::dizzy: return "dizzy";
        case Reaction::pout: return "pout";
        case Reaction::party: return "party";
    }
    return "hearts";
}

// The body's pose at one moment of a reaction: lift is a share of the character's height,
// angle a rotation in radians, sx and sy scale factors.
struct ReactionPose {
    double lift = 0;
    double angle = 0;
    double sx = 1;
    double sy = 1;
    friend bool operator==(const ReactionPose&, const ReactionPose&) = default;
};

struct ReactionMark {
    std::string text;
    MarkColor color;
};

double duration(Reaction r);
BuddyGait gait(Reaction r);
// The body turns a full circle, so owners rotate it about the sprite's middle, not its foot.
bool spins(Reaction r);
std::optional<ReactionMark> mark(Reaction r);
// t: seconds since the reaction began; still: reduced motion, which keeps the rest pose.
ReactionPose pose(Reaction r, double t, bool still);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::Reaction> {
    using R = kettlemoor::Reaction;
    static constexpr std::array values{R::hearts, R::jump,   R::spin,  R::blush, R::surprised,
                                       R::giggle, R::sneeze, R::dizzy, R::pout,  R::party};
};
