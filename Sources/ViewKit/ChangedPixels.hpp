#pragma once

#include <QImage>
#include <QRegion>

namespace viewkit {

// Where two pictures of the same size and format differ, as the union of the square tiles of
// `tile` pixels that hold a changed pixel (cut to the picture): what needs painting again to
// turn the first into the second. Pictures of different sizes differ everywhere.
QRegion changedPixels(const QImage& before, const QImage& after, int tile = 16);

}  // namespace viewkit
