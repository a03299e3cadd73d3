#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/SubjectSegmentation.hpp"
#include "TesselCore/RGBAImage.hpp"

// The steps of checkedCutout. Masks hold one entry per pixel in index order (y * width + x),
// true for the subject.
namespace kettlemoor::CustomSprite {

using Mask = std::vector<bool>;

// A foreground segmentation of a picture, or none when it finds nothing.
using ForegroundMask = std::function<std::optional<Foreground>(const tessel::RGBAImage&)>;

// The cut-out with the given segmentation standing in for the platform's; with useVision its
// mask is taken when it fits the picture and marks a subject, otherwise the flood fill decides.
// The cut is unclear, besides, when it keeps less than half the core of a face the segmentation
// found, much of the border band's upper half, or a face without the shoulders the frame's bottom
// cuts; and, with no face found, when two fifths of it have colours of the border band it left.
std::optional<Cutout> checkedCutout(const tessel::RGBAImage& image, bool useVision, bool aiArt,
                                    const ForegroundMask& foreground);

// More than half of the border samples have alpha below 128.
bool hasTransparentBackground(const Bitmap& bitmap);

// Subject wherever a pixel is not near pure magenta, when at least 60 % of the border samples
// are; otherwise none.
std::optional<Mask> magentaMask(const Bitmap& bitmap);

// Subject wherever a background grown from the border, over colour steps below step and never
// total or further from the median border colour, does not reach.
Mask floodFillMask(const Bitmap& bitmap, int step, int total);
// The fill's colour step and total drift that the cut-out and the segmentation's seeds both use.
inline constexpr int floodStep = 28;
inline constexpr int floodTotal = 110;

// A photo's ground: the part of the subject grown from its lowest row over colours within the
// border fill's drift of that row's median colour, in steps of any size below it, leaves the mask
// when its colour is none of the rest's and it either fills, with the rest, every row it holds
// from edge to edge and runs level at its top to both sides of the picture (grass or floor seen
// to the horizon), or lies in the subject's lowest quarter with the colours of the background
// beside and below it; a rim of blur up to three pixels wide between it and the background goes
// with it. A shirt stays, whether the frame cuts it with the background beside the shoulders or
// the shoulders fall away to the frame's sides, and so does everything when less than a tenth of
// the subject would be left.
void dropGround(Mask& mask, const Bitmap& bitmap);

// Drops every connected part smaller than 8 % of the biggest; corners joins diagonal neighbours.
void keepMainParts(Mask& mask, int width, int height, bool corners);

// The smallest and largest x and y of the subject, or none without subject.
std::optional<OpaqueBox> bounds(const Mask& mask, int width, int height);

// Alpha 128 or more becomes 255, less becomes 0; colours and outlined stay.
Bitmap hardened(const Bitmap& bitmap);

}  // namespace kettlemoor::CustomSprite
