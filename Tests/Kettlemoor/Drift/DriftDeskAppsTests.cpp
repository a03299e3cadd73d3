/*
 * Checks how driftDeskApps merges application groups and open windows into one list with an entry
 * per application. The groups come first, then the windows in their order from front to back, each
 * joined to an entry by its process or by the id its class gives. The test passes in lookups for
 * class and name, so no real desktop is needed.
 */
#include <gtest/gtest.h>

#include <map>

#include "Kettlemoor/Drift/DriftDeskApps.hpp"

namespace kettlemoor {
namespace {

desktop::ListedWindow windowOf(std::uint32_t id, std::optional<std::int32_t> pid) {
    return {id, pid, 0, {0, 0, 640, 480}, 1};
}

// Without a control group for an application, its windows name it by the name their class gives
// (its desktop entry's where one is found); a group's own processes keep their entry's name, and
// one entry stands for each application.
TEST(DriftDeskApps, WindowsNameTheApplicationsNoGroupHolds) {
    const std::map<std::uint32_t, std::string> classes{
        {0x10, "gnome-terminal-server"}, {0x11, "gnome-terminal-server"}, {0x20, "steam"},
        {0x30, "org.gnome.Nautilus"},    {0x40, "kettlemoor"},            {0x50, ""}};
    // A class can be missing in two ways: 0x50 has an empty one, and 0x60 is not in the map and
    // gives nullopt. Neither may create an entry.
    const auto classOf = [&classes](std::uint32_t id) -> std::optional<std::string> {
        const auto found = classes.find(id);
        return found == classes.end() ? std::nullopt : std::optional(found->second);
    };
    const auto nameOf = [](const std::string& windowClass) {
        return windowClass == "gnome-terminal-server" ? std::string("Terminal") : windowClass;
    };
    const RunningApps::Group files{"org.gnome.Nautilus", "Files", 70, {70, 71}, 0, "/app.slice/x.scope"};
    struct Case {
        const char* name;
        std::vector<RunningApps::Group> groups;
        std::vector<desktop::ListedWindow> windows;
        std::vector<DriftDeskApp> apps;
    };
    // In the third case process 90 is not in the group, but its class gives the group's id, so it
    // is added to that entry's processes. An entry made from windows keeps the process and window
    // of its first one: the terminals give 10 and 0x10, with 11 only added to the processes.
    const Case cases[] = {
        {"no groups: one entry per class, front to back, the window it was seen by",
         {},
         {windowOf(0x20, 20), windowOf(0x10, 10), windowOf(0x11, 11)},
         {{{"com.valvesoftware.steam", "steam", 20, 0x20}, {20}},
          {{"org.gnome.Terminal", "Terminal", 10, 0x10}, {10, 11}}}},
        {"a group's window adds nothing; its entry comes first",
         {files},
         {windowOf(0x20, 20), windowOf(0x30, 71)},
         {{{"org.gnome.Nautilus", "Files", 70, 0}, {70, 71}}, {{"com.valvesoftware.steam", "steam", 20, 0x20}, {20}}}},
        {"a window's process of a listed application joins it",
         {files},
         {windowOf(0x30, 90)},
         {{{"org.gnome.Nautilus", "Files", 70, 0}, {70, 71, 90}}}},
        {"the program itself, a window without a process or a class: nothing",
         {},
         {windowOf(0x40, 99), windowOf(0x10, std::nullopt), windowOf(0x50, 12), windowOf(0x60, 13)},
         {}},
    };
    // The last argument, 99, is the program's own process, which window 0x40 carries.
    for (const auto& c : cases) EXPECT_EQ(driftDeskApps(c.groups, c.windows, classOf, nameOf, 99), c.apps) << c.name;
}

}  // namespace
}  // namespace kettlemoor
