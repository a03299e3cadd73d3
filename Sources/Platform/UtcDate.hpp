#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole-second UTC form the program writes into its own files: "2026-03-14T09:26:53Z".
std::string utcDateText(std::time_t seconds);

// Reads only that exact form, with a real calendar day and time; anything else is none.
std::optional<std::time_t> utcDate(std::string_view text);

}  // namespace platform
