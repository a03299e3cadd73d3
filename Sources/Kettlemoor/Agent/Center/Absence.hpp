#pragma once

#include <optional>

namespace kettlemoor::Absence {

// No input for this long counts as away.
inline constexpr double awaySeconds = 600;

// The owner's session is locked, by logind's word; false when that cannot be asked.
bool screenLocked();

// The owner is away: the screen is locked or no input came for awaySeconds or more. An idle time
// that cannot be read counts as the owner being here.
bool away(bool locked, std::optional<double> idleSeconds);
bool ownerAway();

}  // namespace kettlemoor::Absence
