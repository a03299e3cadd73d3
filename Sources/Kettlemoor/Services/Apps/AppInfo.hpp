#pragma once

#include <string>
#include <string_view>

namespace kettlemoor {

// The program's version and its two fixed links.
struct AppInfo {
    // The running program's version, read anew each time; the one in bundle.json.
    static std::string version();
    // The program's source-code page.
    static constexpr std::string_view repoURL = "https://github.com/bramblewick/kettlemoor";
    // The page with the program's licence text.
    static constexpr std::string_view licenseURL = "https://github.com/bramblewick/kettlemoor/blob/main/LICENSE";
};

}  // namespace kettlemoor
