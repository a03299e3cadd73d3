#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/main/Arguments.hpp"

namespace kettlemoor {

// The test options given after --qa-defaults. A value is the argument right after the option's
// first occurrence; an option given last has none. The options are independent of each other.
struct SocialQAOptions {
    std::optional<std::string> host;   // --qa-host: the file the pairing code is written to
    std::optional<std::string> join;   // --qa-join: the file the host's code is read from
    bool pairOnly = false;             // --qa-pair-only: host and join stop after pairing
    std::optional<std::string> relay;  // --qa-relay: the remote meet's relay
    std::optional<std::string> meet;   // --qa-meet: the room code
    bool first = false;                // --qa-first: the first of the two meet copies

    static SocialQAOptions read(const Arguments& arguments);
};

}  // namespace kettlemoor
