#pragma once

#include <string>

// The relay on the maker's server and the pace at which the meet polls it.
namespace kettlemoor::MeetRelay {

struct Range {
    double low;
    double high;
};

// Settable only by the scripted social test run; normal runs never change them.
inline std::string endpoint = "https://bramblewick.app/api/relay";
// A watched room with company, and every other room.
inline Range fastSeconds{20, 30};
inline Range pollSeconds{120, 300};

inline constexpr double maxWait = 86'520;

// A delay drawn from the range for the room, but never sooner than the wait (clamped to 0 to
// 86,520 s) the last answer asked for.
double nextPoll(bool watched, int members, double wait);

}  // namespace kettlemoor::MeetRelay
