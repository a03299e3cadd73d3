#pragma once

#include <QImage>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The picture of a photo window, fitted into the window on a dark ground.
struct PhotoZoomView {
    QImage image;

    viewkit::View body() const;
};

}  // namespace kettlemoor
