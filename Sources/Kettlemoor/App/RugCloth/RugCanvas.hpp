#pragma once

#include <functional>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/App/RugCloth/RugPalette.hpp"
#include "TesselCore/RGBAImage.hpp"

class QColor;
class QPainter;

namespace kettlemoor {

namespace RugArt {

// A drawing into a painter whose coordinates are points, origin at the bottom left, y up, with
// antialiasing on.
using Drawing = std::function<void(QPainter&, const desktop::Rect&)>;

// The canvas drawn by the closure: a 1024 x 704 picture.
tessel::RGBAImage bitmap(const Drawing& drawing);
// A clear picture of width x height pixels drawn by the closure, one point being scale pixels;
// the closure gets the picture's rectangle in points.
tessel::RGBAImage drawn(int width, int height, double scale, const Drawing& drawing);

// The fitted opaque part of the art, drawn with source-over at opacity 1: interpolated for
// smooth art, nearest for pixel art. Nothing without a fit.
void draw(QPainter& painter, const CharacterArt& art, const desktop::Rect& box);
void draw(QPainter& painter, const CharacterArt& art, const Fit& fit);

QColor qColor(const RugColor& color);

}  // namespace RugArt

}  // namespace kettlemoor
