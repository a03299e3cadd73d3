#pragma once

#include <QImage>
#include <QRect>

namespace kettlemoor {

// The smallest rectangle of the picture's pixels that holds every pixel that is not clear;
// empty when it is clear throughout. A character's art leaves a clear margin around it, which
// looks the same wherever it lands and need not be painted again.
QRect inkedPixels(const QImage& picture);

}  // namespace kettlemoor
