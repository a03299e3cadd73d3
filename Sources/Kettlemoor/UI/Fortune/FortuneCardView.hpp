#pragma once

#include <string>

#include "Kettlemoor/Models/FortuneReading.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The card the speech bubble shows under a fortune line: the stars, a row per area, and the lucky
// item and colour, 240 points wide.
struct FortuneCardView {
    FortuneReading reading;

    viewkit::View body() const;

    // "★" for each star, then "☆" up to five.
    static std::string stars(int count);
};

}  // namespace kettlemoor
