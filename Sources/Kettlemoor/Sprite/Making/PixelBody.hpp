#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

// The steps of turning a cut-out picture into a small flat-coloured pixel body; base() in
// CustomSprite.hpp runs them in order.
namespace kettlemoor::CustomSprite {

// One R, G, B colour for a block, from the pixel bytes at the sample offsets (4 x pixel index,
// at least one): a high-contrast block takes its dark outline unless that is a small share, or
// the bright part is strongly coloured; a low-contrast block takes its plain mean.
std::array<std::uint8_t, 3> blockColor(const std::vector<std::uint8_t>& px, const std::vector<std::size_t>& samples);

// Clears opaque pixels without an opaque side neighbour, then fills clear holes of 1 to 4 pixels
// that do not touch the border with the mean colour of their opaque neighbours.
void cleanSilhouette(Bitmap& body);

// Repaints each opaque pixel whose colour no opaque neighbour shares with the commonest neighbour
// colour, when that colour shows at least three times. Pixel indexes in keep never change.
void despeckle(Bitmap& body, const std::set<int>& keep);

}  // namespace kettlemoor::CustomSprite
