#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The push-to-talk button of a friend's chat: held down it starts a talk to the friend, let go it
// ends that talk. Its face follows the live talk, not the press, so a talk that ends by itself
// also ends the talking face.
struct TalkButton {
    std::string friendID;
    // The friend of the live talk, if any.
    std::optional<std::string> live;
    std::function<void()> begin;
    // Ends the talk when it is this friend's.
    std::function<void()> stop;

    viewkit::View body() const;
};

}  // namespace kettlemoor
