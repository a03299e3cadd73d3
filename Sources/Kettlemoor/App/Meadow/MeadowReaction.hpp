#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"

namespace kettlemoor {

// One answer of a meadow friend to a click: the small animation and the sprite gait shown meanwhile.
struct MeadowReaction {
    Reaction reaction = Reaction::hearts;
    BuddyGait gait = BuddyGait::stand;
    friend bool operator==(const MeadowReaction&, const MeadowReaction&) = default;

    // The eight answers a plain click picks from (hearts comes twice, with two gaits).
    static const std::vector<MeadowReaction>& plays();
    // The lines that go with this answer, localised.
    std::vector<std::string> lines() const;
    // What a petted friend says, localised.
    static std::vector<std::string> petLines();
};

}  // namespace kettlemoor
