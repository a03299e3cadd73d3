#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

class AppOpener;

// The installed programs that can do one job on the common desktops, by their desktop entry
// ids, tried in order; and what the user is told when none of them is there.
struct ProgramChoice {
    struct Program {
        std::string desktopID;  // "org.gnome.SystemMonitor.desktop"
        std::string name;       // the program's name as its users know it ("GNOME System Monitor")
    };

    std::string job;                // the job's name as the user knows it ("시스템 모니터")
    std::vector<Program> programs;  // one program may be listed under several ids

    // Starts the first one that is installed and starts; false when none did.
    bool open(AppOpener& opener) const;
    // Which programs were tried, by name, for when open() found none.
    std::string missing() const;
};

}  // namespace kettlemoor
