#include "Kettlemoor/Assistant/Integrations/MeetingMute.hpp"

#include <algorithm>
#include <cctype>
#include <map>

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

std::string MeetingMute::tableId(std::string_view linuxId) {
    // Lower-case Linux ids of the listed applications as their packages and Flatpaks name them.
    static const std::map<std::string, std::string, std::less<>> ids = {
        {"zoom", "us.zoom.xos"},
        {"us.zoom.zoom", "us.zoom.xos"},
        {"teams", "com.microsoft.teams"},
        {"teams-for-linux", "com.microsoft.teams"},
        {"com.github.ismaelmartinez.teams_for_linux", "com.microsoft.teams"},
        {"webex", "com.cisco.webexmeetingsapp"},
        {"discord", "com.hnc.Discord"},
        {"com.discordapp.discord", "com.hnc.Discord"},
        {"obs", "com.obsproject.obs-studio"},
        {"com.obsproject.studio", "com.obsproject.obs-studio"},
    };
    std::string lower(linuxId);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = ids.find(lower);
    return found == ids.end() ? std::string(linuxId) : found->second;
}

}  // namespace kettlemoor
