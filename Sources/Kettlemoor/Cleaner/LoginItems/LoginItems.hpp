#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Cleaner/Apps/Shell.hpp"

namespace kettlemoor {

// One of the user's own login or background items: an autostart entry in
// $XDG_CONFIG_HOME/autostart or a systemd user unit in $XDG_CONFIG_HOME/systemd/user.
struct LaunchAgent {
    std::string label;    // the file's name: "nextcloud.desktop", "backup.timer"
    std::string program;  // what it runs
    std::string file;     // absolute path, in its folder or in the archive folder
    bool loaded = false;  // an enabled autostart entry, or a unit the service manager has active
    bool disabled = false;  // the file lies in the archive folder: turned off here
    std::int32_t pid = 0;   // its running process; 0 when none or turned off
    std::string when;       // the Korean schedule text
    bool mine = false;      // the user made it
    friend bool operator==(const LaunchAgent&, const LaunchAgent&) = default;

    std::string state() const;  // "꺼 둠", "실행 중", "켜짐", "등록만 됨"
};

struct LoginItems {
    struct Job {
        bool loaded = false;
        std::int32_t pid = 0;
        friend bool operator==(const Job&, const Job&) = default;
    };
    using Jobs = std::map<std::string, Job, std::less<>>;  // by unit name

    // The folder in the program's data folder where items turned off here are kept, out of
    // sight of the desktop and of systemd.
    static constexpr std::string_view archiveName = "렌필드가 끈 항목";
    // The label prefix of the program's own items, which are never listed nor turned off here.
    static constexpr std::string_view ownPrefix = "kettlemoor";

    static std::string autostartFolder(const CleanerPlaces& places) { return places.config + "/autostart"; }
    static std::string unitFolder(const CleanerPlaces& places) { return places.config + "/systemd/user"; }
    static std::string archiveFolder(const CleanerPlaces& places) {
        return places.data + "/Kettlemoor/" + std::string(archiveName);
    }

    // The service manager's view of the units, from "systemctl --user show"; nothing when it
    // cannot be asked.
    static std::optional<Jobs> jobs(const Shell::Runner& run, const std::vector<std::string>& units);
    static Jobs parseJobs(std::string_view shown);

    // The items of both folders and their archives, those whose label begins with own (when not
    // empty) left out: turned-on ones first, each part by label. Processes of autostart entries
    // are found by their control group under root's /proc.
    static std::vector<LaunchAgent> list(const CleanerPlaces& places, const Jobs& jobs, std::string_view own, double now,
                                       const std::string& root = "/");
    // list() with the service manager asked through run.
    static std::vector<LaunchAgent> scan(const CleanerPlaces& places, const Shell::Runner& run, double now,
                                       const std::string& root = "/", std::string_view own = ownPrefix);

    // Turns an item off: a unit is stopped and disabled through systemctl, then the file moves
    // into the archive folder. A running item is refused and nothing is deleted or replaced.
    // Nothing on success, else the Korean reason.
    static std::optional<std::string> disable(const LaunchAgent& item, const CleanerPlaces& places, const Shell::Runner& run,
                                              const std::string& root = "/");
    // Turns an item back on: the file moves back to its folder, then a unit is enabled again.
    static std::optional<std::string> enable(const LaunchAgent& item, const CleanerPlaces& places, const Shell::Runner& run);

    // A program under the home folder, not in a hidden folder of it.
    static bool isMine(const std::string& program, const std::string& home);
};

}  // namespace kettlemoor
