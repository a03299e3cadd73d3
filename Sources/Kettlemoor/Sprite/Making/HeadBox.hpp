#pragma once

#include <optional>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Sprite/Making/Bitmap.hpp"

// Finding the head of a cut-out figure, for the chibi redraw, and whether its face looks out. Boxes are in picture pixels from the
// top-left corner; headBox() and chibified() are in CustomSprite.hpp.
namespace kettlemoor::CustomSprite {

// A detector's head box (normalised 0...1, origin bottom-left) in picture pixels, clipped to the
// picture; none unless it is plausible: more than 4 high, its bottom above 0.85 of the height, at
// most 0.7 of the width wide and at most 0.45 of the height high.
std::optional<desktop::Rect> plausibleHead(const desktop::Rect& normalised, int width, int height);

// Whether a face finder sees a face turned to the viewer in the picture (a person's, else a
// cat's): such a figure looks out of the picture, whichever way its silhouette leans.
bool facesTheViewer(const tessel::RGBAImage& image);

// The head as the silhouette shows it: the rows above a clear neck (a row under 85 % of the widest
// row above it) in the figure's upper middle. Tall figures whose head comes out too large get a
// square of a third of the figure's height instead. None for a low figure or one without a neck.
std::optional<desktop::Rect> silhouetteHead(const Bitmap& picture);

}  // namespace kettlemoor::CustomSprite
