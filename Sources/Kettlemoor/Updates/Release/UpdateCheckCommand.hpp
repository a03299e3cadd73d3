#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "Kettlemoor/Services/Apps/RunningProgram.hpp"

namespace kettlemoor::UpdateCheck {

struct CheckContext {
    std::string_view publicKey;
    RunningProgram running;
    std::string system;  // see systemVersion
};

// --check-update [folder]: fetches (or reads) and verifies the offered release and prints, on out,
// what updating to it would do; downloads no archive and changes nothing. 0, or 1 after the
// "실패: " line.
int runCheck(const std::optional<std::filesystem::path>& folder, const CheckContext& context, std::ostream& out);

// The same for this process, with the maker's key, on standard output.
int runCLI(const std::optional<std::filesystem::path>& folder);

}  // namespace kettlemoor::UpdateCheck
