#pragma once

#include <cstdint>

#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A throwable's pixel art, fitted into its frame and turned by `turn` radians about its centre.
struct ThrowItemView {
    ThrowItem item;
    double turn = 0;

    viewkit::View body() const;

    // The view of the item of that wire number, or of the catalogue's first item.
    static ThrowItemView of(std::int64_t wire, double turn);
};

}  // namespace kettlemoor
