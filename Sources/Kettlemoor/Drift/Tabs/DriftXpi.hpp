#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kettlemoor {

// A Firefox add-on package: a zip archive whose members are stored as they are (no compression),
// which is all an add-on needs.
struct DriftXpi {
    using File = std::pair<std::string, std::string>;  // name in the archive, contents
    static std::string archive(const std::vector<File>& files);
};

}  // namespace kettlemoor
