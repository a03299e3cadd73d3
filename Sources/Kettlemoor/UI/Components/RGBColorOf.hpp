#pragma once

#include <QColor>

#include "TesselCore/Models.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

// The bytes a colour well stores: each sRGB component times 255, rounded half away from zero and
// clamped to 0...255; alpha is dropped. A colour that has no sRGB form gives middle grey
// (128, 128, 128).
tessel::RGBColor rgbColorOf(const QColor& color);
// The same for a view colour as it looks in the given appearance.
tessel::RGBColor rgbColorOf(const viewkit::Color& color, viewkit::Appearance appearance = viewkit::Appearance::light);

}  // namespace kettlemoor
