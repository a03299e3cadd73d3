#pragma once

#include <string>

namespace kettlemoor {

// The meet's connection state as the user sees it.
struct MeetPhase {
    enum class Kind { live, off, noRoom, waiting, full, resting };

    Kind kind = Kind::off;
    int members = 0;  // live only

    static MeetPhase live(int members) { return {Kind::live, members}; }
    static constexpr MeetPhase off() { return {Kind::off, 0}; }
    static constexpr MeetPhase noRoom() { return {Kind::noRoom, 0}; }
    static constexpr MeetPhase waiting() { return {Kind::waiting, 0}; }
    static constexpr MeetPhase full() { return {Kind::full, 0}; }
    static constexpr MeetPhase resting() { return {Kind::resting, 0}; }

    // The status line of the settings page, localised.
    std::string label() const;

    friend bool operator==(const MeetPhase&, const MeetPhase&) = default;
};

}  // namespace kettlemoor
