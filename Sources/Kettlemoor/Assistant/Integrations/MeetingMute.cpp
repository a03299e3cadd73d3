/*
 * Holds two fixed id sets, built on first use and handed out by reference, and maps Linux ids to
 * the form used in them. A Linux id goes through tableId() before the lookup, which compares case;
 * std::less<> lets a string_view be looked up directly.
 */
#include "Kettlemoor/Assistant/Integrations/MeetingMute.hpp"

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"

namespace kettlemoor {

const std::set<std::string, std::less<>>& MeetingMute::apps() {
    static const std::set<std::string, std::less<>> ids = {
        "us.zoom.xos",         "com.microsoft.teams", "com.microsoft.teams2", "com.cisco.webexmeetingsapp",
        "Cisco-Systems.Spark", "com.apple.FaceTime",  "com.hnc.Discord",      "com.apple.ScreenSharing",
    };
    return ids;
}

const std::set<std::string, std::less<>>& MeetingMute::recorders() {
    static const std::set<std::string, std::less<>> ids = {"com.apple.screencaptureui", "com.obsproject.obs-studio",
                                                           "com.loom.desktop"};
    return ids;
}

std::string MeetingMute::tableId(std::string_view linuxId) { return AppNames::tableId(linuxId); }

}  // namespace kettlemoor
