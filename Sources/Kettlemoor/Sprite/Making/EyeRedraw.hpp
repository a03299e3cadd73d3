#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

namespace kettlemoor::CustomSprite {

// The near-white highlight every redrawn eye gets.
inline constexpr std::array<std::uint8_t, 3> eyeHighlight{250, 250, 250};

// Redraws each 8-connected spot of marked pixels whose box is 3 to 9 pixels each way and no more
// than twice as long as wide as an oval eye in `dark` with a highlight; the pixels it paints join
// `marks`. Only opaque pixels are painted, but the highlight lands even on a clear one.
void eyes(Bitmap& bitmap, std::set<int>& marks, const std::array<std::uint8_t, 3>& dark);

}  // namespace kettlemoor::CustomSprite
