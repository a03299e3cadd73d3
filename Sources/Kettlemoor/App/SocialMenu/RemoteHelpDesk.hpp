#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Social/Core/SocialMessage.hpp"

namespace kettlemoor::RemoteHelpDesk {

// The test run's line after a message went out: every answer to a request, whether it accepts or
// refuses, is followed by what the probe found; other messages have none.
std::optional<std::string> sentLine(const SocialMessage& message);

}  // namespace kettlemoor::RemoteHelpDesk
