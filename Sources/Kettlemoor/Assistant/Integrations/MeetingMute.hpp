#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kettlemoor {

// The meeting, screen-sharing and screen-recording applications, by the application ids the
// program's tables use (the ids those applications have on the platform the tables were written
// for).
struct MeetingMute {
    // Meeting and screen-sharing applications.
    static const std::set<std::string, std::less<>>& apps();
    // Screen-recording applications.
    static const std::set<std::string, std::less<>>& recorders();

    // The table id of a Linux application id (desktop entry, Flatpak id or WM_CLASS, in any case),
    // as AppNames gives it.
    static std::string tableId(std::string_view linuxId);
};

}  // namespace kettlemoor
