#pragma once

#include <optional>

#include <QImage>

#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

class ViewHost;

// Paints what the host shows into an image of floor(scale x points) pixels, over `background`
// when given (else transparent). A null image when either side has no pixels or more than 32768.
QImage renderHost(ViewHost& host, double scale, std::optional<Color> background = std::nullopt);

// Lays out `view` at `size` points and paints it, without a display.
QImage renderToImage(const View& view, QSizeF size, double scale, Appearance appearance,
                     std::optional<Color> background = std::nullopt);

}  // namespace viewkit
