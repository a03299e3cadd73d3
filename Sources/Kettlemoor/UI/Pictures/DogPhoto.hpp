#pragma once

#include <optional>
#include <string>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The character's photo in a small circle with a faint rim; nothing while it does not load.
struct DogPhoto {
    std::optional<std::string> path;
    double size = 56;

    viewkit::View body() const;
};

}  // namespace kettlemoor
