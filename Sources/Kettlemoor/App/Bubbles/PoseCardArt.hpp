#pragma once

#include <optional>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

class DogSpriteCache;

// A pose card's picture as the bubbles and the quick ask draw it.
struct PoseCardPicture {
    tessel::RGBAImage image;
    bool smooth = false;  // false: hard pixels
};

namespace PoseCardArt {

// The card's picture for the cache's character: the first frame of the motion the card shows
// (the meal or the special move where the character has one); none when that motion has no frames.
SpriteImagePtr frame(PoseCard card, const DogSpriteCache& cache);

// The frame drawn at twice its size in points, so it stays sharp on a high-density screen.
std::optional<PoseCardPicture> picture(PoseCard card, const DogSpriteCache& cache);

// The picture for the user's current character; main thread.
std::optional<PoseCardPicture> current(PoseCard card);

}  // namespace PoseCardArt

}  // namespace kettlemoor
