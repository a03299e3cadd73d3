#pragma once

#include <cstdint>

#include "PixelArtFixtures.hpp"

// A person's head drawn in greys as the face cascade knows faces.
namespace kettlemoor::test {

inline constexpr Colour grey(std::uint8_t level) { return {level, level, level, 255}; }

// Paints a head around (150, 138): dark hair with a light face in it, and on the face, when
// `face`, brows, eyes, a nose and a mouth; without, a plain head of hair and skin.
inline void paintGreyHead(Bitmap& person, bool face) {
    paintEllipse(person, 150, 128, 50, 62, grey(60));
    paintEllipse(person, 150, 138, 42, 52, grey(190));
    if (!face) return;
    for (const double eye : {132.0, 168.0}) {
        paintEllipse(person, eye, 122, 12, 4, grey(70));
        paintEllipse(person, eye, 132, 10, 6, grey(50));
    }
    paintEllipse(person, 150, 154, 7, 4, grey(130));
    paintEllipse(person, 150, 170, 14, 5, grey(90));
}

}  // namespace kettlemoor::test
