#pragma once

#include <map>
#include <optional>
#include <vector>

#include "Kettlemoor/Metrics/Commands/MotionPrefs.hpp"
#include "Kettlemoor/Metrics/Situation/Situation.hpp"
#include "TesselCore/CharacterArt.hpp"

namespace kettlemoor {

// The preferences together with the moments the situations began.
struct SituationEngine {
    // A celebrating feature's request that the character prefer some extra motions for a while.
    struct Burst {
        std::vector<tessel::ExtraMotion> prefer;
        double until = 0;  // wall time, seconds since 1970
        friend bool operator==(const Burst&, const Burst&) = default;
    };

    MotionPrefs prefs;
    std::map<Situation, double> since;

    // The program-wide request slot; a writer replaces the whole request. Main thread only.
    static std::optional<Burst> burst;
};

}  // namespace kettlemoor
