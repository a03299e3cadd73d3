#pragma once

#include <functional>

#include <QPointF>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// Wraps a view so that a press on it reports the pointer's positions, in the host's points,
// until it is released. The owner keeps the press point: the tree is rebuilt during a drag.
struct DragArea {
    std::function<void(QPointF)> pressed;
    std::function<void(QPointF)> moved;
    std::function<void(QPointF)> released;

    viewkit::View wrap(const viewkit::View& content) const;
};

}  // namespace kettlemoor
