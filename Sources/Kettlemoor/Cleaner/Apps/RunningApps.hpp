#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanerApp.hpp"

namespace kettlemoor {

// What was seen of the user's use of applications: for how long it was watched and, per
// application control group seen in front, the seconds since it last was.
struct AppUse {
    double watched = 0;
    std::map<std::string, double, std::less<>> sinceFront;
};

// The user's running desktop applications. A desktop starts each application in a control group
// of its own ("app-gnome-org.gnome.Nautilus-4242.scope", "app-org.kde.dolphin@1a2b.service"); the
// processes of that group are the application's, and its desktop entry gives the ID and name.
struct RunningApps {
    struct Group {
        std::string id;                  // desktop entry ID
        std::string name;
        std::int32_t leader = 0;         // the process whose parent runs outside the group
        std::vector<std::int32_t> pids;  // leader first
        double age = 0;                  // seconds since the leader started
        std::string controlGroup;        // the group's path
    };

    // The IDs a control group's last component may stand for, most specific first: with and
    // without the launcher's prefix, "\x2d" escapes undone. Empty for a group that is no application's.
    static std::vector<std::string> possibleIDs(std::string_view groupName);

    // The applications shown to the user (a desktop entry without NoDisplay), this program left out.
    // Every ID a running application group may have is added to ids when given.
    static std::vector<Group> list(const std::vector<std::string>& dataDirs, std::vector<std::string>* ids = nullptr,
                                   const std::string& root = "/");

    // Memory and processor use over `window` seconds; idle since the application was last seen
    // in front, else a lower bound counted from the later of its start and the start of the
    // watch; in use when one of its processes is among the awake ones.
    static std::vector<CleanerApp> measure(const std::vector<Group>& groups, double window, const AppUse& use,
                                           const std::set<std::int32_t>& awake, const std::string& root = "/");
};

}  // namespace kettlemoor
