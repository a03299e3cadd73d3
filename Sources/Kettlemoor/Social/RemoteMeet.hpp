#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Platform/Published.hpp"

namespace kettlemoor {

// The remote meet as the collected-talk window sees it: the switch, the room code and the views
// that watch it. The relay client is not part of the program yet, so a meet never has a room of
// its own, and every line it is asked to send is refused.
class RemoteMeet {
public:
    RemoteMeet() = default;
    RemoteMeet(const RemoteMeet&) = delete;
    RemoteMeet& operator=(const RemoteMeet&) = delete;

    // The program's meet, made on first use: switched off, without a room.
    static RemoteMeet& shared();

    platform::Published<bool> isOn{false};
    platform::Published<std::optional<std::string>> code;
    // Names of the open views that watch the meet ("settings", "recent").
    std::set<std::string> watchers;

    bool hasRoom() const { return isOn.get() && code.get().has_value(); }

    // Sends one line; again is the id of a failed line to send again. True when it was posted.
    bool sendLine(std::string_view text, const std::optional<std::string>& again);
    // The user is typing in a field that sends to the meet.
    void typed();
    // Polls sooner because somebody has just started to watch.
    void hurry();
};

}  // namespace kettlemoor
