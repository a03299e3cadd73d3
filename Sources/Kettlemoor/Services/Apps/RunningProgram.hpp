#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kettlemoor {

// What the update check compares an offered release with, read anew at every use.
struct RunningProgram {
    // "version" of the bundle's bundle.json; outside a bundle that of the resources' bundle.json,
    // else the one the program was built with.
    std::string version;
    std::int64_t build = 0;      // its "build", 0 when missing or not a whole number
    std::filesystem::path path;  // the bundle's folder, or the bare executable outside one

    static RunningProgram current();
};

}  // namespace kettlemoor
