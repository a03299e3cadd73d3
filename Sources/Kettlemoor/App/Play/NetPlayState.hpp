#pragma once

#include <cstdint>
#include <optional>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Play/PlayBody.hpp"
#include "Kettlemoor/Social/Core/NetPlay.hpp"

namespace kettlemoor::NetPlayState {

// A player as the friend's copy is told it: x as a fraction of the field's width, so that screens
// of other sizes show it at the same place, y in points above the field's bottom.
PlayNetState state(const PlayBody& body, const desktop::Rect& field, std::int64_t stars);
// The friend's player on this field; none for a state no copy of this program sends (numbers
// that are not finite, x outside the field, heights or speeds beyond any screen).
std::optional<PlayBody> body(const PlayNetState& state, const desktop::Rect& field);

}  // namespace kettlemoor::NetPlayState
