#pragma once

#include <string>
#include <vector>

namespace kettlemoor {

// The folders of the user's home that the cleaner looks at, after the XDG base and user
// directory rules. Absolute paths without a trailing "/".
struct CleanerPlaces {
    std::string home;
    std::string cache;   // $XDG_CACHE_HOME: app caches and the package managers' caches
    std::string state;   // $XDG_STATE_HOME: where programs keep their logs
    std::string data;    // $XDG_DATA_HOME: the Trash
    std::string config;  // $XDG_CONFIG_HOME: autostart entries and systemd user units
    std::vector<std::string> dataDirs;  // $XDG_DATA_HOME then $XDG_DATA_DIRS: desktop entries
    // Names of the user's standard folders directly in the home folder (Documents, 다운로드, …),
    // which the project search leaves alone.
    std::vector<std::string> userFolders;

    std::string trash() const { return data + "/Trash"; }

    // From HOME and the XDG variables, with their documented defaults for unset or relative values.
    static CleanerPlaces fromEnvironment();
};

}  // namespace kettlemoor
