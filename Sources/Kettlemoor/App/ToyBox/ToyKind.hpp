#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Buddy/BuddyToy.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The stored name of a kind ("trampoline", "ball", ...).
std::string_view rawValue(ToyKind kind);
// The kind's Korean name, the key of its localised label.
std::string_view labelKey(ToyKind kind);
// The kind's name for the user, localised.
std::string label(ToyKind kind);

// The screen point where a character of the given width, coming from fromX, stands to use a toy
// with that frame: on top of a trampoline, cushion or cloud, at the top of the slide's chute, and
// beside a ball on the side it comes from, 40 % of its width outside the ball's edge.
desktop::Point spot(ToyKind kind, const desktop::Rect& frame, double width, double fromX);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::ToyKind> {
    static constexpr std::array values{kettlemoor::ToyKind::trampoline, kettlemoor::ToyKind::ball,
                                       kettlemoor::ToyKind::cushion, kettlemoor::ToyKind::slide,
                                       kettlemoor::ToyKind::cloud};
};
