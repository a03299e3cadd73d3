#pragma once

#include <functional>

#include <QPainter>
#include <QSizeF>

#include "ViewKit/Environment.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A drawing surface that fills the space it is offered and is painted in one pass: the painter's
// origin is the canvas's top left, in points, with y pointing down.
using CanvasDrawing = std::function<void(QPainter& painter, QSizeF size, const viewkit::Environment& environment)>;
viewkit::View Canvas(CanvasDrawing draw);

}  // namespace kettlemoor
