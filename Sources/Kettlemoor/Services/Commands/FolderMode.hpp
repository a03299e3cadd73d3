#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

// The runner every folder mode shares: the folder after option is made (and taken as absolute),
// then makeApplication runs and body writes into the folder. 2 after the usage line when no folder
// follows the option; otherwise reportingFailure's status.
int runInFolder(std::string_view option, const Arguments& arguments, std::ostream& err,
                const std::function<void()>& makeApplication,
                const std::function<void(const std::filesystem::path&)>& body);

}  // namespace kettlemoor
