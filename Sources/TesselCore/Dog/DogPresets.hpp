#pragma once

#include <string>

#include "TesselCore/Models.hpp"

namespace tessel {

// A built-in breed: a named dog profile. name equals profile.name, localised when the list is
// first built. The list itself is DogProfile::presets().
struct DogPreset {
    std::string id;
    std::string name;
    DogProfile profile;
};

}  // namespace tessel
