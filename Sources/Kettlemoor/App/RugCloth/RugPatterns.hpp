#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/App/RugCloth/RugCanvas.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/App/RugCloth/RugPalette.hpp"
#include "TesselCore/RGBAImage.hpp"

class QPainter;
class QPainterPath;

namespace kettlemoor {

namespace RugArt {

// Draws a pattern into the woven frame's inner rectangle in the palette's colours.
using PatternDrawing = std::function<void(QPainter&, const desktop::Rect&, const RugPalette&)>;

// The faces, each a canvas of 1024 x 704 pixels.
tessel::RGBAImage diamonds(FocusTheme theme);
// The accent ground, the pattern inside a 12-point border, and the stitches around.
tessel::RGBAImage woven(FocusTheme theme, const RugColor& stitches, const PatternDrawing& pattern);
tessel::RGBAImage stripes(FocusTheme theme);
tessel::RGBAImage check(FocusTheme theme);
tessel::RGBAImage dots(FocusTheme theme);
tessel::RGBAImage hearts(FocusTheme theme);
tessel::RGBAImage stars(FocusTheme theme);
tessel::RGBAImage rainbow(FocusTheme theme);
// The character card: the art on a white card amid paws and hearts; a big heart without art.
tessel::RGBAImage characterFace(FocusTheme theme, const std::optional<CharacterArt>& art);
// The character alone in the mat box, on the base ground (ground, or no art) or on transparency.
tessel::RGBAImage characterMat(FocusTheme theme, const std::optional<CharacterArt>& art, bool ground);

// The dashed line of every woven face: the rectangle inset by 14, corner radius 50, 3 wide,
// dashes 10 on and 7 off.
void strokeStitches(QPainter& painter, const desktop::Rect& rect, const RugColor& color);

// A paw print filled with the painter's brush.
void paw(QPainter& painter, desktop::Point centre, double size);
QPainterPath heart(desktop::Point centre, double radius);
QPainterPath star(desktop::Point centre, double radius);

// Positions one step apart, centred in the span: n + 1 of them for n = floor(span / step).
std::vector<double> centred(double low, double high, double step);

}  // namespace RugArt

}  // namespace kettlemoor
