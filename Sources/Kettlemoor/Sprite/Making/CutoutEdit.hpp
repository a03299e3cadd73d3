#pragma once

#include <optional>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

// Hand edits of a cut-out's pixels, for trimming what the automatic cut-out left behind.
namespace kettlemoor::CutoutEdit {

// Clears the patch connected to (x, y) through the four side neighbours: every opaque pixel
// whose largest red, green or blue difference from the start pixel is at most tolerance. The
// fill stops at transparent and at dissimilar pixels. None when (x, y) lies outside the bitmap
// or is already transparent.
std::optional<Bitmap> eraseSimilar(const Bitmap& bitmap, int x, int y, int tolerance);

// Clears every pixel of the bitmap within radius of (cx, cy), the edge included; the centre may
// lie outside the bitmap.
void eraseDisc(Bitmap& bitmap, int cx, int cy, int radius);

}  // namespace kettlemoor::CutoutEdit
