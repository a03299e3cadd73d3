#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "TesselCore/Models.hpp"

// The frames of a pixel-look character: each pose moves, leans, squashes and stretches its slot's
// body, then adds outline rings, the light rim and its small effects. facesLeft, frames and halved
// are declared in CustomSprite.hpp.
namespace kettlemoor::CustomSprite {

using RGBA = std::array<std::uint8_t, 4>;

inline constexpr RGBA speedLine{150, 160, 180, 255};
inline constexpr RGBA zColor{126, 156, 203, 255};
inline constexpr RGBA sweatLight{108, 198, 247, 255};
inline constexpr RGBA sweatDark{44, 139, 214, 255};

// One frame's movement of the body. Shifts are in canvas pixels (dy negative is up); squash and
// stretch are per cent (100 leaves the body alone, both positive).
struct Motion {
    int dx = 0;
    int dy = 0;
    int lean = 0;    // shift of the top row, falling to 0 at half the body's height
    int breath = 0;  // rise of the upper half; only values above 0 act
    int step = 0;    // lifts the feet of the left half (positive) or right half (negative), at most 2
    int squash = 100;   // height, the lowest row staying in place
    int stretch = 100;  // width, about the body's horizontal middle
    bool speedLines = false;
    bool sweat = false;
    bool zz = false;
    int phase = 0;  // the frame's place in its effect cycle
    friend bool operator==(const Motion&, const Motion&) = default;
};

// The pose's frames: 3, 4, 4, 4, 4, 6 and 6 in pose order.
std::vector<Motion> motions(tessel::DogPose pose);

// One 68 x 40 frame of a 68 x 40 body, outlined false. ring outline rings are drawn unless the body
// brings its own outline; the light rim lies outside them.
Bitmap render(const Bitmap& body, const Motion& motion, const RGBA& outline, bool lightRim, int ring);

// A dark colour tinted by the mean of the body's fully opaque pixels.
RGBA outlineColor(const Bitmap& body);

// The body mirrored left to right within the columns it covers; outlined carried over.
Bitmap mirrored(const Bitmap& body);

}  // namespace kettlemoor::CustomSprite
