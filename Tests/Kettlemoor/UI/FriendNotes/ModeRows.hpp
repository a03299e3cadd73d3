#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Services/Commands/Arguments.hpp"
#include "Kettlemoor/main/ModeTable.hpp"

namespace kettlemoor::moderows {

// The arguments of a run of the installed program.
inline Arguments args(std::vector<std::string> rest) {
    rest.insert(rest.begin(), "/usr/bin/Kettlemoor");
    return Arguments(std::move(rest));
}

// The table's row for an option.
inline const Mode& row(const std::vector<Mode>& table, std::string_view option) {
    for (const auto& mode : table) {
        if (mode.option == option) return mode;
    }
    throw std::logic_error("no such option");
}

}  // namespace kettlemoor::moderows
