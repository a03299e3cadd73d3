// App/Chairs holds the chairs.
#include "Kettlemoor/Sprite/Chairs/ChairArt.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

int ChairArt::width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }

int ChairArt::height() const { return static_cast<int>(rows.size()); }

ChairArt::Layout ChairArt::layout(PointSize sprite, double px) const {
    const double chairWidth = width() * px;
    const double pictureWidth = std::max(sprite.width, chairWidth);
    // The seat row's bottom edge less the sprite's height: negative when the sprite reaches
    // above the chair, which then needs that much room over it.
    const double d = (seatRow + 1) * px - sprite.height;
    const double top = d <= 0 ? -d : 0;
    return {
        .size = {pictureWidth, height() * px + top},
        .chair = {std::round((pictureWidth - chairWidth) / 2), top},
        .sitter = {std::round((pictureWidth - sprite.width) / 2), d + top},
    };
}

}  // namespace kettlemoor
