#pragma once

#include <vector>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

namespace kettlemoor::CustomSprite {

// A face the cascade found in a picture: the centre and side of its square in the picture's
// pixels, and the angle the face is turned by (radians, clockwise on the screen).
struct PortraitFace {
    double centreX = 0;
    double centreY = 0;
    double side = 0;
    double turn = 0;

    // The same face in a picture `scale` times as large.
    PortraitFace scaled(double scale) const { return {centreX * scale, centreY * scale, side * scale, turn}; }
};

// Where a pixel lies of the person around a face: in the face's core (skin between the cheeks,
// eyes and mouth), the chest straight below the chin, the head around the core (hair, ears, a
// hat), the neck and the shoulders that widen below it down to the frame, beside the head above
// the shoulders (where a head and shoulders leave only the background), or none of them. Later
// parts are the surer ones.
enum class PortraitPart { none, beside, body, head, chest, core };
PortraitPart portraitPart(const PortraitFace& face, double x, double y);

// The faces of people in the picture, widest first, and only those at least half as wide as the
// widest (smaller ones are as often a pattern in the background as a face). Looked for upright
// and, when none is, on the picture turned 15° either way, as a head tilted or a camera held
// askew shows one. Where that finds none, or only a pattern, they are looked for so again with the
// contrast spread tile by tile, which finds a face much darker or lighter than what is around it.
// A square with no more in it than a wall's grain is no face.
std::vector<PortraitFace> portraitFaces(const Bitmap& picture);

}  // namespace kettlemoor::CustomSprite
