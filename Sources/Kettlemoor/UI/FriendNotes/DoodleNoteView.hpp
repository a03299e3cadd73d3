#pragma once

#include <string>

#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A received doodle as a little speech bubble: the drawing and the sender's name on cream, with
// a tail pointing down at the sender.
struct DoodleNoteView {
    Doodle doodle;
    std::string name;

    viewkit::View body() const;
    // The tail: down to the bottom middle and back up, open along the top where it meets the bubble.
    static viewkit::Shape triangle();
};

}  // namespace kettlemoor
