#pragma once

#include <cstddef>
#include <optional>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// Petting by rubbing: pointer travel over one friend adds up while the pointer keeps moving over
// it; a pause or another friend starts the count again.
struct PetRub {
    static constexpr double distance = 220;  // points of travel for one pet
    static constexpr double pause = 0.5;     // seconds

    struct Sample {
        desktop::Point p;
        double t = 0;
        std::size_t who = 0;
    };
    std::optional<Sample> last;
    double rubbed = 0;

    // Feeds one pointer sample over friend `who` (none: over no friend); true when it completes a pet.
    bool feed(desktop::Point p, std::optional<std::size_t> who, double t);
};

}  // namespace kettlemoor
