#pragma once

#include <optional>

#include "Kettlemoor/Drift/DriftSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "TesselCore/Cat/CatProfile.hpp"

namespace kettlemoor {

// The built-in cat preset whose id is the coat's raw value; none when there is no such preset.
std::optional<tessel::CatProfile> coatProfile(DriftCoat coat);
// The catalogue's cat "cat-" + the coat's raw value; null when the catalogue lacks it.
AnimatedCharacterPtr coatCharacter(DriftCoat coat);

}  // namespace kettlemoor
