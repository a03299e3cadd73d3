#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

// The test options given after --qa-defaults. A value is the argument right after the option's
// first occurrence; an option given last has none. The options are independent of each other.
struct SocialQAOptions {
    std::optional<std::string> host;   // --qa-host: the file the pairing code is written to
    std::optional<std::string> join;   // --qa-join: the file the host's code is read from
    bool pairOnly = false;             // --qa-pair-only: host and join stop after pairing
    std::optional<std::string> relay;  // --qa-relay: the remote meet's relay
    std::optional<std::string> meet;   // --qa-meet: where the room code is read from
    bool first = false;                // --qa-first: the first of the two meet copies

    static SocialQAOptions read(const Arguments& arguments);
    // Whether a script is named: the host's, the joiner's, or the meet's (a relay and a room). Only
    // then does the run switch the social features on and answer for the user.
    bool namesAScript() const { return host || join || (relay && meet); }

    // The room code, read from where --qa-meet points: "-" is standard input, anything else a
    // file that is the user's own and that no one else may read or write. The code is the room's
    // secret, so it never travels on the command line, which every local user can read.
    struct MeetCode {
        std::optional<std::string> code;
        std::string refused;  // why there is none
    };
    static MeetCode meetCode(const std::string& source, std::istream& input);
    // A relay the meet may be pointed at: an https address with a host.
    static bool relayAccepted(std::string_view url);
};

}  // namespace kettlemoor
